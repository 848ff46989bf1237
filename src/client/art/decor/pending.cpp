/*
 * Supplies an empty body, so calls link and return at once.
 */
#include "client/art/decor/pending.hpp"

namespace dm::client {

void draw_study_decor(DecorKind, const game::PlacedDecor&, float, float, float, float) {}

}  // namespace dm::client
