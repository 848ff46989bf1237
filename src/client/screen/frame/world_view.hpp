#pragma once
// The game screen's world view for one frame: how large a tile is, which
// tile the view is counted from and where it lies, so that the player's tile
// sits in the middle; and which tile lies under the pointer.
#include <optional>

#include "client/art/world/scene.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The zoom span a screenshot run shows without "--span".
inline constexpr float SCREENSHOT_SPAN = 25.0f;

// The view of `viewport` centred on the drawn position (px, py) in tiles, at
// `zoom` tiles across its larger side (held to 12.5..47) with tiles of at
// least 21 physical pixels at UI scale `scale`; the shown level's place and
// size come from `level`.
[[nodiscard]] SceneView frame_scene_view(shapes::Rect viewport, float zoom, float scale, float px, float py,
                                         const game::MapLevel& level);

// The tile of the shown level under (x, y): none outside the viewport (its
// edges count as inside) or past the level's extent.
[[nodiscard]] std::optional<game::Tile> tile_at_pointer(const SceneView& view, float x, float y);

}  // namespace dm::client
