/*
 * Puts menu options, pack clicks and drops through the client's screen code on a hand-built
 * session, then checks what they leave behind: queued item actions, an amount prompt, a changed
 * window or a log line. with_window builds the session, act_on_option, act_on_slot_click or
 * act_on_drop changes it in place, and prompt_of reduces the open prompt to something comparable.
 * The PanelSteps tests swap one row of the panel table for functions that record into fake_seen,
 * so that it shows which panel a drop or click reached. The last test clicks through a whole
 * simulated screen and follows the bank's tabs afterwards.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/session/motion/trade_offers.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/bank_layout.hpp"
#include "client/screen/frame/act.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "client/screen/menu/menu_fixture.hpp"
#include "client/session/mirror/sketches.hpp"
#include "client/session/quest_book.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_menu;
namespace mo = menu_option;
namespace ia = protocol::item_action;
namespace bm = game::bank_move;
namespace items = game::items;

// What the pack and the worn slots hold in every case below; 25 logs in
// two piles, a bound sheet and coins.
constexpr std::uint8_t HEAD = static_cast<std::uint8_t>(game::EquipPart::Head);

// Which window lies over the pack. BankSearching is the same bank with text in its search field,
// kept apart because a deposit then goes into tab 0 instead of the shown tab.
enum class Window { None, Bank, BankSearching, Trade, Sell, Market };

// Builds a new session on each call, so a case may change it freely without touching the next one.
SessionState with_window(Window window) {
  SessionState s = testing_menu::playing();
  // The tests click and name slots by this order: knife 0, twenty logs 1, survey sheet 2, coins 3,
  // nothing 4, five logs 5, return scrolls 6. Slot 4 has to stay empty, since some cases click it
  // as an empty slot and others put the landlord's sheet there.
  s.world->pack = {game::ItemStack{&items::knife, 1},        game::ItemStack{&items::logs, 20},
                   game::ItemStack{&items::survey_sheet, 1}, game::ItemStack{&items::coins, 250},
                   std::nullopt,                              game::ItemStack{&items::logs, 5},
                   game::ItemStack{&items::return_scroll, 2}};
  s.world->worn_items.worn[HEAD] = &items::leather_cowl;
  switch (window) {
    case Window::BankSearching:
    case Window::Bank:
      s.bank = BankTabs{{game::ItemStack{&items::logs, 40}}, {}};
      s.bank_panel = BankPanel{};
      // Tab 1 is shown although the 40 logs lie in tab 0. The tab number in a queued deposit
      // therefore tells the shown tab (1) from the one used during a search (0).
      s.bank_panel->tab = 1;
      if (window == Window::BankSearching) s.bank_panel->search.text = "lo";
      break;
    case Window::Trade:
      // The player's own side of the offer comes first. Its 8 logs leave 25 - 8 = 17 still to
      // offer, and the survey sheet is there to show that a bound item is not counted.
      s.current_trade_offer = protocol::TradeOffer{BOB, "Bob", {{&items::logs, 8}, {&items::survey_sheet, 1}}, {}};
      break;
    case Window::Sell:
      // Four logs are already put up for sale, so 25 - 4 = 21 can still be offered.
      s.npc_trade_panel = NpcTradePanel{{{&items::logs, 4}}, 77, nullptr};
      break;
    case Window::Market:
      s.market_panel.session = MarketSession{};
      break;
    case Window::None:
      break;
  }
  return s;
}

// The amount prompt an option left open, as far as these cases look.
struct Prompt {
  AmountPromptKind kind = AmountPromptKind::None;
  // The largest amount the prompt accepts, copied from `amount_prompt.largest`.
  std::uint64_t most = 0;
  const game::ItemDef* item = nullptr;
  std::string text;
  // Compares member by member, so `item` is compared by address: two equal prompts point at the
  // same catalog definition.
  friend bool operator==(const Prompt&, const Prompt&) = default;
};
// Lets GoogleTest print a readable prompt when a comparison fails. The item is not printed, so two
// prompts that differ only there look alike in the message.
std::ostream& operator<<(std::ostream& os, const Prompt& p) {
  return os << "kind " << static_cast<int>(p.kind) << " most " << p.most << " text '" << p.text << "'";
}
// A prompt of kind None becomes an empty Prompt whatever its other fields still hold, so leftovers
// from an earlier prompt cannot make a comparison fail.
Prompt prompt_of(const SessionState& s) {
  if (s.amount_prompt.kind == AmountPromptKind::None) return {};
  return {s.amount_prompt.kind, s.amount_prompt.largest, s.amount_prompt.item, s.amount_prompt.text};
}

// Runs one option per row and checks the queue and the prompt together. A row that asks for an
// amount must therefore queue nothing yet, and a row that queues something must not ask.
TEST(ActOnOption, DepositsOffersAndAmountPromptsOfTheWindows) {
  struct Case {
    const char* what;
    Window window;
    MenuOption option;
    std::vector<protocol::ItemAction> queued;
    Prompt prompt;
  };
  // The same cowl from the same worn slot, differing only in the last number, the tab it goes
  // into.
  const ia::BankMove cowl_into_tab_1{bm::DepositWornItem{HEAD, &items::leather_cowl, 1}};
  const ia::BankMove cowl_into_tab_0{bm::DepositWornItem{HEAD, &items::leather_cowl, 0}};
  // The limits come from totals over the whole pack and not from the slot named in the option:
  // DepositX on slot 1 allows 20 + 5 = 25, although that slot holds 20. A row with an empty queue
  // and an empty prompt expects the option to do nothing at all.
  const Case cases[] = {
      {"a worn item goes into the shown tab", Window::Bank, mo::Deposit{&items::leather_cowl, HEAD}, {cowl_into_tab_1}, {}},
      {"a worn item goes into tab 0 while searching", Window::BankSearching, mo::Deposit{&items::leather_cowl, HEAD},
       {cowl_into_tab_0}, {}},
      {"a worn deposit without the bank does nothing", Window::None, mo::Deposit{&items::leather_cowl, HEAD}, {}, {}},
      {"five logs into the shown tab", Window::Bank, mo::DepositN{&items::logs, 1, 5},
       {ia::BankMove{bm::Deposit{1, &items::logs, 5, 1}}}, {}},
      {"depositing an amount asks for at most the pack's total", Window::Bank, mo::DepositX{&items::logs, 1}, {},
       {AmountPromptKind::Deposit, 25, &items::logs, "1"}},
      {"depositing an amount without the bank asks nothing", Window::None, mo::DepositX{&items::logs, 1}, {}, {}},
      {"withdrawing an amount asks for at most the bank's pile", Window::Bank, mo::WithdrawX{&items::logs}, {},
       {AmountPromptKind::Withdraw, 40, &items::logs, "1"}},
      {"offering an amount to a trade leaves out what is offered", Window::Trade, mo::OfferX{&items::logs, 1}, {},
       {AmountPromptKind::Offer, 17, &items::logs, "1"}},
      {"offering an amount to a buyer leaves out what is offered", Window::Sell, mo::OfferX{&items::logs, 1}, {},
       {AmountPromptKind::Offer, 21, &items::logs, "1"}},
      {"offering an amount with no window open asks nothing", Window::None, mo::OfferX{&items::logs, 1}, {}, {}},
      {"taking back an amount asks for at most what is offered", Window::Trade, mo::RemoveOfferX{&items::logs}, {},
       {AmountPromptKind::RemoveFromOffer, 8, &items::logs, "1"}},
      {"from a buyer too", Window::Sell, mo::RemoveOfferX{&items::logs}, {},
       {AmountPromptKind::RemoveFromOffer, 4, &items::logs, "1"}},
      {"a bound item never counts as offered", Window::Trade, mo::RemoveOfferX{&items::survey_sheet}, {}, {}},
      {"nothing offered, nothing to take back", Window::Trade, mo::RemoveOfferX{&items::knife}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = with_window(c.window);
    EXPECT_FALSE(act_on_option(s, c.option));
    EXPECT_EQ(s.item_actions.to_send, c.queued);
    EXPECT_EQ(prompt_of(s), c.prompt);
    // The rows that do nothing must also do it silently, with no refusal written to the log.
    EXPECT_TRUE(s.log.lines.empty());
  }
}

// The offer names 30 logs while the pack has 25. With the count capped, 25 - 25 = 0 are left to
// offer and no prompt opens, whereas taking back may ask for up to 25, not 30. The empty prompt
// has to be checked before RemoveOfferX, which opens one on the same session.
TEST(ActOnOption, AnOfferOfEverythingAlreadyOfferedAsksNothing) {
  SessionState s = with_window(Window::Trade);
  // More than the pack holds counts as all of it.
  s.current_trade_offer->your_offer = {{&items::logs, 30}};
  EXPECT_EQ(offered_count(s, &items::logs), 25u);
  EXPECT_FALSE(act_on_option(s, mo::OfferX{&items::logs, 1}));
  EXPECT_EQ(prompt_of(s), Prompt{});
  EXPECT_FALSE(act_on_option(s, mo::RemoveOfferX{&items::logs}));
  EXPECT_EQ(prompt_of(s), (Prompt{AmountPromptKind::RemoveFromOffer, 25, &items::logs, "1"}));
}

TEST(ActOnOption, DroppingClosesTheSellWindowAndThePromptThatWorkedOnIt) {
  SessionState s = with_window(Window::Sell);
  // Setting the kind alone is enough here, since the test only looks at whether the prompt is
  // closed again.
  s.amount_prompt.kind = AmountPromptKind::Offer;
  EXPECT_FALSE(act_on_option(s, mo::Drop{&items::knife, 0}));
  EXPECT_FALSE(s.npc_trade_panel);
  EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_EQ(s.item_actions.to_send, (std::vector<protocol::ItemAction>{ia::DropItem{0, &items::knife}}));
}

// A sheet fits when its tile equals the commission's tile, or the named place's tile when the
// commission has one. A commission for items to bring needs no sheet. Whenever there is a
// commission the sheet opens, even if a fresh one has to be asked for as well.
TEST(ActOnOption, ReadingTheSheetAsksForAFreshOneOnlyWhenItNoLongerFits) {
  const Tile there{30, 40, 0};
  // One tile beside `there`, so a sheet has to match exactly; being close is not enough.
  const Tile elsewhere{31, 40, 0};
  struct Case {
    const char* what;
    std::optional<protocol::CommissionInfo> commission;
    std::optional<Tile> sheet;  // the tile the sheet in hand was made for
    // Expected `sheet_open` after reading.
    bool shown;
    // Expected `sheet_wanted` after reading, the flag that asks for a fresh sheet.
    bool asked;
  };
  // In the named place row the commission's own tile is (31, 40), the place's is (30, 40) and so
  // is the sheet's. The sheet counts as fitting, which shows that the place's tile goes before the
  // commission's.
  const Case cases[] = {
      {"no commission: nothing to read", std::nullopt, there, false, false},
      {"a sheet of the place", protocol::CommissionInfo{there}, there, true, false},
      {"no sheet yet", protocol::CommissionInfo{there}, std::nullopt, true, true},
      {"a sheet of another place", protocol::CommissionInfo{there}, elsewhere, true, true},
      {"a named place's own tile counts", protocol::CommissionInfo{elsewhere, 0, 0, protocol::NamedPlace{there, "Mill"}},
       there, true, false},
      {"an item to bring needs no sheet", protocol::CommissionInfo{there, 0, 0, std::nullopt, protocol::RequestedItems{&items::logs, 5}},
       std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = with_window(Window::None);
    // Fills the slot with_window leaves empty. The Read option below names this same slot and
    // item.
    s.world->pack[4] = game::ItemStack{&items::landlords_commission, 1};
    s.commission = c.commission;
    // A sheet in hand is a tile together with its sketches, so both are set or neither is. With
    // neither, the session is in the "no sheet yet" state.
    if (c.sheet) {
      s.sheet_tile = *c.sheet;
      s.sheet_sketches = build_sheet_sketches({});
    }
    EXPECT_FALSE(act_on_option(s, mo::Read{&items::landlords_commission, 4}));
    EXPECT_EQ(s.sheet_open, c.shown);
    EXPECT_EQ(s.sheet_wanted, c.asked);
    // The wish for a fresh sheet travels through the flag alone; nothing is queued as an item
    // action.
    EXPECT_TRUE(s.item_actions.to_send.empty());
  }
}

TEST(ActOnOption, TearingUpTheSheetAsksFirst) {
  SessionState s = with_window(Window::None);
  s.world->pack[4] = game::ItemStack{&items::landlords_commission, 1};
  // Another dialogue is open already, so the question has to take its place.
  open_dialogue(s.open_dialog, {game::one_line_page("Hello.")}, DialogueFollowUp{}, false, 0, 9);
  EXPECT_FALSE(act_on_option(s, mo::Destroy{&items::landlords_commission, 4}));
  // The checks below dereference the dialogue, so the test stops here if it is missing.
  ASSERT_TRUE(s.open_dialog);
  const DialogueView question = dialogue_view::WithFollowUp{
      {}, "Tear up the Landlord's sheet? What it holds is lost, and his next one pays a tenth less.", "Tear it up",
      "Keep it"};
  EXPECT_EQ(dialogue_page(*s.open_dialog), question);
  // Nothing leaves before the player says yes, which tears up this sheet.
  EXPECT_TRUE(s.item_actions.to_send.empty());
  // The follow-up carries slot and item together, so agreeing names the sheet in slot 4 and not
  // just any sheet.
  EXPECT_EQ(s.open_dialog->follow_up.action,
            std::optional<protocol::ItemAction>(ia::TearUp{4, &items::landlords_commission}));
  // A sheet no longer in its slot is not asked about.
  s.open_dialog.reset();
  // Slot 3 holds the coins, so the option's item and the slot's content disagree and no question
  // opens.
  EXPECT_FALSE(act_on_option(s, mo::Destroy{&items::landlords_commission, 3}));
  EXPECT_FALSE(s.open_dialog);
}

// Goes through the order in which a click is settled: an open window takes it first, and without
// one the slot's first menu option runs. The bank's rows differ only in the chosen click amount
// and the slot.
TEST(ActOnSlotClick, TheOpenWindowDecidesWhatAClickOnAPackSlotDoes) {
  struct Case {
    const char* what;
    Window window;
    // Cast to BankQuantity below. In the rows with the bank open 0 to 4 mean one, five, ten, ask
    // and all; the other rows leave it at 0.
    std::uint8_t bank_choice;
    std::uint64_t slot;
    std::vector<protocol::ItemAction> queued;
    Prompt prompt;
    std::optional<std::uint64_t> held;  // the slot held for use afterwards
  };
  // A deposit of logs from slot 1 into the shown tab 1. ALL_OF_IT goes through as it is and is not
  // turned into the number of logs held.
  const auto deposit = [](std::uint64_t n) {
    return std::vector<protocol::ItemAction>{ia::BankMove{bm::Deposit{1, &items::logs, n, 1}}};
  };
  // Slot 1 holds 20 logs, yet the asking row expects 25, because the limit counts the pile in slot
  // 5 too. In the last row coins open no sale form, so the click ends by holding slot 3 for use.
  const Case cases[] = {
      {"the bank deposits one", Window::Bank, 0, 1, deposit(1), {}, std::nullopt},
      {"five", Window::Bank, 1, 1, deposit(5), {}, std::nullopt},
      {"ten", Window::Bank, 2, 1, deposit(10), {}, std::nullopt},
      {"or asks", Window::Bank, 3, 1, {}, {AmountPromptKind::Deposit, 25, &items::logs, "1"}, std::nullopt},
      {"or deposits all", Window::Bank, 4, 1, deposit(ALL_OF_IT), {}, std::nullopt},
      {"an empty slot with the bank open does nothing", Window::Bank, 0, 4, {}, {}, std::nullopt},
      {"no window: the first option holds the knife for use", Window::None, 0, 0, {}, {}, 0},
      {"no window: the return scroll's first option breaks it", Window::None, 0, 6,
       {ia::Break{6, &items::return_scroll}}, {}, std::nullopt},
      {"coins with the market open fall through to their first option", Window::Market, 0, 3, {}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = with_window(c.window);
    s.bank_click_amount = static_cast<BankQuantity>(c.bank_choice);
    EXPECT_FALSE(act_on_slot_click(s, c.slot));
    EXPECT_EQ(s.item_actions.to_send, c.queued);
    EXPECT_EQ(prompt_of(s), c.prompt);
    // Only the slot half of the held pair is compared; no held item at all becomes nullopt.
    EXPECT_EQ(s.selected_pack_slot ? std::optional(s.selected_pack_slot->first) : std::nullopt, c.held);
    // with_window fills in the market session for Window::Market alone, so the form may only be
    // looked at inside this condition.
    if (c.window == Window::Market) {
      EXPECT_FALSE(s.market_panel.session->form);
    }
  }
}

TEST(ActOnSlotClick, AnOpenTradeOrBuyerTakesTheClickBeforeTheBankAndThePack) {
  for (const Window window : {Window::Trade, Window::Sell}) {
    SessionState s = with_window(window);
    // Opens the bank panel on top of the trade or the buyer, so two windows could claim the click.
    // Slot 0 is the knife, which would be held for use if neither took it.
    s.bank_panel = BankPanel{};
    EXPECT_FALSE(act_on_slot_click(s, 0));
    // Offered, not deposited and not held for use.
    for (const protocol::ItemAction& a : s.item_actions.to_send)
      EXPECT_FALSE(std::holds_alternative<ia::BankMove>(a));
    EXPECT_FALSE(s.selected_pack_slot);
    EXPECT_EQ(prompt_of(s), Prompt{});
  }
}

// The click lands on the 20 logs in slot 1, but the form starts at 20 + 5 = 25, the total of both
// piles.
TEST(ActOnSlotClick, APileWithTheMarketOpenIsPricedForSaleByThePacksTotal) {
  SessionState s = with_window(Window::Market);
  EXPECT_FALSE(act_on_slot_click(s, 1));
  ASSERT_TRUE(s.market_panel.session->form);
  const MarketForm& form = *s.market_panel.session->form;
  EXPECT_EQ(form.item, &items::logs);
  EXPECT_EQ(form.side, protocol::OrderSide::Sell);
  EXPECT_EQ(form.quantity.text, "25");
  EXPECT_FALSE(s.selected_pack_slot);
}

TEST(ActOnSlotClick, AnEmptySlotLetsGoOfTheHeldItemAndNothingHappensWhileNotPlaying) {
  SessionState s = with_window(Window::None);
  // The held item is a pair of slot and item. It is set by hand so that letting go of it can be
  // seen.
  s.selected_pack_slot = {0, &items::knife};
  EXPECT_FALSE(act_on_slot_click(s, 4));
  EXPECT_FALSE(s.selected_pack_slot);
  // Past the pack's end it is still an empty slot.
  s.selected_pack_slot = {0, &items::knife};
  EXPECT_FALSE(act_on_slot_click(s, 400));
  EXPECT_FALSE(s.selected_pack_slot);

  // Changed last, because the clicks above need a playing session. The knife in slot 0 would be
  // held by the click below if the phase were not looked at.
  s.phase = session_phase::Connecting{};
  EXPECT_FALSE(act_on_slot_click(s, 0));
  EXPECT_FALSE(s.selected_pack_slot);
}

// Everything the option should change starts out the other way: Bob is shown, the name field has
// the focus, a message is half typed and the list is scrolled. Switching to Ann clears the typed
// text and the scroll, while choosing Ann again must leave the text alone.
TEST(ActOnOption, OpeningAConversationGivesItsLineTheKeyboard) {
  SessionState s = with_window(Window::None);
  const PlayerName ann = *player_name("Ann");
  const PlayerName bob = *player_name("Bob");
  s.conversations.name_focus = true;
  s.conversations.shown = bob;
  s.conversations.message.text = "half a thought";
  s.conversations.scroll = 40.0f;
  EXPECT_FALSE(act_on_option(s, mo::Message{ann}));
  EXPECT_EQ(s.conversations.shown, ann);
  EXPECT_TRUE(s.conversations.panel_open);
  EXPECT_FALSE(s.conversations.panel_folded);
  EXPECT_TRUE(s.conversations.message_focus);
  EXPECT_FALSE(s.conversations.name_focus);
  EXPECT_EQ(s.conversations.scroll, 0.0f);
  EXPECT_TRUE(s.conversations.message.text.empty());
  // The same conversation keeps what was being typed.
  s.conversations.message.text = "still typing";
  EXPECT_FALSE(act_on_option(s, mo::Message{ann}));
  EXPECT_EQ(s.conversations.message.text, "still typing");
}

TEST(ActOnOption, TradingWithSomeoneGoneNamesHimAsHisRequestDid) {
  SessionState s = with_window(Window::None);
  LogLine request{"Bob wishes to trade with you.", "Bob", LogLineKind::TradeRequest};
  // Ties the name in the request to the player's id. The refusal can then say "Bob", although the
  // option carries an id and no name.
  request.player_id = BOB;
  push_log_line(s.log, request);
  EXPECT_FALSE(act_on_option(s, mo::TradeWith{BOB}));
  ASSERT_EQ(s.log.lines.size(), 2u);
  EXPECT_EQ(s.log.lines[1].text, "Bob is too far away.");
  EXPECT_EQ(s.log.lines[1].kind, LogLineKind::Refusal);
  // No log line carries this id, so the refusal falls back to "That player".
  EXPECT_FALSE(act_on_option(s, mo::TradeWith{game::PlayerId{9, 9}}));
  EXPECT_EQ(s.log.lines.back().text, "That player is too far away.");
  EXPECT_TRUE(s.item_actions.to_send.empty());
}

}  // namespace
}  // namespace dm::client

namespace dm::client {
namespace {

// A panel of the tests' own in the make dialog's row, in front of the bank:
// it takes a pile dropped on its spot and serves the pack, noting what
// reached it; its `passes` twin serves nothing.
struct FakeSeen {
  std::vector<DroppedPile> drops;
  std::vector<std::uint64_t> clicks;
  std::vector<OwnPileLanding> released;
};
// The functions below are handed nothing that belongs to the test, so they record here. It
// outlives a single case, which is why each case empties it before it starts.
FakeSeen fake_seen;

// Returning nullopt means there is no message to send; the drop still counts as taken and does not
// go on to the bank.
std::optional<protocol::ClientMessage> fake_on_drop(const PanelDrop& d) {
  fake_seen.drops.push_back(d.pile);
  return std::nullopt;
}
// An empty answer is still an answer: it ends the click here. Only nullopt, as `passes` returns,
// lets the next panel have it.
std::optional<PackClickAnswer> fake_pack_click(const PackSlotAt& at) {
  fake_seen.clicks.push_back(at.slot);
  return PackClickAnswer{};
}
std::optional<PackClickAnswer> passes(const PackSlotAt&) { return std::nullopt; }
// Notes where the pile landed and names no menu option, so letting it go moves nothing.
std::optional<MenuOption> fake_release_pile(const OwnPileRelease& r) {
  fake_seen.released.push_back(r.at);
  return std::nullopt;
}

std::array<PanelRow, PANEL_KIND_COUNT> rows_with_fake(bool serving) {
  std::array<PanelRow, PANEL_KIND_COUNT> rows{};
  // Copies the real table first, so that all rows but one, the bank's among them, keep their real
  // steps.
  std::ranges::copy(panel_rows(), rows.begin());
  // The table is indexed by the value of PanelKind, so this replaces the make dialog's steps in
  // place and keeps its position ahead of the bank.
  PanelRow& fake = rows[static_cast<std::size_t>(PanelKind::MakeDialog)];
  fake.on_drop = fake_on_drop;
  fake.pack_click = serving ? fake_pack_click : passes;
  fake.release_pile = fake_release_pile;
  return rows;
}

// With the bank open, a pile dropped on the fake panel and a pack click
// while it serves the pack reach it and not the bank; the bank's own row
// still takes a drop on it, and a click the fake passes on.
TEST(PanelSteps, ADropAndAPackClickReachTheirPanelAndNotTheBank) {
  const auto deposit_of = [](std::uint64_t slot, const game::ItemDef* item, std::uint64_t n) {
    return std::vector<protocol::ItemAction>{ia::BankMove{bm::Deposit{slot, item, n, 1}}};
  };
  struct Case {
    const char* what;
    // `serving` picks the fake's pack_click and has no effect when `fake_row` is false, since the
    // real table is used then.
    bool fake_row, serving;
    PanelKind onto;
    std::vector<protocol::ItemAction> queued;
    std::size_t drops, clicks;
  };
  // The drop comes first and the click on slot 1 second, on the same session. In the third row the
  // fake takes the drop without moving anything, so the 20 logs are still there and the passed-on
  // click deposits one of them.
  const Case cases[] = {
      {"onto the fake panel, which serves the pack", true, true, PanelKind::MakeDialog, {}, 1, 1},
      {"onto the bank, the fake panel serving the pack", true, true, PanelKind::Bank, deposit_of(1, &items::logs, 20),
       0, 1},
      {"the fake panel passing the pack on to the bank", true, false, PanelKind::MakeDialog,
       deposit_of(1, &items::logs, 1), 1, 0},
      // The whole pile deposited, the click finds its slot empty.
      {"the table's own rows", false, false, PanelKind::Bank, deposit_of(1, &items::logs, 20), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_seen = {};
    const std::array<PanelRow, PANEL_KIND_COUNT> fake = rows_with_fake(c.serving);
    const PanelRows rows = c.fake_row ? PanelRows{fake} : panel_rows();
    SessionState s = with_window(Window::Bank);
    ScreenUi ui;
    // Starts in the middle of a drag, as if the logs in slot 1 had been picked up already, so no
    // mouse movement has to be played.
    ui.pack_press = ItemPress{&items::logs, 1, {}, PressState::Dragging};
    DropTarget onto;
    onto.panel = c.onto;
    onto.spot.takes_into = 1;
    // release_drag turns the drag into actions and act_on_drop carries them out with the chosen
    // table.
    for (const DropAction& action : release_drag(ui, onto, s.world->pack, {}))
      EXPECT_FALSE(act_on_drop(s, action, {}, rows));
    EXPECT_FALSE(act_on_slot_click(s, 1, rows));
    EXPECT_EQ(s.item_actions.to_send, c.queued);
    EXPECT_EQ(fake_seen.drops.size(), c.drops);
    if (c.drops != 0) {
      // The dropped pile counts that slot's 20 logs, not the pack's 25.
      EXPECT_EQ(fake_seen.drops[0], (DroppedPile{dropped_pile::FromPack{1, &items::logs, 20}}));
    }
    // As many copies of slot 1 as clicks are expected. The parentheses matter: braces would make a
    // list of the two numbers.
    EXPECT_EQ(fake_seen.clicks, std::vector<std::uint64_t>(c.clicks, 1));
  }
}

// A pile pressed on a panel and let go on a pack slot reaches the release
// step of the panel it was pressed on: the fake's, with the bank open, moves
// nothing out of the bank; the bank's own withdraws.
TEST(PanelSteps, APanelsOwnPileLetGoReachesThatPanel) {
  struct Case {
    const char* what;
    PanelKind pressed_on;
    std::vector<protocol::ItemAction> queued;
    std::size_t released;
  };
  // Dropped on slot 3, the bank's pile is withdrawn with that slot named as its destination, even
  // though coins lie there. The fake gets the same landing and queues nothing.
  const Case cases[] = {
      {"pressed on the fake panel", PanelKind::MakeDialog, {}, 1},
      {"pressed on the bank", PanelKind::Bank, {ia::BankMove{bm::Withdraw{&items::logs, 1, 3}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_seen = {};
    const std::array<PanelRow, PANEL_KIND_COUNT> fake = rows_with_fake(false);
    SessionState s = with_window(Window::Bank);
    ScreenUi ui;
    // The last member says which panel the pile was pressed on, and that decides who gets the
    // release, whichever slot it lands on.
    ui.panel_press = ItemPress{&items::logs, 0, {}, PressState::Dragging, c.pressed_on};
    DropTarget onto;
    onto.kind = DropTarget::Kind::PackSlot;
    onto.pack_slot = 3;
    for (const DropAction& action : release_drag(ui, onto, s.world->pack, {}))
      EXPECT_FALSE(act_on_drop(s, action, {}, PanelRows{fake}));
    EXPECT_EQ(s.item_actions.to_send, c.queued);
    ASSERT_EQ(fake_seen.released.size(), c.released);
    if (c.released != 0) {
      EXPECT_EQ(fake_seen.released[0], (OwnPileLanding{.dragged = true, .pack_slot = 3}));
    }
  }
}

// The piles the bank shows, block by block.
std::vector<const game::ItemDef*> shown_piles(const SessionState& state) {
  std::vector<const game::ItemDef*> out;
  const std::optional<BankContents> contents = bank_tab_contents(state);
  // With no bank contents to show, the list is empty and the caller's comparison fails instead of
  // reading a missing value.
  if (!contents) return out;
  for (const auto& block : contents->blocks)
    for (const game::ItemStack& pile : block) out.push_back(pile.item);
  return out;
}

// Keeps the item actions in the order they were sent and leaves out other kinds of message, which
// the screen may send in the same run.
std::vector<protocol::ItemAction> bank_actions(const testing_frame::Messages& sent) {
  std::vector<protocol::ItemAction> out;
  for (const protocol::ClientMessage& m : sent)
    if (const auto* a = std::get_if<protocol::client_message::DoItem>(&m)) out.push_back(a->action);
  return out;
}

// All of the bronze arrows, the only pile of the first named tab, clicked
// out of the bank on the game screen, with that tab shown or found by a
// search while the second named tab is shown: the tab goes, and the shown
// tab follows so that it still shows what it showed.
TEST(BankWithdraw, TheShownTabFollowsTheFirstNamedTabTakenAway) {
  struct Case {
    const char* what;
    std::uint64_t shown;
    const char* search;
    std::uint64_t shown_after;
    std::vector<const game::ItemDef*> piles_after;  // as the bank shows them once the search is cleared
  };
  // Tab 0 is the unnamed one, so 1 and 2 are the named tabs. In the first row tab 1 disappears and
  // tab 0 is shown, listing the named tab's piles ahead of its own. In the second, the iron
  // arrows' tab moves from 2 to 1 and the shown number follows it down.
  const Case cases[] = {
      {"that tab shown", 1, "", 0, {&items::iron_arrows, &items::sinew, &items::knife, &items::arrow_shafts}},
      {"the second named tab shown", 2, "bronze", 1, {&items::iron_arrows, &items::sinew}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_frame::ScreenRun run;
    // Empties the pack, so the withdrawn arrows have room.
    run.state.world->pack.assign(28, std::nullopt);
    run.state.bank = BankTabs{{{&items::knife, 1}, {&items::arrow_shafts, 40}},
                              {{&items::bronze_arrows, 12}},
                              {{&items::iron_arrows, 5}, {&items::sinew, 2}}};
    run.state.bank_panel.emplace();
    run.state.bank_panel->tab = c.shown;
    run.state.bank_panel->search.text = c.search;
    run.state.bank_click_amount = BankQuantity::All;
    // Worked out at the moment of the click from that frame's own layout, so the point finds the
    // bank wherever the screen has put it. Block 0, cell 0 holds the bronze arrows in both rows,
    // through the shown tab or through the search.
    const testing_frame::ScreenRun::At first_pile = [&run](const FrameGeometry& g, const ScreenUi& ui) {
      const ScreenLayout layout = layout_screen(run.state, g.regions, ui.places, g.screen);
      const shapes::Rect cell = bank_cell(*layout.block<PanelKind::Bank>(), 0, 0);
      return shapes::Point{cell.x + cell.w / 2, cell.y + cell.h / 2};
    };
    // "All" is sent as the largest 64-bit number and not as the 12 arrows in the pile. A click
    // names no pack slot, hence the nullopt.
    EXPECT_EQ(bank_actions(run.click(first_pile)),
              (std::vector<protocol::ItemAction>{
                  ia::BankMove{bm::Withdraw{&items::bronze_arrows, std::numeric_limits<std::uint64_t>::max(), std::nullopt}}}));
    EXPECT_EQ(run.state.bank_panel->tab, c.shown_after);
    // Cleared before the piles are listed, because a typed search would decide which of them are
    // shown.
    run.state.bank_panel->search.text.clear();
    EXPECT_EQ(shown_piles(run.state), c.piles_after);
  }
}

}  // namespace
}  // namespace dm::client
