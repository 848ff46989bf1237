#pragma once
// The town behind the login form, drawn with the world scene under a camera
// that walks an ellipse of 6 by 4 tiles round the backdrop's spawn tile.
#include "client/art/world/scene.hpp"
#include "game/state/sketch.hpp"
#include "game/tile_source.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The camera point in tiles at time t (seconds); whole values are tile centres.
shapes::Point backdrop_camera(game::Tile spawn, float t);

// Logical units a tile at scale s: a whole number of pixels, about 25 tiles
// across the screen's longer side and never under 21 logical units.
float backdrop_tile_size(float width, float height, float scale);

// The whole logical screen, the camera point in its middle.
SceneView backdrop_view(const game::Sketch& backdrop, float width, float height, float scale, float t);

// The backdrop's ground, nodes, decor and people at time t; borrows both
// arguments.
SceneContents backdrop_contents(const game::Sketch& backdrop, const game::TileSource& tiles, float t);

// This thread's backdrop over the whole logical screen at the frame's time.
void draw_login_backdrop(float width, float height, float scale, float t);

}  // namespace dm::client
