#pragma once
// A placed decor piece drawn through the art cache: recorded once at two
// times and replayed while both recordings agree; a piece that moves with
// time, or draws a textured quad, is drawn live from then on.
#include <cstdint>
#include <optional>

#include "client/art/world/scene.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// No key: drawn live with the clock.
void draw_decor_cached(const game::PlacedDecor& placed, const SceneView& view, std::optional<std::uint64_t> key,
                       float clock);

}  // namespace dm::client
