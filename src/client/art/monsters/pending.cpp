#include "client/art/monsters/pending.hpp"

namespace dm::client {

void draw_wallow_creature(CreatureKind, float, float, float, float, CreatureMotion) {}

}  // namespace dm::client
