#pragma once
// Which picture each compiled-in station gets. Plain data, so the figure
// art's work poses and the world scene can read it without the drawers.
#include <array>
#include <cstdint>
#include <optional>

#include "game/content/catalog.hpp"

namespace dm::client {

enum class StationArtKind : std::uint8_t {
  Furnace = 0,
  Anvil = 1,
  Campfire = 2,
  Hearth = 3,
  ArcheryBench = 4,
  AlchemyTable = 5,
  Lectern = 6,
  DraftingTable = 7,
};

struct StationArtEntry {
  const game::StationDef* station = nullptr;
  StationArtKind kind = StationArtKind::Furnace;
};

inline constexpr std::array<StationArtEntry, 8> station_art_table{{
    {&game::stations::furnace, StationArtKind::Furnace},
    {&game::stations::anvil, StationArtKind::Anvil},
    {&game::stations::campfire, StationArtKind::Campfire},
    {&game::stations::hearth, StationArtKind::Hearth},
    {&game::stations::archery_bench, StationArtKind::ArcheryBench},
    {&game::stations::alchemy_table, StationArtKind::AlchemyTable},
    {&game::stations::lectern, StationArtKind::Lectern},
    {&game::stations::drafting_table, StationArtKind::DraftingTable},
}};

// By the definition's address; none for a station without a picture.
constexpr std::optional<StationArtKind> station_art_kind_of(const game::StationDef& station) {
  for (const StationArtEntry& entry : station_art_table)
    if (entry.station == &station) return entry.kind;
  return std::nullopt;
}

}  // namespace dm::client
