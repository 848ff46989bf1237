// Every station in its four rotations through the real renderer, headless,
// written under build/art/ for a person to look at: two stations a row,
// rotations 0 to 3 left to right, the last row two stations the art has no
// picture for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/art/art_pictures.hpp"
#include "client/art/pictures.hpp"
#include "client/art/stations/station.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "game/state/shape.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"
#include "station_fixture.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
using testing_stations::LOOM;
using testing_stations::WELL;

constexpr std::uint32_t CELL = 160, COLUMNS = 8, ROWS = 5;
constexpr std::uint32_t W = COLUMNS * CELL, H = ROWS * CELL;
constexpr float T = 48;
const shapes::Colour GRASS = rgb(92, 132, 74);

struct Placed {
  const game::StationDef* station;
  std::uint8_t rotation;
  std::uint32_t cell_x, cell_y;  // the cell's top-left corner
  float x, y;                    // the anchor tile's centre
};

// The footprint centred in its cell, on whole pixels so samples are exact.
std::vector<Placed> layout() {
  std::vector<const game::StationDef*> stations(game::station_defs().begin(), game::station_defs().end());
  stations.push_back(&WELL);
  stations.push_back(&LOOM);
  std::vector<Placed> out;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    for (std::uint8_t r = 0; r < 4; ++r) {
      const auto cx = static_cast<std::uint32_t>((i % 2 * 4 + r) * CELL);
      const auto cy = static_cast<std::uint32_t>(i / 2 * CELL);
      const auto w = static_cast<float>(game::rotated_width(stations[i]->shape, r));
      const auto h = static_cast<float>(game::rotated_height(stations[i]->shape, r));
      out.push_back({stations[i], r, cx, cy, static_cast<float>(cx + CELL / 2) - (w - 1) * T / 2,
                     static_cast<float>(cy + CELL / 2 + 8) - (h - 1) * T / 2});
    }
  }
  return out;
}

using gpu::testing::pixel_at;
using gpu::testing::pixel_bytes;

const Placed& find(const std::vector<Placed>& all, const game::StationDef& station, std::uint8_t rotation) {
  for (const Placed& p : all)
    if (p.station == &station && p.rotation == rotation) return p;
  throw std::logic_error("not laid out");
}

TEST(StationsScreenshot, EveryStationInEveryRotation) {
  const auto placed = layout();
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::fill_rect(0, 0, W, H, GRASS);
    for (const Placed& p : placed) draw_station(*p.station, p.rotation, p.x, p.y, T, 1.2f, 0, 0.55f);
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  ASSERT_EQ(shot.width, W);
  ASSERT_EQ(shot.height, H);

  // Something drawn in every cell.
  const Pixel grass = pixel_bytes(GRASS);
  for (const Placed& p : placed) {
    std::size_t painted = 0;
    for (std::uint32_t y = p.cell_y; y < p.cell_y + CELL; ++y) {
      for (std::uint32_t x = p.cell_x; x < p.cell_x + CELL; ++x) {
        const std::uint8_t* px = &shot.pixels[(std::size_t{y} * W + x) * 4];
        painted += px[0] != grass[0] || px[1] != grass[1] || px[2] != grass[2];
      }
    }
    EXPECT_GT(painted, 300u) << p.station->key << " rotation " << static_cast<int>(p.rotation);
  }

  // Flat areas in their colours: the plain bench's board beside its box, the
  // lectern's post under its collar, the hearth's mantel shelf.
  const Placed& loom = find(placed, LOOM, 0);
  EXPECT_EQ(pixel_at(shot, loom.x + 0.5f * T, loom.y - 14), pixel_bytes(station_colours::WOOD_LIGHT));
  const Placed& lectern = find(placed, game::stations::lectern, 2);
  EXPECT_EQ(pixel_at(shot, lectern.x + 1, lectern.y), pixel_bytes(rgb(85, 51, 29)));
  const Placed& hearth = find(placed, game::stations::hearth, 1);
  EXPECT_EQ(pixel_at(shot, hearth.x - 10, hearth.y - 21), pixel_bytes(station_colours::WOOD_LIGHT));

  ASSERT_TRUE(testing_art::save_art_picture(shot, "stations"));
}

}  // namespace
}  // namespace dm::client
