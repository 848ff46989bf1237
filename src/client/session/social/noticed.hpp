#pragma once
// The names of the things the player has noticed, for the map's search.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "game/monsters.hpp"

namespace dm::client {

// Which table a noticed thing's index points into.
enum class NoticedKind : std::uint8_t { People = 0, Stations = 1, Items = 2, ServerDefinitions = 3 };
struct NoticedThing {
  NoticedKind kind = NoticedKind::People;
  std::uint16_t index = 0;
  std::uint32_t count = 0;
};

// Each entry's display name and count, in order; an index past its table is
// left out, and so is kind 3 while the server's list is not held. None
// without a noticed list.
std::optional<std::vector<std::pair<std::string_view, std::uint32_t>>> noticed_names(
    std::optional<std::span<const NoticedThing>> noticed, std::optional<std::span<const game::MonsterDef>> server_defs);

}  // namespace dm::client
