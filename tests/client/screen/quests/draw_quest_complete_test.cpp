/*
 * Lays out the quest complete window for a made-up quest, renders it offscreen and reads the
 * pixels back to see that each text landed in its own box. Both tests follow the same order: build
 * the session, set the screen size and view scale, update the glyph atlases, lay out, then draw
 * inside render_shapes. The boxes of the layout serve directly as pixel coordinates, which holds
 * because layout, view and picture share one size at scale 1.
 */
#include "client/screen/quests/draw_quest_complete.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/screen/fresh_glyphs.hpp"
#include "client/screen/panel_space.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "gpu/gpu_support.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using shapes::Rect;

struct QuestBlock {
  std::optional<QuestCompleteLayout> quest_complete;
};

// The size must match the 1280 by 720 of the rendered picture, or the boxes would point at the
// wrong pixels.
QuestBlock lay_out_window(const SessionState& state) {
  return {lay_out_quest_complete(testing_screen::unmoved_panel_space(1280, 720), state)};
}

// The pixels of the box that pass the test.
template <class Test>
int count_pixels(const gpu::CapturedFrame& frame, const Rect& box, Test test) {
  int n = 0;
  // Starts at the first whole pixel inside the box and stops before its far edge, so a box at a
  // fractional position does not count pixels of its neighbour.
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
  // Selects the one quest just added, at index 0 of the checked list.
  s.quest_banner = 0;
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  const QuestBlock layout = lay_out_window(s);
  ASSERT_TRUE(layout.quest_complete);
  // The renderer is new: it must be sent the glyph atlases, or no text shows.
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    testing_screen::fresh_glyph_atlases();
    // The pointer is far off the screen, so nothing is drawn as hovered and the colours stay
    // predictable.
    draw_quest_complete_window(s, *layout.quest_complete, {-10000, -10000});
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "quest_complete.png");
  const QuestCompleteLayout& q = *layout.quest_complete;
  // With one quest point to show, row 0 is the points row; the logs come in row 1.
  const Rect icon = q.rewards[0].icon;
  const Pixel well = gpu::testing::pixel_at(*frame, icon.x + 2, icon.y + icon.h / 2);
  EXPECT_GT(well[0] + well[1] + well[2], 20);  // the reward row's well is drawn
  // Each text shows in its own box: the gold heading, then the pale quest
  // name, the row's text, and the button's dark label on its gold face.
  const auto gold = [](const Pixel& p) { return p[0] > 170 && p[1] > 130 && p[2] < 120; };
  // Pale needs blue above 160 and gold needs it below 120, so no pixel can pass for both.
  const auto pale = [](const Pixel& p) { return p[0] > 170 && p[1] > 170 && p[2] > 160; };
  EXPECT_GT(count_pixels(*frame, q.heading, gold), 20);
  EXPECT_GT(count_pixels(*frame, q.quest_name, pale), 20);
  EXPECT_GT(count_pixels(*frame, q.rewards[0].text, pale), 10);
  // Shrunk by 12 at the sides and 5 at top and bottom, so that dark pixels of the button's border
  // are not counted as its label.
  const Rect face{q.close_button.x + 12, q.close_button.y + 5, q.close_button.w - 24, q.close_button.h - 10};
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
  // A quest worth points has one row more than it has rewards, and one worth none has no points
  // row: 3 points, a knife and XP make three rows.
  const std::vector<Case> cases{
      {"a point alone", 1, {}, {"1 Quest point"}},
      {"a point and an item", 1, {logs}, {"1 Quest point", "2 Logs"}},
      {"no points, two items", 0, {logs, knife}, {"2 Logs", "1 Knife"}},
      {"points, an item and XP", 3, {knife, xp}, {"3 Quest points", "1 Knife", reward_xp_text(xp)}},
  };
  const auto pale = [](const Pixel& p) { return p[0] > 170 && p[1] > 170 && p[2] > 160; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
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
    const QuestBlock layout = lay_out_window(s);
    ASSERT_TRUE(layout.quest_complete);
    const QuestCompleteLayout& q = *layout.quest_complete;
    // Stops the case on a mismatch, since the loop below indexes the layout's rows by the expected
    // ones.
    ASSERT_EQ(q.rewards.size(), c.rows.size());
    std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
      testing_screen::fresh_glyph_atlases();
      draw_quest_complete_window(s, q, {-10000, -10000});
    });
    ASSERT_TRUE(frame);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      SCOPED_TRACE(c.rows[i]);
      const Rect box = q.rewards[i].text;
      // Both bounds start at the opposite edge, so a row without a single pale pixel keeps left at
      // the box's right edge and fails the check instead of passing unnoticed.
      float left = box.x + box.w, right = box.x;
      for (float y = std::ceil(box.y); y < box.y + box.h; ++y)
        for (float x = std::ceil(box.x); x < box.x + box.w; ++x)
          if (pale(gpu::testing::pixel_at(*frame, x, y))) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      const float width = text_width(c.rows[i], 14, true);
      EXPECT_LT(left, box.x + 3);
      EXPECT_NEAR(right - box.x, width, 4);
    }
  }
}

}  // namespace
}  // namespace dm::client
