// Every widget, hovered and not, through the real renderer, headless; written
// to DUNMARSH_SCREENSHOT_DIR when set, for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "gpu/gpu_support.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/editor.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/text_field.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Widens y before the multiplication, so the offset is worked out in std::size_t and not in 32
// bits.
Pixel gallery_pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

// Adds its shapes to the current list, so the list, the screen size and the glyph atlases have to
// be ready first. The test reads pixels at fixed points, so a sampled widget that moves here has
// to take its point along.
void draw_gallery() {
  shapes::fill_rect(0, 0, 1280, 720, palette::bytes(27, 30, 35));
  // Buttons: plain, under the pointer, disabled or selected.
  const float row = 20;
  for (int i = 0; i < 3; ++i) {
    const float x = 20 + 130.0f * static_cast<float>(i);
    const bool hover = i == 1, enabled = i != 2;
    // The pointer is 5 inside the second button and at x -1 for the others, which keeps it off
    // them whatever its y.
    const float px = hover ? x + 5 : -1;
    draw_flat_button({x, row, 120, 34}, "Flat", enabled, px, row + 5, 14);
    draw_button({x, row + 44, 120, 38}, "Gold", enabled, px, row + 49, 16);
    draw_outline_button({x, row + 92, 120, 32}, "Outline", i == 2, px, row + 97, 14);
  }
  draw_close_button({420, row, 28, 28}, -1, -1);
  draw_close_button({460, row, 28, 28}, 465, row + 5);

  // A panel box with its title, a caps label and labelled boxes.
  const PanelFrame frame{{0, 0, 1280, 720}, {520, 20, 360, 300}, {840, 28, 28, 28}, {520, 20, 360, 44}};
  // The point (845, 33) is on the close button, so that is drawn hovered. The result is where the
  // title has to end, so the frame is drawn before the title text, whose box is 536 less than that
  // wide.
  const float title_end = draw_panel_frame(frame, palette::GOLD, true, 64, 845, 33);
  draw_text_in_box({536, 20, title_end - 536, 44}, "Panel title", {palette::LIGHT_TEXT, 16, true}, TextAlign::Left);
  draw_text_fitted({536, 72, 200, 16}, "for how long", 11, palette::PALE_TEXT, TextAlign::Left);
  draw_labelled_box({536, 96, 150, 34}, "Run", LabelMark::SwitchOn, true, -1, -1);
  draw_labelled_box({700, 96, 150, 34}, "Run", LabelMark::SwitchOff, true, 705, 100);
  draw_labelled_box({536, 140, 150, 34}, "Stop", LabelMark::Stop, true, -1, -1);
  draw_labelled_box({700, 140, 150, 34}, "Stop", LabelMark::Stop, false, 705, 145);
  draw_labelled_box({536, 184, 150, 34}, "Decline", LabelMark::None, true, 540, 190);
  // With no votes there is no share to work out, since the total to divide by is 0; the bar stays
  // in its neutral colour, sampled at (700, 238).
  draw_vote_bar({536, 234, 240, 8}, 0, 0);
  // Seven tenths of 240 is 168, so green meets red near 536 + 168 = 704, and the samples at 600
  // and 760 lie on either side.
  draw_vote_bar({536, 250, 240, 8}, 7, 3);
  draw_vote_bar({536, 266, 240, 8}, 1, 99);
  draw_vote_bar({536, 282, 240, 8}, 5, 0);

  // Fields and the editor.
  draw_text_field({20, 170, 240, 34}, "Ann the brave", 13, true, 14);
  draw_text_field({20, 214, 240, 34}, "Unfocused", 0, false, 14);
  draw_text_editor({20, 258, 240, 84}, "A suggestion long enough to take three lines of the editor", 40, true, "", 14);
  draw_text_editor({280, 258, 220, 84}, "", 0, false, "Write your suggestion", 14);
  draw_reason_field({{280, 170, 100, 16}, {400, 170, 100, 16}, {280, 190, 220, 34}}, "", 0, false, "Why you lift it");

  // Item cells and both sides of an offer grid.
  draw_item_chip({20, 360, 56, 56}, &game::items::knife, 3, false);
  draw_item_chip({86, 360, 56, 56}, &game::items::knife, 1, true);
  const std::vector<OfferCell> cells{{&game::items::knife, 1, OfferCellMark::Plain},
                                     {&game::items::knife, 2, OfferCellMark::Changed},
                                     {&game::items::knife, 5, OfferCellMark::ChangedDimmed}};
  // Four cells of 44 with gaps of 4 make 188 across, and two rows make 92, which goes with the 2
  // at the end.
  const OfferGridLayout trade{{180, 380, 188, 92}, {400, 380, 188, 92}, 2};
  draw_offer_grid(trade, 0, "Your offer", cells, 2, 0);
  draw_offer_grid(trade, 1, "Their offer", cells, 3, 0);

  // The context menu with its second row hovered, and a tooltip.
  using C = ColourClass;
  const std::vector<std::vector<MenuPiece>> rows{
      {{"Attack", C::Plain}, {" ", C::Plain}, {"Rat", C::MonsterFarAbove}},
      {{"Use", C::Plain}, {" ", C::Plain}, {"Knife", C::MonsterAbove}, {" \u2192 ", C::Plain}, {"Logs", C::Resource}},
      {{"Trade with", C::Plain}, {" ", C::Plain}, {"Bob", C::Player}}};
  // The height is 24 above the rows, 22 for each of the three and 4 below. Rows start at y 44, so
  // the second runs from 66 to 88 and the pointer at 74 is on it. Another row needs the 3 raised.
  draw_context_menu({920, 20, 220, 24 + 22 * 3 + 4}, rows, 960, 24 + 20 + 30);
  draw_tooltip({{"Copper ore", palette::LIGHT_TEXT}, {"A lump of ore.", palette::PALE_TEXT}}, 900, 300);
}

TEST(WidgetGallery, EveryWidgetHoveredAndNot) {
  auto renderer = gpu::testing::headless_renderer(1280, 720);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  // A fixed time keeps whatever follows the frame clock the same from run to run.
  shapes::set_frame_clock(0.25, {});
  update_glyph_atlases(1280, 720);
  shapes::ShapeList& list = shapes::shape_list();
  // shape_list() hands out a reference and not a fresh list, so shapes left from before must go
  // before this test draws.
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
  draw_gallery();
  // The texture requests are taken after the drawing, so that those it makes are included.
  auto captured = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
  // Two things are checked: that the rendering succeeded, and that it holds a captured frame.
  ASSERT_TRUE(captured && captured->has_value());
  gpu::CapturedFrame& frame = **captured;
  // Flat areas: faces of the gold button plain and hovered, the panel body,
  // the vote bar's green and red.
  EXPECT_EQ(gallery_pixel_at(frame, 24, 84), (Pixel{242, 201, 76, 255}));
  EXPECT_EQ(gallery_pixel_at(frame, 154, 84), (Pixel{243, 209, 102, 255}));
  EXPECT_EQ(gallery_pixel_at(frame, 800, 300), (Pixel{18, 20, 24, 255}));
  EXPECT_EQ(gallery_pixel_at(frame, 600, 254), (Pixel{79, 176, 67, 255}));
  EXPECT_EQ(gallery_pixel_at(frame, 760, 254), (Pixel{200, 52, 58, 255}));
  EXPECT_EQ(gallery_pixel_at(frame, 700, 238), (Pixel{44, 49, 58, 255}));
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    // Whatever the save prints is captured and dropped, so it stays out of the test output.
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "widgets.png").string(), frame));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
