#pragma once
// Turns an order into the walk sent with it: the order's target in the world
// copy becomes a goal, the path search plans the walk, and when no walk
// reaches the goal the player walks as close as the map allows.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "game/engine/search.hpp"
#include "game/world_view.hpp"

namespace dm::game {

// The start and one step code (0..7) per step, in walking order.
struct WalkPath {
  Tile start{};
  std::vector<Direction> steps;
  friend bool operator==(const WalkPath&, const WalkPath&) = default;
};

// What an order aims at, by the list it is looked up in.
namespace order_target {
struct WalkTo { Tile tile{}; };
struct Node { std::uint64_t id = 0; };        // gathering, using an item on it
struct Person { std::uint64_t id = 0; };      // talk, trade, bank, market
struct GroundItem { std::uint64_t id = 0; };
struct Station { std::uint64_t id = 0; };     // a station, or making at one
struct Player { PlayerId id; };               // trading with or following
struct AttackMonster { std::uint32_t id = 0; };
struct Grave { std::uint64_t id = 0; };
struct Passage { std::uint64_t id = 0; };
struct AttackPlayer { PlayerId id; };
struct Survey { Tile tile{}; };
struct NoWalk {};                             // stopping, running, making by hand
}  // namespace order_target

using OrderTarget =
    std::variant<order_target::WalkTo, order_target::Node, order_target::Person, order_target::GroundItem,
                 order_target::Station, order_target::Player, order_target::AttackMonster, order_target::Grave,
                 order_target::Passage, order_target::AttackPlayer, order_target::Survey, order_target::NoWalk>;

struct PlannedOrder {
  // Set when no walk reached the goal: the order becomes a walk to this tile.
  std::optional<Tile> walk_to;
  // Absent for orders without a walk; empty when the player is already there.
  std::optional<WalkPath> walk;
  // From the start toward the first step, when the pawn stands and the walk is not empty.
  std::optional<std::array<float, 2>> facing_hint;
};

// The goal of an order's target: none inside when the order needs no walk,
// none outside when the target has left the world copy.
[[nodiscard]] std::optional<std::optional<PathGoal>> order_goal(const WorldView& world, const OrderTarget& target);

// The reachable tile nearest the goal's centre, by straight-line distance.
[[nodiscard]] Tile closest_reachable_tile(const AreaList& ground, const PathContext& context, Tile start,
                                          const PathGoal& goal);

// Step codes of a path from `start`; every tile touches the one before.
[[nodiscard]] WalkPath walk_path_of(Tile start, const Path& path);

// The walk of one order; none when its target is gone. `pawn_moving` is the
// heading flag of the pawn's drawn position.
[[nodiscard]] std::optional<PlannedOrder> plan_order_walk(const WorldView& world, const OrderTarget& target,
                                                          bool pawn_moving);

// The bookkeeping every planned order does, in its order: the trade window
// closes, the pending order and the follow-up are dropped, the open dialog
// closes, the order counter goes up, the attack target is dropped, and the
// target is marked.
void finish_order(OrderFields& fields, InputServices& input, const PlannedOrder& planned, const TargetMark& mark);

// finish_order without the mark, for callers that mark the target themselves
// right after it.
void settle_order(OrderFields& fields, OrderServices& services, const PlannedOrder& planned);

}  // namespace dm::game
