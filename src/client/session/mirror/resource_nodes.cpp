/*
 * Finds resource nodes by tile or by id. A node with a state goes by that state's reference, any
 * other by its packed tile.
 */
#include "client/session/mirror/resource_nodes.hpp"

namespace dm::client {

std::optional<NodeAt> node_at_tile(const WorldMirror& mirror, Tile tile) {
  auto node = mirror.nodes_by_tile.find(tile);
  if (node == mirror.nodes_by_tile.end()) return std::nullopt;
  for (const NodeState& s : mirror.node_states)
    if (unpack_xy(s.tile_xy, s.level) == tile) return NodeAt{s.reference, node->second, tile};
  return NodeAt{game::pack_tile(tile), node->second, tile};
}

std::optional<NodeAt> node_by_id(const WorldMirror& mirror, std::uint64_t id) {
  for (const NodeState& s : mirror.node_states) {
    if (s.reference != id) continue;
    const Tile tile = unpack_xy(s.tile_xy, s.level);
    if (auto node = mirror.nodes_by_tile.find(tile); node != mirror.nodes_by_tile.end())
      return NodeAt{id, node->second, tile};
  }
  // A packed tile uses 48 bits: 0x000100020003 is x 3, y 2, level 1. Higher bits mean it cannot be
  // one.
  if (id >> 48 != 0) return std::nullopt;
  const Tile tile{static_cast<std::uint16_t>(id & 0xffffu), static_cast<std::uint16_t>((id >> 16) & 0xffffu),
                  static_cast<game::Level>((id >> 32) & 0xffffu)};
  auto at = node_at_tile(mirror, tile);
  // Refuses a packed tile whose node has a state with a different reference.
  if (at && at->id == id) return at;
  return std::nullopt;
}

}  // namespace dm::client
