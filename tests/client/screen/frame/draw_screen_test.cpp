#include "client/screen/frame/draw_screen.hpp"

#include <gtest/gtest.h>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/widgets/screen_regions.hpp"
#include "game/content/catalog.hpp"
#include "screen_inputs.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using shapes::Rect;

const Rect WORLD{0, 32, 1000, 528};

std::vector<OpenPanel> one_panel(const Rect& rect) {
  return {OpenPanel{PanelKind::Bank, PanelFrame{{0, 0, 1280, 720}, rect, {rect.x + rect.w - 38, rect.y + 10, 26, 26},
                                                 {rect.x, rect.y, rect.w - 42, 44}}}};
}

TEST(MapSwitch, HoverReachesExactlySeventeen) {
  SessionState past_first_quest = new_session_state();
  past_first_quest.quest_book.emplace();
  const HeadsUpLayout hud = lay_out_heads_up(past_first_quest, WORLD);
  ASSERT_TRUE(hud.corner_switch);
  const Point c = *hud.corner_switch;
  EXPECT_EQ(c, (Point{971, 61}));
  EXPECT_TRUE(map_switch_hovered(hud, {}, {c.x + 17, c.y}));
  EXPECT_FALSE(map_switch_hovered(hud, {}, {c.x + 17.01f, c.y}));
  EXPECT_FALSE(map_switch_hovered(hud, one_panel({900, 40, 100, 100}), c));  // a panel covers it
  // Held back by the first quest, there is no switch to hover.
  EXPECT_FALSE(map_switch_hovered(lay_out_heads_up(new_session_state(), WORLD), {}, c));
}

TEST(Cursor, MoveOnTitleBarsAndTheHandOnlyWhileNothingIsHeld) {
  const std::vector<OpenPanel> open = one_panel({100, 100, 400, 300});
  const ScreenUi idle;
  struct Case {
    const char* name;
    Point pointer;
    bool switch_hover;
    CursorShape shape;
  };
  const Case cases[] = {
      {"title bar", {200, 120}, false, CursorShape::Move},
      {"close box inside the title bar", {475, 120}, false, CursorShape::Default},
      {"panel body", {200, 300}, false, CursorShape::Default},
      {"map switch", {971, 61}, true, CursorShape::Pointer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game_screen_cursor(idle, open, c.pointer, c.switch_hover, false), c.shape);
  }
  ScreenUi menu_open;
  menu_open.context_menu.emplace();
  EXPECT_EQ(game_screen_cursor(menu_open, open, {600, 600}, false, true), CursorShape::Default);
  ScreenUi dragging;
  dragging.pack_press.state = PressState::Dragging;
  EXPECT_EQ(game_screen_cursor(dragging, open, {971, 61}, true, false), CursorShape::Default);
  ScreenUi moving;
  moving.title_drag.kind = PanelKind::Bank;
  EXPECT_EQ(game_screen_cursor(moving, {}, {600, 600}, false, false), CursorShape::Move);
}

protocol::QuestDef quest(std::string key) {
  protocol::QuestDef q;
  q.key = std::move(key);
  return q;
}

// A session past the first quest with the map, the bank and the mute
// dialog open, and no world yet.
SessionState canned_session() {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.quest_book.emplace();
  s.quest_book->definitions = {quest("mind_the_paces")};
  s.quest_book->progress = {{0, protocol::Finished{}, {}}};
  s.map_open = true;
  s.bank_panel.emplace();
  s.moderation.mute_dialog_open = true;
  return s;
}

using testing_screen::inputs_for;

TEST(GameScreen, DrawsOverTheWorldAndLeavesTheCacheEmpty) {
  SessionState s = canned_session();
  const ScreenUi ui;
  access_cursor_slot() = 0;
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    update_glyph_atlases(1280, 720);
    draw_game_screen(s, inputs_for(s, ui, {300, 150}));  // on the mute dialog's title bar
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "game_screen.png");
  EXPECT_FALSE(s.inventory_view.view);
  EXPECT_EQ(access_cursor_slot(), static_cast<std::uint8_t>(CursorShape::Move));
  access_cursor_slot() = 0;

  using gpu::testing::Pixel;
  const ScreenLayout layout = layout_screen(s, screen_regions(1280, 720, SideTab::Inventory), ui.places, {0, 0, 1280, 720});
  // The map switch's ring is gold while the map is open, right of the map panel.
  const std::optional<Point> c = lay_out_heads_up(s, WORLD).corner_switch;
  ASSERT_TRUE(c);
  EXPECT_EQ(gpu::testing::pixel_at(*frame, c->x, c->y - 17.75f), (Pixel{242, 201, 76, 255}));
  // The world shows between the map panel and the switch.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 900, 300), gpu::testing::pixel_bytes(scene_background(0)));
  // The status bar and the log panel are drawn over the world: their dark
  // rims on the outer row, their bodies inside.
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Inventory);
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 600, r.top_bar.y + 0.5f), (Pixel{11, 12, 15, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 600, r.top_bar.y + r.top_bar.h - 3), (Pixel{27, 30, 35, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 600, r.chat_panel.y + 0.5f), (Pixel{11, 12, 15, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 600, r.chat_panel.y + 10), (Pixel{27, 30, 35, 255}));
  // The mute dialog, in front, is drawn last over the bank.
  const Rect mute = layout.block<PanelKind::MuteDialog>()->frame.rect;
  const Pixel inside_mute = gpu::testing::pixel_at(*frame, mute.x + 20, mute.y + mute.h - 20);
  EXPECT_NE(inside_mute, gpu::testing::pixel_at(*frame, 900, 300));
}

}  // namespace
}  // namespace dm::client
