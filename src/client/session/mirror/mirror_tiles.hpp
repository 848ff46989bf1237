#pragma once
// The world mirror as the world scene's map of wall pieces: it answers from
// the mirror's wall map, so walls join their neighbours as the server placed
// them. It borrows the mirror, which must outlive it.
#include <cstdint>

#include "client/session/mirror/world_mirror.hpp"
#include "game/tile_source.hpp"

namespace dm::client {

class MirrorTileSource final : public game::TileSource {
 public:
  explicit MirrorTileSource(const WorldMirror& mirror) : mirror_(&mirror) {}
  std::uint8_t kind_at(std::uint64_t packed_tile, std::uint8_t direction) const override;

 private:
  const WorldMirror* mirror_;
};

}  // namespace dm::client
