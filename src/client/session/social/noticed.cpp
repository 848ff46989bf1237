/*
 * Looks up each noticed thing's name in the table its kind selects and pairs it with the count.
 * The names are views into those tables, not copies, so the result must not outlive them.
 */
#include "client/session/social/noticed.hpp"

#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

std::optional<std::string_view> name_of(const NoticedThing& thing,
                                        const std::optional<std::span<const game::MonsterDef>>& server_defs) {
  switch (thing.kind) {
    case NoticedKind::People: {
      const auto people = game::npc_defs();
      // Indexes start at 0, so one equal to the table's size is already past it and gives no name.
      if (thing.index < people.size()) return people[thing.index]->name;
      break;
    }
    case NoticedKind::Stations: {
      const auto stations = game::station_defs();
      if (thing.index < stations.size()) return stations[thing.index]->name;
      break;
    }
    case NoticedKind::Items:
      if (const game::ItemDef* item = game::item_by_index(thing.index)) return item->name;
      break;
    case NoticedKind::ServerDefinitions:
      if (server_defs && thing.index < server_defs->size()) return std::string_view((*server_defs)[thing.index].name);
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::pair<std::string_view, std::uint32_t>>> noticed_names(
    std::optional<std::span<const NoticedThing>> noticed, std::optional<std::span<const game::MonsterDef>> server_defs) {
  // A missing list stays distinct from an empty one, which gives an empty result. Entries without
  // a name are skipped, so positions in the result may not match the input's.
  if (!noticed) return std::nullopt;
  std::vector<std::pair<std::string_view, std::uint32_t>> names;
  for (const NoticedThing& thing : *noticed)
    if (const auto name = name_of(thing, server_defs)) names.emplace_back(*name, thing.count);
  return names;
}

}  // namespace dm::client
