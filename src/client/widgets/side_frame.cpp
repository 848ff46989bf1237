/*
 * Paints a dark rim, a fill one unit inside it and a rule along the fill's top, gathered in one
 * mesh.
 */
#include "client/widgets/side_frame.hpp"

#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

void draw_side_frame(const shapes::Rect& r) {
  shapes::ScratchMesh m;
  // Written back to front; the rim is only what the fill leaves uncovered.
  shapes::write_rect(m.mesh(), r, palette::RIM_DARK);
  shapes::write_rect(m.mesh(), {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, palette::bytes(27, 30, 35));
  shapes::write_rect(m.mesh(), {r.x + 1, r.y + 1, r.w - 2, 1}, palette::RULE);
  m.push();
}

}  // namespace dm::client
