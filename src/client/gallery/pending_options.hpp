#pragma once
// Stand-in until the galleries land their own: the skills' entries that
// refer to a station, in the order of the skill table. Until then a station
// has none, so it offers no make dialog.
#include <vector>

#include "game/content/defs.hpp"

namespace dm::client {

[[nodiscard]] std::vector<const game::RecipeDef*> collect_skill_entries(const game::StationDef& station);

}  // namespace dm::client
