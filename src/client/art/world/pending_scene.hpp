#pragma once
// Stand-ins for the scene's services that other work provides: the item
// drawer, the floor layer, working positions and figure scale. Each answers
// in the simplest way the composer can rely on and is replaced by the real
// one when it lands.
#include <cstdint>
#include <optional>
#include <span>

#include "client/art/world/draw_list.hpp"
#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Draws the sorted items; `sources` holds the lists their indices name
// (its people are the person copies, as `persons`).
void draw_scene_items(std::span<const SceneItem> items, const SceneContents& contents, const SceneView& view,
                      std::span<const game::Roamer> persons, const SceneSources& sources);
void draw_floor_layer(const SceneContents& contents, const SceneView& view, std::optional<VisibleTileCorners> corners);
// Where the person is drawn, in tiles: here, where it stands.
shapes::Point working_position(const game::Roamer& person);
float figure_scale(game::PersonKind kind, const game::OutfitDef* outfit);

}  // namespace dm::client
