// The armour pieces that show two of a kind: gloves, boots and bracers.
#include <array>
#include <cmath>

#include "client/art/items/armour_frame.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client::armour {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// Builds the glove from cuff, thumb, palm and fingers, each filled and inked before the next, so a
// later part hides the ink of the one beneath at the join. The thumb and the lighter patches lie
// towards +x, so a mirrored frame moves them to the other side together.
void draw_glove(const Frame& f, float u, Palette ramp) {
  const auto cuff = mapped(f, {{7.5f, 5}, {-7.5f, 5}, {-9, 15}, {9, 15}});
  fan(f, 0, 10, cuff, slot(ramp, 1));
  fan(f, 5.2f, 10, mapped(f, {{7.5f, 5}, {2, 5}, {2.4f, 15}, {9, 15}}), slot(ramp, 2));
  shapes::stroke_closed_polyline(cuff, 1.2f * u, INK);
  stroke(f, {{7.6f, 7.2f}, {-7.6f, 7.2f}}, 1.1f * u, slot(ramp, 0));
  const auto thumb = mapped(f, {{5.5f, 1}, {10.5f, -4.5f}, {11, -8}, {8.6f, -9.2f}, {5, -4}});
  fan(f, 8, -4.5f, thumb, slot(ramp, 1));
  shapes::stroke_closed_polyline(thumb, 1.2f * u, INK);
  const auto palm = rounded_outline(f, 6.6f, 6.2f, 3, 0, -0.8f);
  fan(f, 0, -0.8f, palm, slot(ramp, 1));
  fan(f, 3.2f, -1.2f, rounded_outline(f, 2.4f, 4.4f, 2, 3.2f, -1.2f), slot(ramp, 2));
  shapes::stroke_closed_polyline(palm, 1.2f * u, INK);
  const auto fingers = rounded_outline(f, 6.2f, 5.2f, 2.8f, -0.4f, -10.4f);
  fan(f, -0.4f, -10.4f, fingers, slot(ramp, 1));
  shapes::stroke_closed_polyline(fingers, 1.2f * u, INK);
  // Three lines cut the block, which spans x from -6.6 to 5.8, into four fingers about 3.1 units
  // wide.
  for (const float gap : {2.7f, -0.5f, -3.6f}) stroke(f, {{gap, -15}, {gap, -7.5f}}, 0.9f * u, INK);
  stroke(f, {{5.8f, -5.6f}, {-6.6f, -5.6f}}, 1.2f * u, slot(ramp, 0));
  disc(f, 3.6f, -3, 1.1f * u, slot(ramp, 3));
}

void draw_boot(const Frame& f, float u, Palette ramp) {
  const auto boot = mapped(
      f,
      {{-4.5f, -15}, {5.5f, -15}, {5.5f, 4}, {6.2f, 12}, {-11, 12}, {-13.2f, 9.8f}, {-12.2f, 6}, {-8, 4}, {-4.5f, 3}});
  // The fill spreads from low in the foot because the outline is L-shaped: from (0, 8) straight
  // lines reach both the toe and the top without leaving the boot, which a centre up in the leg
  // would not allow.
  fan(f, 0, 8, boot, slot(ramp, 1));
  fan(f, -2.4f, -5, mapped(f, {{-4.2f, -14}, {-0.6f, -14}, {-0.6f, 3.5f}, {-4.2f, 3.5f}}), slot(ramp, 2));
  fan(f, -8.6f, 7.2f, mapped(f, {{-12.6f, 9.6f}, {-11.6f, 6.4f}, {-8, 4.8f}, {-5, 5.5f}, {-6, 9}}), slot(ramp, 2));
  fan(f, 4.4f, 0, mapped(f, {{2.5f, -14}, {5.5f, -14}, {5.5f, 4}, {6, 11}, {3, 11}}), slot(ramp, 0));
  stroke(f, {{-12.4f, 11.2f}, {6, 11.2f}}, 2 * u, slot(ramp, 0));
  stroke(f, {{-4.5f, -1}, {5.5f, -1}}, 1.3f * u, slot(ramp, 0));
  stroke(f, {{-4.3f, -13.3f}, {5.3f, -13.3f}}, 1.3f * u, slot(ramp, 3));
  shapes::stroke_closed_polyline(boot, 1.3f * u, INK);
}

// x0 shifts the bracer inside the shared frame, so a pair turns as one picture. The lacing bars
// start right of the highlight at x0 - 3.5 and leave it clear.
void draw_bracer(const Frame& f, float u, Palette ramp, float x0, std::uint8_t variant) {
  const auto bracer = mapped(f, {{x0 - 5, -10}, {x0 + 5, -11}, {x0 + 5.5f, 10}, {x0 - 5.5f, 11}});
  fan(f, x0, 0, bracer, slot(ramp, 1));
  shapes::stroke_closed_polyline(bracer, 1.3f * u, INK);
  stroke(f, {{x0 - 3.5f, -8}, {x0 - 3.5f, 8}}, 1.4f * u, slot(ramp, 2));
  for (const float y : {-5.0f, 0.0f, 5.0f}) stroke(f, {{x0 - 1, y}, {x0 + 3, y}}, 1.0f * u, LACE);
  if (variant == 1) disc(f, x0 + 2, -8, 1.3f * u, STUD);
}

}  // namespace

void draw_gauntlets(float x, float y, float scale, Palette ramp) {
  const float u = 0.78f * scale;
  // The right glove, then the left one mirrored and tilted the other way,
  // not placed symmetrically.
  draw_glove({ArtPlacement::at(x + 7 * scale, y - 1.5f * scale, 0.2f, u)}, u, ramp);
  // The mirror flips x before the pose is applied, so the tilt of -0.16 is still the angle seen on
  // screen.
  draw_glove({ArtPlacement::at(x - 6 * scale, y + 1.5f * scale, -0.16f, u), 0, -1}, u, ramp);
}

void draw_boots(float x, float y, float scale, Palette ramp) {
  const float u = 0.8f * scale;
  // The offsets are in scale, not u, so resizing the boots leaves their spacing alone. The raised
  // boot goes first: the second spans x from about -12.6 to 3.0 and overlaps the first, which
  // starts near -3.6.
  draw_boot({{x + 7 * scale, y - 3 * scale, 1, 0, u}}, u, ramp);
  draw_boot({{x - 2 * scale, y + 3 * scale, 1, 0, u}}, u, ramp);
}

void draw_vambraces(float x, float y, float scale, Palette ramp, std::uint8_t variant) {
  // Side by side along a line turned 0.15 rad.
  const Frame f{{x, y, 0.9887711f, 0.1494381f, scale}};
  // At 7 units from the centre the turn puts the right bracer 7 * 0.149 = 1.05 units lower and the
  // left one as much higher.
  draw_bracer(f, scale, ramp, -7, variant);
  draw_bracer(f, scale, ramp, 7, variant);
}

}  // namespace dm::client::armour
