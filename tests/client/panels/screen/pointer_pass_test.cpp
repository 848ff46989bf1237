/*
 * Checks what follows the pointer over the game screen: the label of an item in use, the skill and
 * pile tooltips, the context menu, and the pointer position the market is given. The first tests
 * compare rectangles, texts and points without drawing. The last one renders the same session
 * several times, changing only the menu or the pointer given to the pointer pass, and compares
 * pixels, so a difference between frames comes from that pass.
 */
#include "client/panels/screen/pointer_pass.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/layout/layout_screen.hpp"
#include "client/session/screen_regions.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;
using shapes::Point;
using shapes::Rect;

TEST(UseLabel, PlacedBesideThePointerAndCutToTheScreen) {
  const OptionLabel knife{.name = "Knife", .name_class = ColourClass::Item, .verb = "Use"};
  const OptionLabel huge{.name = std::string(400, 'W'), .name_class = ColourClass::Item, .verb = "Use"};
  struct Case {
    const char* what;
    const OptionLabel& label;
    Point pointer;
    float w, h;
    bool cut;
  };
  for (const Case& c : std::vector<Case>{{"in the open", knife, {300, 200}, 1280, 720, false},
                                         {"at the bottom right", knife, {1275, 715}, 1280, 720, false},
                                         {"wider than the screen", huge, {300, 200}, 1280, 720, true},
                                         {"wider than a small screen", huge, {10, 10}, 320, 200, true}}) {
    SCOPED_TRACE(c.what);
    const Rect box = use_label_rect(c.label, c.pointer, c.w, c.h);
    EXPECT_EQ(box.h, 22.0f);
    if (c.cut) {
      // A label too wide for the screen keeps 2 px free on both sides: at 1280 it is 1276 wide and
      // starts at x 2, wherever the pointer is.
      EXPECT_EQ(box.w, c.w - 4);
      EXPECT_EQ(box.x + box.w, c.w - 2);  // 2 px from the right edge
    } else {
      EXPECT_LE(box.x + box.w, c.w - 2);
      EXPECT_EQ(box.x, std::min(c.pointer.x + 18, std::round(c.w - box.w - 2)));
    }
    // The box sits 18 px below the pointer unless that would leave the screen; 24 is its height of
    // 22 plus a 2 px margin. For the pointer at y 715 of 720, 733 gives way to 696.
    EXPECT_EQ(box.y, std::min(c.pointer.y + 18, c.h - 24));
  }
}

TEST(SkillTooltip, TheNextLevelUntilTheTop) {
  const game::Skill s{2};
  EXPECT_EQ(skill_xp_tooltip(std::vector<protocol::SkillXp>{{s, 25}}, s).front().text, "25 / 55 XP");
  // A skill missing from the list counts as 0 XP, and the next level is then the second threshold.
  // At the last threshold there is no next one, so the total stands alone.
  EXPECT_EQ(skill_xp_tooltip({}, s).front().text, "0 / " + std::to_string(game::xp_thresholds()[1]) + " XP");
  const std::uint32_t top = game::xp_thresholds().back();
  EXPECT_EQ(skill_xp_tooltip(std::vector<protocol::SkillXp>{{s, top}}, s).front().text, std::to_string(top) + " XP");
}

TEST(MarketPointer, HiddenOnlyBehindTheThreeDialogs) {
  SessionState s = new_session_state();
  s.market_panel.session.emplace();
  const ScreenRegions regions = screen_regions(1280, 720, 0);
  const ScreenLayout plain = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  ASSERT_TRUE(plain.market);
  const Rect m = plain.market->frame.rect;
  const Point on{m.x + m.w / 2, m.y + m.h / 2};
  EXPECT_EQ(market_pointer(plain, on), on);
  s.moderation.mute_dialog_open = true;
  // The dialog's place comes from the layout, so the layout is made again after the dialog opens.
  // A pointer on the dialog is reported far off the screen, which keeps the market beneath from
  // reacting to it; elsewhere it passes unchanged.
  const ScreenLayout muted = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  ASSERT_TRUE(muted.mute);
  const Rect d = muted.mute->frame.rect;
  const Point on_dialog{d.x + d.w / 2, d.y + d.h / 2};
  EXPECT_EQ(market_pointer(muted, on_dialog), (Point{-10000, -10000}));
  EXPECT_EQ(market_pointer(muted, {5, 700}), (Point{5, 700}));
}

// The result keeps the address of `ui`, so the caller's ScreenUi must outlive the inputs.
GameScreenInputs inputs_for(const ScreenUi& ui, Point pointer) {
  GameScreenInputs in;
  in.regions = screen_regions(1280, 720, 0);
  in.scene_view.viewport = in.regions.world_view;
  in.ui = &ui;
  in.clock_text = "12:34";
  in.screen = {0, 0, 1280, 720};
  in.pointer = pointer;
  return in;
}

// A grave window with two piles; a context menu or the pointer on a pile.
TEST(PointerPass, DrawsTheMenuOverTheScreenAndATooltipOverAPile) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.open_grave = 1;
  InventoryView view;
  view.grave = {{&game::items::knife, 1}, {&game::items::coins, 250}};
  s.inventory_view.view = view;
  const ScreenRegions regions = screen_regions(1280, 720, 0);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  ASSERT_TRUE(layout.grave);

  // The screen as drawn with the pointer away, then the pass alone at
  // `pointer` over the session's own inventory view.
  const auto render = [&](const ScreenUi& ui, Point pointer, const char* png) {
    // The screen is drawn from a fresh copy, so nothing it might change in the session reaches
    // `s`, which the pass and the later renders use.
    SessionState copy = s;
    std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
      update_glyph_atlases(1280, 720);
      draw_game_screen(copy, inputs_for(ScreenUi{}, {900, 420}));
      draw_pointer_pass(s, inputs_for(ui, pointer), layout);
    });
    if (frame) gpu::testing::save_if_asked(*frame, png);
    return frame;
  };
  // Cell 1 is the second pile, the coins, as cells count from 0.
  const Rect cell = grave_cell(*layout.grave, 1);
  const Point on_coins{cell.x + cell.w / 2, cell.y + cell.h / 2};
  const Point away{900, 420};
  const ScreenUi none;
  ScreenUi with_menu;
  with_menu.context_menu = ContextMenu{{MenuEntry{mo::Take{&game::items::coins, 1},
                                                  OptionLabel{.name = "Coins", .name_class = ColourClass::Item, .verb = "Take"}},
                                        MenuEntry{mo::Cancel{}, OptionLabel{.verb = "Cancel"}}},
                                       820, 380, 160, 74};
  // The bare and menu frames share one pointer position, which leaves the menu as their only
  // difference.
  const std::optional<gpu::CapturedFrame> bare = render(none, away, "pointer_pass_bare.png");
  const std::optional<gpu::CapturedFrame> menu = render(with_menu, away, "pointer_pass_menu.png");
  const std::optional<gpu::CapturedFrame> tip = render(none, on_coins, "pointer_pass_tooltip.png");
  ASSERT_TRUE(bare && menu && tip);
  // The menu covers its box and nothing far from it.
  EXPECT_NE(gpu::testing::pixel_at(*menu, 830, 440), gpu::testing::pixel_at(*bare, 830, 440));
  EXPECT_EQ(gpu::testing::pixel_at(*menu, 700, 600), gpu::testing::pixel_at(*bare, 700, 600));
  // The pile's tooltip lies beside the pointer, over what was there.
  bool tooltip_seen = false;
  // Probes a grid 4 px apart, from 10 to 118 px right of the pointer and from 30 above to 38
  // below, and stops at the first changed pixel, so the test does not depend on the tooltip's
  // exact place or size.
  for (float dx = 10; dx < 120 && !tooltip_seen; dx += 4)
    for (float dy = -30; dy < 40 && !tooltip_seen; dy += 4)
      tooltip_seen = gpu::testing::pixel_at(*tip, on_coins.x + dx, on_coins.y + dy) !=
                     gpu::testing::pixel_at(*bare, on_coins.x + dx, on_coins.y + dy);
  EXPECT_TRUE(tooltip_seen);
}

}  // namespace
}  // namespace dm::client
