/*
 * Both drawers do nothing, a person's position comes back as its own x and y, and the scale is 1
 * whatever the kind or outfit.
 */
#include "client/art/world/pending_scene.hpp"

namespace dm::client {

void draw_scene_items(std::span<const SceneItem>, const SceneContents&, const SceneView&, std::span<const game::Roamer>,
                      const SceneSources&) {}
void draw_floor_layer(const SceneContents&, const SceneView&, std::optional<VisibleTileCorners>) {}
shapes::Point working_position(const game::Roamer& person) { return {person.x, person.y}; }
float figure_scale(game::PersonKind, const game::OutfitDef*) { return 1.0f; }

}  // namespace dm::client
