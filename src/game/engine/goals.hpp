#pragma once
// Where a walk ends, by what the player is doing: the candidate tiles, the
// tile that stands for the goal, how far a tile is from it, and whether a
// body on a tile has reached it.
#include <cstdint>
#include <variant>
#include <vector>

#include "game/engine/body.hpp"
#include "game/engine/steps.hpp"

namespace dm::game {

struct Shape;

namespace goal {
// Stand on the tile itself.
struct GoalTile { Tile tile{}; };
// Stand on a tile touching it across an open side or corner.
struct NextTo { Tile tile{}; };
// Stand outside the rectangle on a tile touching it across an open side or corner.
struct Beside { std::uint8_t width = 1; std::uint8_t height = 1; Tile corner{}; };
// Touch it across an open side, or stand two straight steps away across a counter.
struct WithinReach { Tile tile{}; };
// Stand 1..range tiles away with a clear line to it.
struct InLine { std::uint8_t range = 1; Tile tile{}; };
enum class ReachMode : std::uint8_t { Touch = 0, Counter = 1, Range = 2 };
// Stand near the covered tiles of a footprint, by the mode.
struct NearBody { ReachMode mode = ReachMode::Touch; std::uint8_t range = 0; BodyFootprint footprint; };
}  // namespace goal

using ReachMode = goal::ReachMode;
// The variant's position is the goal's kind byte.
using PathGoal = std::variant<goal::GoalTile, goal::NextTo, goal::Beside, goal::WithinReach,
                              goal::InLine, goal::NearBody>;

[[nodiscard]] bool goal_reached(const PathGoal& goal, const PathContext& context, Tile tile);
// Candidates in a fixed order; not every candidate satisfies the goal.
[[nodiscard]] std::vector<Tile> collect_goal_tiles(const PathGoal& goal);
[[nodiscard]] Tile goal_centre(const PathGoal& goal);
// A lower estimate of the steps still needed; near 65,535 on another level.
[[nodiscard]] std::uint16_t goal_distance(const PathGoal& goal, Tile tile);

[[nodiscard]] PathGoal goal_for_shape(Tile tile, const Shape& shape, std::uint8_t rotation);
// For a placed object whose definition has a shape (stations, surveyed decor).
[[nodiscard]] PathGoal goal_for_sized(Tile tile, const Shape& shape, std::uint8_t rotation);
[[nodiscard]] bool rect_contains(const goal::Beside& rectangle, Tile tile);

[[nodiscard]] std::uint16_t chebyshev(Tile a, Tile b);

}  // namespace dm::game
