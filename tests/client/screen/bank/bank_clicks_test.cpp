/*
 * Checks what clicks on the bank panel leave behind in the session: queued item actions, an open
 * amount prompt, or a changed panel. Each test starts from a playing session with a bank, opens
 * the panel, and hands a hit to click_bank_panel or goes through BankSteps::press,
 * deposit_from_slot or fill_amount_from_bank. The outcome is then read back from the same
 * SessionState, mainly from item_actions.to_send and amount_prompt. The panel has to be emplaced
 * before the click, since its tab, search and scroll live there.
 */
#include "client/screen/bank/bank_clicks.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "bank_fixture.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "client/screen/bank/worn_deposit.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
namespace ia = protocol::item_action;
using Actions = std::vector<protocol::ItemAction>;

// Taking everything is sent as the largest 64-bit value, not as the count the pile holds.
constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();

using testing_motion::playing_with_bank;

Actions queued(const SessionState& state) { return state.item_actions.to_send; }

TEST(ClickBankPanel, LootPileTakesByTheQuantityChoice) {
  struct Case {
    std::uint8_t choice;
    std::uint64_t amount;  // 0: the prompt opens instead
  };
  // Choice 3 is the one that asks: it queues nothing and opens the prompt. The others send 1, 5,
  // 10 or ALL at once.
  const Case cases[] = {{0, 1}, {1, 5}, {2, 10}, {4, ALL}, {3, 0}};
  for (const Case& c : cases) {
    SessionState state = playing_with_bank();
    state.bank_panel.emplace();
    // Sinew lies in two piles so that the clicked one, position 2 with 2 pieces, differs from the
    // first with 40. The action names the item and not the position, and its amount is not cut to
    // the pile: choice 2 sends 10 although the clicked pile holds 2.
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

// One session runs through all these clicks in order, so each expectation also rests on what the
// earlier clicks left.
TEST(ClickBankPanel, ButtonsTabsAndClose) {
  SessionState state = playing_with_bank();
  state.bank_panel.emplace();
  state.bank_panel->tab = 0;
  state.bank_panel->search.text = "lo";
  state.bank_panel->search_focus = true;
  state.bank_panel->scroll = 120.0f;
  state.loot_chest = {{&items::logs, 3}};

  // A tab index past the end must leave the panel as it was, so the search text is still there
  // afterwards.
  click_bank_panel(state, BankHit{BankHit::Tag::Tab, 5});  // no such tab
  EXPECT_EQ(state.bank_panel->search.text, "lo");
  // Changing to a real tab drops the search, its focus and the scroll together, as they belonged
  // to the old view.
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
  // The queue is compared whole, which also shows that the tab, quantity and loot chest clicks
  // before it sent nothing.
  EXPECT_EQ(queued(state), Actions{ia::PickStep{protocol::pick_step::Everything{}}});

  state.amount_prompt.kind = AmountPromptKind::Withdraw;  // a withdrawal
  // Closing must take the open prompt along, or a withdrawal could outlive the panel it came from.
  click_bank_panel(state, BankHit{BankHit::Tag::Close});
  EXPECT_FALSE(state.bank_panel);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
}

// Worn arrows go into a bank stack that has exactly the room for them, by
// the panel's deposit-worn button or by their own deposit from the worn
// slot, and the move is sent; one short of the room they stay worn and
// nothing is sent. Either way they are sent for the shown tab, or for tab 0
// while the bank is searched.
TEST(ClickBankPanel, WornArrowsGoIntoAStackWithExactlyTheirRoom) {
  constexpr std::uint64_t MAX = game::MAX_COUNT;
  constexpr auto AMMO = static_cast<std::uint8_t>(game::AMMO_SLOT);
  namespace bm = game::bank_move;
  struct Case {
    const char* name;
    bool by_button;  // else from the worn slot
    std::uint64_t banked;
    std::uint64_t shown_tab = 0;
    const char* search = "";
    std::uint64_t into = 0;
  };
  // With 30 arrows worn, a stack of MAX - 30 fills to exactly MAX and is accepted, while MAX - 29
  // would end at MAX + 1 and is refused. A search turns the destination into 0 even though tab 2
  // is still the one selected.
  const Case cases[] = {
      {"the button, exactly the room", true, MAX - 30},
      {"the button, one short", true, MAX - 29},
      {"the button, exactly the room, the second named tab shown", true, MAX - 30, 2, "", 2},
      {"the button, exactly the room, the second named tab shown while searching", true, MAX - 30, 2, "arr", 0},
      {"the worn slot, exactly the room", false, MAX - 30},
      {"the worn slot, one short", false, MAX - 29},
      {"the worn slot, exactly the room, the second named tab shown", false, MAX - 30, 2, "", 2},
      {"the worn slot, exactly the room, the second named tab shown while searching", false, MAX - 30, 2, "arr", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = playing_with_bank();
    state.bank_panel.emplace();
    state.bank_panel->tab = c.shown_tab;
    state.bank_panel->search.text = c.search;
    InventoryView& view = *state.inventory_view.view;
    // The arrows' stack in the first named tab, none of them in the second.
    view.bank = {{{&items::logs, 30}}, {{&items::bronze_arrows, c.banked}}, {{&items::sinew, 4}}};
    view.worn.worn[AMMO] = &items::bronze_arrows;
    view.worn.ammo_count = 30;
    if (c.by_button) {
      // The button's place is taken from a layout of this very state, so the press goes through
      // real hit testing, 4 px inside the corner.
      const BankLayout bank = layout_bank(testing_bank::FRAME, *bank_tab_contents(state), 0, 0);
      BankSteps::press({state, {bank.deposit_worn.x + 4, bank.deposit_worn.y + 4}, 0, 0.0}, bank);
    } else {
      deposit_from_slot(state, AMMO, std::nullopt);
    }
    const bool fits = c.banked == MAX - 30;
    const ia::BankMove sent = c.by_button ? ia::BankMove{bm::DepositWorn{c.into}}
                                          : ia::BankMove{bm::DepositWornItem{AMMO, &items::bronze_arrows, c.into}};
    // The refused cases expect an empty queue, so a move that cannot fit is stopped before
    // sending.
    EXPECT_EQ(queued(state), fits ? Actions{sent} : Actions{});
  }
}

TEST(FillAmountFromBank, OpensOnTheFirstPileWithTheFieldsLettingGo) {
  SessionState state = playing_with_bank();
  state.bank_panel.emplace();
  state.bank_panel->search_focus = true;
  // A missing item must change nothing at all: no prompt opens and the search field keeps its
  // focus.
  fill_amount_from_bank(state, &items::knife, AmountPromptKind::Withdraw, 0);  // not in the bank
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_TRUE(state.bank_panel->search_focus);

  // Once the prompt opens, it starts at 1, is limited by the pile found, and the search field
  // gives up its focus.
  fill_amount_from_bank(state, &items::sinew, AmountPromptKind::WithdrawIntoSlot, 9);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::WithdrawIntoSlot);
  EXPECT_EQ(state.amount_prompt.largest, 12u);
  EXPECT_EQ(state.amount_prompt.text, "1");
  EXPECT_FALSE(state.bank_panel->search_focus);
}

}  // namespace
}  // namespace dm::client
