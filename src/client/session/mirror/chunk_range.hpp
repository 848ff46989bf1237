#pragma once
// The placed things of a chunk-keyed map near a rectangle of tiles. The map
// runs by level, chunk row and chunk column, so a range between two keys
// visits whole rows: the column bounds let a walk skip the chunks of a row
// that lie left or right of the rectangle. The lower corner reaches 24
// tiles further up and left, where a piece placed in an earlier chunk may
// still reach into the rectangle.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

inline constexpr std::uint16_t CHUNK_REACH = 24;

template <class V>
struct ChunkRange {
  using Iterator = typename SectorMap<V>::const_iterator;
  Iterator first;  // the entries from first up to, not including, last
  Iterator last;
  std::uint16_t low_column = 0;
  std::uint16_t high_column = 0;
  Tile from;
  Tile to;
};

// The chunk of the lower corner less the reach (held at 0), and that of the
// upper corner, both included. Corners whose keys come the wrong way round
// give an empty range.
template <class V>
ChunkRange<V> chunk_range(const SectorMap<V>& map, Tile from, Tile to) {
  const auto chunk = [](std::uint16_t v, std::uint16_t reach) {
    return static_cast<std::uint16_t>((v > reach ? v - reach : 0) >> 6);
  };
  const SectorKey low{from.level, chunk(from.x, CHUNK_REACH), chunk(from.y, CHUNK_REACH)};
  const SectorKey high{to.level, chunk(to.x, 0), chunk(to.y, 0)};
  ChunkRange<V> range{map.end(), map.end(), low.x, high.x, from, to};
  if (sector_order(high) < sector_order(low)) return range;
  range.first = map.lower_bound(low);
  range.last = map.upper_bound(high);
  return range;
}

// Every entry of the range's chunks within its column bounds, in map order.
template <class T, class Visit>
void for_each_in_chunk_range(const ChunkRange<std::vector<T>>& range, Visit visit) {
  for (auto it = range.first; it != range.last; ++it) {
    if (it->first.x < range.low_column || it->first.x > range.high_column) continue;
    for (const T& entry : it->second) visit(entry);
  }
}

// Whether the piece's footprint (turned on odd rotations, each side at least
// one tile) overlaps the tiles [x0, x1] x [y0, y1].
[[nodiscard]] bool footprint_overlaps(const game::PlacedDecor& piece, std::uint16_t x0, std::uint16_t y0,
                                      std::uint16_t x1, std::uint16_t y1);

}  // namespace dm::client
