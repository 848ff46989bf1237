/*
 * Checks what handle_wheel does to the session and the screen's places when a wheel turn arrives
 * at a point. Two harnesses feed it: Screen lays the session out anew before each turn, while
 * HandLaidScreen passes a layout that the test fills by hand and that stays as it is between
 * turns. The scrolling lists share a table: list_cases gives each one a set-up, points, a step and
 * a limit, and one test puts them through the same moves. The session carries offsets and wheel
 * remainders from turn to turn, so the order of turns within a test matters. A turn of 0 stands
 * for a frame without wheel movement, in which offsets are still brought back within their limits.
 */
#include "client/screen/frame/wheel_pass.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/screen/book/book_input.hpp"
#include "client/screen/quests/quest_book_fixture.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/session/player_name.hpp"
#include "client/screen/log/log_view.hpp"
#include "client/widgets/book_rows.hpp"

namespace dm::client {
namespace {

// Runs the wheel through the real layout. The regions are fixed at construction for a 1280 by 720
// screen and one side tab, so changing the tab in the session later would not move them.
struct Screen {
  SessionState state = new_session_state();
  ScreenUi ui;
  ScreenRegions regions;
  explicit Screen(SideTab tab) : regions(screen_regions(1280, 720, tab)) {}
  void wheel(float amount, shapes::Point at) {
    // Built on every turn rather than once, so that a change the test made to the session since
    // the last turn, such as a shorter friends list, is already in the layout the wheel sees.
    const ScreenLayout layout = layout_screen(state, regions, ui.places, {0, 0, 1280, 720});
    PointerInput p;
    p.x = at.x;
    p.y = at.y;
    p.wheel = amount;
    handle_wheel(state, ui, regions, layout, p);
  }
};

shapes::Point middle(const shapes::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

TEST(WheelPass, WorldZoomStaysWithinItsRangeAndOnlyOverTheWorld) {
  Screen s(SideTab::Inventory);
  // Forty turns of three notches go far past either end, so what is left is the clamp. A negative
  // turn raises the zoom value and a positive one lowers it, down to exactly 12.5.
  for (int i = 0; i < 40; ++i) s.wheel(-3, middle(s.regions.world_view));
  EXPECT_LE(s.state.zoom, 47.0f);
  EXPECT_GT(s.state.zoom, 25.0f);
  for (int i = 0; i < 40; ++i) s.wheel(3, middle(s.regions.world_view));
  EXPECT_EQ(s.state.zoom, 12.5f);
  const float kept = s.state.zoom;
  s.wheel(-3, middle(s.regions.side_panel));
  EXPECT_EQ(s.state.zoom, kept);
  // The menu covers 100 to 300 on both axes, so the turn at 150, 150 falls on it and must not
  // reach the world beneath.
  s.ui.context_menu.emplace();
  s.ui.context_menu->x = 100;
  s.ui.context_menu->y = 100;
  s.ui.context_menu->width = 200;
  s.ui.context_menu->height = 200;
  s.wheel(-3, {150, 150});  // over the open menu
  EXPECT_EQ(s.state.zoom, kept);
}

TEST(WheelPass, FriendsListStepsByThirtyWithinItsLimitKeepingTheFraction) {
  Screen s(SideTab::Social);
  for (int i = 0; i < 30; ++i)
    s.state.friends.push_back(Friend{FriendState::Online, *player_name("F" + std::to_string(i))});
  const shapes::Point on_list{s.regions.side_panel.x + 20, s.regions.side_panel.y + 200};
  // Two turns of -0.4 add up to 0.8, short of a notch, so the offset stays at 0. The third makes
  // 1.2: one step of 30 is taken and 0.2 is carried on.
  s.wheel(-0.4f, on_list);
  s.wheel(-0.4f, on_list);
  EXPECT_EQ(s.state.friends_scroll, 0.0f);
  s.wheel(-0.4f, on_list);  // 1.2 notches: one step
  EXPECT_EQ(s.state.friends_scroll, 30.0f);
  for (int i = 0; i < 100; ++i) s.wheel(-1, on_list);
  const float limit = s.state.friends_scroll;
  // The content is 26 plus thirty rows of 32, which is 986, and the view is the side panel's
  // height less 90. The offset stops where the last row meets the end of the view.
  EXPECT_EQ(limit, 26 + 32 * 30 - (s.regions.side_panel.h - 90));
  // Two rows leave 26 + 64 = 90 of content, less than the view, so the limit falls to 0 and the
  // old offset must go with it.
  s.state.friends.resize(2);  // the list shrinks: the offset follows without wheel
  s.wheel(0, on_list);
  EXPECT_EQ(s.state.friends_scroll, 0.0f);
}

TEST(WheelPass, TheLogReturnsToItsNewestLineOffThePanelUnlessAMenuIsOpen) {
  Screen s(SideTab::Inventory);
  for (int i = 0; i < 60; ++i) push_log_line(s.state.log, LogLine{"line", {}, LogLineKind::QuestPoints});
  const shapes::Point on_log = middle(s.regions.chat_panel);
  s.wheel(2, on_log);
  // The log's offset counts lines back from the newest one, so a positive turn of two notches
  // gives 2, where the friends list moves by 30 units on a negative turn.
  EXPECT_EQ(s.state.log.scroll, 2u);
  s.ui.context_menu.emplace();
  // The pointer is off the log here, which would send it back to the newest line. The open menu
  // holds it at 2, and the same turn after the menu is reset brings it to 0.
  s.wheel(0, middle(s.regions.world_view));
  EXPECT_EQ(s.state.log.scroll, 2u);
  s.ui.context_menu.reset();
  s.wheel(0, middle(s.regions.world_view));
  EXPECT_EQ(s.state.log.scroll, 0u);
}

// A list under the pointer with its block of the layout made by hand, so
// that each case names its own rectangles and limit.
struct ListCase {
  std::string what;
  SideTab tab = SideTab::Inventory;
  // Puts the list's data into the session and its rectangles into the layout. It runs when the
  // test has built its screen, long after list_cases has returned, so it must not refer to that
  // function's locals.
  std::function<void(SessionState&, ScreenLayout&, const ScreenRegions&)> open;
  shapes::Point at;
  shapes::Point off;  // a point where the wheel leaves this list alone
  std::function<float(const SessionState&)> offset;
  float step = 0;
  float limit = 0;
  // Lists read from the top move further on a negative turn. The conversation and the chat log
  // count back from their newest line and use +1.
  float further = -1;  // the wheel's sign that moves further into the list
  bool keeps_fraction = false;  // the session holds its wheel remainder
};

// Passes the same layout on every turn. Nothing here recomputes it from the session, so a test
// that changes a list's content must also set the matching block, such as its content_height.
struct HandLaidScreen {
  SessionState state = new_session_state();
  ScreenUi ui;
  ScreenRegions regions;
  ScreenLayout layout;
  explicit HandLaidScreen(SideTab tab) : regions(screen_regions(1280, 720, tab)) {}
  void wheel(float amount, shapes::Point at) {
    PointerInput p;
    p.x = at.x;
    p.y = at.y;
    p.wheel = amount;
    handle_wheel(state, ui, regions, layout, p);
  }
};

// Uses one rectangle for both the frame and its area, so the cases can reckon their view heights
// straight from the numbers they pass in.
PanelFrame frame_of(const shapes::Rect& r) {
  PanelFrame f;
  f.rect = r;
  f.area = r;
  return f;
}

// The market's block on one of its pages.
MarketLayout market_block(MarketPage page) {
  MarketLayout block;
  block.frame = frame_of({50, 50, 920, 520});
  block.page.page = std::move(page);
  return block;
}

std::vector<ListCase> list_cases() {
  std::vector<ListCase> cases;
  // The limit is 1000 of content less the grid's height of 300. The grid spans y from 150 to 450,
  // so the second point, at 470, is inside the panel's frame but below the grid.
  cases.push_back({"bank grid", SideTab::Inventory,
                   [](SessionState& s, ScreenLayout& l, const ScreenRegions&) {
                     s.bank_panel.emplace();
                     l.block<PanelKind::Bank>().emplace();
                     l.block<PanelKind::Bank>()->frame = frame_of({100, 80, 420, 420});
                     l.block<PanelKind::Bank>()->grid = {110, 150, 400, 300};
                     l.block<PanelKind::Bank>()->content_height = 1000;
                   },
                   {200, 200}, {200, 470}, [](const SessionState& s) { return s.bank_panel->scroll; }, 54, 700, -1, true});
  // The 50 entries make eight rows at seven to a row. Eight rows on a pitch of 108, less the gap
  // of 8 after the last and the view of 344, give a limit of 512.
  cases.push_back({"market browse grid", SideTab::Inventory,
                   [](SessionState& s, ScreenLayout& l, const ScreenRegions&) {
                     s.market_panel.session.emplace();
                     l.block<PanelKind::Market>() = market_block(market_page::Browse{50});
                   },
                   {150, 350}, {150, 150}, [](const SessionState& s) { return s.market_panel.session->scroll; }, 108,
                   108 * 8 - 8 - 344, -1, true});
  // Twenty rows on a pitch of 40, less the gap of 2 after the last and the view of 326, give a
  // limit of 472. The session's tab is set to match the page in the block.
  cases.push_back({"market own orders", SideTab::Inventory,
                   [](SessionState& s, ScreenLayout& l, const ScreenRegions&) {
                     s.market_panel.session.emplace();
                     s.market_panel.session->tab = MarketTab::Orders;
                     l.block<PanelKind::Market>() = market_block(market_page::Orders{20});
                   },
                   {150, 350}, {150, 215}, [](const SessionState& s) { return s.market_panel.session->scroll; }, 40,
                   40 * 20 - 2 - 326, -1, true});
  // Fills the sample that the limits are measured on and also the book of each case, so the two
  // hold the same rows. suggestion_lines runs parallel to suggestions: one entry of wrapped lines
  // for each, at the same index.
  auto suggestions = [](TownBook& book) {
    for (std::uint32_t i = 0; i < 20; ++i) {
      book.suggestions.push_back(Suggestion{"a suggestion", {}, {}, i, OwnVote::None, true});
      book.suggestion_lines.push_back({"a suggestion", "on two lines"});
    }
    for (std::uint32_t i = 0; i < 12; ++i) book.own.push_back(OwnSuggestion{"mine", i % 2, {}, 100 + i, 0});
  };
  const shapes::Rect book_list{100, 100, 568, 300};
  const shapes::Rect own_list{100, 412, 568, 188};
  TownBook sample;
  suggestions(sample);
  // Measured with the row functions instead of written as numbers, because the rows' heights
  // depend on their entries. The content's height less the list's height is the furthest offset.
  const float list_limit = book_row_rects(book_list, book_suggestion_entries(sample), 0).content_height - book_list.h;
  const float own_limit =
      book_list_rows(own_list, book_own_entries(sample), std::nullopt, 0).content_height - own_list.h;
  for (const std::uint8_t page : {0, 1}) {
    // Both lists are laid out in both cases, and each case's off point lies on the other list, so
    // a turn over one is shown not to move its neighbour. The lambdas capture by value because the
    // rectangles, the page and the filler are gone when they run.
    cases.push_back({page == 0 ? "Town Book suggestions" : "Town Book own suggestions", SideTab::Inventory,
                     [=](SessionState& s, ScreenLayout& l, const ScreenRegions&) {
                       s.town_book.book.emplace();
                       suggestions(*s.town_book.book);
                       s.town_book.write_page = page;
                       l.block<PanelKind::TownBook>().emplace();
                       l.block<PanelKind::TownBook>()->frame = frame_of({90, 60, 600, 560});
                       l.block<PanelKind::TownBook>()->list = book_list;
                       l.block<PanelKind::TownBook>()->lower_list = own_list;
                     },
                     page == 0 ? shapes::Point{300, 200} : shapes::Point{300, 500},
                     page == 0 ? shapes::Point{300, 500} : shapes::Point{300, 200},
                     [=](const SessionState& s) {
                       return page == 0 ? s.town_book.book->list_scroll : s.town_book.book->own_scroll;
                     },
                     page == 0 ? 40.0f : 30.0f, page == 0 ? list_limit : own_limit, -1, true});
  }
  cases.push_back({"make dialog cards", SideTab::Inventory,
                   [](SessionState& s, ScreenLayout& l, const ScreenRegions&) {
                     s.make_dialog.emplace();
                     l.block<PanelKind::MakeDialog>().emplace();
                     // This block names no list rectangle, so the view follows from the frame: it
                     // runs from 100 + 86 = 186 to 400 - 12 = 388. The point at y 250 is on the
                     // cards and the one at 150 is above them.
                     l.block<PanelKind::MakeDialog>()->frame = frame_of({100, 100, 620, 300});
                     l.block<PanelKind::MakeDialog>()->list_mode = MakeListMode::Rows;
                     l.block<PanelKind::MakeDialog>()->card_count = 10;
                     l.block<PanelKind::MakeDialog>()->columns = 2;
                   },
                   // Ten cards in two columns: five rows of 64 with gaps of 8,
                   // seen through 300 - 86 - 12.
                   {300, 250}, {300, 150}, [](const SessionState& s) { return s.make_dialog->scroll; }, 72,
                   5 * 64 + 4 * 8 - (300 - 86 - 12), -1, true});
  cases.push_back({"conversation messages", SideTab::Inventory,
                   [](SessionState& s, ScreenLayout& l, const ScreenRegions&) {
                     Conversation talk{*player_name("Ann"), {}, 0, 0};
                     for (int i = 0; i < 30; ++i) talk.messages.push_back(conversation_message::Said{"hi", false});
                     s.conversations.open.push_back(talk);
                     // Selects the conversation just added by its player, so that its messages are
                     // the ones the wheel scrolls.
                     s.conversations.shown = talk.player;
                     l.block<PanelKind::Conversations>().emplace();
                     l.block<PanelKind::Conversations>()->frame = frame_of({100, 100, 400, 300});
                     l.block<PanelKind::Conversations>()->messages = {110, 150, 380, 180};
                   },
                   // Thirty one-line messages through ten rows of 18.
                   {200, 200}, {200, 360}, [](const SessionState& s) { return s.conversations.scroll; }, 18,
                   20 * 18, +1, true});
  // The points are left empty because they depend on the regions, which exist only once the test
  // has built its screen. The test sets them and the limit there, as it does for the quest list.
  cases.push_back({"chat log", SideTab::Inventory,
                   [](SessionState& s, ScreenLayout&, const ScreenRegions&) {
                     for (int i = 0; i < 60; ++i) push_log_line(s.log, LogLine{"line", {}, LogLineKind::QuestPoints});
                   },
                   {}, {}, [](const SessionState& s) { return static_cast<float>(s.log.scroll); }, 1, 60, +1, true});
  cases.push_back({"quest list", SideTab::Quests,
                   [](SessionState& s, ScreenLayout&, const ScreenRegions&) {
                     s.quest_book.emplace();
                     for (int i = 0; i < 40; ++i)
                       testing::add_quest(*s.quest_book, testing::quest_def("q", "Quest " + std::to_string(i), 1));
                   },
                   {}, {}, [](const SessionState& s) { return s.quest_search.scroll; }, 36, 0, -1, true});
  return cases;
}

TEST(WheelPass, EveryListStepsByItsStepWithinItsLimit) {
  for (ListCase c : list_cases()) {
    SCOPED_TRACE(c.what);
    HandLaidScreen s(c.tab);
    c.open(s.state, s.layout, s.regions);
    // These two cases are found by their names. Renaming one in the table without changing it here
    // would leave its points at 0, 0 and its limit unadjusted.
    if (c.what == "chat log") {
      c.at = middle(s.regions.chat_panel);
      c.off = c.at;  // off the log it returns to the newest line instead
      // As far back as the oldest line the log's rows can show.
      const std::vector<std::string_view> texts(60, "line");
      const ScreenRegions& r = s.regions;
      c.limit = static_cast<float>(log_line_count({r.chat_panel.y, r.chat_panel.w, r.chat_line.y}, texts));
    }
    if (c.what == "quest list") {
      // Forty rows on a 36 pitch through the list's view, which ends 12
      // above the panel's bottom.
      const shapes::Rect& side = s.regions.side_panel;
      c.limit = 40 * 36 - 2 - (side.h - 80);
      c.at = {side.x + 40, side.y + 200};
      c.off = {side.x - 40, side.y + 200};
    }
    // With a limit no larger than a step, the first notch would be clamped and could not show the
    // step's size. A failure here ends the whole test, not just this case.
    ASSERT_GT(c.limit, c.step);
    if (c.keeps_fraction) {
      // Fractions add up across frames: 0.4 three times is one step.
      s.wheel(0.4f * c.further, c.at);
      s.wheel(0.4f * c.further, c.at);
      EXPECT_EQ(c.offset(s.state), 0);
      s.wheel(0.4f * c.further, c.at);
      EXPECT_EQ(c.offset(s.state), c.step);
      // Turning back drops the fraction kept: -0.6 from 0.2 is no step.
      s.wheel(-0.6f * c.further, c.at);
      EXPECT_EQ(c.offset(s.state), c.step);
    } else {
      s.wheel(1.5f * c.further, c.at);  // whole notches only
      EXPECT_EQ(c.offset(s.state), c.step);
    }
    s.wheel(1000 * c.further, c.at);
    EXPECT_FLOAT_EQ(c.offset(s.state), c.limit);
    if (c.off.x != c.at.x || c.off.y != c.at.y) {
      // Turned the opposite way on purpose: the list stands at its limit, so only a turn back
      // could reveal that it moved.
      s.wheel(-1000 * c.further, c.off);
      EXPECT_FLOAT_EQ(c.offset(s.state), c.limit);
    }
    s.wheel(-1000 * c.further, c.at);
    EXPECT_EQ(c.offset(s.state), 0);
  }
}

TEST(WheelPass, OpenListsFollowTheirShrinkingContentWithoutAWheel) {
  HandLaidScreen s(SideTab::Inventory);
  s.state.bank_panel.emplace();
  s.state.bank_panel->scroll = 400;
  s.layout.block<PanelKind::Bank>().emplace();
  s.layout.block<PanelKind::Bank>()->grid = {110, 150, 400, 300};
  // 200 of content in a view of 300 would give a limit of -100. It counts as 0, so the offset of
  // 400 drops to the top.
  s.layout.block<PanelKind::Bank>()->content_height = 200;  // less than the view
  s.state.market_panel.session.emplace();
  s.state.market_panel.session->scroll = 216;
  s.layout.block<PanelKind::Market>() = market_block(market_page::Item{});
  s.state.make_dialog.emplace();
  s.state.make_dialog->scroll = 500;
  s.layout.block<PanelKind::MakeDialog>().emplace();
  s.layout.block<PanelKind::MakeDialog>()->frame = frame_of({100, 100, 620, 300});
  s.layout.block<PanelKind::MakeDialog>()->list_mode = MakeListMode::Tiles;  // the tiles: no cards to scroll
  // The point is outside the rectangles set above, so the offsets are corrected without the
  // pointer being over their lists.
  s.wheel(0, {5, 5});
  EXPECT_EQ(s.state.bank_panel->scroll, 0);
  EXPECT_EQ(s.state.market_panel.session->scroll, 0);  // the item page scrolls nothing
  EXPECT_EQ(s.state.make_dialog->scroll, 0);
}

// The wheel over the transactions page turns no page, whatever the server
// says it holds beyond the held rows; nor does it ask for any.
TEST(WheelPass, TransactionsPageTurnsNoPage) {
  HandLaidScreen s(SideTab::Inventory);
  s.state.world.emplace();
  s.state.market_panel.session.emplace();
  s.state.market_panel.session->tab = MarketTab::Transactions;
  s.state.market_panel.more_transactions = true;
  for (std::uint64_t i = 0; i < 12; ++i) s.state.market_listings.push_back({nullptr, 1000 - i, 1, 5, 5, protocol::TransactionKind::Sold});
  s.layout.block<PanelKind::Market>() = market_block(market_page::Transactions{});
  // Turns in both directions inside the market's frame, so neither going on nor going back may
  // change the page or queue a request.
  for (const float turn : {-3.0f, 3.0f, -3.0f, -3.0f}) s.wheel(turn, {400, 300});
  EXPECT_EQ(s.state.market_panel.session->page, 0u);
  EXPECT_TRUE(s.state.market_requests.empty());
}

TEST(WheelPass, ListsUnderAModalDialogDoNotScroll) {
  HandLaidScreen s(SideTab::Inventory);
  s.state.bank_panel.emplace();
  s.layout.block<PanelKind::Bank>().emplace();
  s.layout.block<PanelKind::Bank>()->grid = {110, 150, 400, 300};
  s.layout.block<PanelKind::Bank>()->content_height = 1000;
  s.layout.block<PanelKind::AmountPicker>().emplace();
  s.layout.block<PanelKind::AmountPicker>()->frame = frame_of({150, 150, 200, 120});
  // This point is on the grid and also inside the picker, which covers 150 to 350 across and 150
  // to 270 down, so the bank stays put.
  s.wheel(-3, {200, 200});
  EXPECT_EQ(s.state.bank_panel->scroll, 0);
  s.wheel(-3, {450, 400});  // beside the picker
  // Three notches of 54. The three turned over the picker were dropped, not saved up, or the
  // offset would be 324.
  EXPECT_EQ(s.state.bank_panel->scroll, 162);
}

TEST(WheelPass, QuestSheetStartsWhereItWasFirstShown) {
  HandLaidScreen s(SideTab::Quests);
  s.state.quest_book.emplace();
  QuestBook& book = *s.state.quest_book;
  const std::uint16_t quest = testing::add_quest(book, testing::quest_def("q", "Quest", 40));
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  for (std::uint8_t i = 0; i < 30; ++i) testing::set_text(book, quest, game::StepKey::done(i), words);
  testing::set_text(book, quest, game::StepKey::at(30), "Now this.");
  testing::set_progress(book, quest, protocol::AtStep{30});
  book.checked[quest]->rewards.assign(12, CheckedItemReward{&game::items::knife, 2});
  s.state.open_quest_sheet = quest;

  const shapes::Rect& side = s.regions.side_panel;
  const float start = quest_sheet_start_scroll(side, book, quest);
  const float limit = quest_sheet_scroll_limit(side, book, quest);
  // Room on both sides of the start makes the next checks telling: a first notch counted from 0
  // would give 19 instead of start + 19, and one near the limit would be cut short.
  ASSERT_GT(start, 19);
  ASSERT_LT(start + 19, limit);
  EXPECT_EQ(shown_quest_sheet_scroll(s.state, side), start);  // drawn there before any wheel
  s.wheel(-1, {side.x + 40, side.y + 300});
  // The session holds no offset until the first notch, and until then the sheet is drawn at its
  // computed start. That notch stores the drawn position plus one step of 19.
  ASSERT_TRUE(s.state.quest_sheet_scroll);
  EXPECT_EQ(s.state.quest_sheet_scroll->first, start + 19);
  EXPECT_EQ(shown_quest_sheet_scroll(s.state, side), start + 19);
  s.wheel(-1000, {side.x + 40, side.y + 300});
  EXPECT_EQ(s.state.quest_sheet_scroll->first, limit);
  s.wheel(1000, {side.x + 40, side.y + 300});
  // The start is only where the sheet opens, not its lowest offset: turning back goes past it to
  // the top.
  EXPECT_EQ(s.state.quest_sheet_scroll->first, 0);
}

TEST(WheelPass, MapZoomKeepsTheCentreNearTheKnownCells) {
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known ? "known cells" : "nothing known");
    HandLaidScreen s(SideTab::Inventory);
    if (known) {
      SketchSummary summary;
      summary.sector = SectorKey{0, 0, 0};
      summary.cell_bytes[0] = 1;  // the level's tiles 0..16 on both axes
      s.state.map_sketches.summaries.insert_or_assign(summary.sector, summary);
    }
    s.layout.block<PanelKind::Map>().emplace();
    s.layout.block<PanelKind::Map>()->frame = frame_of({100, 100, 500, 400});
    s.layout.block<PanelKind::Map>()->map_view = {110, 150, 480, 340};
    s.layout.block<PanelKind::Map>()->view.centre = {200, 200};
    s.layout.block<PanelKind::Map>()->view.zoom = 4;
    // Zooming at the middle of the view gives the pointer no pull on the centre, so a shift of the
    // centre comes from the limit around the known cells alone.
    s.wheel(1, middle(s.layout.block<PanelKind::Map>()->map_view));
    ASSERT_TRUE(s.ui.places.map_scale && s.ui.places.map_centre);
    EXPECT_NEAR(*s.ui.places.map_scale, 4 * 1.2f, 1e-4);
    // The known tiles end at 16 and the centre may lie up to 24 beyond them, so 200 is drawn in to
    // 40 on both axes. With nothing known there is no such bound and the centre stays at 200.
    const shapes::Point expected = known ? shapes::Point{16 + 24, 16 + 24} : shapes::Point{200, 200};
    EXPECT_NEAR(s.ui.places.map_centre->x, expected.x, 1e-3);
    EXPECT_NEAR(s.ui.places.map_centre->y, expected.y, 1e-3);
  }
}

}  // namespace
}  // namespace dm::client
