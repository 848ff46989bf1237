/*
 * Answers questions about the ground around a tile and builds the records that terrain drawing
 * needs. Everything reads the map through ground_at, which gives nothing for tiles outside the
 * coordinate range or not known, and each query decides what that absence means. next_terrain_tile
 * is the main user: it walks a cursor's tiles, uses the row queries to see whether a tile has a
 * relevant neighbour, and only then works out flags for its four sides. The row and ring queries
 * take one row at a time, and their callers loop over the rows.
 */
#include "client/art/world/ground_queries.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "game/engine/steps.hpp"

namespace dm::client {
namespace {

using game::AreaList;
using game::GroundKind;
using game::Tile;

// In these masks, bit n stands for the ground kind numbered n, so renumbering the kinds means
// changing them too.
constexpr std::uint32_t FOOTING = 0xF99;
constexpr std::uint32_t FOOTING_OR_BRIDGE = 0xFB9;
constexpr std::uint32_t STONY = 0x101C;  // rock, path, sand, cave rock
constexpr std::uint32_t PAVED_EDGED = 0x480;  // street, yard

bool in_mask(std::uint32_t mask, GroundKind kind) {
  const auto v = static_cast<std::uint32_t>(kind);
  // The bound comes first because shifting a 32-bit value by 32 or more is undefined.
  return v < 32 && ((mask >> v) & 1u);
}
bool is_wet(GroundKind k) { return k == GroundKind::Water || k == GroundKind::Bridge; }
// Takes every kind numbered from Street to Yard, so this depends on the order of the enumeration.
bool is_paving(GroundKind k) { return k >= GroundKind::Street && k <= GroundKind::Yard; }

std::optional<GroundKind> ground_at(const AreaList& levels, std::int64_t x, std::int64_t y, game::Level level) {
  // Callers pass 64-bit sums, so the neighbours of tiles 0 and 65535 arrive as -1 and 65536 and
  // are refused here instead of wrapping to the far side of the map.
  if (x < 0 || x > 65535 || y < 0 || y > 65535) return std::nullopt;
  return game::known_ground(levels, Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), level});
}

template <class Pass>
bool row_has(const AreaList& levels, Tile tile, std::int32_t dy, Pass pass) {
  const std::int64_t y = std::int64_t{tile.y} + dy;
  if (y < 0 || y > 65535) return false;
  for (std::int64_t x = std::int64_t{tile.x} - 1; x <= std::int64_t{tile.x} + 1; ++x) {
    const std::optional<GroundKind> kind = ground_at(levels, x, y, tile.level);
    // Unknown tiles never satisfy a question, not even a negative one such as "not grass".
    if (kind && pass(*kind)) return true;
  }
  return false;
}

template <class Question>
bool block_has(Question question) {
  // Asks about the rows above, at and below the tile, so together with row_has it covers the 3 by
  // 3 block, diagonals included.
  return question(-1) || question(0) || question(1);
}

// N, S, E, W neighbours' flags; an absent or outside neighbour takes `absent`.
template <class Flag>
SideFlags side_flags(const AreaList& levels, Tile t, bool absent, Flag flag) {
  constexpr std::array<std::array<int, 2>, 4> STEPS{{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}};
  SideFlags flags{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<GroundKind> kind =
        ground_at(levels, std::int64_t{t.x} + STEPS[i][0], std::int64_t{t.y} + STEPS[i][1], t.level);
    flags[i] = kind ? flag(*kind) : absent;
  }
  return flags;
}

// Walks from the tile over bridge, at most 16 steps: whether the bridge
// ends on footing.
bool bridge_end_is_footing(const AreaList& levels, Tile t, int dx, int dy) {
  for (int step = 1; step <= 16; ++step) {
    const std::optional<GroundKind> kind =
        ground_at(levels, std::int64_t{t.x} + dx * step, std::int64_t{t.y} + dy * step, t.level);
    // Unknown ground ends the walk as no footing, as does a bridge still running after the last
    // step.
    if (!kind) return false;
    if (*kind != GroundKind::Bridge) return in_mask(FOOTING, *kind);
  }
  return false;
}

bool neighbour_in(const AreaList& levels, Tile t, int dx, int dy, std::uint32_t mask) {
  const std::optional<GroundKind> kind = ground_at(levels, std::int64_t{t.x} + dx, std::int64_t{t.y} + dy, t.level);
  return kind && in_mask(mask, *kind);
}

std::uint8_t water_depth(const AreaList& levels, Tile t) {
  // The depth is the distance to the nearest land in square rings, diagonals counting as one: land
  // 2 across and 1 down gives 2. With none within 3 it is 4. Unknown tiles are not land, so they
  // never make water shallower.
  for (std::int32_t r = 1; r <= 3; ++r) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      if (ring_row_has_land(levels, t, r, dy)) return static_cast<std::uint8_t>(r);
    }
  }
  return 4;
}

}  // namespace

bool row_has_non_grass(const AreaList& levels, Tile tile, std::int32_t dy) {
  return row_has(levels, tile, dy, [](GroundKind k) { return k != GroundKind::Grass; });
}
bool row_has_water(const AreaList& levels, Tile tile, std::int32_t dy) { return row_has(levels, tile, dy, is_wet); }
bool row_has_other_kind(const AreaList& levels, Tile tile, std::int32_t dy, GroundKind kind) {
  return row_has(levels, tile, dy, [kind](GroundKind k) { return k != kind; });
}
bool row_has_unpaved(const AreaList& levels, Tile tile, std::int32_t dy) {
  return row_has(levels, tile, dy, [](GroundKind k) { return !is_paving(k); });
}
bool row_has_non_cave_rock(const AreaList& levels, Tile tile, std::int32_t dy) {
  return row_has(levels, tile, dy, [](GroundKind k) { return k != GroundKind::CaveRock; });
}

bool ring_row_has_land(const AreaList& levels, Tile tile, std::int32_t r, std::int32_t dy) {
  const std::int64_t y = std::int64_t{tile.y} + dy;
  const auto land = [&](std::int64_t x) {
    const std::optional<GroundKind> kind = ground_at(levels, x, y, tile.level);
    return kind && !is_wet(*kind);
  };
  const std::int64_t x0 = std::int64_t{tile.x} - r;
  const std::int64_t x1 = std::int64_t{tile.x} + r;
  // The top and bottom rows of the ring are read whole, the others only at their two ends. For r =
  // 2 that is 5 + 5 + 3 * 2 = 16 tiles, with none of the inner ones read again. dy must lie
  // between -r and r.
  if (std::abs(dy) == r) {
    for (std::int64_t x = x0; x <= x1; ++x)
      if (land(x)) return true;
    return false;
  }
  return land(x0) || land(x1);
}

bool bridge_runs_along_y(const AreaList& levels, Tile tile) {
  const int horizontal = int{bridge_end_is_footing(levels, tile, -1, 0)} + int{bridge_end_is_footing(levels, tile, 1, 0)};
  const int vertical = int{bridge_end_is_footing(levels, tile, 0, -1)} + int{bridge_end_is_footing(levels, tile, 0, 1)};
  // The axis with more ends on footing wins: land to the north and south and none at the sides
  // gives 2 against 0, so the bridge runs along y.
  if (horizontal != vertical) return vertical > horizontal;
  // On a tie, as in the middle of a bridge too long for the walk, the direct neighbours decide,
  // and bridge tiles count as well. A second tie gives false, meaning along x.
  const int h = int{neighbour_in(levels, tile, -1, 0, FOOTING_OR_BRIDGE)} +
                int{neighbour_in(levels, tile, 1, 0, FOOTING_OR_BRIDGE)};
  const int v = int{neighbour_in(levels, tile, 0, -1, FOOTING_OR_BRIDGE)} +
                int{neighbour_in(levels, tile, 0, 1, FOOTING_OR_BRIDGE)};
  return h < v;
}

std::optional<TerrainTile> next_terrain_tile(TerrainTileCursor& c) {
  while (c.at < c.tiles.size()) {
    const Tile t = c.tiles[c.at++];
    const std::optional<GroundKind> found = game::known_ground(*c.levels, t);
    // Unknown tiles are passed over, so fewer records than tiles may come out.
    if (!found) continue;
    const GroundKind kind = *found;
    const AreaList& levels = *c.levels;
    TerrainTile out;
    out.x = t.x;
    out.y = t.y;
    out.level = t.level;
    out.kind = kind;
    // A set flag marks a dry side, and an unknown neighbour counts as dry so that no shore appears
    // at the border of the known map. Water touching only a corner still assigns the flags, with
    // all four set.
    if (!is_wet(kind) && block_has([&](std::int32_t dy) { return row_has_water(levels, t, dy); })) {
      out.shore = side_flags(levels, t, true, [](GroundKind k) { return !is_wet(k); });
    }
    if (in_mask(STONY, kind)) {
      if (block_has([&](std::int32_t dy) { return row_has_other_kind(levels, t, dy, kind); })) {
        // Stony ground joins only its own kind, so path beside sand has an edge on both tiles.
        out.edges = side_flags(levels, t, true, [kind](GroundKind k) { return k == kind; });
      }
    } else if (in_mask(PAVED_EDGED, kind)) {
      if (block_has([&](std::int32_t dy) { return row_has_unpaved(levels, t, dy); })) {
        // Paving joins any other paving, so a street beside a yard has no edge between them.
        out.edges = side_flags(levels, t, true, is_paving);
      }
    }
    out.water_depth = is_wet(kind) ? water_depth(levels, t) : 0;
    const SceneView& v = c.view;
    const auto along = [](std::uint16_t p, std::uint16_t origin, float s, float off) {
      // The difference is taken in signed integers, so tiles left of or above the origin come out
      // negative.
      return static_cast<float>(static_cast<std::int32_t>(p) - static_cast<std::int32_t>(origin)) * s + off;
    };
    const float left = along(t.x, v.origin_x, v.tile_size, v.offset_x);
    const float top = along(t.y, v.origin_y, v.tile_size, v.offset_y);
    // Uses the same formula as left with the next column, so the edge equals the neighbour's left
    // edge exactly, and the width is taken from the difference.
    const float right =
        static_cast<float>(static_cast<std::int32_t>(t.x) + 1 - static_cast<std::int32_t>(v.origin_x)) * v.tile_size +
        v.offset_x;
    const float bottom =
        static_cast<float>(static_cast<std::int32_t>(t.y) + 1 - static_cast<std::int32_t>(v.origin_y)) * v.tile_size +
        v.offset_y;
    out.rect = {left, top, right - left, bottom - top};
    return out;
  }
  return std::nullopt;
}

CellSpan cells_covering(float s, float a, float w, float o, std::uint16_t t, std::int32_t upper) {
  const float origin = static_cast<float>(t);
  float end = std::ceil((a + w - o) / s) + origin + 1.0f;
  float first = std::floor((a - o) / s) + origin - 1.0f;
  end = std::min(std::max(end, 65535.0f), static_cast<float>(upper));
  first = std::min(std::max(first, 65535.0f), end);
  return {base::saturate_cast<std::uint32_t>(first), base::saturate_cast<std::uint32_t>(end)};
}

}  // namespace dm::client
