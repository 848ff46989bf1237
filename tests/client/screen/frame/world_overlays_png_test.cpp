// The game screen with the world's overlays drawn over the scene, rendered
// offscreen: the duel icon, the gauge, badges, marks, bars and the ring.
#include <gtest/gtest.h>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/frame/draw_screen.hpp"
#include "client/session/mirror/activity.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/screen/fresh_glyphs.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
using gpu::testing::Pixel;

// The fixture in a duel about to start, both sides with items at risk, in
// the middle of a fight with the cow, after a level gained and with its
// hands full of paperwork.
SessionState busy_session() {
  SessionState s = testing_world::fixture();  // not the scripted actions test's fixture of one unity batch
  s.display_tick = 1000.4;
  s.world->header.hitpoints = 4;
  s.world->header.activity = activity_of_focus(protocol::ViewRef{protocol::ViewRefKind::Id, {}, 0, COW, {}});
  // Qualified: files batched with this one bring the frame fixture's OWN in too.
  const FighterKey own{testing_world::OWN};
  s.fights.blows = {blow_at(1000, own, FighterKey{COW}, 3), blow_at(1000, FighterKey{COW}, own, 1)};
  s.fights.health_rings[FighterKey{COW}] = {{1000, 0.4f}};
  s.fights.health_rings[own] = {{1000, 0.8f}};
  s.duel_window.emplace();
  s.duel_window->timer = true;
  s.duel_window->start_tick = 1004;
  s.duel_window->risk_mine = true;
  s.duel_window->risk_theirs = true;
  const XpEntry gain{999, 0, 25, 3.2f, 3.4f};
  s.world_update_marks.xp_stacks = {XpStack{{gain}, 0, gain, 5}};
  s.world_update_marks.level_marks = {LevelMark{3, 12, 999}};
  s.world_update_marks.level_up_marks = {LevelUpMark{OTHER, 999}};
  s.hands_busy.insert_or_assign(OTHER, HandsBusy{999, 1004, {}});
  return s;
}

using testing_screen::fresh_glyph_atlases;

GameScreenInputs inputs_over(const SessionState& s) {
  GameScreenInputs in;
  in.regions = screen_regions(1280, 720, SideTab::Inventory);
  const shapes::Rect v = in.regions.world_view;
  in.scene_view = view_over(s.world->header.own_tile);
  in.scene_view.viewport = v;
  in.scene_view.offset_x = v.x + v.w / 2 - 24;
  in.scene_view.offset_y = v.y + v.h / 2 - 24;
  in.clock_text = "12:34";
  in.screen = {0, 0, 1280, 720};
  in.pointer = {-10000, -10000};
  in.time = 1.0f;
  in.heads_up = lay_out_heads_up(s, v);
  return in;
}

TEST(WorldOverlays, DrawnOverTheSceneOnTheGameScreen) {
  SessionState s = busy_session();
  const GameScreenInputs in = inputs_over(s);
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    fresh_glyph_atlases();
    draw_game_screen(s, in);
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "world_overlays.png");

  const shapes::Rect& v = in.regions.world_view;
  const float gauge_x = v.x + v.w - 58.5f;
  const float icon_y = v.y + 15 + 29.5f + 56.5f;
  // The duel icon under the gauge: a red ring round a dark disc.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, gauge_x + 17, icon_y), (Pixel{255, 107, 94, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, gauge_x - 17, icon_y), (Pixel{255, 107, 94, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, gauge_x, icon_y + 12), (Pixel{27, 30, 35, 255}));

  // Nobody at risk: the same ring in grey.
  s.duel_window->risk_theirs = false;
  std::optional<gpu::CapturedFrame> grey = gpu::testing::render_shapes(1280, 720, [&] {
    fresh_glyph_atlases();
    draw_game_screen(s, in);
  });
  ASSERT_TRUE(grey);
  EXPECT_EQ(gpu::testing::pixel_at(*grey, gauge_x + 17, icon_y), (Pixel{125, 132, 140, 255}));
}

TEST(WorldOverlays, TheHoldFadeCoversTheSceneButNotTheHeadUpPieces) {
  SessionState s = busy_session();
  s.held_updates.hold = HeldUpdates::Hold::Holding;
  s.now = 50.0;
  s.held_updates.hold_time = 49.7;  // 0.3 s in: fully black
  const GameScreenInputs in = inputs_over(s);
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    fresh_glyph_atlases();
    draw_world_overlays(s, in.scene_view, in.heads_up, in.time);
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "world_overlays_held.png");
  const shapes::Rect& v = in.regions.world_view;
  // The player's own figure stands in the middle of the view, under the black.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, v.x + v.w / 2, v.y + v.h / 2), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, v.x + 40, v.y + v.h - 40), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, v.x + v.w - 58.5f + 17, v.y + 101), (Pixel{255, 107, 94, 255}));
}

}  // namespace
}  // namespace dm::client
