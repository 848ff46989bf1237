/*
 * Answers questions about the wall pieces beside a tile by moving a packed key along one axis and
 * asking the virtual kind_at what is stored there. A subclass need supply only kind_at, as the
 * neighbour test, the doorway runs and the packed context are all built on it. Nothing is kept
 * between calls, so each run is walked afresh.
 */
#include "game/tile_source.hpp"

#include <optional>

namespace dm::game {
namespace {

// The tile one step along the direction's axis, or none off the map.
std::optional<std::uint64_t> stepped(std::uint64_t packed_tile, std::uint8_t direction, std::int32_t step) {
  Tile t = unpack_tile(packed_tile);
  const std::int64_t from = direction == 0 ? t.x : t.y;
  // The sum is signed and 64 bits wide, so stepping -1 from 0 gives -1 and is refused instead of
  // wrapping to 65535.
  const std::int64_t to = from + step;
  if (to < 0 || to > 65535) return std::nullopt;
  (direction == 0 ? t.x : t.y) = static_cast<std::uint16_t>(to);
  return pack_tile(t);
}

}  // namespace

std::uint8_t TileSource::has_neighbour(std::uint64_t packed_tile, std::uint8_t direction, std::int32_t step) const {
  const std::optional<std::uint64_t> next = stepped(packed_tile, direction, step);
  if (!next) return 0;
  const std::uint8_t kind = kind_at(*next, direction);
  if (kind == WALL_KIND_NONE) return 0;
  return kind == WALL_KIND_DOORWAY ? 2 : 1;
}

std::uint32_t TileSource::run_length(std::uint64_t packed_tile, std::uint8_t direction, std::int32_t step) const {
  std::uint32_t count = 0;
  std::uint64_t at = packed_tile;
  // At most 65535 steps fit on an axis, so the walk always ends.
  while (count < 65535) {
    const std::optional<std::uint64_t> next = stepped(at, direction, step);
    // A wall or window ends the run just as an empty side does: doorway, doorway, wall gives 2.
    // The starting tile is not counted.
    if (!next || kind_at(*next, direction) != WALL_KIND_DOORWAY) break;
    ++count;
    at = *next;
  }
  return count;
}

std::pair<std::uint32_t, std::uint32_t> TileSource::run_lengths(std::uint64_t packed_tile,
                                                                std::uint8_t direction) const {
  return {run_length(packed_tile, direction, -1), run_length(packed_tile, direction, +1)};
}

std::uint64_t TileSource::neighbourhood(Tile tile, std::uint8_t direction) const {
  const std::uint64_t packed = pack_tile(tile);
  return pack_wall_context(has_neighbour(packed, direction, -1), has_neighbour(packed, direction, +1),
                           run_length(packed, direction, -1), run_length(packed, direction, +1));
}

}  // namespace dm::game
