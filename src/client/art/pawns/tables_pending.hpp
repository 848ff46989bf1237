#pragma once
// A stand-in for the station picture table until its own header lands: only
// what the work poses read (each station's picture kind), under the table's
// own names.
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

}  // namespace dm::client
