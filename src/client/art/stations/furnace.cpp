// A domed stone kiln: ground glow, three courses of stone with staggered
// joints, the glowing mouth, the vent and its smoke.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/angles.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/stations/pieces.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace station_colours;
using parts::with_alpha;
using shapes::Point;

// The number narrows the course, sets how many joints it has and seeds their places; the height
// only sets where the arc lies and adjusts its width a little.
struct Course {
  std::uint32_t number;
  float height;  // as a fraction of the dome
};
// Numbers must stay at 4 or below: draw_furnace takes 4 - number as an unsigned joint count, and 5
// would wrap round to a huge loop.
constexpr std::array<Course, 3> COURSES{{{0, 0.32f}, {1, 0.62f}, {2, 0.86f}}};

}  // namespace

// Two sines of amplitude 0.25 about 0.5 keep the result within 0..1, and their unequal speeds hide
// the repetition. At time 0 it is about 0.47. It holds no state, so fires drawn with the same time
// flicker together.
float station_flicker(float time) {
  return 0.5f + 0.25f * std::sin(3.1f * time + 3) + 0.25f * std::sin(7.3f * time + 6);
}

void draw_furnace(float x, float y, float t, float time, float flash) {
  const float u = t / 48;
  const float rx = 0.41f * t, ry = 0.42f * t;
  const float dome_y = y - 0.02f * t, yb = y + 0.28f * t;

  shapes::fill_ellipse(x, y + 0.42f * t, 0.34f * t, 0.1f * t,
                       with_alpha(FIRE_GLOW, 0.1f + 0.05f * station_flicker(time) + 0.22f * flash));
  shapes::fill_ellipse(x + 0.08f * t, y + 0.3f * t, 0.45f * t, 0.13f * t, shapes::Colour{0, 0, 0, 0.3f});

  // Left foot, nineteen arc points from 180 down to 0 degrees, right foot. draw_furnace_body gets
  // the same centre and radii, so its shading follows this edge.
  std::array<Point, 21> dome;
  dome[0] = {x - rx, yb};
  for (int k = 0; k < 19; ++k) {
    const float theta = static_cast<float>(180 - 10 * k) * base::DEGREE;
    dome[1 + k] = {x + rx * std::cos(theta), dome_y - ry * std::sin(theta)};
  }
  dome[20] = {x + rx, yb};
  shapes::fill_polygon_fan(x, y + 0.05f * t, dome, STONE);
  draw_furnace_body(x, y, yb, dome_y, rx, ry, t);

  for (const Course& course : COURSES) {
    const float i = static_cast<float>(course.number), f = course.height;
    // Half the course's width: about 0.95, 0.81 and 0.64 of rx from the bottom up. The max keeps
    // the root real should a height far outside 0..1 be used.
    const float g = (1 - 0.18f * i) * std::sqrt(std::max(0.0f, 1 - 0.2f * (1 - f) * (1 - f))) * rx;
    // The 0.32 is the lowest course's height, so that course cancels to dome_y + 0.18t and the
    // others are raised from there.
    const float yc = dome_y - f * ry + 0.32f * ry + 0.18f * t;
    std::array<Point, 11> line;
    for (int k = 0; k <= 10; ++k) {
      const float theta = base::PI * (0.08f + 0.084f * static_cast<float>(k));
      line[k] = {x - g * std::cos(theta), yc - 0.16f * t * std::sin(theta)};
    }
    shapes::stroke_polyline(line, 1.2f * u, with_alpha(MORTAR, 0.7f));
    // The joints' offsets hang only on the course and joint numbers, so
    // every furnace has the same stagger in every frame.
    const std::uint32_t n = 4 - course.number;
    for (std::uint32_t j = 0; j < n; ++j) {
      const float r = seed_unit(course.number, 0x5BE9CB0Au ^ (j * 0x165667B1u));
      // Angles past PI retrace the arc of the mortar line, so the joint hangs from it. Each joint
      // has its own share of the span: course 0, j = 1 and r = 0.5 give 1.15 + 0.7 * 1.5 / 4 =
      // 1.41 PI.
      const float phi = base::PI * (1.15f + 0.7f * (static_cast<float>(j) + r) / static_cast<float>(n));
      const Point p{x + g * std::cos(phi), yc + 0.16f * t * std::sin(phi)};
      const std::array<Point, 2> joint{{p, {p.x, p.y + 0.07f * t}}};
      shapes::stroke_polyline(joint, 1.2f * u, with_alpha(MORTAR, 0.6f));
    }
  }

  // The ink follows the shading and mortar so that neither dulls the edge; the mouth comes later
  // still and covers the courses behind it.
  shapes::stroke_closed_polyline(dome, 1.6f * u, INK);
  draw_furnace_mouth(x, y, yb, t, time, flash);
  shapes::fill_ellipse(x + 0.05f * t, y - 0.39f * t, 0.07f * t, 0.03f * t, SOOT);
  draw_station_smoke(x + 0.05f * t, y - 0.41f * t, t, time);
}

}  // namespace dm::client
