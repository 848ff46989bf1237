#pragma once
// The map search's answer as names: each entry's kind says which list its
// index points into, and an index past its list drops the entry.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"

namespace dm::client {

// The people and things a search can name, in the server's order.
inline constexpr std::array<std::string_view, 26> MAP_SEARCH_PEOPLE{
    "Toolsmith", "Banker", "Broker",      "Tavern keeper", "Bowyer",     "Brewer",        "Landlord",
    "Elder",     "Fisherman", "Farmer",   "Guard",         "Judge",      "Air grate",     "Tidy heap",
    "Antiquary", "Alchemist", "Foreman",  "Prospector",    "Miner",      "Rock goat",     "Elder goat",
    "Interpreter", "Gardien", "Wayside sigil", "Assay ledger", "Carved wall"};
inline constexpr std::array<std::string_view, 8> MAP_SEARCH_STATIONS{
    "Furnace", "Anvil", "Campfire", "Hearth", "Archery bench", "Alchemy table", "Town Book", "Drafting table"};

struct MapSearchResult {
  std::string name;
  std::uint32_t count = 0;
  friend bool operator==(const MapSearchResult&, const MapSearchResult&) = default;
};

// None while the session holds no answer.
std::optional<std::vector<MapSearchResult>> map_search_results(const SessionState& state);

// "×{}", or "×99999+" from 100,000 on.
std::string map_result_count_text(std::uint32_t count);

}  // namespace dm::client
