#pragma once
// Draws nothing until the game screen's small vector icon lands; delete this
// file and include the real header then.
namespace dm::client {
inline void draw_small_vector_icon(float /*x*/, float /*y*/, float /*size*/) {}
}  // namespace dm::client
