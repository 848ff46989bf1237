/*
 * Turns the visible cave-rock tiles into rows of raised top pieces, with no row where a tile row
 * shows no rock. A first sweep looks up each rock tile's neighbours to set its edges and
 * rectangle; a second copies into each row the pieces directly above that go on into it. Tiles
 * must come grouped by y from top to bottom, because a new row starts whenever y changes.
 */
#include "client/art/terrain/rock_top.hpp"

#include <cstdint>
#include <optional>

#include "client/art/world/ground_queries.hpp"
#include "game/engine/steps.hpp"

namespace dm::client {
namespace {

using game::GroundKind;
using game::Tile;

// Wide signed coordinates let a neighbour past the 16-bit range, such as x = -1, give no ground
// instead of wrapping to the far side.
std::optional<GroundKind> ground_at(const game::AreaList& map, std::int64_t x, std::int64_t y, game::Level level) {
  if (x < 0 || x > 65535 || y < 0 || y > 65535) return std::nullopt;
  return game::known_ground(map, {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), level});
}

// Rock, or no ground at all, joins the top square; open ground rounds it.
std::uint8_t joins(const game::AreaList& map, Tile t, int dx, int dy) {
  const std::optional<GroundKind> k = ground_at(map, std::int64_t{t.x} + dx, std::int64_t{t.y} + dy, t.level);
  return !k || *k == GroundKind::CaveRock ? 1 : 0;
}

bool is_rock(const game::AreaList& map, Tile t, int dy) {
  return ground_at(map, t.x, std::int64_t{t.y} + dy, t.level) == GroundKind::CaveRock;
}

}  // namespace

std::vector<RockTopRow> build_rock_top_rows(const game::AreaList& map, const SceneView& view,
                                            std::span<const Tile> visible_tiles) {
  std::vector<RockTopRow> rows;
  const float t = view.tile_size;
  for (const Tile& tile : visible_tiles) {
    if (game::known_ground(map, tile) != GroundKind::CaveRock) continue;
    RockTopPiece piece;
    const bool open = row_has_non_cave_rock(map, tile, -1) || row_has_non_cave_rock(map, tile, 0) ||
                      row_has_non_cave_rock(map, tile, 1);
    // The order is above, below, right, left: an open piece whose only non-rock neighbour is on
    // the right gets {1, 1, 0, 1}.
    piece.edges = open ? std::array<std::uint8_t, 4>{joins(map, tile, 0, -1), joins(map, tile, 0, 1),
                                                     joins(map, tile, 1, 0), joins(map, tile, -1, 0)}
                       : std::array<std::uint8_t, 4>{2, 0, 0, 0};
    piece.above_rock = is_rock(map, tile, -1) ? 1 : 0;
    piece.below_rock = is_rock(map, tile, 1);
    const float left = tile_left(view, tile.x), top = tile_top(view, tile.y);
    piece.raised_top = top - 0.3f * t;
    // Sizes come from the next tile's edges, not from t, so adjacent pieces share their borders.
    piece.rect = {left, top - 0.3f * t, tile_left(view, std::int64_t{tile.x} + 1) - left,
                  tile_top(view, std::int64_t{tile.y} + 1) - top};
    piece.tile = tile;
    if (rows.empty() || rows.back().y != tile.y) {
      rows.push_back({{}, {}, tile.y});
    }
    rows.back().pieces.push_back(piece);
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Rows next to each other in the list can be tiles apart: after row 5, row 7 continues
    // nothing.
    if (std::uint32_t{rows[i - 1].y} + 1 != rows[i].y) continue;
    for (const RockTopPiece& above : rows[i - 1].pieces)
      if (above.below_rock) rows[i].continued.push_back(above);
  }
  return rows;
}

}  // namespace dm::client
