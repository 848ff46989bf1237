#pragma once
// Two swords crossed over a point, size the length of one in units.

namespace dm::client {

void draw_crossed_swords(float x, float y, float size);

}  // namespace dm::client
