#pragma once
// Stand-ins for the station and node picture tables until their own headers
// land: only what the work poses read (the station's picture kind, a node's
// tag and a shoal's pose byte), under the tables' own names.
#include <array>
#include <cstdint>

#include "game/content/defs.hpp"

namespace dm::client {

// 0 furnace, 1 anvil, 2 campfire, 3 hearth, 4 archery bench, 5 alchemy
// table, 6 lectern, 7 drafting table.
using StationArtKind = std::uint8_t;

struct StationArtEntry {
  const game::StationDef* station = nullptr;
  StationArtKind kind = 0;
};

const std::array<StationArtEntry, 8>& station_art_table();

// Tag 0 broadleaf tree, 1 conifer, 2 rock, 3 shoal; `pose` is a shoal's
// pose byte (the work pose of a person fishing there).
struct NodeArt {
  std::uint8_t tag = 0;
  std::uint8_t pose = 0;
};

struct NodeArtEntry {
  const game::NodeDef* node = nullptr;
  NodeArt art;
};

const std::array<NodeArtEntry, 14>& node_art_table();

}  // namespace dm::client
