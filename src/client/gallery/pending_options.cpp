/*
 * Answers every station with an empty list, whichever is passed.
 */
#include "client/gallery/pending_options.hpp"

namespace dm::client {

std::vector<const game::RecipeDef*> collect_skill_entries(const game::StationDef&) { return {}; }

}  // namespace dm::client
