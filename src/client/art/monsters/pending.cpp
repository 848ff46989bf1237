#include "client/art/monsters/pending.hpp"

namespace dm::client {

void draw_scree_badger(const CreatureBodyInput&) {}

void draw_wallow_creature(CreatureKind, float, float, float, float, CreatureMotion) {}

void draw_rough_hewn_figure(float, float, float, const RoughHewnPose&) {}

}  // namespace dm::client
