#pragma once
// Plans the walk of one body to a goal over one level: the fewest steps, then
// the fewest turns, then a first step toward the goal. Deterministic, and
// bounded by a square window around the start.
#include <cstdint>
#include <deque>
#include <optional>

#include "game/engine/goals.hpp"

namespace dm::game {

struct SearchWindow {
  std::uint16_t radius = 0;
  std::uint16_t x0 = 0;
  std::uint16_t y0 = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  Level level = 0;
};

// The tiles after the start, the last one satisfying the goal. Empty when the
// start already does.
using Path = std::deque<Tile>;

inline constexpr std::uint16_t MAX_SEARCH_RADIUS = 128;

// The window of a radius around a tile, inside the tile's level.
[[nodiscard]] SearchWindow search_window(const AreaList& ground, Tile tile, std::uint16_t radius);
[[nodiscard]] std::optional<std::uint32_t> window_cell(const SearchWindow& window, Tile tile);

// No path is an ordinary answer (none), not an error.
[[nodiscard]] std::optional<Path> find_path(const AreaList& ground, const PathContext& context,
                                            Tile start, const PathGoal& goal);

}  // namespace dm::game
