#pragma once
// The masonry of a wall piece: the coursed face, the corner stones at a free
// end, the top strip and end face of a wall seen edge-on, and the window set
// in such a wall.
#include "client/art/walls/wall_piece.hpp"

namespace dm::client {

// The face over x0 .. x1 rising `height_tiles` tiles above `base_y`.
void draw_wall_face(const WallPiece& wall, float x0, float x1, float base_y, float height_tiles);
// Corner stones at a free end: side +1 at a left end (laid rightward), −1 at
// a right end (laid leftward).
void draw_quoins(const WallPiece& wall, float x, float base_y, float side);
// The top of a wall seen edge-on, the strip 0.2 tile wide about x.
void draw_wall_top_strip(const WallPiece& wall, float top_y, float bottom_y);
// The front face seen at the lower free end of an edge-on wall.
void draw_wall_end_face(const WallPiece& wall, float base_y);
// The window of an edge-on wall; `bank` the bank's window.
void draw_side_window(const WallPiece& wall, float top_y, bool bank);

}  // namespace dm::client
