#pragma once
// The recipes made at a station, as the make dialog and the station workers
// look them up in the game's tables.
#include <span>
#include <vector>

#include "game/content/defs.hpp"

namespace dm::client {

// Every recipe made at the station: the skills in order, each skill's
// recipes in list order.
std::vector<const game::RecipeDef*> collect_skill_entries(const game::StationDef& station);

// The same over the given skills.
std::vector<const game::RecipeDef*> collect_skill_entries(std::span<const game::SkillDef* const> skills,
                                                          const game::StationDef& station);

}  // namespace dm::client
