#pragma once
// Stand-ins for the scene's layers and services that other work provides:
// the item drawer, the floor layer, working positions and figure scale, the
// passages, and the marks, labels, darkness and bars over the ground. Each
// answers in the simplest way the composer can rely on (most draw nothing)
// and is replaced by the real one when it lands.
#include <cstdint>
#include <optional>
#include <span>

#include "client/art/world/draw_list.hpp"
#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The layers over the ground, in the composer's order.
void draw_ground_items(std::span<const GroundItem> items, const SceneView& view);
void draw_path_dots(std::span<const game::Tile> path, const SceneView& view);
void draw_highlighted_tiles(std::span<const game::Tile> tiles, const SceneView& view);
void draw_target_marks(std::span<const SceneTarget> targets, const SceneView& view, float clock);
void draw_darkness(const SceneContents& contents, const SceneView& view, std::span<const game::PlacedDecor> decor);
void draw_padlocks(std::span<const SceneNode> nodes, const SceneView& view);
void draw_name_labels(std::span<const SceneItem> items, std::span<const game::Roamer> persons, const SceneView& view);
void draw_health_bars(std::span<const HealthBar> bars, const SceneView& view);
void draw_hit_numbers(std::span<const HitNumber> numbers, const SceneView& view);

}  // namespace dm::client
