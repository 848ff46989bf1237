#pragma once
// A dark level: the scene dimmed and its edges darkened, daylight falling
// through open trapdoors with dust drifting in it, and torch posts glowing
// and flickering over the darkness.
#include <cstdint>
#include <span>

#include "client/art/world/scene.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// The glow's alpha of a torch post on (x, y) at the clock; posts whose
// x + y agree modulo 997 flicker alike.
float torch_flicker(std::uint16_t x, std::uint16_t y, float clock);

// `decor` is the frame's decor in view; nothing is drawn when the contents
// are not dark.
void draw_darkness(const SceneContents& contents, const SceneView& view, std::span<const game::PlacedDecor> decor);

}  // namespace dm::client
