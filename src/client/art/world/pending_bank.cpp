#include "client/art/world/pending_bank.hpp"

namespace dm::client {

void draw_crossed_swords(float /*x*/, float /*y*/, float /*size*/) {}

}  // namespace dm::client
