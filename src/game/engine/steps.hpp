#pragma once
// Whether a body may step one tile, reach across to a tile, or see along a
// line: the only questions the path code asks of the map.
#include <cstdint>
#include <optional>

#include "game/engine/body.hpp"
#include "game/state/map.hpp"
#include "game/state/tile_set.hpp"

namespace dm::game {

struct DecorDef;
struct NodeDef;

// A decor piece placed on a tile of the world copy.
struct DecorEntry {
  const DecorDef* def = nullptr;
  std::uint8_t rotation = 0;
};

// The two lookups of the world copy that steps and sight read.
class WorldLookups {
 public:
  virtual ~WorldLookups() = default;
  // The decor piece placed at the tile, if any.
  [[nodiscard]] virtual std::optional<DecorEntry> sector_entry_at_tile(Tile tile) const = 0;
  // The resource node standing on the tile, if any.
  [[nodiscard]] virtual const NodeDef* node_at_tile(Tile tile) const = 0;
};

// What a step or sight rule reads. `sight` is the world again for sight
// tests; without it a line stops at every closed tile.
struct PathContext {
  const Sides* sides = nullptr;
  const AreaList* ground = nullptr;
  const TileSet* closed = nullptr;
  const WorldLookups* world = nullptr;
  const WorldLookups* sight = nullptr;
};

// The tile's ground when it lies inside its level's area and its ground block is known.
[[nodiscard]] std::optional<GroundKind> known_ground(const AreaList& ground, Tile tile);
// Grass, path, sand, bridge, street, marble, boards, yard and cave floor. Only
// kinds below 32 are read through the mask, so a larger byte cannot alias one.
[[nodiscard]] constexpr bool is_walkable_ground(GroundKind kind) {
  constexpr std::uint32_t WALKABLE_MASK = 0xFB9;
  const auto value = static_cast<std::uint32_t>(kind);
  return value < 32 && ((WALKABLE_MASK >> value) & 1u);
}

[[nodiscard]] bool is_standable(const AreaList& ground, Tile tile, bool closed);
// is_standable with the context's own tile set.
[[nodiscard]] bool is_standable(const PathContext& context, Tile tile);

[[nodiscard]] bool side_open(const Sides& sides, Tile tile, Direction d);
[[nodiscard]] bool can_step(const PathContext& context, Tile tile, Direction d);
// A touching tile across an open side, or two straight steps across a counter.
[[nodiscard]] bool step_between_open(const PathContext& context, Tile from, Tile to);
[[nodiscard]] bool line_is_clear(const PathContext& context, Tile from, Tile to);
[[nodiscard]] bool touches_footprint(const Sides& sides, Tile tile, const BodyFootprint& footprint);

}  // namespace dm::game
