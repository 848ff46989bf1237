#include "client/screen/grave/draw_grave.hpp"

#include <gtest/gtest.h>

#include "client/art/glyphs.hpp"
#include "client/screen/grave/grave_steps.hpp"
#include "client/screen/fresh_glyphs.hpp"
#include "client/screen/panel_space.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "gpu/gpu_support.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using shapes::Rect;

struct GraveBlock {
  std::optional<GraveLayout> grave;
};

GraveBlock lay_out_window(const SessionState& state) {
  return {lay_out_grave(testing_screen::unmoved_panel_space(1280, 720), state)};
}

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
    if (c.expiry) s.world->grave = GraveRecord{1, {}, {}, *c.expiry};
    EXPECT_EQ(grave_time_text(s), c.text) << c.display_tick;
  }
}

// A grave of nine piles, 200 ticks from its expiry.
SessionState grave_session() {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  s.open_grave = 1;
  s.world->grave = GraveRecord{1, {}, {}, 300};
  for (int i = 0; i < 9; ++i) s.world->grave->items.push_back({&game::items::logs, 1});
  s.display_tick = 100;
  return s;
}

TEST(GraveWindow, DrawnOffscreen) {
  SessionState s = grave_session();
  s.inventory_view.view = build_inventory_view(s);
  const GraveBlock layout = lay_out_window(s);
  ASSERT_TRUE(layout.grave);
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
  const Pixel well = gpu::testing::pixel_at(*frame, ninth.x + 3, ninth.y + ninth.h - 3);
  EXPECT_LT(well[0], 40);
  EXPECT_GT(well[0] + well[1] + well[2], 20);
  s.inventory_view.view.reset();
}

// Whether the cell's top left, where a pile's count goes, shows the count's
// yellow.
bool shows_count(const gpu::CapturedFrame& frame, const Rect& cell) {
  for (float y = cell.y + 4; y < cell.y + 18; ++y)
    for (float x = cell.x + 5; x < cell.x + 30; ++x)
      if (gpu::testing::pixel_at(frame, x, y) == (Pixel{255, 228, 77, 255})) return true;
  return false;
}

// The open window as the drawing pass draws it: a pile of two or more shows
// its count, and the pile the open menu's Take row is about is lit as the
// hovered one is.
TEST(GraveWindow, PilesShowTheirCountsAndTheMenusPile) {
  SessionState s = grave_session();
  s.world->grave->items = {{&game::items::logs, 5}, {&game::items::logs, 1}, {&game::items::knife, 1},
                           {&game::items::logs, 2}};
  s.inventory_view.view = build_inventory_view(s);
  const GraveBlock layout = lay_out_window(s);
  ASSERT_TRUE(layout.grave);
  const std::vector<MenuOption> menu = {menu_option::Take{&game::items::knife, 2}, menu_option::Cancel{}};
  const Rect hovered = grave_cell(*layout.grave, 1);
  const shapes::Point pointer{hovered.x + 24, hovered.y + 24};
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    testing_screen::fresh_glyph_atlases();
    const PanelDrawing d{s, pointer, pointer, pointer, 0, PanelDragShown{.menu = menu}};
    GraveSteps::draw(d, *layout.grave);
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "grave_piles.png");
  const Pixel rim{42, 46, 53, 255};
  struct Case {
    std::uint64_t pile;
    bool count, highlighted;
  };
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, true}, {3, true, false}};
  for (const Case& c : cases) {
    const Rect cell = grave_cell(*layout.grave, c.pile);
    EXPECT_EQ(shows_count(*frame, cell), c.count) << c.pile;
    const Pixel edge = gpu::testing::pixel_at(*frame, cell.x + 0.5f, cell.y + 24);
    if (c.highlighted) EXPECT_GT(edge[0], 150) << c.pile;  // gold over the window
    else EXPECT_EQ(edge, rim) << c.pile;
  }
  s.inventory_view.view.reset();
}

}  // namespace
}  // namespace dm::client
