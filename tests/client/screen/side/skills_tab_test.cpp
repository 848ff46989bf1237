// The skills tab: levels and progress, the overview's tiles, the sheet's tab
// strip and rows, the scroll bar's bounds, and a render with a pointer
// sweep that finds the hover exactly on the tile the layout hits.
#include "client/screen/side/skills_tab.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

// Both layouts and drawings use this panel. With a margin of 12 on each side, 288 - 24 = 264 px
// remain for the tab strip.
const shapes::Rect PANEL{40, 40, 288, 520};

// Builds a row whose detail text repeats its level. The knife icon is the default, for tests where
// the icon doesn't matter.
SheetRow row(std::string name, std::uint8_t level,
             SheetIcon icon = {SheetIconKind::Item, 0, &game::items::knife, nullptr}) {
  return {"Unlocks at level " + std::to_string(level), std::move(name), icon, level};
}

// Every tab gets its own copy of the same rows. Tabs past the end of the label list are called
// "Tab", so a test can ask for four tabs without naming them.
SkillSheet sheet_of(std::size_t tabs, std::vector<SheetRow> rows, std::vector<std::string> labels = {}) {
  SkillSheet sheet;
  sheet.skill = static_cast<std::uint8_t>(game::Skill::Smithing);
  for (std::size_t i = 0; i < tabs; ++i)
    sheet.tabs.push_back({rows, {SheetIconKind::None, 0, nullptr, nullptr}, i < labels.size() ? labels[i] : "Tab", "Item"});
  return sheet;
}

// A level begins exactly on its threshold: 25 xp is already level 2. The fraction is measured
// within the level, so 40 xp between 25 and 55 gives 15 / 30 = 0.5. At level 200 the fraction
// stays at 1, and there is no next threshold.
TEST(SkillsSheet, LevelAndProgressFollowTheThresholds) {
  const auto t = game::xp_thresholds();
  EXPECT_EQ(skill_progress(0).level, 1);
  EXPECT_EQ(skill_progress(0).fraction, 0);
  EXPECT_EQ(skill_progress(0).next, t[1]);
  EXPECT_EQ(skill_progress(25).level, 2);
  EXPECT_EQ(skill_progress(40).fraction, 0.5f);  // 25..55
  EXPECT_EQ(skill_progress(344'928'570).level, 200);
  EXPECT_EQ(skill_progress(344'928'570).fraction, 1);
  EXPECT_FALSE(skill_progress(1'000'000'000).next);
}

TEST(SkillsSheet, OverviewTiles) {
  const auto tiles = skill_row_layout(10, 20);
  ASSERT_EQ(tiles.size(), 15u);
  EXPECT_EQ(tiles[0].skill, 0);
  EXPECT_EQ(tiles[1].name, "Agility");
  // Tiles don't follow the numeric order of the skills: 6 comes before 4 and 5. The entry at index
  // 1 is only a filler, since that tile carries a name and its skill isn't compared.
  const std::vector<std::uint8_t> order{0, 0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12, 13};
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (i != 1) {
      EXPECT_EQ(tiles[i].skill, order[i]) << i;
    }
    // Two columns, filled row by row. Tile 3 is in column 1 of row 1, so it starts at x = 10 + 12
    // + 132 = 154 and y = 20 + 28 + 64 = 112.
    EXPECT_EQ(tiles[i].rect, (shapes::Rect{10 + 12 + 132.0f * (i % 2), 20 + 28 + 64.0f * (i / 2), 124, 58}));
  }
}

TEST(SkillsSheet, TabStripSharesOrCompresses) {
  // A single tab needs no strip, so the list moves up into its place, 59 px below the panel's top.
  EXPECT_TRUE(layout_skill_rows(PANEL, sheet_of(1, {})).tabs.empty());
  EXPECT_EQ(layout_skill_rows(PANEL, sheet_of(1, {})).list_top, PANEL.y + 59);
  const SheetTabLayout three = layout_skill_rows(PANEL, sheet_of(3, {}, {"Bars", "Tools", "Armour"}));
  EXPECT_TRUE(three.labels_shown);
  // Three tabs share the 264 px equally, 88 each, so the third starts 2 * 88 px in.
  EXPECT_EQ(three.tabs[2], (shapes::Rect{PANEL.x + 12 + 2 * 88, PANEL.y + 69, 88, 30}));
  SkillSheet four = sheet_of(4, {});
  four.selected_tab = 2;
  const SheetTabLayout compressed = layout_skill_rows(PANEL, four);
  EXPECT_FALSE(compressed.labels_shown);
  EXPECT_EQ(compressed.tabs[1].w, 40);
  // When labels are hidden, each tab that isn't selected shrinks to 40 px and the selected one
  // takes the rest: 264 - 3 * 40 = 144. The tab after it therefore starts at 80 + 144.
  EXPECT_EQ(compressed.tabs[2], (shapes::Rect{PANEL.x + 12 + 80, PANEL.y + 69, 264 - 120, 30}));
  EXPECT_EQ(compressed.tabs[3].x, PANEL.x + 12 + 80 + 144);
  // The number of tabs isn't the only cause of compression. One label too wide for its share hides
  // the labels of all three.
  const SheetTabLayout too_wide = layout_skill_rows(PANEL, sheet_of(3, {}, {"A label far too wide", "B", "C"}));
  EXPECT_FALSE(too_wide.labels_shown);
}

TEST(SkillsSheet, TheFirstLockedRowGetsTheGapAndTheScrollStaysOnItsTrack) {
  const SkillSheet sheet = sheet_of(1, {row("Bronze", 1), row("Iron", 5), row("Steel", 20), row("Mithril", 40)});
  const SheetTabLayout tabs = layout_skill_rows(PANEL, sheet);
  // At level 10, the rows for levels 1 and 5 are open and the row for 20 is the first locked one.
  // Rows are 48 px apart, and the locked ones all move down by 22 to make room for the divider,
  // which sits at 2 * 48 = 96, where the third row would have begun.
  const SkillRowsLayout rows = layout_skill_sheet_rows(PANEL, sheet, tabs, 10);
  const float y0 = PANEL.y + 59 + 28;
  EXPECT_EQ(rows.top, y0);
  EXPECT_EQ(rows.first_locked, 2u);
  EXPECT_EQ(rows.row_y, (std::vector<float>{y0, y0 + 48, y0 + 96 + 22, y0 + 144 + 22}));
  EXPECT_EQ(rows.divider_y, y0 + 96);
  // Four rows fit in the panel, so there is no thumb to draw.
  EXPECT_FALSE(skill_scroll_thumb(PANEL, rows, 0));

  // With nothing locked there is no gap, and the divider's position falls after the last row, at 4
  // * 48 = 192.
  const SkillRowsLayout unlocked = layout_skill_sheet_rows(PANEL, sheet, tabs, 99);
  EXPECT_FALSE(unlocked.some_locked);
  EXPECT_EQ(unlocked.row_y[3], y0 + 144);
  EXPECT_EQ(unlocked.divider_y, y0 + 192);

  SkillSheet past_end = sheet;
  // A selected tab that doesn't exist gives an empty layout.
  past_end.selected_tab = 5;
  EXPECT_TRUE(layout_skill_sheet_rows(PANEL, past_end, tabs, 10).row_y.empty());

  std::vector<SheetRow> many;
  for (std::uint8_t i = 1; i <= 30; ++i) many.push_back(row("Row", i));
  const SkillSheet long_sheet = sheet_of(1, many);
  // The tab layout of the short sheet can be used again, because this sheet also has one tab and
  // so the same list top.
  const SkillRowsLayout long_rows = layout_skill_sheet_rows(PANEL, long_sheet, tabs, 10);
  // The first and last scroll values lie outside the valid range. The thumb must still stay on its
  // track, which is 2 px shorter than the viewport at each end. The 0.01 allows for float
  // rounding.
  for (float scroll : {-50.0f, 0.0f, 300.0f, long_rows.largest_scroll, 1e9f}) {
    const auto thumb = skill_scroll_thumb(PANEL, long_rows, scroll);
    ASSERT_TRUE(thumb);
    EXPECT_GE(thumb->y, long_rows.top + 2) << scroll;
    EXPECT_LE(thumb->y + thumb->h, long_rows.top + 2 + long_rows.viewport - 4 + 0.01f) << scroll;
  }
}

using Pixel = std::array<std::uint8_t, 4>;
// Pixels are stored row by row, four bytes each, and fractions of a coordinate are cut off. The
// point must lie inside the frame, as no bounds are checked.
Pixel pixel_at(const gpu::CapturedFrame& frame, float x, float y) {
  const std::size_t at = (static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

// Made on the first call and kept for later ones, so the drawing tests share one renderer. It can
// be null, so each of those tests asserts on it before rendering.
gpu::Renderer* shared_renderer() {
  static std::unique_ptr<gpu::Renderer> renderer = gpu::testing::headless_renderer(1280, 720);
  return renderer.get();
}

// Sets up screen, scale, clock and glyphs, then records the caller's shapes over a grey background
// and captures the result. The clock is set to the same value each time, so time doesn't alter the
// picture. Texture requests are taken after draw(), so that those made while drawing are included.
std::optional<gpu::CapturedFrame> render(const std::function<void()>& draw) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  update_glyph_atlases(1280, 720);
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
  shapes::fill_rect(0, 0, 1280, 720, palette::bytes(60, 60, 60));
  draw();
  auto captured = gpu::render_frame(*shared_renderer(), list, shapes::take_texture_requests(), true);
  // Two things can go wrong: the render itself can fail, or it can succeed without a captured
  // frame. Both become nullopt for the caller.
  if (!captured || !captured->has_value()) return std::nullopt;
  return std::move(**captured);
}

WorldMirror mirror_with_xp() {
  WorldMirror mirror;
  mirror.header.skills = {{game::Skill::Smithing, 1'200}, {game::Skill::Mining, 300}, {game::Skill::Hitpoints, 1'154}};
  return mirror;
}

TEST(SkillsSheetDrawn, HoveredTileIsTheOneTheLayoutHits) {
  ASSERT_NE(shared_renderer(), nullptr);
  const WorldMirror mirror = mirror_with_xp();
  const auto tiles = skill_row_layout(PANEL.x, PANEL.y);
  // The pointer stays at x = 240, inside the right-hand column (184 to 308), and moves down in
  // steps of 41. Not every stop hits a skill tile: y = 449 falls in the gap between tiles ending
  // at 446 and starting at 452, and 531 is beside the last tile, which stands alone on the left.
  // No tile may light up there.
  for (float py = PANEL.y + 40; py < PANEL.y + 500; py += 41) {
    const float px = PANEL.x + 200;
    auto frame = render([&] { draw_skills_sheet(PANEL, &mirror, nullptr, px, py, false); });
    ASSERT_TRUE(frame);
    for (const SkillTile& tile : tiles) {
      if (tile.name) continue;
      const shapes::Rect& t = tile.rect;
      const bool hit = px >= t.x && px <= t.x + t.w && py >= t.y && py <= t.y + t.h;
      // A point near the tile's right edge, where the fill shows the hover shade if the tile is
      // lit.
      const Pixel inner = pixel_at(*frame, t.x + t.w - 6, t.y + 36);
      // Comparing the two answers catches both a tile that fails to light up and one that lights
      // up wrongly.
      EXPECT_EQ(inner == (Pixel{48, 47, 39, 255}), hit) << "pointer y " << py << ", tile y " << t.y;
    }
  }
}

TEST(SkillsSheetDrawn, OverviewAndSheetsToLookAt) {
  ASSERT_NE(shared_renderer(), nullptr);
  const WorldMirror mirror = mirror_with_xp();
  std::vector<SheetRow> rows{row("Bronze bar", 1),
                             row("Iron bar", 5),
                             row("Furnace work", 8, {SheetIconKind::Station, 0, nullptr, &game::stations::furnace}),
                             row("Skill row", 12, {SheetIconKind::Skill, 10, nullptr, nullptr}),
                             row("Steel bar", 20),
                             row("Mithril bar", 40),
                             row("Adamant bar", 60),
                             row("Runic bar", 80),
                             row("Last bar", 99)};
  SkillSheet three = sheet_of(3, rows, {"Bars", "Tools", "Armour"});
  // The emptied tab isn't the selected one, so it appears in the strip but its rows aren't drawn.
  three.tabs[1].rows.clear();
  SkillSheet four = sheet_of(4, rows, {"Bars", "Tools", "Armour", "Weapons"});
  four.selected_tab = 1;
  four.scroll = 120;
  // All variants go into one frame, the panels 300 px apart. They include a sheet scrolled by 120,
  // a short panel with neither mirror nor sheet, and two bare progress bars.
  auto frame = render([&] {
    draw_skills_sheet(PANEL, &mirror, nullptr, PANEL.x + 40, PANEL.y + 60, true);
    draw_skills_sheet({340, 40, 288, 520}, &mirror, &three, 340 + 100, 40 + 87 + 48 * 2 + 22 + 10, true);
    draw_skills_sheet({640, 40, 288, 520}, &mirror, &four, 640 + 60, 40 + 80, true);
    draw_skills_sheet({940, 40, 288, 200}, nullptr, nullptr, 0, 0, true);
    draw_skill_bar({940, 300, 200, 9}, 0.6f);
    draw_skill_bar({940, 320, 200, 9}, std::numeric_limits<float>::quiet_NaN());
  });
  ASSERT_TRUE(frame);
  // At 0.6 the 200 px bar is filled for 120 px, so x = 50 has the fill colour and x = 150 the
  // empty one. A fraction that isn't a number must draw as an empty bar.
  EXPECT_EQ(pixel_at(*frame, 940 + 50, 304), (Pixel{90, 160, 74, 255}));
  EXPECT_EQ(pixel_at(*frame, 940 + 150, 304), (Pixel{18, 20, 24, 255}));
  EXPECT_EQ(pixel_at(*frame, 940 + 50, 325), (Pixel{18, 20, 24, 255}));
  // The picture is saved only if this variable is set. An ordinary run checks the pixels and
  // writes no file.
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "skills.png").string(), *frame));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
