#pragma once
// The sorted draw list becomes pictures: each item goes to its drawer with
// its place, size, time and state, worked out here from the frame (a struck
// node shakes, a used station flashes, a wall knows its neighbours). Beside
// it, where a worker stands to meet its work and how large a person is drawn.
#include <cstdint>
#include <span>

#include "client/art/world/draw_list.hpp"
#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "game/state/map.hpp"

namespace dm::client {

// Draws every item in list order. `sources` holds the records the items
// index; `contents` gives the cache stamp, the time, the work strikes, the
// tile source and every person of the scene.
void draw_scene_items(std::span<const SceneItem> items, const SceneSources& sources, const SceneContents& contents,
                      const SceneView& view);

// The person's position pulled towards its work so that the tool meets the
// target, by at most half a tile; unchanged when it does no work on a
// station or node with a picture.
game::FigurePoint working_position(const game::Roamer& person);

// 1 for players; for a dressed person, by its special figure or its body.
float figure_scale(game::PersonKind kind, const game::OutfitDef* outfit);

// The node's sideways tremble in pixels from the strikes on its tile.
float node_shake(std::span<const WorkStrike> strikes, game::Tile node, float scale);

// A station's flash after strikes on its footprint and its use level while
// somebody works there.
struct StationGlow {
  float flash = 0;
  float use = 0;
};
StationGlow station_glow(const game::PlacedStation& station, std::span<const WorkStrike> strikes,
                         std::span<const game::Roamer> people);

}  // namespace dm::client
