#include "client/screen/bank/bank_clicks.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
namespace ia = protocol::item_action;
using Actions = std::vector<protocol::ItemAction>;

constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();

using testing_motion::playing_with_bank;

Actions queued(const SessionState& state) { return state.item_actions.to_send; }

TEST(ClickBankPanel, LootPileTakesByTheQuantityChoice) {
  struct Case {
    std::uint8_t choice;
    std::uint64_t amount;  // 0: the prompt opens instead
  };
  const Case cases[] = {{0, 1}, {1, 5}, {2, 10}, {4, ALL}, {3, 0}};
  for (const Case& c : cases) {
    SessionState state = playing_with_bank();
    state.bank_panel.emplace();
    state.loot_chest = {{&items::logs, 3}, {&items::sinew, 40}, {&items::sinew, 2}};
    state.bank_click_amount = static_cast<BankQuantity>(c.choice);
    click_bank_panel(state, BankHit{BankHit::Tag::LootPile, 0, 2});
    if (c.amount != 0) {
      const Actions taken{ia::PickStep{protocol::pick_step::Pile{&items::sinew, c.amount}}};
      EXPECT_EQ(queued(state), taken) << +c.choice;
      EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
    } else {
      EXPECT_TRUE(queued(state).empty());
      EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::TakeLoot);
      EXPECT_EQ(state.amount_prompt.largest, 40u);  // the first pile of the item
      EXPECT_EQ(state.amount_prompt.text, "1");
    }
  }
}

TEST(ClickBankPanel, ButtonsTabsAndClose) {
  SessionState state = playing_with_bank();
  state.bank_panel.emplace();
  state.bank_panel->tab = 0;
  state.bank_panel->search.text = "lo";
  state.bank_panel->search_focus = true;
  state.bank_panel->scroll = 120.0f;
  state.loot_chest = {{&items::logs, 3}};

  click_bank_panel(state, BankHit{BankHit::Tag::Tab, 5});  // no such tab
  EXPECT_EQ(state.bank_panel->search.text, "lo");
  click_bank_panel(state, BankHit{BankHit::Tag::Tab, 1});
  EXPECT_EQ(state.bank_panel->tab, 1u);
  EXPECT_TRUE(state.bank_panel->search.text.empty());
  EXPECT_FALSE(state.bank_panel->search_focus);
  EXPECT_EQ(state.bank_panel->scroll, 0.0f);

  click_bank_panel(state, BankHit{BankHit::Tag::Quantity, 0, 0, 4});
  EXPECT_EQ(state.bank_click_amount, BankQuantity::All);
  state.bank_panel->scroll = 50.0f;
  click_bank_panel(state, BankHit{BankHit::Tag::LootChest});
  EXPECT_TRUE(state.bank_panel->loot_view);
  EXPECT_EQ(state.bank_panel->scroll, 0.0f);
  click_bank_panel(state, BankHit{BankHit::Tag::BankAll});
  EXPECT_EQ(queued(state), Actions{ia::PickStep{protocol::pick_step::Everything{}}});

  state.amount_prompt.kind = AmountPromptKind::Withdraw;  // a withdrawal
  click_bank_panel(state, BankHit{BankHit::Tag::Close});
  EXPECT_FALSE(state.bank_panel);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
}

TEST(FillAmountFromBank, OpensOnTheFirstPileWithTheFieldsLettingGo) {
  SessionState state = playing_with_bank();
  state.bank_panel.emplace();
  state.bank_panel->search_focus = true;
  fill_amount_from_bank(state, &items::knife, AmountPromptKind::Withdraw, 0);  // not in the bank
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_TRUE(state.bank_panel->search_focus);

  fill_amount_from_bank(state, &items::sinew, AmountPromptKind::WithdrawIntoSlot, 9);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::WithdrawIntoSlot);
  EXPECT_EQ(state.amount_prompt.largest, 12u);
  EXPECT_EQ(state.amount_prompt.text, "1");
  EXPECT_FALSE(state.bank_panel->search_focus);
}

}  // namespace
}  // namespace dm::client
