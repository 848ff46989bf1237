/*
 * Answers wall lookups from the mirror's wall map, unpacking the tile first; a place without an
 * entry gives WALL_KIND_NONE.
 */
#include "client/session/mirror/mirror_tiles.hpp"

namespace dm::client {

std::uint8_t MirrorTileSource::kind_at(std::uint64_t packed_tile, std::uint8_t direction) const {
  const WallMap& walls = mirror_->sides.wall_map;
  if (walls.empty()) return game::WALL_KIND_NONE;
  const auto found = walls.find(WallKey{game::unpack_tile(packed_tile), wall_direction(direction)});
  if (found == walls.end()) return game::WALL_KIND_NONE;
  return static_cast<std::uint8_t>(found->second);
}

}  // namespace dm::client
