/*
 * Picks and draws the picture of a station on its tile. draw_station looks the definition up in
 * the art table and hands over to the matching drawer; a station with no entry falls back to a
 * stone disc or to a bench built here out of rectangles, rounded boxes and lines. Icons take the
 * same path: station_icon_place works out a tile size and an anchor position, and draw_station
 * then runs with them. No state is kept here between calls.
 */
#include "client/art/stations/station.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "client/art/pictures.hpp"
#include "client/art/stations/station_art_table.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "game/state/shape.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace station_colours;
using shapes::Point;

// A board over the whole footprint with an iron box on the side the
// rotation names, for stations added without a picture of their own.
void draw_generic_bench(std::uint8_t rotation, float x, float y, float t, std::size_t columns, std::size_t rows) {
  // One pixel of the 48-pixel design, so outlines and corner radii grow with the tile.
  const float u = t / 48;
  const auto W = static_cast<float>(columns), H = static_cast<float>(rows);
  const float L = x - 0.5f * t, K = y - 0.5f * t;
  const float x0 = L + 0.1f * t, y0 = K + 0.1f * t;
  // The board stops 0.24 tiles above the footprint's bottom edge, and the legs, 0.24 tiles long,
  // reach exactly down to it. A 2 x 1 bench at t = 48 gets a board 86.4 wide and 31.68 high.
  const float bw = W * t - 0.2f * t, bh = H * t - 0.2f * t - 0.14f * t;

  shapes::fill_ellipse(x0 + bw / 2 + 0.06f * t, K + H * t - 0.06f * t, bw / 2 + 0.06f * t, 0.1f * t,
                       shapes::Colour{0, 0, 0, 0.28f});
  for (const float left : {x0 + 0.05f * t, x0 + bw - 0.11f * t}) {
    shapes::fill_rect(left - u, y0 + bh, 0.06f * t + 2 * u, 0.24f * t + u, INK);
    shapes::fill_rect(left, y0 + bh, 0.06f * t, 0.24f * t, WOOD_DARK);
  }
  // Painted back to front: this larger ink shape hides the tops of the legs and stays visible as
  // an outline once the front edge and the board cover its middle.
  shapes::fill_rounded_rect({x0 - 1.5f * u, y0 - 1.5f * u, bw + 3 * u, bh + 0.1f * t + 3 * u}, 4 * u, INK);
  shapes::fill_rect(x0, y0 + bh, bw, 0.1f * t, WOOD_DARK);
  shapes::fill_rounded_rect({x0, y0, bw, bh}, 3 * u, WOOD_LIGHT);

  // The grain runs along the board's longer side.
  if (columns >= rows) {
    // n counts the strips between the lines, so one row gives n = 3 and two lines, at a third and
    // two thirds of the height.
    const std::size_t n = 3 * std::max<std::size_t>(rows, 1);
    for (std::size_t i = 1; i < n; ++i) {
      const float gy = y0 + bh * static_cast<float>(i) / static_cast<float>(n);
      const std::array<Point, 2> grain{{{x0 + 2 * u, gy}, {x0 + bw - 2 * u, gy}}};
      shapes::stroke_polyline(grain, u, WOOD_GRAIN);
    }
  } else {
    const std::size_t n = 2 * std::max<std::size_t>(columns, 1);
    for (std::size_t i = 1; i < n; ++i) {
      const float gx = x0 + bw * static_cast<float>(i) / static_cast<float>(n);
      const std::array<Point, 2> grain{{{gx, y0 + 2 * u}, {gx, y0 + bh - 2 * u}}};
      shapes::stroke_polyline(grain, u, WOOD_GRAIN);
    }
  }

  // In rotation order: left, top, right, bottom. The mask below keeps the index inside the array,
  // so a rotation of 5 picks the top like 1.
  const std::array<Point, 4> box_at{{{x0 + 0.1f * t, y0 + bh / 2},
                                     {x0 + bw / 2, y0 + 0.1f * t},
                                     {x0 + bw - 0.1f * t, y0 + bh / 2},
                                     {x0 + bw / 2, y0 + bh - 0.1f * t}}};
  const Point c = box_at[rotation & 3];
  const float s = 0.17f * t;
  shapes::fill_rounded_rect({c.x - s / 2 - u, c.y - s / 2 - u, s + 2 * u, s + 2 * u}, 2 * u, INK);
  shapes::fill_rounded_rect({c.x - s / 2, c.y - s / 2, s, s}, 2 * u, IRON_DARK);
  shapes::fill_rect(c.x - s / 2 + 0.2f * s, c.y - s / 2 + 0.2f * s, 0.3f * s, 0.6f * s, IRON_LIGHT);
}

}  // namespace

void draw_station(const game::StationDef& station, std::uint8_t rotation, float x, float y, float tile, float time,
                  float flash, float use) {
  if (const auto kind = station_art_kind_of(station)) {
    switch (*kind) {
      case StationArtKind::Furnace: return draw_furnace(x, y, tile, time, flash);
      case StationArtKind::Anvil: return draw_anvil(x, y, tile, use);
      case StationArtKind::Campfire: return draw_campfire(x, y, tile, time, flash);
      case StationArtKind::Hearth: return draw_hearth(x, y, tile, time, flash);
      case StationArtKind::ArcheryBench: return draw_archery_bench(rotation, x, y, tile);
      case StationArtKind::AlchemyTable: return draw_alchemy_table(rotation, x, y, tile, time);
      case StationArtKind::Lectern: return draw_lectern(x, y, tile);
      case StationArtKind::DraftingTable: return draw_drafting_table(rotation, x, y, tile);
    }
  }
  // Reached only when no drawer returned above. The size is taken after turning, so the bench
  // covers the tiles the station really occupies.
  const std::size_t W = game::rotated_width(station.shape, rotation);
  const std::size_t H = game::rotated_height(station.shape, rotation);
  if (W == 1 && H == 1) {
    shapes::fill_circle(x, y, 0.35f * tile, STONE);
    return;
  }
  draw_generic_bench(rotation, x, y, tile, W, H);
}

StationIconPlace station_icon_place(const game::StationDef& station, float box_x, float box_y, float side) {
  const auto w = static_cast<float>(station.shape.width());
  const auto h = static_cast<float>(station.shape.height());
  // A footprint without cells still gets a one-tile picture, not a
  // division by zero.
  const float tile = side / std::max({w, h, 1.0f});
  // The anchor is the first tile, so it moves back by half of the remaining tiles to centre the
  // footprint. A 2 x 1 station in a box of side 96 gets tile 48 and an anchor 24 left of the box
  // centre, at the same height.
  return {box_x - (w - 1) * tile / 2, box_y - (h - 1) * tile / 2, tile};
}

void draw_station_icon(const game::StationDef& station, float box_x, float box_y, float side) {
  const StationIconPlace at = station_icon_place(station, box_x, box_y, side);
  draw_station(station, 0, at.x, at.y, at.tile, 0, 0, 0);
}

}  // namespace dm::client
