#pragma once
// The marks on the ground of the world view: items lying there, the dots of
// the walking path, highlighted tiles and padlocks over locked nodes.
#include <span>

#include "client/art/world/scene.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Where an item lies within its tile, in tiles from the centre: the first
// item of a tile at a fixed place, later ones scattered by their seeds.
shapes::Point ground_item_offset(std::span<const SceneGroundItem> items, std::size_t index);

void draw_ground_items(std::span<const SceneGroundItem> items, const SceneView& view);
void draw_path_dots(std::span<const game::Tile> path, const SceneView& view);
void draw_highlighted_tiles(std::span<const game::Tile> tiles, const SceneView& view);
// Over every locked node that is not depleted.
void draw_padlocks(std::span<const SceneNode> nodes, const SceneView& view);

}  // namespace dm::client
