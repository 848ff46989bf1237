/*
 * Empty definitions let callers link against these drawers and return at once without painting.
 */
#include "client/art/monsters/pending.hpp"

namespace dm::client {

void draw_hollow_warden(const CreatureBodyInput&) {}
void draw_cairn(const CreatureBodyInput&) {}
void draw_scree_badger(const CreatureBodyInput&) {}

void draw_rough_hewn_figure(float, float, float, const RoughHewnPose&) {}

}  // namespace dm::client
