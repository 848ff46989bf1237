/*
 * Draws the map, conversation, grave and quest windows into an offscreen frame and judges them by
 * sampled pixels. Each drawing test fills a session, lays the screen out from it, renders with
 * that layout, and then reads pixels at places taken from the same layout, so a window may move
 * without breaking the test. Colours are tested by loose limits, not exact bytes, which leaves
 * room for blending at edges. The grave's time text is checked without drawing.
 */
#include "client/screen/frame/draw_windows.hpp"

#include <gtest/gtest.h>

#include "gpu/gpu_support.hpp"
#include "client/screen/fresh_glyphs.hpp"
#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/map/draw_map.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/widgets/screen_regions.hpp"
#include "shapes/frame.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using shapes::Rect;

// The same size as the rendered frame and with a view scale of 1, so layout coordinates can be
// used directly as pixel coordinates.
const Rect WINDOWS_SCREEN{0, 0, 1280, 720};

// Uses a default PanelPlaces, so no panel position is carried over from one test to another.
ScreenLayout lay_out_windows(const SessionState& state) {
  return layout_screen(state, screen_regions(WINDOWS_SCREEN.w, WINDOWS_SCREEN.h, 0), PanelPlaces{}, WINDOWS_SCREEN);
}

// The time left is the ticks to the expiry times 0.6 s: (200 - 100) * 0.6 = 60 s gives 1:00, and
// (201 - 99.34) * 0.6 = 60.996 s rounds up to 61 s. Past the expiry the difference is negative and
// the text stays at 0:00.
TEST(GraveTimeText, MinutesAndTwoDigitSeconds) {
  struct Case {
    std::optional<std::uint64_t> expiry;  // ticks of 0.6 s
    double display_tick;
    std::string text;
  };
  const std::vector<Case> cases{
      {std::nullopt, 100, "0:00"},
      {200, 100, "1:00"},
      {201, 99.34, "1:01"},  // 61 s after rounding up
      {200, 201, "0:00"},    // past its expiry
  };
  for (const Case& c : cases) {
    SessionState s = testing_motion::session_with_world();
    s.display_tick = c.display_tick;
    // The case without an expiry sets no grave and expects 0:00.
    if (c.expiry) s.world->grave = GraveRecord{1, {}, {}, *c.expiry};
    EXPECT_EQ(grave_time_text(s), c.text) << c.display_tick;
  }
}

// The text must be a name that player_name accepts, because the result is dereferenced without a
// check.
PlayerName talker_name(std::string_view text) { return *player_name(text); }

// The map at level 70 with a chosen search result, two conversations and a
// grave of nine piles, drawn on a dark screen.
SessionState windows_map_session() {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  // Climbs in steps of 25 to the first multiple that reaches level 70, so the figure follows the
  // game's own xp table if that changes.
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < 70) xp += 25;
  s.world->header.skills.push_back({static_cast<game::Skill>(12), xp});
  s.world->header.own_name = "Me";
  s.map_open = true;
  s.map_layers = 0b0010010;  // people and creatures hidden
  s.map_sketches.search_field.text = "copper";
  s.map_sketches.search_results = std::vector<protocol::SketchEntry>{{1, 0, 3}, {0, 18, 120000}, {1, 1, 1}};
  s.map_sketches.chosen_result = "Furnace";
  Conversations& t = s.conversations;
  t.open.push_back(Conversation{talker_name("Ann"), {}, 0, 0});
  t.open.push_back(Conversation{talker_name("Bob"), {}, 1, 0});
  // Index 0 is Ann, pushed first, and also the conversation shown, so these lines are the ones on
  // view.
  t.open[0].messages.push_back(conversation_message::Said{"hello there, fancy a trade?", false});
  t.open[0].messages.push_back(conversation_message::Said{"sure, meet me at the bank", true});
  t.open[0].messages.push_back(conversation_message::Notice{"Ann is now offline."});
  t.shown = talker_name("Ann");
  t.panel_open = 1;
  // The same 1 that the grave record below starts with.
  s.open_grave = 1;
  s.world->grave = GraveRecord{1, {}, {}, 300};
  for (int i = 0; i < 9; ++i) s.world->grave->items.push_back({&game::items::logs, 1});
  // 200 ticks before the grave's expiry at 300, which is 120 s or 2:00 left.
  s.display_tick = 100;
  return s;
}

TEST(MapAndConversationPanels, DrawnOffscreen) {
  SessionState s = windows_map_session();
  const ScreenLayout layout = lay_out_windows(s);
  ASSERT_TRUE(layout.map && layout.conversations);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    update_glyph_atlases(1280, 720);
    // The pointer is put far outside the screen so that no hover state changes the colours.
    draw_map_panel(s, *layout.map, {-10000, -10000});
    draw_conversations_panel(s, *layout.conversations, {-10000, -10000});
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "map_and_conversations.png");
  // The chosen result's row is ringed in gold.
  const Rect box = map_results_box(s, *layout.map)->box;
  // Just inside the left edge of the results box and 16 below its top, where the row's ring
  // passes. Gold means strong red and green with little blue.
  const Pixel rim = gpu::testing::pixel_at(*frame, box.x + 4.5f, box.y + 16);
  EXPECT_GT(rim[0], 150);
  EXPECT_GT(rim[1], 120);
  EXPECT_LT(rim[2], 90);
}

TEST(GraveWindow, DrawnOffscreen) {
  SessionState s = windows_map_session();
  // The map and conversations are closed so that the layout is made for the grave without them.
  s.map_open = false;
  s.conversations.panel_open = 0;
  // draw_game_screen leaves this cache empty when it is done; here the window is drawn directly,
  // so the test fills the view itself before the layout and drops it at the end.
  s.inventory_view.view = build_inventory_view(s);
  const ScreenLayout layout = lay_out_windows(s);
  ASSERT_TRUE(layout.grave);
  // All nine piles are the same item, yet each keeps its own cell; piles are not merged.
  EXPECT_EQ(layout.grave->cells, 9u);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    update_glyph_atlases(1280, 720);
    draw_grave_window(s, *layout.grave, {-10000, -10000});
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "grave.png");
  // The ninth pile starts a second row 52 lower: its well is drawn there.
  const Rect ninth = grave_cell(*layout.grave, 8);
  EXPECT_EQ(ninth.y, grave_cell(*layout.grave, 0).y + 52);
  // Sampled 3 pixels in from the lower left corner, to stay clear of the middle of the cell.
  const Pixel well = gpu::testing::pixel_at(*frame, ninth.x + 3, ninth.y + ninth.h - 3);
  // The well is dark but not black: the first limit rejects a bright pixel, the sum below rejects
  // one that is nearly black.
  EXPECT_LT(well[0], 40);
  EXPECT_GT(well[0] + well[1] + well[2], 20);
  s.inventory_view.view.reset();
}

}  // namespace
}  // namespace dm::client

namespace dm::client {
namespace {

// The pixels of the box that pass the test.
template <class Test>
int count_pixels(const gpu::CapturedFrame& frame, const Rect& box, Test test) {
  int n = 0;
  // Starts at the first whole pixel inside the box and stops before its far edge. A box from 10.2
  // with a height of 5 covers rows 11 to 15.
  for (float y = std::ceil(box.y); y < box.y + box.h; ++y)
    for (float x = std::ceil(box.x); x < box.x + box.w; ++x) n += test(gpu::testing::pixel_at(frame, x, y)) ? 1 : 0;
  return n;
}

TEST(QuestCompleteWindow, DrawnOffscreen) {
  SessionState s = new_session_state();
  s.quest_book.emplace();
  CheckedQuest quest;
  quest.name = "Mind the paces";
  quest.points = 1;
  quest.rewards = {CheckedItemReward{&game::items::logs, 2}};
  s.quest_book->checked.push_back(quest);
  // Index of the quest just pushed, the first in checked.
  s.quest_banner = 0;
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  const ScreenLayout layout = lay_out_windows(s);
  ASSERT_TRUE(layout.quest_complete);
  // The renderer is new: it must be sent the glyph atlases, or no text shows.
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    testing_screen::fresh_glyph_atlases();
    draw_quest_complete_window(s, *layout.quest_complete, {-10000, -10000});
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "quest_complete.png");
  const QuestCompleteLayout& q = *layout.quest_complete;
  // Row 0 is the quest point row, since points come before rewards; the logs are in row 1.
  const Rect icon = q.rewards[0].icon;
  const Pixel well = gpu::testing::pixel_at(*frame, icon.x + 2, icon.y + icon.h / 2);
  EXPECT_GT(well[0] + well[1] + well[2], 20);  // the reward row's well is drawn
  // Each text shows in its own box: the gold heading, then the pale quest
  // name, the row's text, and the button's dark label on its gold face.
  const auto gold = [](const Pixel& p) { return p[0] > 170 && p[1] > 130 && p[2] < 120; };
  // Cannot match the same pixel as gold, which needs blue below 120 where this needs it above 160.
  // A heading drawn in the pale colour would therefore fail.
  const auto pale = [](const Pixel& p) { return p[0] > 170 && p[1] > 170 && p[2] > 160; };
  // A minimum count, not a single pixel, so that a few stray pixels do not pass for text.
  EXPECT_GT(count_pixels(*frame, q.heading, gold), 20);
  EXPECT_GT(count_pixels(*frame, q.quest_name, pale), 20);
  EXPECT_GT(count_pixels(*frame, q.rewards[0].text, pale), 10);
  // Cut in by 12 at the sides and 5 above and below, so that a dark rim of the button is not
  // counted as its label.
  const Rect face{q.close_button.x + 12, q.close_button.y + 5, q.close_button.w - 24, q.close_button.h - 10};
  // A pixel that passes the gold test sums to over 300, so the face itself stays out of this
  // count.
  EXPECT_GT(count_pixels(*frame, face, [](const Pixel& p) { return p[0] + p[1] + p[2] < 250; }), 10);
  EXPECT_EQ(reward_xp_text(CheckedSkillReward{static_cast<game::Skill>(0), 250}),
            fmt::format("250 {} XP", game::skill_name(static_cast<game::Skill>(0))));
}

// Every entry the window lists gets a row of the layout: the quest points
// first, then each reward, none lost. A row's text shows from its box's left
// edge to about its width.
TEST(QuestCompleteWindow, EveryRewardHasItsRowAfterThePoints) {
  struct Case {
    const char* name;
    std::uint32_t points;
    std::vector<CheckedReward> rewards;
    std::vector<std::string> rows;
  };
  const CheckedReward logs = CheckedItemReward{&game::items::logs, 2};
  const CheckedReward knife = CheckedItemReward{&game::items::knife, 1};
  const CheckedReward xp = CheckedSkillReward{game::Skill::Woodcutting, 250};
  // One point gives the singular and three the plural. With no points there is no points row at
  // all, so the first item moves up to row 0.
  const std::vector<Case> cases{
      {"a point alone", 1, {}, {"1 Quest point"}},
      {"a point and an item", 1, {logs}, {"1 Quest point", "2 Logs"}},
      {"no points, two items", 0, {logs, knife}, {"2 Logs", "1 Knife"}},
      {"points, an item and XP", 3, {knife, xp}, {"3 Quest points", "1 Knife", reward_xp_text(xp)}},
  };
  const auto pale = [](const Pixel& p) { return p[0] > 170 && p[1] > 170 && p[2] > 160; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session and a new frame for each case, so no row of an earlier case can be left on the
    // picture.
    SessionState s = new_session_state();
    s.quest_book.emplace();
    CheckedQuest quest;
    quest.name = "Mind the paces";
    quest.points = c.points;
    quest.rewards = c.rewards;
    s.quest_book->checked.push_back(quest);
    s.quest_banner = 0;
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    const ScreenLayout layout = lay_out_windows(s);
    ASSERT_TRUE(layout.quest_complete);
    const QuestCompleteLayout& q = *layout.quest_complete;
    // Stops this test on a mismatch, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(q.rewards.size(), c.rows.size());
    std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
      testing_screen::fresh_glyph_atlases();
      draw_quest_complete_window(s, q, {-10000, -10000});
    });
    ASSERT_TRUE(frame);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      SCOPED_TRACE(c.rows[i]);
      const Rect box = q.rewards[i].text;
      // Starts inside out, left at the right edge and right at the left edge. If no pale pixel is
      // found both checks below fail, so a missing text cannot pass.
      float left = box.x + box.w, right = box.x;
      for (float y = std::ceil(box.y); y < box.y + box.h; ++y)
        for (float x = std::ceil(box.x); x < box.x + box.w; ++x)
          if (pale(gpu::testing::pixel_at(*frame, x, y))) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      // The width this row's text should have. Comparing with it catches a text that is cut short,
      // or another row's text of a different length in its place.
      const float width = text_width(c.rows[i], 14, true);
      EXPECT_LT(left, box.x + 3);
      // 4 pixels of slack, because the outermost bright pixels of the letters need not fall
      // exactly on the measured width.
      EXPECT_NEAR(right - box.x, width, 4);
    }
  }
}

}  // namespace
}  // namespace dm::client
