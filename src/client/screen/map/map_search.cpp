/*
 * Translates the session's search entries into names with amounts, and formats those amounts for
 * display. The kind of an entry picks a fixed list, the item registry or the world's monster
 * kinds. Entries without a name are left out, so row numbers refer to the returned list and not to
 * the raw entries.
 */
#include "client/screen/map/map_search.hpp"

#include <fmt/format.h>

#include "game/content/registry.hpp"

namespace dm::client {

namespace {

std::optional<std::string> result_name(const SessionState& state, const protocol::SketchEntry& entry) {
  const std::size_t i = entry.value;
  switch (entry.kind) {
    case 0:
      if (i < MAP_SEARCH_PEOPLE.size()) return std::string(MAP_SEARCH_PEOPLE[i]);
      return std::nullopt;
    case 1:
      if (i < MAP_SEARCH_STATIONS.size()) return std::string(MAP_SEARCH_STATIONS[i]);
      return std::nullopt;
    case 2:
      if (const game::ItemDef* item = game::item_by_index(static_cast<game::RegistryIndex>(i))) return std::string(item->name);
      return std::nullopt;
    // These names live in the world state, so the entries drop out while there is no world.
    case 3:
      if (state.world && i < state.world->monster_kinds.size()) return state.world->monster_kinds[i].name;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<MapSearchResult>> map_search_results(const SessionState& state) {
  const auto& entries = state.map_sketches.search_results;
  // No answer stays distinct from an empty one, which map_results_box shows as a box.
  if (!entries) return std::nullopt;
  std::vector<MapSearchResult> out;
  for (const protocol::SketchEntry& entry : *entries)
    if (std::optional<std::string> name = result_name(state, entry)) out.push_back({std::move(*name), entry.amount});
  return out;
}

// 99,999 is still written in full; the cap keeps the text short from the next number on.
std::string map_result_count_text(std::uint32_t count) {
  if (count >= 100'000) return "\u00d799999+";
  return fmt::format("\u00d7{}", count);
}

}  // namespace dm::client
