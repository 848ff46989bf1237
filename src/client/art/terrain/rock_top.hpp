#pragma once
// Cave rock stands 0.3 of a tile above the floor, so its tops are sorted
// with the things around them: one row of pieces per tile row, each row
// knowing the pieces of the row above that go on into it.
#include <span>
#include <vector>

#include "client/art/world/scene.hpp"
#include "client/art/world/stones.hpp"
#include "game/state/map.hpp"

namespace dm::client {

// One piece per visible cave-rock tile, in the tiles' row-major order.
std::vector<RockTopRow> build_rock_top_rows(const game::AreaList& map, const SceneView& view,
                                            std::span<const game::Tile> visible_tiles);

}  // namespace dm::client
