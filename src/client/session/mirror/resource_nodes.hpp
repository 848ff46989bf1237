#pragma once
// The resource nodes of the world mirror as orders name them.
#include <cstdint>
#include <optional>

#include "client/session/mirror/world_mirror.hpp"

namespace dm::client {

// A resource node and the id orders name it by: the reference of its node
// state when the header lists one, else its packed tile.
struct NodeAt {
  std::uint64_t id = 0;
  const game::NodeDef* def = nullptr;
  Tile tile;
};
[[nodiscard]] std::optional<NodeAt> node_at_tile(const WorldMirror& mirror, Tile tile);
[[nodiscard]] std::optional<NodeAt> node_by_id(const WorldMirror& mirror, std::uint64_t id);

}  // namespace dm::client
