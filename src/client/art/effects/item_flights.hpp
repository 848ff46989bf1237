#pragma once
// An item changing hands in the world flies along a short arc between the
// two places, growing in and shrinking away; what comes out of a station or
// node with dust leaves five puffs rising at its source.
#include <cstdint>

#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// 0 work point to actor, 1 the same with dust, 2 tile to actor, 3 actor to
// tile, 4 actor to the other person, 5 the other person to the actor.
enum class ItemFlightKind : std::uint32_t { Gathered = 0, GatheredDusty = 1, PickedUp = 2, Dropped = 3, Given = 4,
                                            Received = 5 };

struct ItemFlight {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  float actor_x = 0.0f;  // tiles
  float actor_y = 0.0f;
  ItemFlightKind kind = ItemFlightKind::Gathered;
  std::uint64_t target_kind = 0;  // kinds 0 and 1: 1 a station, else a node
  const game::StationDef* station = nullptr;
  const game::NodeDef* node = nullptr;
  float age = 0.0f;
  std::uint32_t has_other = 0;  // 1: other_x, other_y are set
  float other_x = 0.0f;
  float other_y = 0.0f;
  game::Tile tile;
};

// Where items leave a station or node whose tile centre is (x, y).
shapes::Point work_target_point(std::uint64_t kind, const game::StationDef* station, const game::NodeDef* node,
                                float x, float y, float ts);

// The screen points a flight reads: the actor's, the other person's (none
// when the flight has no other) and the tile's centre.
struct FlightPoints {
  shapes::Point actor;
  shapes::Point other;
  bool has_other = false;
  shapes::Point tile_centre;
};

// Nothing while the age is negative; the item while age < 0.75, the puffs
// of a dusty flight while age < 1.1.
void draw_item_flight(const ItemFlight& flight, const FlightPoints& points, float ts);

}  // namespace dm::client
