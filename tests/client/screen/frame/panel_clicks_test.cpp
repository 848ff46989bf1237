/*
 * Presses single points on the map, conversations, make dialog, grave, quest complete and
 * landlord's sheet panels, and checks what a press changes in the session, in the ScreenUi and in
 * the returned PanelPress. A test builds a session, clicks_layout lays out its panels, and a point
 * taken from that layout goes to the panel's click function together with the same layout. Tabs,
 * buttons and result rows depend on the session, so a layout has to match the state it is used
 * with. The table tests share one layout because they build an equal session for every row.
 */
#include "client/screen/frame/panel_clicks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/text.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/panel_space.hpp"
#include "client/screen/menu/menu_fixture.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/widgets/screen_regions.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using shapes::Rect;

// A fixed screen size keeps the layouts, and the points taken from them, the same on every run.
const Rect CLICK_SCREEN{0, 0, 1280, 720};

// The blocks these presses land on, each laid out by its own panel on a
// screen where the player moved nothing.
struct ClickBlocks {
  // Each layout is empty when the session does not show that panel, so a test has to open the
  // panel before it reads its layout.
  std::optional<MapLayout> map;
  std::optional<ConversationsLayout> conversations;
  std::optional<MakeLayout> make;
  std::optional<GraveLayout> grave;
  std::optional<QuestCompleteLayout> quest_complete;
  std::optional<LandlordSheetLayout> landlord_sheet;
};

// Takes a snapshot: later changes to the session do not move these rectangles, and a test that
// folds a panel must lay it out again. The values are listed in the order of the struct's members.
ClickBlocks clicks_layout(const SessionState& state) {
  const PanelSpace s = testing_screen::unmoved_panel_space(CLICK_SCREEN.w, CLICK_SCREEN.h);
  return {lay_out_map(s, state),   lay_out_conversations(s, state),  lay_out_make_dialog(s, state),
          lay_out_grave(s, state), lay_out_quest_complete(s, state), lay_out_landlord_sheet(s, state)};
}

Point middle_of(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Climbs in steps of 25 until the level is reached, so the result is a multiple of 25 and may lie
// a little above the exact threshold. The level must be one the experience curve reaches, or the
// loop does not end.
std::uint32_t level_xp(std::uint8_t level) {
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < level) xp += 25;
  return xp;
}

// The map open on a playing world at that map level, two search results
// known for the typed "ore".
SessionState map_clicks_session(std::uint8_t level) {
  SessionState s = testing_menu::playing();
  // The level decides how many layer buttons the map offers: three at 30, while at 70 the button
  // with index 6 is there as well.
  s.world->header.skills.push_back({static_cast<game::Skill>(12), level_xp(level)});
  s.map_open = true;
  s.map_sketches.search_field.text = "ore";
  // Put in directly, so the result box has rows without a search being run. They are shown as
  // "Furnace" and "Banker", in this order.
  s.map_sketches.search_results = std::vector<protocol::SketchEntry>{{1, 0, 3}, {0, 1, 2}};
  return s;
}

// The defaults describe a press that the panel takes and that changes nothing, so a row names only
// what differs.
struct MapOutcome {
  bool consumed = true;
  // One bit for each layer: layer 0 gives 1 and layer 6 gives 1 << 6 = 64.
  std::uint8_t layers = 0;
  std::uint8_t map_open = 1;
  std::optional<PanelKind> resized;
  MapPanState pan = MapPanState::None;
  std::uint8_t search_focus = 0;
  std::optional<std::string> chosen;
};

TEST(ClickMapPanel, EachPartOfThePanel) {
  const SessionState base = map_clicks_session(70);
  const ClickBlocks layout = clicks_layout(base);
  ASSERT_TRUE(layout.map && layout.map->layer_row);
  const MapLayout& map = *layout.map;
  const Rect search = *map_search_rect(map);
  const Rect results = map_results_box(base, map)->box;
  struct Case {
    std::string_view what;
    Point at;
    MapOutcome outcome;
  };
  // The result box has a rim of 4, followed by rows 24 high. 4 + 12 is thus the middle of the
  // first row and 4 + 36 the middle of the second, while y + 2 still lies on the rim, where the
  // press is taken but chooses nothing.
  const std::vector<Case> cases{
      {"layer 0", middle_of(map_layer_button(*map.layer_row, 0)), {.layers = 1}},
      {"layer 6", middle_of(map_layer_button(*map.layer_row, 6)), {.layers = 64}},
      {"close", middle_of(map.frame.close), {.map_open = false}},
      {"grip", middle_of(map.resize_grip), {.resized = PanelKind::Map}},
      {"map", middle_of(map.map_view), {.pan = MapPanState::Unbounded}},
      {"search", middle_of(search), {.search_focus = 1}},
      {"first result", {results.x + 20, results.y + 4 + 12}, {.chosen = "Furnace"}},
      {"second result", {results.x + 20, results.y + 4 + 36}, {.chosen = "Banker"}},
      {"result box rim", {results.x + 20, results.y + 2}, {}},
      {"title bar", {map.frame.title_bar.x + 40, map.frame.title_bar.y + 10}, {}},
      {"outside", {map.frame.rect.x + map.frame.rect.w + 5, map.frame.rect.y + 5}, {.consumed = false}},
  };
  for (const Case& c : cases) {
    // A new session for each row, equal to `base`, so the shared layout still fits and no row sees
    // the changes of another.
    SessionState s = map_clicks_session(70);
    ScreenUi ui;
    const PanelPress press = click_map_panel(s, ui, *layout.map, c.at.x, c.at.y, 12.5);
    EXPECT_EQ(press.consumed, c.outcome.consumed) << c.what;
    // No part of the map answers with a message of its own; what closing has to send is queued in
    // `map_requests` instead.
    EXPECT_FALSE(press.act) << c.what;
    EXPECT_EQ(s.map_layers, c.outcome.layers) << c.what;
    EXPECT_EQ(s.map_open, c.outcome.map_open) << c.what;
    EXPECT_EQ(ui.resize.kind, c.outcome.resized) << c.what;
    EXPECT_EQ(ui.map_pan.state, c.outcome.pan) << c.what;
    EXPECT_EQ(s.map_sketches.search_focus, c.outcome.search_focus) << c.what;
    EXPECT_EQ(s.map_sketches.chosen_result, c.outcome.chosen) << c.what;
    // The press was given 12.5 as its time, and a chosen result has to keep it.
    if (c.outcome.chosen) {
      EXPECT_EQ(s.map_sketches.chosen_time, 12.5) << c.what;
    }
    // Closing the map also queues exactly one request, the one that turns the rounds off.
    if (!c.outcome.map_open) {
      ASSERT_EQ(s.map_sketches.map_requests.size(), 1u);
      EXPECT_TRUE(std::holds_alternative<protocol::round_order::RoundsOff>(s.map_sketches.map_requests[0]));
    }
  }
}

// The button flips its bit: the first press gives 1 << 2 = 4 and the second returns to 0. One
// layout serves both presses, since the button stays where it is.
TEST(ClickMapPanel, APressedLayerButtonFlipsBackAndForth) {
  SessionState s = map_clicks_session(70);
  const ClickBlocks layout = clicks_layout(s);
  ScreenUi ui;
  const Point p = middle_of(map_layer_button(*layout.map->layer_row, 2));
  (void)click_map_panel(s, ui, *layout.map, p.x, p.y, 0);
  EXPECT_EQ(s.map_layers, 4);
  (void)click_map_panel(s, ui, *layout.map, p.x, p.y, 0);
  EXPECT_EQ(s.map_layers, 0);
}

TEST(ClickMapPanel, AButtonThePanelDoesNotOfferIsThePanelItself) {
  SessionState s = map_clicks_session(30);  // three buttons
  const ClickBlocks layout = clicks_layout(s);
  ASSERT_TRUE(layout.map->layer_row);
  ScreenUi ui;
  // Index 3 would be a fourth button, so the point lies just past the row's end. The press is
  // still taken by the panel, but it must neither switch a layer nor start panning the map.
  const Point p = middle_of(map_layer_button(*layout.map->layer_row, 3));
  const PanelPress press = click_map_panel(s, ui, *layout.map, p.x, p.y, 0);
  EXPECT_TRUE(press.consumed);
  EXPECT_EQ(s.map_layers, 0);
  EXPECT_EQ(ui.map_pan.state, MapPanState::None);
}

TEST(ClickMapPanel, TheNothingNoticedRowChangesNothing) {
  SessionState s = map_clicks_session(70);
  // The entry leads to nothing that can be shown, so the box falls back to a single row that says
  // so.
  s.map_sketches.search_results = std::vector<protocol::SketchEntry>{{0, 200, 1}};  // no such person
  const ClickBlocks layout = clicks_layout(s);
  const Rect results = map_results_box(s, *layout.map)->box;
  // One row and the rim on both sides: 4 + 24 + 4 = 32. The press at y + 16 hits the middle of
  // that row.
  EXPECT_EQ(results.h, 32.0f);
  ScreenUi ui;
  const PanelPress press = click_map_panel(s, ui, *layout.map, results.x + 20, results.y + 16, 3);
  EXPECT_TRUE(press.consumed);
  EXPECT_FALSE(s.map_sketches.chosen_result);
  EXPECT_EQ(ui.map_pan.state, MapPanState::None);
}

// Cells are 16 tiles wide, four to a row, and sector (1, 2) starts at tile (64, 128). Index 5 is 1
// * 4 + 1, cell (1, 1), and bit 15 is 3 * 4 + 3, cell (3, 3). A cell counts as known through its
// byte count or through its flag, which is why the test uses one of each.
TEST(ClickMapPanel, AMapPressPansWithinTheKnownBoundsWhenSomeAreKnown) {
  SessionState s = map_clicks_session(70);
  SketchSummary summary;
  summary.sector = SectorKey{0, 1, 2};
  summary.cell_bytes[5] = 1;          // cell (1, 1): tiles (80, 144) to (96, 160)
  summary.cell_flags = 1u << 15;      // cell (3, 3): tiles (112, 176) to (128, 192)
  s.map_sketches.summaries[summary.sector] = summary;
  const ClickBlocks layout = clicks_layout(s);
  ScreenUi ui;
  const Point p = middle_of(layout.map->map_view);
  (void)click_map_panel(s, ui, *layout.map, p.x, p.y, 0);
  EXPECT_EQ(ui.map_pan.state, MapPanState::Bounded);
  // The smallest rectangle around both cells: x from 80 to 128 and y from 144 to 192, hence 48 by
  // 48.
  EXPECT_EQ(ui.map_pan.bounds, (Rect{80, 144, 48, 48}));
  // The pan remembers the pressed point together with the centre and zoom of that moment, the
  // state the drag starts from.
  EXPECT_EQ(ui.map_pan.press, p);
  EXPECT_EQ(ui.map_pan.centre, layout.map->view.centre);
  EXPECT_EQ(ui.map_pan.scale, layout.map->view.zoom);
}

// ---- conversations ----

PlayerName player_called(std::string_view text) { return *player_name(text); }

// Two conversations with Ann shown. Bob's has 3 unread messages, so that marking it read makes a
// visible difference.
SessionState talking() {
  SessionState s = new_session_state();
  Conversations& t = s.conversations;
  t.open.push_back(Conversation{player_called("Ann"), {}, 0, 0});
  t.open.push_back(Conversation{player_called("Bob"), {}, 3, 0});
  t.shown = player_called("Ann");
  t.panel_open = 1;
  t.message.text = "hi";
  t.message.caret = 2;
  return s;
}

// As with the map, the defaults stand for a press that is taken and changes nothing: the panel
// open and unfolded, no focus, Ann shown and both conversations kept.
struct TalkOutcome {
  bool consumed = true;
  std::uint8_t panel_open = 1;
  std::uint8_t folded = 0;
  std::uint8_t focus = 0;
  std::string_view shown = "Ann";
  std::size_t count = 2;
  std::optional<PanelKind> resized;
};

TEST(ClickConversations, EachPartOfThePanel) {
  const SessionState base = talking();
  const ClickBlocks layout = clicks_layout(base);
  ASSERT_TRUE(layout.conversations);
  const ConversationsLayout& b = *layout.conversations;
  struct Case {
    std::string_view what;
    Point at;
    TalkOutcome outcome;
  };
  // Choosing a tab also gives the message line the keyboard, but closing one does not. With Ann's
  // tab closed, Bob is the only one left and becomes the shown conversation.
  const std::vector<Case> cases{
      {"close", middle_of(b.frame.close), {.panel_open = 0}},
      {"collapse", middle_of(b.collapse), {.folded = 1}},
      {"second tab", {b.tabs[1].x + 10, b.tabs[1].y + 13}, {.focus = 1, .shown = "Bob"}},
      {"first tab's cross", middle_of(b.tab_closes[0]), {.shown = "Bob", .count = 1}},
      {"editor", middle_of(b.input), {.focus = 1}},
      {"messages", middle_of(b.messages), {.focus = 1}},
      {"below the messages", {b.messages.x + 20, b.messages.y + b.messages.h - 2}, {.focus = 1}},
      {"grip", middle_of(b.resize_grip), {.resized = PanelKind::Conversations}},
      {"outside", {b.frame.rect.x + b.frame.rect.w + 4, b.frame.rect.y + 4}, {.consumed = false}},
  };
  for (const Case& c : cases) {
    SessionState s = talking();
    // Switched off first, so a focus found afterwards must come from the press.
    s.conversations.message_focus = false;
    ScreenUi ui;
    const PanelPress press = click_conversations(s, ui, *layout.conversations, c.at.x, c.at.y);
    const Conversations& t = s.conversations;
    EXPECT_EQ(press.consumed, c.outcome.consumed) << c.what;
    EXPECT_EQ(t.panel_open, c.outcome.panel_open) << c.what;
    EXPECT_EQ(t.panel_folded, c.outcome.folded) << c.what;
    EXPECT_EQ(t.message_focus, c.outcome.focus) << c.what;
    // The name is read from `shown` on the next line, so the test stops here if no conversation is
    // shown.
    ASSERT_TRUE(t.shown) << c.what;
    EXPECT_EQ(name_bytes(*t.shown), c.outcome.shown) << c.what;
    EXPECT_EQ(t.open.size(), c.outcome.count) << c.what;
    EXPECT_EQ(ui.resize.kind, c.outcome.resized) << c.what;
  }
}

// Bob is shown while the panel is folded, and his 3 messages stay unread until it is expanded. The
// second half gives the message line the focus and folds the panel, which must take the focus away
// again.
TEST(ClickConversations, ExpandingMarksTheOpenConversationReadCollapsingDropsTheFocus) {
  SessionState s = talking();
  s.conversations.shown = player_called("Bob");
  s.conversations.panel_folded = 1;
  ScreenUi ui;
  ClickBlocks layout = clicks_layout(s);
  ASSERT_TRUE(layout.conversations->collapsed);
  // Collapsed, everything below the header is the panel itself.
  const Point below{layout.conversations->frame.rect.x + 40, layout.conversations->frame.rect.y + 44};
  (void)click_conversations(s, ui, *layout.conversations, below.x, below.y);
  EXPECT_FALSE(s.conversations.message_focus);
  Point p = middle_of(layout.conversations->collapse);
  (void)click_conversations(s, ui, *layout.conversations, p.x, p.y);
  EXPECT_EQ(s.conversations.panel_folded, 0);
  EXPECT_EQ(s.conversations.open[1].unread, 0);

  s.conversations.message_focus = true;
  // The expanded panel has a different layout from the collapsed one, so the button's place is
  // worked out again before the next press.
  layout = clicks_layout(s);
  p = middle_of(layout.conversations->collapse);
  (void)click_conversations(s, ui, *layout.conversations, p.x, p.y);
  EXPECT_EQ(s.conversations.panel_folded, 1);
  EXPECT_FALSE(s.conversations.message_focus);
}

// The text starts 10 to the right of the field's left edge. A press 8 before it gives caret 0,
// half a unit to either side of the end of "hello" gives 5, and one near the field's right edge,
// past the text, gives 11, the length of "hello world".
TEST(ClickConversations, AnEditorPressPutsTheCaretAtTheNearestCharacter) {
  SessionState s = talking();
  s.conversations.message.text = "hello world";
  s.conversations.message.caret = 0;
  const ClickBlocks layout = clicks_layout(s);
  const ConversationsLayout& b = *layout.conversations;
  struct Case {
    float dx;  // from the text's left edge
    std::uint64_t caret;
  };
  // The size and weight must be those the message line is drawn with, or the measured width would
  // not end at the fifth character.
  const float hello = text_width("hello", 14, false);
  for (const Case& c : std::vector<Case>{{-8, 0}, {hello + 0.5f, 5}, {hello - 0.5f, 5}, {b.input.w - 14, 11}}) {
    ScreenUi ui;
    (void)click_conversations(s, ui, *layout.conversations, b.input.x + 10 + c.dx, b.input.y + 10);
    EXPECT_EQ(s.conversations.message.caret, c.caret) << c.dx;
    EXPECT_TRUE(s.conversations.message_focus) << c.dx;
  }
}

// ---- the make dialog, the grave, quest complete, the sheet ----

SessionState making(std::uint8_t choice) {
  SessionState s = testing_menu::playing();
  s.world->pack.assign(28, std::nullopt);  // room for the shafts made
  // The knife and the single log are what the recipe needs. Taking the knife away is enough to
  // make the card impossible.
  s.world->pack[0] = game::ItemStack{&game::items::knife, 1};
  s.world->pack[1] = game::ItemStack{&game::items::logs, 1};
  MakeDialog dialog;
  dialog.recipes = {&game::recipes::cut_shafts_logs};
  dialog.title = "Make";
  s.make_dialog = dialog;
  s.make_quantity_choice = choice;
  return s;
}

// The choices 0, 1 and 2 stand for 1, 5 and 10, and 3 sends no count at all. The pack holds one
// log, yet the count goes out as chosen and is not cut down to what the pack allows.
TEST(ClickMakeDialog, ARecipeCardSendsTheMakeWithTheChosenCount) {
  struct Case {
    std::uint8_t choice;
    std::optional<std::uint32_t> count;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 5}, {2, 10}, {3, std::nullopt}}) {
    SessionState s = making(c.choice);
    const ClickBlocks layout = clicks_layout(s);
    ASSERT_TRUE(layout.make);
    const std::optional<Rect> card = make_card_rect(*layout.make, 0);
    ASSERT_TRUE(card);
    const PanelPress press = click_make_dialog(s, *layout.make, card->x + 20, card->y + 20);
    EXPECT_TRUE(press.consumed);
    // The message is unpacked right below, so the test stops here if the press produced none.
    ASSERT_TRUE(press.act) << int{c.choice};
    const auto& act = std::get<protocol::client_message::Act>(*press.act);
    const auto& make = std::get<protocol::client_action::MakeRecipe>(act.action);
    EXPECT_EQ(make.recipe, &game::recipes::cut_shafts_logs);
    EXPECT_EQ(make.count, c.count) << int{c.choice};
  }
}

// The card is still laid out and the panel still takes the press, so it does not fall through to
// whatever lies behind. Only the message is held back.
TEST(ClickMakeDialog, ACardThePackCannotMakeSendsNothing) {
  SessionState s = making(0);
  s.world->pack[0].reset();  // no knife
  const ClickBlocks layout = clicks_layout(s);
  const Rect card = *make_card_rect(*layout.make, 0);
  const PanelPress press = click_make_dialog(s, *layout.make, card.x + 20, card.y + 20);
  EXPECT_TRUE(press.consumed);
  EXPECT_FALSE(press.act);
}

// The press outside comes first, while the dialog is still open, to show that it neither closes
// the dialog nor counts as taken.
TEST(ClickMakeDialog, TheCloseBoxClosesAndAPressOutsideIsNotTaken) {
  SessionState s = making(0);
  const ClickBlocks layout = clicks_layout(s);
  const PanelFrame& f = layout.make->frame;
  EXPECT_FALSE(click_make_dialog(s, *layout.make, f.rect.x - 5, f.rect.y - 5).consumed);
  EXPECT_TRUE(s.make_dialog);
  EXPECT_TRUE(click_make_dialog(s, *layout.make, middle_of(f.close).x, middle_of(f.close).y).consumed);
  EXPECT_FALSE(s.make_dialog);
}

TEST(ClickGrave, CloseAndOutside) {
  SessionState s = testing_menu::playing();
  // Opens a grave that has no contents in this session, which is enough for the panel to be laid
  // out.
  s.open_grave = 4;
  const ClickBlocks layout = clicks_layout(s);
  ASSERT_TRUE(layout.grave);
  const PanelFrame& f = layout.grave->frame;
  EXPECT_FALSE(click_grave(s, *layout.grave, f.rect.x - 5, f.rect.y).consumed);
  EXPECT_TRUE(s.open_grave);
  // An empty grave lists no pile, so a press on the first cell does nothing.
  const Rect cell = grave_cell(*layout.grave, 0);
  EXPECT_TRUE(click_grave(s, *layout.grave, cell.x + 5, cell.y + 5).consumed);
  EXPECT_TRUE(s.item_actions.to_send.empty());
  EXPECT_TRUE(click_grave(s, *layout.grave, middle_of(f.close).x, middle_of(f.close).y).consumed);
  // Checks that no grave is open any more, after the presses outside and on a cell had left it
  // open.
  EXPECT_FALSE(s.open_grave);
}

TEST(ClickQuestCompleteAndSheet, OnlyTheirCloseButtonsClose) {
  SessionState s = new_session_state();
  s.quest_book.emplace();
  s.quest_book->checked.push_back(CheckedQuest{});
  // An index into the `checked` list. It is optional, so 0 means that the first quest is shown,
  // and the checks below ask whether it is set, not whether it is nonzero.
  s.quest_banner = 0;
  s.sheet_open = 1;
  s.sheet_sketches = new_map_sketches();
  const ClickBlocks layout = clicks_layout(s);
  ASSERT_TRUE(layout.quest_complete && layout.landlord_sheet);
  const QuestCompleteLayout& q = *layout.quest_complete;
  // The hit function tells the three areas apart without changing anything; the click function
  // below then closes on Close alone.
  EXPECT_EQ(hit_quest_complete(q, middle_of(q.close_button).x, middle_of(q.close_button).y), QuestCompleteHit::Close);
  EXPECT_EQ(hit_quest_complete(q, middle_of(q.picture).x, middle_of(q.picture).y), QuestCompleteHit::Inside);
  EXPECT_EQ(hit_quest_complete(q, q.frame.rect.x - 3, q.frame.rect.y), QuestCompleteHit::Outside);
  EXPECT_TRUE(click_quest_complete(s, *layout.quest_complete, middle_of(q.picture).x, middle_of(q.picture).y).consumed);
  EXPECT_TRUE(s.quest_banner);
  EXPECT_TRUE(click_quest_complete(s, *layout.quest_complete, middle_of(q.close_button).x, middle_of(q.close_button).y).consumed);
  EXPECT_FALSE(s.quest_banner);

  const LandlordSheetLayout& l = *layout.landlord_sheet;
  EXPECT_FALSE(click_landlord_sheet(s, *layout.landlord_sheet, l.frame.rect.x - 3, l.frame.rect.y).consumed);
  // A press on the sheet's content is taken, so nothing behind it gets the press, but the sheet
  // stays open.
  EXPECT_TRUE(click_landlord_sheet(s, *layout.landlord_sheet, middle_of(l.content).x, middle_of(l.content).y).consumed);
  EXPECT_EQ(s.sheet_open, 1);
  EXPECT_TRUE(click_landlord_sheet(s, *layout.landlord_sheet, middle_of(l.frame.close).x, middle_of(l.frame.close).y).consumed);
  EXPECT_EQ(s.sheet_open, 0);
}

}  // namespace
}  // namespace dm::client
