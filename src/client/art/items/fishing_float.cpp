#include "client/art/items/fishing_float.hpp"

namespace dm::client {

// Still to be drawn with the figures' tools; see the header.
void draw_fishing_float(float, float, float, bool) {}

}  // namespace dm::client
