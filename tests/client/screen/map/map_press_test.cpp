/*
 * Checks how a press on the open map panel turns into changes of the session and an outcome for
 * the caller. Each test opens the map in a session, lays it out and presses at points computed
 * from that layout. Layers, closing, search focus and the chosen result are read back from the
 * session, while resizing and panning are read from the outcome.
 */
#include "client/screen/map/map_press.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/map/map_layout.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/panel_space.hpp"
#include "client/screen/press_outcome.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using shapes::Rect;
using testing_screen::consumed;
using testing_screen::middle_of;
using testing_screen::request_of;

// The map's block on a screen where the player moved nothing.
std::optional<MapLayout> map_block(const SessionState& state) {
  return lay_out_map(testing_screen::unmoved_panel_space(1280, 720), state);
}

// Climbs from 0 in steps of 25 and returns the first amount that gives at least this level. The
// level must be one that can be reached, or the loop does not end.
std::uint32_t level_xp(std::uint8_t level) {
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < level) xp += 25;
  return xp;
}

// The map open on a playing world at that map level, two search results
// known for the typed "ore".
SessionState map_clicks_session(std::uint8_t level) {
  SessionState s = testing_motion::playing();
  // The level of skill 12 decides how many layer buttons the panel offers: 30 gives three, and 70
  // gives enough for button 6.
  s.world->header.skills.push_back({static_cast<game::Skill>(12), level_xp(level)});
  s.map_open = true;
  s.map_sketches.search_field.text = "ore";
  // The first number picks stations (1) or people (0), the second is the index among them and the
  // third the count. Here {1, 0, 3} is listed as Furnace and {0, 1, 2} as Banker.
  s.map_sketches.search_results = std::vector<protocol::SketchEntry>{{1, 0, 3}, {0, 1, 2}};
  return s;
}

std::optional<PanelKind> resized_kind(const ClickOutcome& o) {
  const auto* resize = std::get_if<click_outcome::StartResize>(&o);
  return resize ? std::optional{resize->kind} : std::nullopt;
}

// An outcome that starts no pan gives a default MapPan, whose state compares equal to None in the
// cases below.
MapPan map_pan_of(const ClickOutcome& o) {
  const auto* pan = std::get_if<click_outcome::StartMapPan>(&o);
  return pan ? pan->pan : MapPan{};
}

// The defaults describe a press that the panel takes and that changes nothing, so a case names
// just the fields that differ.
struct MapOutcome {
  bool consumed = true;
  std::uint8_t layers = 0;
  std::uint8_t map_open = 1;
  std::optional<PanelKind> resized;
  MapPanState pan = MapPanState::None;
  bool search_focus = false;
  std::optional<std::string> chosen;
};

TEST(ClickMapPanel, EachPartOfThePanel) {
  const SessionState base = map_clicks_session(70);
  const std::optional<MapLayout> block = map_block(base);
  ASSERT_TRUE(block && block->layer_row);
  const MapLayout& map = *block;
  const Rect search = *map_search_rect(map);
  const Rect results = map_results_box(base, map)->box;
  struct Case {
    std::string_view what;
    Point at;
    MapOutcome outcome;
  };
  // Button n flips bit n of the layers: button 0 gives 1 and button 6 gives 1 << 6 = 64. Result
  // rows are 24 high and start 4 below the top of their box, so the first two have their middles
  // at 4 + 12 and 4 + 36, while a press 2 below the top hits the rim and chooses nothing.
  const std::vector<Case> cases{
      {"layer 0", middle_of(map_layer_button(*map.layer_row, 0)), {.layers = 1}},
      {"layer 6", middle_of(map_layer_button(*map.layer_row, 6)), {.layers = 64}},
      {"close", middle_of(map.frame.close), {.map_open = false}},
      {"grip", middle_of(map.resize_grip), {.resized = PanelKind::Map}},
      {"map", middle_of(map.map_view), {.pan = MapPanState::Unbounded}},
      {"search", middle_of(search), {.search_focus = true}},
      {"first result", {results.x + 20, results.y + 4 + 12}, {.chosen = "Furnace"}},
      {"second result", {results.x + 20, results.y + 4 + 36}, {.chosen = "Banker"}},
      {"result box rim", {results.x + 20, results.y + 2}, {}},
      {"title bar", {map.frame.title_bar.x + 40, map.frame.title_bar.y + 10}, {}},
      {"outside", {map.frame.rect.x + map.frame.rect.w + 5, map.frame.rect.y + 5}, {.consumed = false}},
  };
  for (const Case& c : cases) {
    // A new session for each case keeps one press from leaving marks for the next. The shared
    // layout still fits, as it was made from a session built the same way.
    SessionState s = map_clicks_session(70);
    const ClickOutcome press = click_map_panel(s, map, c.at.x, c.at.y, 12.5);
    EXPECT_EQ(consumed(press), c.outcome.consumed) << c.what;
    EXPECT_FALSE(request_of(press)) << c.what;
    EXPECT_EQ(s.map_layers, c.outcome.layers) << c.what;
    EXPECT_EQ(s.map_open, c.outcome.map_open) << c.what;
    EXPECT_EQ(resized_kind(press), c.outcome.resized) << c.what;
    EXPECT_EQ(map_pan_of(press).state, c.outcome.pan) << c.what;
    EXPECT_EQ(s.map_sketches.search_focus, c.outcome.search_focus) << c.what;
    EXPECT_EQ(s.map_sketches.chosen_result, c.outcome.chosen) << c.what;
    if (c.outcome.chosen) {
      EXPECT_EQ(s.map_sketches.chosen_time, 12.5) << c.what;
    }
    // Closing the map also queues one RoundsOff order in the session; the outcome itself carries
    // no request.
    if (!c.outcome.map_open) {
      ASSERT_EQ(s.map_sketches.map_requests.size(), 1u);
      EXPECT_TRUE(std::holds_alternative<protocol::round_order::RoundsOff>(s.map_sketches.map_requests[0]));
    }
  }
}

// Both presses act on one session: the first sets bit 2, giving 4, and the second clears it again.
TEST(ClickMapPanel, APressedLayerButtonFlipsBackAndForth) {
  SessionState s = map_clicks_session(70);
  const std::optional<MapLayout> map = map_block(s);
  const Point p = middle_of(map_layer_button(*map->layer_row, 2));
  (void)click_map_panel(s, *map, p.x, p.y, 0);
  EXPECT_EQ(s.map_layers, 4);
  (void)click_map_panel(s, *map, p.x, p.y, 0);
  EXPECT_EQ(s.map_layers, 0);
}

TEST(ClickMapPanel, AButtonThePanelDoesNotOfferIsThePanelItself) {
  SessionState s = map_clicks_session(30);  // three buttons
  const std::optional<MapLayout> map = map_block(s);
  ASSERT_TRUE(map->layer_row);
  // Buttons count from 0, so index 3 is the place just past the three on offer.
  const Point p = middle_of(map_layer_button(*map->layer_row, 3));
  const ClickOutcome press = click_map_panel(s, *map, p.x, p.y, 0);
  EXPECT_TRUE(consumed(press));
  EXPECT_EQ(s.map_layers, 0);
  // A press passed on to the map view would have started a pan.
  EXPECT_EQ(map_pan_of(press).state, MapPanState::None);
}

TEST(ClickMapPanel, TheNothingNoticedRowChangesNothing) {
  SessionState s = map_clicks_session(70);
  s.map_sketches.search_results = std::vector<protocol::SketchEntry>{{0, 200, 1}};  // no such person
  const std::optional<MapLayout> map = map_block(s);
  const Rect results = map_results_box(s, *map)->box;
  // One row with the rim above and below it: 4 + 24 + 4 = 32. The press at 16 lands in the middle
  // of that row.
  EXPECT_EQ(results.h, 32.0f);
  const ClickOutcome press = click_map_panel(s, *map, results.x + 20, results.y + 16, 3);
  EXPECT_TRUE(consumed(press));
  EXPECT_FALSE(s.map_sketches.chosen_result);
  EXPECT_EQ(map_pan_of(press).state, MapPanState::None);
}

TEST(ClickMapPanel, AMapPressPansWithinTheKnownBoundsWhenSomeAreKnown) {
  SessionState s = map_clicks_session(70);
  // Sector (1, 2) starts at tile (64, 128) and has 4 by 4 cells of 16 tiles each. Cells are
  // numbered in fours, so 5 = 4 + 1 is cell (1, 1) and 15 = 3 * 4 + 3 is cell (3, 3). One is
  // marked by its byte and the other by its flag, and either is enough to make a cell known.
  SketchSummary summary;
  summary.sector = SectorKey{0, 1, 2};
  summary.cell_bytes[5] = 1;          // cell (1, 1): tiles (80, 144) to (96, 160)
  summary.cell_flags = 1u << 15;      // cell (3, 3): tiles (112, 176) to (128, 192)
  s.map_sketches.summaries[summary.sector] = summary;
  const std::optional<MapLayout> map = map_block(s);
  const Point p = middle_of(map->map_view);
  const MapPan pan = map_pan_of(click_map_panel(s, *map, p.x, p.y, 0));
  EXPECT_EQ(pan.state, MapPanState::Bounded);
  // The smallest box around both cells, from (80, 144) to (128, 192), so 48 each way.
  EXPECT_EQ(pan.bounds, (Rect{80, 144, 48, 48}));
  EXPECT_EQ(pan.press, p);
  EXPECT_EQ(pan.centre, map->view.centre);
  EXPECT_EQ(pan.scale, map->view.zoom);
}

}  // namespace
}  // namespace dm::client
