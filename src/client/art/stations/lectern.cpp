// The Town Book on its lectern: a three-legged stand with a slanted desk
// and the open book on it, laid out in units of tile / 48 about the centre.
#include <array>

#include "client/art/geometry.hpp"
#include "client/art/items/ramps.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

constexpr Colour LECTERN_WOOD = rgb(85, 51, 29);
constexpr Colour LECTERN_WOOD_DARK = rgb(46, 26, 14);
constexpr Colour WOOD_EDGE = rgb(111, 70, 40);
constexpr Colour WOOD_LIT = rgb(143, 99, 61);
constexpr Colour COVER = rgb(47, 74, 126);
constexpr Colour COVER_DARK = rgb(28, 42, 74);
constexpr Colour COVER_LIT = rgb(71, 102, 163);
constexpr Colour LEFT_PAGE = rgb(241, 234, 216);
// Darker than the left page, as if the light came from the left, in keeping with the highlights on
// the feet and the inkpot.
constexpr Colour RIGHT_PAGE{0.84450984f, 0.806470633f, 0.720000029f, 1};
constexpr Colour GUTTER{0.770745099f, 0.724941194f, 0.626823545f, 1};
constexpr Colour WRITING = rgb(154, 144, 128);
constexpr Colour GILT = rgb(242, 201, 76);

// Every leg runs from the post outwards and must end at its foot, because draw_lectern puts the
// bronze foot on the last point.
constexpr std::array<Point, 3> LEFT_LEG{{{-2, 8}, {-9, 9.5f}, {-15, 13.5f}}};
constexpr std::array<Point, 3> RIGHT_LEG{{{2, 8}, {9, 9.5f}, {15, 13.5f}}};
constexpr std::array<Point, 3> FRONT_LEG{{{0, 9}, {0.5f, 13}, {1, 17}}};

// The inner edge stands at x = -0.8, so a page and its mirror image leave a gap 1.6 units wide,
// where the cover shows and the spine line is drawn.
constexpr std::array<Point, 6> PAGE{{{-0.8f, -27}, {-8, -28.2f}, {-15.6f, -27.6f}, {-16.8f, -14.8f}, {-8, -15.2f},
                                     {-0.8f, -14.2f}}};
// A strip 2.2 units wide that shares the page's inner edge; a change to that edge in PAGE is
// needed here too.
constexpr std::array<Point, 4> GUTTER_SHADE{{{-0.8f, -27}, {-3, -27.4f}, {-3, -14.6f}, {-0.8f, -14.2f}}};
struct Stroke {
  Point from, to;
};
constexpr std::array<Stroke, 5> WRITING_LINES{{{{-4, -25}, {-14, -24.8f}},
                                               {{-4, -22.7f}, {-14, -22.5f}},
                                               {{-4, -20.4f}, {-14, -20.2f}},
                                               {{-4, -18.1f}, {-14, -17.9f}},
                                               {{-4, -15.8f}, {-9, -15.6f}}}};

template <std::size_t N>
std::array<Point, N> mirrored(const std::array<Point, N>& points) {
  // Only the sign of x changes and the order of points is kept, so the mirrored polygon winds the
  // other way round.
  std::array<Point, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = {-points[i].x, points[i].y};
  return out;
}

// A filled polygon with its ink outline.
template <std::size_t N>
void outlined(const ArtPlacement& f, const std::array<Point, N>& design, const Colour& colour) {
  // Mapped once and used for both fill and stroke, so the two cannot drift apart. The stroke width
  // is in pixels and is scaled by hand.
  const auto points = mapped(f, design);
  fill_polygon(points, colour);
  shapes::stroke_closed_polyline(points, 1.4f * f.scale, INK);
}

// The page shapes are drawn for the left page; the right one mirrors them.
void page(const ArtPlacement& f, bool right, const Colour& colour) {
  const float u = f.scale;
  // The writing is stored as Stroke pairs, which mirrored does not take, so the line ends are
  // flipped with this sign: a line from -4 to -14 runs from 4 to 14 on the right page.
  const float m = right ? -1.0f : 1.0f;
  // A generic lambda, because PAGE has six points and GUTTER_SHADE four; both branches return an
  // array of the same type.
  const auto flip = [right](const auto& points) { return right ? mirrored(points) : points; };
  fill_polygon(mapped(f, flip(PAGE)), colour);
  fill_polygon(mapped(f, flip(GUTTER_SHADE)), GUTTER);
  for (const Stroke& l : WRITING_LINES) {
    const std::array<Point, 2> ends{{{m * l.from.x, l.from.y}, {m * l.to.x, l.to.y}}};
    shapes::stroke_polyline(mapped(f, ends), 0.7f * u, WRITING);
  }
}

}  // namespace

// Painted from back to front: shadow, legs, post, desk, book, then the ribbon, quill and inkpot
// that lie over them. It takes no time or flash, so the picture stands still.
void draw_lectern(float x, float y, float t) {
  const float u = t / 48;
  // The placement's scale is u, so widths that outlined and page take from f.scale agree with the
  // multiples of u written here.
  const ArtPlacement f{x, y, 1, 0, u};
  const Colour& bronze0 = BRONZE_RAMP[0];
  const Colour& bronze1 = BRONZE_RAMP[1];
  const Colour& bronze2 = BRONZE_RAMP[2];

  const Point shadow = f.map(3, 15);
  shapes::fill_ellipse(shadow.x, shadow.y, 17 * u, 5 * u, Colour{0, 0, 0, 0.28f});

  const std::array<const std::array<Point, 3>*, 3> legs{&LEFT_LEG, &RIGHT_LEG, &FRONT_LEG};
  // All the ink goes down before any wood. With both in one loop, the outline of a later leg would
  // cut across the wood of an earlier one where they meet under the post. The widths 5.4 and 3
  // leave 1.2u of ink on each side.
  for (const auto* leg : legs) shapes::stroke_polyline(mapped(f, *leg), 5.4f * u, INK);
  for (const auto* leg : legs) {
    shapes::stroke_polyline(mapped(f, *leg), 3 * u, LECTERN_WOOD);
    const Point foot = leg->back();
    disc(f, foot.x, foot.y, 2.6f * u, INK);
    disc(f, foot.x, foot.y, 1.8f * u, bronze1);
    disc(f, foot.x - 0.6f, foot.y - 0.6f, 0.7f * u, bronze2);
  }

  // The post widens to 5 units either side at its foot, which hides the blunt upper ends of the
  // three legs.
  outlined(f, std::array<Point, 10>{{{-3.5f, -4}, {3.5f, -4}, {4, -1}, {5.5f, 3}, {4, 6.5f}, {5, 9.5f}, {-5, 9.5f},
                                     {-4, 6.5f}, {-5.5f, 3}, {-4, -1}}},
           LECTERN_WOOD);
  stroke(f, {{-2.4f, -3}, {-3.8f, 3}, {-2.8f, 8.5f}}, 1.4f * u, WOOD_EDGE);
  // The bracket under the desk covers the top of the post, and its own upper edge is later hidden
  // by the desk's front lip, which reaches down to -8.5.
  outlined(f, std::array<Point, 4>{{{-18, -9}, {18, -9}, {9, -3}, {-9, -3}}}, LECTERN_WOOD_DARK);
  outlined(f, std::array<Point, 4>{{{-5, -7.8f}, {5, -7.8f}, {5, -4.6f}, {-5, -4.6f}}}, bronze1);
  line(f, {-3.4f, -6.2f}, {3.4f, -6.2f}, 0.7f * u, bronze0);

  // The lower edge is wider than the upper, 21.5 against 19 units from the middle, which makes the
  // desk seem to tilt towards the viewer. The lip below starts on the same edge, y = -12.
  outlined(f, std::array<Point, 4>{{{-19, -31}, {19, -31}, {21.5f, -12}, {-21.5f, -12}}}, LECTERN_WOOD);
  line(f, {-18.2f, -30}, {18.2f, -30}, 1.2f * u, WOOD_LIT);
  line(f, {-18.4f, -29}, {-20.4f, -13}, 1.2f * u, WOOD_EDGE);
  outlined(f, std::array<Point, 4>{{{-21.5f, -12}, {21.5f, -12}, {21.5f, -8.5f}, {-21.5f, -8.5f}}}, LECTERN_WOOD_DARK);
  line(f, {-20.5f, -11}, {20.5f, -11}, 0.8f * u, WOOD_EDGE);

  const auto cover = mapped(f, {{-17, -29.5f}, {17, -29.5f}, {18.5f, -13.2f}, {-18.5f, -13.2f}});
  // The outline is already in pixels, but the hub (0, -21) is given in design units and goes
  // through f inside fan.
  fan(f, 0, -21, cover, COVER);
  shapes::stroke_closed_polyline(cover, 1.4f * u, INK);
  page(f, false, LEFT_PAGE);
  page(f, true, RIGHT_PAGE);
  // Covers most of the gap between the pages, so it must follow both of them.
  line(f, {0, -27.5f}, {0, -13.8f}, 1.2f * u, COVER_DARK);
  // Each gilt triangle has its right angle on a corner of the cover; if the cover's corners move,
  // these four must move with them.
  fill_polygon(mapped(f, {{-17, -29.5f}, {-13.6f, -29.5f}, {-17, -26.5f}}), GILT);
  fill_polygon(mapped(f, {{17, -29.5f}, {13.6f, -29.5f}, {17, -26.5f}}), GILT);
  fill_polygon(mapped(f, {{-18.5f, -13.2f}, {-15.1f, -13.2f}, {-18.5f, -16.2f}}), GILT);
  fill_polygon(mapped(f, {{18.5f, -13.2f}, {15.1f, -13.2f}, {18.5f, -16.2f}}), GILT);

  // The ribbon starts at the foot of the right page and hangs over the lip, which is why it waits
  // until desk and book are done. The narrower gilt stroke leaves 0.5u of ink along each side.
  stroke(f, {{7, -14.6f}, {7.8f, -9}, {7.2f, -4}}, 2.4f * u, INK);
  stroke(f, {{7, -14.6f}, {7.8f, -9}, {7.2f, -4}}, 1.4f * u, GILT);

  // The shaft's lower end lies 1.5 units from the inkpot's centre, within its 3.4 radius, so the
  // pot drawn afterwards hides it and the quill seems to stand in the ink.
  stroke(f, {{16.5f, -12}, {19.5f, -19}, {23, -26}}, 2 * u, INK);
  stroke(f, {{16.5f, -12}, {19.5f, -19}, {23, -26}}, u, station_colours::QUILL);
  const auto vane =
      mapped(f, {{18.6f, -16}, {21.8f, -18.5f}, {24.6f, -24}, {23.6f, -27.5f}, {21, -23}, {18.8f, -19.5f}});
  fan(f, 21.5f, -21, vane, station_colours::QUILL);
  shapes::stroke_closed_polyline(vane, 0.8f * u, INK);

  disc(f, 16.5f, -10.5f, 3.4f * u, INK);
  disc(f, 16.5f, -10.5f, 2.6f * u, COVER_DARK);
  disc(f, 15.7f, -11.4f, 0.9f * u, COVER_LIT);
}

}  // namespace dm::client
