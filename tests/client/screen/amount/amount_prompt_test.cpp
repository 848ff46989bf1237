/*
 * Drives the amount prompt with key codes, a caret click and picker hits, and checks its text, its
 * kind and what it queues as item actions and market requests. Most tests share a fixture with a
 * session in play; they open the window the prompt belongs to, open the prompt, feed it input,
 * then look at the queues. Reading a queue through the fixture empties it, so each check covers
 * only what was queued since the last one. The last test builds its own trade with a merchant,
 * where an amount changes the offer's rows.
 */
#include "client/screen/amount/amount_prompt.hpp"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/input/frame_input.hpp"
#include "client/session/market/quotes.hpp"
#include "client/session/market/market_items.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace ia = protocol::item_action;
namespace bm = game::bank_move;
namespace mr = protocol::market_request;
using testing_market::U64_MAX;
constexpr std::uint64_t I64_MAX = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
const game::ItemDef& ARROWS = game::items::bronze_arrows;
using testing_market::COINS;

// A playing session with no window open: a test must emplace the bank, trade or market panel
// itself before the prompt takes keys. The pack's slot 3 is the one the expected deposits name,
// and the bank's 10,000 coins are what the refused price below runs up against.
struct AmountPrompts : ::testing::Test {
  SessionState state = new_session_state();

  AmountPrompts() {
    state.phase = session_phase::Playing{};
    state.world.emplace();
    InventoryView view;
    view.slots = game::Inventory(28);
    view.slots[3] = game::ItemStack{&ARROWS, 1500};
    view.bank = {{{&ARROWS, 40}, {&COINS, 10'000}}};
    state.inventory_view.view = std::move(view);
  }
  // Sends `text` and then the keys of `after` in a single call, so a test can put keys behind a
  // submit or cancel in the same batch. An empty text with KEY_SUBMIT submits the pre-filled
  // start.
  void type(std::u32string_view text, std::vector<std::uint32_t> after = {}) {
    std::vector<std::uint32_t> keys(text.begin(), text.end());
    keys.insert(keys.end(), after.begin(), after.end());
    type_into_amount_prompt(state, keys);
  }
  std::vector<protocol::ItemAction> actions() { return std::exchange(state.item_actions.to_send, {}); }
  std::vector<protocol::MarketRequest> requests() { return std::exchange(state.market_requests, {}); }
  // Opens the price prompt on order 9, a sale of 5 arrows. The most it allows is I64_MAX / 5, so
  // that price times quantity still fits a signed 64-bit number.
  void price_prompt_for(std::uint64_t price) {
    state.market_panel.session.emplace();
    protocol::MyOrder order;
    order.id = 9;
    order.side = protocol::OrderSide::Sell;
    order.item = &ARROWS;
    order.price = price;
    order.quantity = 5;
    order.left = 5;
    order.extra = 7;
    state.my_orders = {order};
    // What the market's reprice button does: the prompt, then the order's item watched.
    open_amount_prompt(state, AmountPromptKind::OrderPrice, &ARROWS, I64_MAX / order.quantity, order.id, order.price);
    watch_item(state, &ARROWS);
    // Drops what the setup itself queued, so the tests see only the requests their own input
    // causes.
    requests();
  }
};

TEST_F(AmountPrompts, EachKindCarriesOutItsAmount) {
  struct Case {
    AmountPromptKind kind;
    std::uint64_t value;
    std::vector<protocol::ItemAction> actions;
    std::vector<protocol::MarketRequest> requests;
  };
  using enum AmountPromptKind;
  // Each amount expected is the typed 7. `value` carries what else the kind needs: slot 12 for
  // WithdrawIntoSlot, the order's id 9 for OrderPrice.
  const Case cases[] = {
      {Withdraw, 0, {ia::BankMove{bm::Withdraw{&ARROWS, 7, std::nullopt}}}, {}},
      {WithdrawIntoSlot, 12, {ia::BankMove{bm::Withdraw{&ARROWS, 7, 12}}}, {}},
      {Offer, 0, {}, {}},  // the offer operations act on the windows' own records
      {RemoveFromOffer, 0, {}, {}},
      {UnopenedWithdraw, 0, {ia::BankMove{bm::Withdraw{&ARROWS, 7, std::nullopt}}}, {}},
      {Deposit, 0, {ia::BankMove{bm::Deposit{3, &ARROWS, 7, 0}}}, {}},
      {OrderPrice, 9, {}, {mr::Reprice{9, 7}, mr::ShowItem{std::nullopt}}},
      {TakeLoot, 0, {ia::PickStep{protocol::pick_step::Pile{&ARROWS, 7}}}, {}},
  };
  // Every kind finds its window open, and new panels each round keep one case from leaking into
  // the next. Both search fields start focused to show that opening a prompt takes the focus from
  // them.
  for (const Case& c : cases) {
    state.bank_panel.emplace();
    state.npc_trade_panel.emplace();
    state.market_panel.session.emplace();
    state.market_panel.session->search_focus = true;
    state.bank_panel->search_focus = true;
    const int kind = static_cast<int>(c.kind);
    open_amount_prompt(state, c.kind, &ARROWS, 100, c.value, c.kind == OrderPrice ? 250 : 1);
    EXPECT_FALSE(state.bank_panel->search_focus) << kind;
    EXPECT_FALSE(state.market_panel.session->search_focus) << kind;
    EXPECT_EQ(state.amount_prompt.text, c.kind == OrderPrice ? "250" : "1") << kind;
    type(U"7", {KEY_SUBMIT});
    EXPECT_EQ(state.amount_prompt.kind, None) << kind;
    EXPECT_EQ(actions(), c.actions) << kind;
    EXPECT_EQ(requests(), c.requests) << kind;
  }
}

TEST_F(AmountPrompts, TypingReplacesTheStartAndStopsAtSubmit) {
  state.bank_panel.emplace();
  open_amount_prompt(state, AmountPromptKind::Deposit, &ARROWS, 1200);
  // 2.5k is 2500, above the most of 1200, so 1200 is deposited. The first submit closes the
  // prompt, so the 9 and the second submit behind it add no action.
  type(U"2.5k", {KEY_SUBMIT, U'9', KEY_SUBMIT});
  EXPECT_EQ(actions(), (std::vector<protocol::ItemAction>{ia::BankMove{bm::Deposit{3, &ARROWS, 1200, 0}}}));
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);

  open_amount_prompt(state, AmountPromptKind::Withdraw, &ARROWS, 40);
  type(U"x2");  // not an amount character: dropped, and the start stays pre-filled
  EXPECT_EQ(state.amount_prompt.text, "2");
  type(U"", {KEY_SUBMIT});
  EXPECT_EQ(actions().size(), 1u);

  open_amount_prompt(state, AmountPromptKind::Withdraw, &ARROWS, 40);
  type(U"", {KEY_BACKSPACE, KEY_SUBMIT});
  // Nothing typed reads as no amount: the prompt stays.
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::Withdraw);
  type(U"", {KEY_CANCEL, U'5'});
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_TRUE(actions().empty());
}

TEST_F(AmountPrompts, AClickInTheNumberFieldPlacesTheCaretAndEndsTheFill) {
  const shapes::Rect field{500, 300, 276, 44};
  place_amount_caret(state, field, 0);  // no prompt open
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);

  state.bank_panel.emplace();
  open_amount_prompt(state, AmountPromptKind::Withdraw, &ARROWS, 40);
  place_amount_caret(state, field, 0);  // left of the text: before the "1"
  EXPECT_EQ(state.amount_prompt.caret, 0u);
  EXPECT_FALSE(state.amount_prompt.filled);
  // The 3 lands before the pre-filled 1 and gives 31, within the most of 40; were the fill still
  // on, it would replace the 1 and withdraw 3.
  type(U"3", {KEY_SUBMIT});  // typed before the start, not over it
  EXPECT_EQ(actions(), (std::vector<protocol::ItemAction>{ia::BankMove{bm::Withdraw{&ARROWS, 31, std::nullopt}}}));
}

TEST_F(AmountPrompts, APromptWithoutItsWindowNeitherTypesNorApplies) {
  // The bank panel is not emplaced here, so both keys are ignored and the start stays as it was.
  open_amount_prompt(state, AmountPromptKind::Withdraw, &ARROWS, 40);
  type(U"5", {KEY_SUBMIT});
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::Withdraw);
  EXPECT_EQ(state.amount_prompt.text, "1");
  EXPECT_TRUE(actions().empty());
}

TEST_F(AmountPrompts, AnUnchangedPriceClosesWithoutARequestToReprice) {
  price_prompt_for(250);
  type(U"", {KEY_SUBMIT});
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  // Closing the prompt still queues a ShowItem for the item page, so the queue is searched for a
  // Reprice and not expected to be empty.
  for (const protocol::MarketRequest& r : requests()) EXPECT_FALSE(std::holds_alternative<mr::Reprice>(r));

  // A price the market refuses otherwise keeps the prompt open: this one's
  // fee needs more coins than the bank holds.
  price_prompt_for(250);
  type(U"1m", {KEY_SUBMIT});
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::OrderPrice);
  EXPECT_TRUE(requests().empty());
}

TEST_F(AmountPrompts, ClosingThePricePromptWatchesTheItemPageAgain) {
  price_prompt_for(250);
  // Set only after price_prompt_for, which makes the market session anew and would lose it.
  state.market_panel.session->shown = &COINS;
  type(U"", {KEY_CANCEL});
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_EQ(requests(), (std::vector<protocol::MarketRequest>{mr::ShowItem{&COINS}}));

  price_prompt_for(250);
  state.market_panel.session->shown = &COINS;
  handle_amount_picker_input(state, PickerHit{PickerHit::Kind::Close});
  EXPECT_EQ(requests(), (std::vector<protocol::MarketRequest>{mr::ShowItem{&COINS}}));
}

TEST_F(AmountPrompts, PickerStepsStayWithinOneAndTheMost) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t most;
    PickerHit hit;
    std::string want;
  };
  using K = PickerHit::Kind;
  // The text is brought within the most before the step is added: 25k counts as 300, and -1 gives
  // 299. An unchecked +10 on the largest 64-bit count would wrap round to 9.
  const Case cases[] = {
      {"+1 on no amount starts from 1", "", 50, {K::Step, 1}, "2"},
      {"-10 stops at 1", "5", 50, {K::Step, -10}, "1"},
      {"+10 stops at the most", "45", 50, {K::Step, 10}, "50"},
      {"a typed amount above the most counts as the most", "25k", 300, {K::Step, -1}, "299"},
      {"nothing to take gives 0", "3", 0, {K::Step, 1}, "0"},
      {"+10 next to the largest count does not wrap", "18446744073709551615", U64_MAX, {K::Step, 10},
       "18446744073709551615"},
      {"the most", "3", 50, {K::Largest}, "50"},
  };
  state.bank_panel.emplace();
  for (const Case& c : cases) {
    open_amount_prompt(state, AmountPromptKind::Withdraw, &ARROWS, c.most);
    state.amount_prompt.text = c.text;
    // Cleared so that the check after the input proves the picker filled the prompt again; opening
    // it would have left this set already.
    state.amount_prompt.filled = false;
    handle_amount_picker_input(state, c.hit);
    EXPECT_EQ(state.amount_prompt.text, c.want) << c.name;
    EXPECT_TRUE(state.amount_prompt.filled) << c.name;
  }
  open_amount_prompt(state, AmountPromptKind::Withdraw, &ARROWS, 40);
  handle_amount_picker_input(state, PickerHit{K::Confirm});
  EXPECT_EQ(actions(), (std::vector<protocol::ItemAction>{ia::BankMove{bm::Withdraw{&ARROWS, 1, std::nullopt}}}));
}

// A buyer of sinew over a pack holding 9 sinew in two slots.
const game::Price SINEW_BUYS[] = {{&game::items::sinew, 2, 3}};
const game::NpcDef SINEW_BUYER{.key = "test_buyer", .name = "Merchant", .buys = SINEW_BUYS};
using Rows = std::vector<std::pair<const game::ItemDef*, std::uint64_t>>;

// The 9 sinew lie as 5 and 4 in two slots, so an offer of 7 needs more than either slot holds.
SessionState selling_sinew() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.slots[3] = game::ItemStack{&game::items::sinew, 5};
  view.slots[6] = game::ItemStack{&game::items::sinew, 4};
  state.inventory_view.view = std::move(view);
  state.npc_trade_panel = NpcTradePanel{{}, 77, &SINEW_BUYER};
  return state;
}

Rows sell_rows(const SessionState& state) {
  Rows rows;
  for (const game::OfferLine& row : state.npc_trade_panel->rows) rows.emplace_back(row.item, row.count);
  return rows;
}

// Both prompts act on one state, so their order matters: 7 of the 9 are offered as a single row,
// then removing 5 leaves 2.
TEST(AmountPrompt, OfferAndRemoveAmountsGoThroughTheOfferOperations) {
  SessionState state = selling_sinew();
  open_amount_prompt(state, AmountPromptKind::Offer, &game::items::sinew, 9);
  std::vector<std::uint32_t> keys = {U'7', KEY_SUBMIT};
  type_into_amount_prompt(state, keys);
  EXPECT_EQ(sell_rows(state), (Rows{{&game::items::sinew, 7}}));
  open_amount_prompt(state, AmountPromptKind::RemoveFromOffer, &game::items::sinew, 7);
  keys = {U'5', KEY_SUBMIT};
  type_into_amount_prompt(state, keys);
  EXPECT_EQ(sell_rows(state), (Rows{{&game::items::sinew, 2}}));
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
}

}  // namespace
}  // namespace dm::client
