#include "client/art/world/pending_scene.hpp"

namespace dm::client {

void draw_ground_items(std::span<const GroundItem>, const SceneView&) {}
void draw_path_dots(std::span<const game::Tile>, const SceneView&) {}
void draw_highlighted_tiles(std::span<const game::Tile>, const SceneView&) {}
void draw_target_marks(std::span<const SceneTarget>, const SceneView&, float) {}
void draw_darkness(const SceneContents&, const SceneView&, std::span<const game::PlacedDecor>) {}
void draw_padlocks(std::span<const SceneNode>, const SceneView&) {}
void draw_name_labels(std::span<const SceneItem>, std::span<const game::Roamer>, const SceneView&) {}
void draw_health_bars(std::span<const HealthBar>, const SceneView&) {}
void draw_hit_numbers(std::span<const HitNumber>, const SceneView&) {}

}  // namespace dm::client
