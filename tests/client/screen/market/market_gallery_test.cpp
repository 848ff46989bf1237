// The four pages of the market window through the real renderer, headless;
// written to DUNMARSH_SCREENSHOT_DIR when set, for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gpu/gpu_support.hpp"
#include "client/art/chart/history.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/market/charts.hpp"
#include "client/screen/market/sections.hpp"
#include "client/widgets/palette.hpp"
#include "gpu/png.hpp"
#include "market_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using testing::market_frame;
using testing::NOW;
using testing::X;
using testing::Y;
using Pixel = std::array<std::uint8_t, 4>;

Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  // Rows follow each other with four bytes a pixel: (40, 40) in a frame 1,280 wide starts at byte
  // 204,960. Nothing checks the range, so the point must lie in the frame.
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

class MarketGallery : public testing::MarketPagesTest {
 protected:
  // One renderer for every page: it keeps the glyph atlases it was sent.
  std::unique_ptr<gpu::Renderer> renderer;

  void shoot(const MarketPageLayout& page, float px, float py, const char* name) {
    if (!renderer) renderer = gpu::testing::headless_renderer(1280, 720);
    // A failed assertion here leaves shoot alone; the calling test goes on to its next page.
    ASSERT_NE(renderer, nullptr);
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    shapes::set_frame_clock(0.25, {});
    update_glyph_atlases(1280, 720);
    shapes::ShapeList& list = shapes::shape_list();
    // The shape list is global and would still hold the page before, so it is emptied before the
    // target and background go in.
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
    shapes::fill_rect(0, 0, 1280, 720, palette::bytes(27, 30, 35));
    draw_market(market_frame(), page, state, NOW, px, py);
    // Drawn after the panel so that the tooltip lies over it.
    market_tooltip(market_frame(), page, state, NOW, px, py);
    // The result has two layers, the render call and the picture inside it, and both are checked
    // before use.
    auto captured = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
    ASSERT_TRUE(captured && captured->has_value());
    gpu::CapturedFrame& frame = **captured;
    // Flat areas: the world behind, the panel's body under the title.
    EXPECT_EQ(pixel_at(frame, 40, 40), (Pixel{27, 30, 35, 255})) << name;
    EXPECT_EQ(pixel_at(frame, static_cast<std::uint32_t>(X + 300), static_cast<std::uint32_t>(Y + 20)),
              (Pixel{18, 20, 24, 255}))
        << name;
    if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
      ::testing::internal::CaptureStdout();
      // Whatever saving prints is captured and dropped, which keeps it out of the test's output.
      EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / name).string(), frame));
      ::testing::internal::GetCapturedStdout();
    }
  }
};

TEST_F(MarketGallery, EveryPage) {
  // The pointer rests on the second tile: tiles are 128 apart, and 60 by 50 is well within one.
  shoot(browse_page(14, 0), X + 16 + 128 + 60, Y + 156 + 50, "market_browse.png");
  const auto history = item_page(ChartKind::Price);
  // The chart is laid out from the state item_page has just filled, which tells where to put the
  // pointer for a bar's tooltip.
  const HistoryChart chart = layout_history_chart(
      history_days(state, game::items::logs, NOW).first, history_days(state, game::items::logs, NOW).second, 30,
      market_chart_rect(market_frame()));
  // Stops the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(chart.bars.empty());
  shoot(history, chart.bars.back().centre_x, chart.price_plot.y + 30, "market_item_history.png");
  shoot(item_page(ChartKind::Orders), X + 200, Y + 320, "market_item_depth.png");
  // With 20 of scroll the pointer is 75 down the list, in the second of the rows, which are 40
  // high.
  shoot(orders_page(20), X + 700, Y + 174 + 40 + 15, "market_orders.png");
  shoot(transactions(0), -10000, -10000, "market_transactions.png");
}

}  // namespace
}  // namespace dm::client
