// Every item picture as a grid through the real renderer, headless, written
// under build/art/ for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/art/art_pictures.hpp"
#include "client/art/items/item_art.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

// 161 items need 12 rows of 14, and the seven coin amounts take the thirteenth. The picture is 896
// by 832 pixels.
constexpr std::uint32_t CELL = 64, COLUMNS = 14, ROWS = 13;
constexpr float SIZE = 56;
const shapes::Colour BACKGROUND = rgb(120, 128, 138);

// Cell i's centre: the 161 items in registry order, then coins at each tier.
shapes::Point cell_centre(std::size_t i) {
  // Integer division and remainder give row and column: cell 15 is column 1 of row 1, centred at
  // (96, 96).
  return {static_cast<float>(i % COLUMNS * CELL + CELL / 2), static_cast<float>(i / COLUMNS * CELL + CELL / 2)};
}

TEST(ItemGrid, EveryPictureShowsInItsCell) {
  constexpr std::uint32_t W = COLUMNS * CELL, H = ROWS * CELL;
  const auto& items = game::item_registry().defs;
  std::size_t cells = 0;
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::fill_rect(0, 0, W, H, BACKGROUND);
    for (const game::ItemDef* item : items) {
      const shapes::Point c = cell_centre(cells++);
      draw_item(*item, 1, c.x, c.y, SIZE);
    }
    // Rounds up to a full row, 161 to 168, so the coins start on a line of their own.
    cells = (cells + COLUMNS - 1) / COLUMNS * COLUMNS;
    for (std::uint64_t amount : {1ull, 5ull, 50ull, 500ull, 5'000ull, 5'000'000ull, 5'000'000'000ull}) {
      const shapes::Point c = cell_centre(cells++);
      draw_item(game::items::coins, amount, c.x, c.y, SIZE);
    }
  });
  // The pixel loop below trusts this bound; a cell past the last row would index outside the
  // image.
  ASSERT_LE(cells, std::size_t{COLUMNS} * ROWS);
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  ASSERT_EQ(shot.width, W);
  ASSERT_EQ(shot.height, H);

  // Something other than the background inside every filled cell.
  const auto background = shapes::to_rgba8(BACKGROUND);
  for (std::size_t i = 0; i < cells; ++i) {
    // Cells 161 to 167 were left empty by the rounding above and hold plain background.
    if (i >= items.size() && i < (items.size() + COLUMNS - 1) / COLUMNS * COLUMNS) continue;
    const shapes::Point c = cell_centre(i);
    std::size_t painted = 0;
    for (std::uint32_t y = static_cast<std::uint32_t>(c.y) - CELL / 2; y < static_cast<std::uint32_t>(c.y) + CELL / 2; ++y) {
      for (std::uint32_t x = static_cast<std::uint32_t>(c.x) - CELL / 2; x < static_cast<std::uint32_t>(c.x) + CELL / 2; ++x) {
        // Rows follow each other without gaps at four bytes a pixel; the fourth byte is not
        // compared.
        const std::uint8_t* p = &shot.pixels[(std::size_t{y} * W + x) * 4];
        painted += p[0] != background[0] || p[1] != background[1] || p[2] != background[2];
      }
    }
    // A cell has 64 * 64 = 4096 pixels, so this asks for a little over two percent.
    EXPECT_GT(painted, 100u) << "cell " << i;
  }

  ASSERT_TRUE(testing_art::save_art_picture(shot, "item-pictures"));
}

}  // namespace
}  // namespace dm::client
