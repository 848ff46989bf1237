#pragma once
// The thread installs its glyph atlases once, and their textures go to the
// renderer of the next frame only. A picture on a renderer of its own must
// therefore be handed the atlases afresh: another scale held for the
// settling frames, then its own.
#include <cstdint>

#include "client/art/glyphs.hpp"

namespace dm::client::testing_screen {

inline void fresh_glyph_atlases(float width = 1280, float height = 720) {
  for (std::uint32_t i = 0; i <= GLYPH_SCALE_SETTLE_FRAMES; ++i) update_glyph_atlases(2 * width, 2 * height);
  for (std::uint32_t i = 0; i <= GLYPH_SCALE_SETTLE_FRAMES; ++i) update_glyph_atlases(width, height);
}

}  // namespace dm::client::testing_screen
