/*
 * Gathers the recipes made at a station by walking skills' recipe lists; the one-argument form
 * runs the other over the game's skill table.
 */
#include "client/session/station_recipes.hpp"

#include "game/content/tables.hpp"

namespace dm::client {

std::vector<const game::RecipeDef*> collect_skill_entries(const game::StationDef& station) {
  return collect_skill_entries(game::skill_table(), station);
}

std::vector<const game::RecipeDef*> collect_skill_entries(std::span<const game::SkillDef* const> skills,
                                                          const game::StationDef& station) {
  std::vector<const game::RecipeDef*> out;
  // Stations are matched by address, so an equal copy of a definition finds nothing.
  for (const game::SkillDef* skill : skills)
    for (const game::RecipeDef* recipe : skill->recipes)
      if (recipe->station == &station) out.push_back(recipe);
  return out;
}

}  // namespace dm::client
