// Every held picture is drawn once, against any frame that maps its upright
// design points; the pose frame and the resting frame both instantiate it.
#include <array>
#include <cmath>
#include <utility>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/item_pieces.hpp"
#include "client/art/items/staff_tome.hpp"
#include "client/art/pawns/held.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/weapons.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// Laid as a thin line over the shafts in handle and hammer, and see-through so the wood colour
// still shows beneath it.
const Colour SHINE = rgb(255, 255, 255, 0.18f);
const Colour STEEL_BITS = rgb(194, 200, 207);

// A two-point stroke between design points.
template <typename F>
void seg(const F& f, Point a, Point b, float width, const Colour& colour) {
  // Only the end points go through the frame. The width is passed on as it is, so callers multiply
  // it by their scale first.
  const std::array<Point, 2> points{f.map(a), f.map(b)};
  shapes::stroke_polyline(points, width, colour);
}

// n points on a circle of radius r about (cx, cy), from angle 0.
template <std::size_t N, typename F>
std::array<Point, N> ring(const F& f, float cx, float cy, float r) {
  // The last point stops one step short of the first, so the ring suits closed outlines and fans
  // without a doubled vertex. With N = 16 the step is 22.5 degrees and the last point lies at
  // 337.5.
  std::array<Point, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const float a = base::TWO_PI * static_cast<float>(i) / static_cast<float>(N);
    out[i] = f.map(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return out;
}

template <typename F>
void handle(const F& f, float s) {
  // Centred on y 2 with a half height of 16, the shaft runs from y -14 to 18. Smaller y is nearer
  // the tool's head, and the axe and pickaxe heads are laid over that upper end.
  const auto body = parts::rounded_outline(f, 2.6f, 16, 2.5f, 0, 2);
  parts::fan(f, 0, 2, body, parts::HANDLE_WOOD);
  shapes::stroke_closed_polyline(body, 1.4f * s, INK);
  seg(f, {-0.9f, -12}, {-0.9f, 16}, 1.4f * s, SHINE);
}

// Paint order gives the depth here: shaft, head, head outline, cutting edge, then the collar,
// which covers the place where head and shaft meet.
template <typename F>
void axe(const F& f, float s, Palette ramp) {
  handle(f, s);
  const auto head = parts::mapped(f, {Point{-1, -15}, {-13, -20}, {-16, -10}, {-13, 0}, {-1, -6}});
  parts::fan(f, -8, -10, head, parts::slot(ramp, 1));
  shapes::stroke_closed_polyline(head, 1.4f * s, INK);
  // The bright edge is a shallow parabola, furthest out at its middle. At i = 0, y is -18.5, k is
  // -1 and x is -12.5; at i = 3, y is -10, k is 0 and x is -14.5; at i = 6, x is back at -12.5.
  std::array<Point, 7> edge;
  for (std::size_t i = 0; i < edge.size(); ++i) {
    const float y = -18.5f + 17.0f * static_cast<float>(i) / 6;
    const float k = (y + 10) / 8.5f;
    edge[i] = f.map(-14.5f + 2 * k * k, y);
  }
  shapes::stroke_polyline(edge, 2.4f * s, parts::slot(ramp, 2));
  const auto collar = parts::rounded_outline(f, 3.5f, 5.5f, 2, 0, -10.5f);
  parts::fan(f, 0, -10.5f, collar, parts::slot(ramp, 0));
}

template <typename F>
void pickaxe(const F& f, float s, Palette ramp) {
  handle(f, s);
  // Two parabolas bound the curved head, and points with the same index form a pair across it. The
  // outer one runs from (-18, -8) through (0, -16) to (18, -8), the inner one from (-15, -6)
  // through (0, -11.5) to (15, -6).
  std::array<Point, 13> outer, inner;
  for (std::size_t i = 0; i < 13; ++i) {
    const float xo = -18 + 3 * static_cast<float>(i), xi = -15 + 2.5f * static_cast<float>(i);
    outer[i] = f.map(xo, -16 + 8 * (xo / 18) * (xo / 18));
    inner[i] = f.map(xi, -11.5f + 5.5f * (xi / 15) * (xi / 15));
  }
  const Colour& metal = parts::slot(ramp, 1);
  // Each of the 12 steps fills one four-sided cell between neighbouring pairs with two triangles.
  // The bound i + 1 < 13 keeps the look-ahead to the next pair inside the arrays.
  for (std::size_t i = 0; i + 1 < 13; ++i) {
    shapes::fill_triangle(outer[i].x, outer[i].y, inner[i].x, inner[i].y, outer[i + 1].x, outer[i + 1].y, metal);
    shapes::fill_triangle(inner[i].x, inner[i].y, inner[i + 1].x, inner[i + 1].y, outer[i + 1].x, outer[i + 1].y,
                          metal);
  }
  // The outer points go in forwards and the inner ones backwards, so the outline runs along one
  // side and returns along the other. rim[12] is outer[12] and rim[13] is inner[12]; filling both
  // halves forwards would draw a line across the head.
  std::array<Point, 26> rim;
  for (std::size_t i = 0; i < 13; ++i) rim[i] = outer[i], rim[25 - i] = inner[i];
  shapes::stroke_closed_polyline(rim, 1.4f * s, INK);
  std::array<Point, 11> lit;
  // This curve stays just inside the outer edge: at x = 0 it lies at -15.5 against the edge's -16,
  // and at x = 15 at -9.5 against about -10.4.
  for (std::size_t i = 0; i < lit.size(); ++i) {
    const float x = -15 + 3 * static_cast<float>(i);
    lit[i] = f.map(x, -15.5f + 6 * (x / 15) * (x / 15));
  }
  shapes::stroke_polyline(lit, 1.6f * s, parts::slot(ramp, 2));
  const auto collar = parts::rounded_outline(f, 3.5f, 4, 2, 0, -14);
  parts::fan(f, 0, -14, collar, parts::slot(ramp, 0));
}

template <typename F>
void hammer(const F& f, float s, Palette ramp) {
  // The hammer has its own shaft, shorter than the shared handle. It runs from y -9 to 18, so both
  // end at the same foot while this one stops inside the head, which spans y -16.5 to -6.5.
  const auto shaft = parts::rounded_outline(f, 2.4f, 13.5f, 2.4f, 0, 4.5f);
  parts::fan(f, 0, 4.5f, shaft, parts::HANDLE_WOOD);
  shapes::stroke_closed_polyline(shaft, 1.4f * s, INK);
  seg(f, {-0.8f, -6}, {-0.8f, 16}, 1.3f * s, SHINE);
  const auto head = parts::rounded_outline(f, 10.5f, 5, 1.6f, 0, -11.5f);
  parts::fan(f, 0, -11.5f, head, parts::slot(ramp, 1));
  // The darker end and the lighter top are plain fills that lie against the head's border. The
  // head's outline is therefore stroked after them, or they would cover its inner half.
  const auto end = parts::mapped(f, {Point{5, -16.5f}, {10.5f, -16.5f}, {10.5f, -6.5f}, {5, -6.5f}});
  parts::fan(f, 7.75f, -11.5f, end, parts::slot(ramp, 0));
  const auto top = parts::rounded_outline(f, 9.5f, 1.5f, 0.8f, 0, -14.6f);
  parts::fan(f, 0, -14.6f, top, parts::slot(ramp, 2));
  shapes::stroke_closed_polyline(head, 1.4f * s, INK);
  seg(f, {-10.5f, -16}, {-10.5f, -7}, 1.6f * s, INK);
  seg(f, {10.5f, -16}, {10.5f, -7}, 1.6f * s, INK);
  parts::disc(f, -6, -14.6f, 1.2f * s, parts::slot(ramp, 3));
}

// The hoop has its centre at y -38 and radius 11, and its lowest point, y -27, lies just above the
// shaft's top at -26. The thick rim strokes bridge that gap.
template <typename F>
void net(const F& f, float s, float wet) {
  const auto shaft = parts::rounded_outline(f, 2.1f, 22, 2.1f, 0, -4);
  parts::fan(f, 0, -4, shaft, parts::HANDLE_WOOD);
  shapes::stroke_closed_polyline(shaft, 1.3f * s, INK);
  const auto hoop = ring<16>(f, 0, -38, 11);
  parts::fan(f, 0, -38, hoop, rgb(216, 203, 168, 0.22f));
  // Water is a second fill over the faint cloth, below the mesh. Its opacity grows with wet, from
  // nothing at 0 to 0.6 at 1.
  if (wet > 0) parts::fan(f, 0, -38, hoop, rgb(75, 141, 198, 0.6f * wet));
  const Colour mesh = rgb(143, 132, 102);
  // Chords of the hoop, alternating across and along: x = -6, y = -44, x = 0, y = -38, x = 6, y = -32.
  constexpr std::array<std::pair<bool, float>, 6> CHORDS{
      {{true, -6}, {false, -6}, {true, 0}, {false, 0}, {true, 6}, {false, 6}}};
  for (const auto& [vertical, d] : CHORDS) {
    // Half the chord's length at distance d from the centre, where 121 is the hoop radius 11
    // squared. For d = 6 that is the root of 85, about 9.2; for d = 0 it is 11. A new radius must
    // be changed here as well as in the ring, and d must not exceed it.
    const float half = std::sqrt(121 - d * d);
    if (vertical) {
      seg(f, {d, -38 - half}, {d, -38 + half}, 0.9f * s, mesh);
    } else {
      seg(f, {-half, -38 + d}, {half, -38 + d}, 0.9f * s, mesh);
    }
  }
  // The rim comes after the mesh and hides the chord ends. The ink stroke is 1.5 units wider than
  // the coloured one on top of it, which leaves 0.75 of ink showing on either side.
  shapes::stroke_closed_polyline(hoop, 3.6f * s, INK);
  shapes::stroke_closed_polyline(hoop, 2.1f * s, rgb(201, 156, 100));
}

template <typename F>
void rod(const F& f, float s) {
  // The pole tapers from 3 units wide at y 6 to 1 unit at y -62. Its butt lies inside the grip,
  // which spans y 4 to 18 and is painted later.
  const auto pole = parts::mapped(f, {Point{-1.5f, 6}, {1.5f, 6}, {0.5f, -62}, {-0.5f, -62}});
  parts::fan(f, 0, -28, pole, rgb(74, 47, 24));
  shapes::stroke_closed_polyline(pole, 1.1f * s, INK);
  seg(f, {-0.5f, 4}, {-0.2f, -58}, 0.8f * s, rgb(255, 255, 255, 0.25f));
  parts::disc(f, 1.2f, -22, s, STEEL_BITS);
  parts::disc(f, 1.2f, -42, s, STEEL_BITS);
  const auto grip = parts::rounded_outline(f, 2.6f, 7, 2.4f, 0, 11);
  parts::fan(f, 0, 11, grip, rgb(201, 163, 107));
  shapes::stroke_closed_polyline(grip, 1.1f * s, INK);
  const auto reel = ring<16>(f, 4.8f, 3, 3.6f);
  parts::fan(f, 4.8f, 3, reel, rgb(63, 69, 77));
  shapes::stroke_closed_polyline(reel, 1.1f * s, INK);
  parts::disc(f, 4, 2.2f, 1.2f * s, STEEL_BITS);
}

template <typename F>
void tool(const F& f, float s, std::uint8_t sub_kind, Palette ramp, float wet) {
  // Only the net uses wet and only the first three take the ramp; the rod has fixed colours. A sub
  // kind not listed draws nothing, like 5.
  switch (sub_kind) {
    case 0: axe(f, s, ramp); break;
    case 1: pickaxe(f, s, ramp); break;
    case 2: hammer(f, s, ramp); break;
    case 3: net(f, s, wet); break;
    case 4: rod(f, s); break;
    default: break;  // 5: nothing in the hand
  }
}

template <typename F>
void knife(const F& f, float s) {
  // The blade's foot at y 2 ends under the bolster, which covers y 1 to 3.5. The grip follows from
  // y 4 to 19, so its middle is 11.5, the value the knife-work pose uses as its grip.
  const auto blade = parts::mapped(f, {Point{-3, 2}, {-3.2f, -16}, {-1, -20}, {2.6f, -14}, {2.6f, 2}});
  parts::fan(f, 0, -9, blade, rgb(176, 118, 52));
  const auto lit = parts::mapped(f, {Point{-3, 2}, {-3.2f, -16}, {-1.5f, -19}, {-0.6f, 2}});
  parts::fan(f, -2, -8, lit, rgb(226, 174, 104));
  shapes::stroke_closed_polyline(blade, 1.3f * s, INK);
  seg(f, {-1.6f, -1}, {-1.8f, -13}, s, rgb(242, 205, 138));
  const auto bolster = parts::mapped(f, {Point{-5, 3.5f}, {-5, 1}, {5, 1}, {5, 3.5f}});
  parts::fan(f, 0, 2.25f, bolster, rgb(110, 68, 25));
  shapes::stroke_closed_polyline(bolster, s, INK);
  const auto grip = parts::rounded_outline(f, 2.8f, 7.5f, 2.6f, 0, 11.5f);
  parts::fan(f, 0, 11.5f, grip, rgb(138, 90, 48));
  shapes::stroke_closed_polyline(grip, 1.3f * s, INK);
  for (const float y : {15.0f, 11.0f, 7.0f}) seg(f, {-2.6f, y}, {2.6f, y - 1.2f}, s, parts::GRIP_LEATHER);
}

template <typename F>
void melee(const F& f, float s, std::uint8_t sub_kind, Palette ramp) {
  // The sub kind is not an index into blade_specs: 2 is the mace, so 3 takes blade_specs[2].
  // Unknown values draw nothing.
  switch (sub_kind) {
    case 0: draw_blade_weapon(f, s, ramp, blade_specs[0]); break;
    case 1: draw_blade_weapon(f, s, ramp, blade_specs[1]); break;
    case 2: draw_mace_weapon(f, s, ramp); break;
    case 3: draw_blade_weapon(f, s, ramp, blade_specs[2]); break;
    default: break;
  }
}

template <typename F>
void shaded_rod(const F& f, Point p0, Point p1, float w, float s, Palette wood) {
  // The ends are mapped once and the rest is worked out on screen. The ink line is 2.2 units wider
  // than the wood, which leaves a border of 1.1 on each side.
  const Point a = f.map(p0), b = f.map(p1);
  draw_capped_line(a.x, a.y, b.x, b.y, (2.2f + w) * s, INK);
  draw_capped_line(a.x, a.y, b.x, b.y, w * s, parts::slot(wood, 1));
  // The highlight lies up and left on screen, whichever way the rod turns.
  const float d = 0.5f * s;
  // The highlight starts 8% of the way along the rod and stops at 85%, so it keeps clear of both
  // ends. The shift by d is applied after mapping, which is why it does not turn with the rod.
  const Point h0{0.92f * a.x + 0.08f * b.x - d, 0.92f * a.y + 0.08f * b.y - d};
  const Point h1{0.15f * a.x + 0.85f * b.x - d, 0.15f * a.y + 0.85f * b.y - d};
  draw_capped_line(h0.x, h0.y, h1.x, h1.y, 0.4f * w * s, parts::slot(wood, 2));
}

template <typename F>
void wand(const F& f, float s, Palette wood, Palette gem) {
  // The rod stops at y -12 and the gem is centred at -15. The gem comes last, so it lies over the
  // rod's tip.
  shaded_rod(f, {0, 18}, {0, -12}, 3, s, wood);
  for (const float y : {16.0f, 13.0f, 10.0f}) seg(f, {-2, y}, {2, y - 1}, s, parts::GRIP_LEATHER);
  const Point g = f.map(0, -15);
  draw_glowing_gem(g.x, g.y, 4, s, gem);
}

template <typename F>
void staff(const F& f, float s, Palette wood, Palette gem) {
  // Mapping two points one unit apart gives the picture's up direction and unit length on screen
  // without knowing which frame type f is. In a resting frame at angle 0, up comes out as minus a
  // quarter turn and unit equals the frame's scale.
  const Point o = f.map(0, 0), up = f.map(0, -1);
  const float theta = std::atan2(up.y - o.y, up.x - o.x);
  const float unit = std::hypot(up.x - o.x, up.y - o.y);
  const CrystalShape shape{8, 2.9f, s};
  const Point left = f.map(-3.4f, -18), right = f.map(3.4f, -18);
  // The crystals lean 0.5 radians, about 29 degrees, to either side of the staff's axis. They are
  // painted before the rod so that it covers their inner feet, and the two leather bands then go
  // over the rod.
  draw_crystal(ArtPlacement::at(left.x, left.y, theta - 0.5f, unit), shape, gem);
  draw_crystal(ArtPlacement::at(right.x, right.y, theta + 0.5f, unit), shape, gem);
  shaded_rod(f, {0, 30}, {0, -15}, 3.4f, s, wood);
  seg(f, {-2.4f, -11}, {2.4f, -12}, 1.3f * s, parts::GRIP_LEATHER);
  seg(f, {-2.4f, -13}, {2.4f, -14}, 1.3f * s, parts::GRIP_LEATHER);
}

template <typename F>
void bow(const F& f, float s, Palette wood) {
  // The string is straight, as on a bow at rest. It is painted first, and the two discs at (-4,
  // -26) and (-4, 26) come last to cover the points where it meets the limb.
  const auto string = parts::mapped(f, {Point{-4, -26}, {-4, 0}, {-4, 26}});
  shapes::stroke_polyline(string, s, rgb(239, 230, 207));
  const auto limb = parts::curve<16>(f, {-4, -26}, {10, 0}, {-4, 26});
  shapes::stroke_polyline(limb, 4.4f * s, INK);
  shapes::stroke_polyline(limb, 2.8f * s, parts::slot(wood, 1));
  const auto lit = parts::curve<8>(f, {-3.4f, -23}, {8.5f, -2}, {7.5f, 4});
  shapes::stroke_polyline(lit, 1.1f * s, parts::slot(wood, 2));
  const auto grip = parts::mapped(f, {Point{1, -3.5f}, {5.5f, -3.5f}, {5.5f, 3.5f}, {1, 3.5f}});
  parts::fan(f, 3.25f, 0, grip, parts::GRIP_LEATHER);
  shapes::stroke_closed_polyline(grip, 0.9f * s, INK);
  parts::disc(f, -4, -26, 1.5f * s, INK);
  parts::disc(f, -4, 26, 1.5f * s, INK);
}

// Null when the payload holds something other than a pair; picture then leaves that wand or staff
// undrawn.
const RampPair* pair_of(const ItemArt& art) { return std::get_if<RampPair>(&art.payload); }

// By the picture's kind; `work` adds a wet net's water.
template <typename F>
void picture(const F& f, const ItemArt& art, float wet) {
  // Line widths follow the frame's own scale here, whereas the draw_held_ and draw_rest_ functions
  // for single pictures take a separate scale from their caller.
  const float s = f.scale;
  switch (art.tag) {
    case ItemArtTag::Tool:
      if (const ColourRamp* r = ramp_of(art)) tool(f, s, art.sub_kind, *r, wet);
      break;
    case ItemArtTag::Knife: knife(f, s); break;
    case ItemArtTag::Shortbow:
      if (const ColourRamp* r = ramp_of(art)) bow(f, s, *r);
      break;
    case ItemArtTag::Wand:
      if (const RampPair* p = pair_of(art)) wand(f, s, p->first, p->second);
      break;
    case ItemArtTag::Staff:
      if (const RampPair* p = pair_of(art)) staff(f, s, p->first, p->second);
      break;
    case ItemArtTag::MeleeWeapon:
      if (const ColourRamp* r = ramp_of(art)) melee(f, s, art.sub_kind, *r);
      break;
    // These kinds have no picture in the hand. They are spelled out instead of falling to a
    // default, so a compiler that warns about unhandled enumerators will point here when a new
    // kind is added.
    case ItemArtTag::Logs: case ItemArtTag::Ore: case ItemArtTag::Bar: case ItemArtTag::Compass:
    case ItemArtTag::Chart: case ItemArtTag::Coins: case ItemArtTag::Fish: case ItemArtTag::Shrimp:
    case ItemArtTag::CookedSalmon: case ItemArtTag::Bones: case ItemArtTag::Feather: case ItemArtTag::Chicken:
    case ItemArtTag::Meat: case ItemArtTag::Cowhide: case ItemArtTag::BadgerHide: case ItemArtTag::Barm:
    case ItemArtTag::FirstPint: case ItemArtTag::ArrowShafts: case ItemArtTag::Arrowheads:
    case ItemArtTag::Sinew: case ItemArtTag::Arrows: case ItemArtTag::Tome: case ItemArtTag::SpellScroll:
    case ItemArtTag::ReturnScroll: case ItemArtTag::Shard: case ItemArtTag::Wool: case ItemArtTag::Parchment:
    case ItemArtTag::Garment: case ItemArtTag::Armour: case ItemArtTag::GalleryKey: case ItemArtTag::CaseFile:
    case ItemArtTag::PageFive: case ItemArtTag::StampedGravel: case ItemArtTag::NoiseNotice:
    case ItemArtTag::FirstPebble: case ItemArtTag::WatcherBead: case ItemArtTag::UndatedStone:
    case ItemArtTag::SigilRubbing: case ItemArtTag::CreatureDrop: break;
  }
}

}  // namespace

Point frame_point(const HeldFrame& f, float x, float y) {
  // u is the distance from the grip towards the picture's top, so a point with y equal to grip
  // lands on the origin's level. N is the axis turned a quarter turn. With axis (0, -1), scale 2,
  // grip 12, and stretches and mirror at 1, the point (3, 2) has u = 10 and lands 6 right of and
  // 20 above the origin.
  const float u = f.grip - y, v = x;
  const Point A = f.axis, N{-f.axis.y, f.axis.x};
  const float a = f.stretch_u * u, b = f.stretch_v * f.mirror * v;
  return {f.origin.x + f.scale * (a * A.x + b * N.x), f.origin.y + f.scale * (a * A.y + b * N.y)};
}

std::vector<Point> map_frame_points(const HeldFrame& frame, std::span<const Point> points) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point p : points) out.push_back(frame_point(frame, p.x, p.y));
  return out;
}

Point rest_point(const RestFrame& g, float x, float y) {
  // A plain rotation about the hand, with the design's grip height placed on it. Angle 0 keeps the
  // picture upright; at a quarter turn its top, where d is negative, points to screen right.
  const float d = y - g.grip;
  return {g.hand.x + g.scale * (x * g.cos - d * g.sin), g.hand.y + g.scale * (x * g.sin + d * g.cos)};
}

void draw_held_picture(const HeldFrame& frame, const game::ItemDef* item, float wet) {
  // Empty hands and items without art are both accepted and draw nothing.
  const ItemArt* art = item != nullptr ? item_art_of(*item) : nullptr;
  if (art != nullptr) picture(frame, *art, wet);
}

// The templates above are local to this file, so other code reaches them through plain functions,
// one set for each frame type. This one draws a net dry; draw_work_tool passes the water on.
void draw_held_tool(const HeldFrame& f, float scale, std::uint8_t sub_kind, Palette ramp) {
  tool(f, scale, sub_kind, ramp, 0);
}
void draw_work_tool(const HeldFrame& f, float scale, std::uint8_t sub_kind, Palette ramp, float wet) {
  tool(f, scale, sub_kind, ramp, wet);
}
void draw_held_handle(const HeldFrame& f, float scale) { handle(f, scale); }
void draw_held_melee(const HeldFrame& f, float scale, std::uint8_t sub_kind, Palette ramp) {
  melee(f, scale, sub_kind, ramp);
}
void draw_held_knife(const HeldFrame& f, float scale) { knife(f, scale); }
void draw_held_bow(const HeldFrame& f, float scale, Palette wood) { bow(f, scale, wood); }
void draw_held_wand(const HeldFrame& f, float scale, Palette wood, Palette gem) { wand(f, scale, wood, gem); }
void draw_held_staff(const HeldFrame& f, float scale, Palette wood, Palette gem) { staff(f, scale, wood, gem); }
void draw_shaded_rod(const HeldFrame& f, Point p0, Point p1, float w, float scale, Palette wood) {
  shaded_rod(f, p0, p1, w, scale, wood);
}

void draw_rest_tool(const RestFrame& f, float scale, std::uint8_t sub_kind, Palette ramp) {
  tool(f, scale, sub_kind, ramp, 0);
}
void draw_rest_handle(const RestFrame& f, float scale) { handle(f, scale); }
void draw_rest_melee(const RestFrame& f, float scale, std::uint8_t sub_kind, Palette ramp) {
  melee(f, scale, sub_kind, ramp);
}
void draw_rest_knife(const RestFrame& f, float scale) { knife(f, scale); }
void draw_rest_bow(const RestFrame& f, float scale, Palette wood) { bow(f, scale, wood); }
void draw_rest_wand(const RestFrame& f, float scale, Palette wood, Palette gem) { wand(f, scale, wood, gem); }
void draw_rest_staff(const RestFrame& f, float scale, Palette wood, Palette gem) { staff(f, scale, wood, gem); }
void draw_rest_rod(const RestFrame& f, Point p0, Point p1, float w, float scale, Palette wood) {
  shaded_rod(f, p0, p1, w, scale, wood);
}

RestFrame rest_frame_of(const RestGrip& grip, float size) {
  // Without a weapon the grip falls back to 12. The scale factor is the one a wielded weapon gets
  // in the fight pose, so a weapon keeps its size when drawn: at size 48 it is 0.5856.
  const float grip_units = grip.weapon != nullptr ? grip_offset_of(*grip.weapon) : 12;
  return {grip.hand, std::cos(grip.angle), std::sin(grip.angle), 0.0122f * size, grip_units};
}

void draw_weapon_at_rest(const RestGrip& grip, float size) {
  if (grip.weapon == nullptr) return;
  const ItemArt* art = item_art_of(*grip.weapon);
  // The rest pose never shows water.
  if (art != nullptr) picture(rest_frame_of(grip, size), *art, 0);
}

void draw_off_hand(const OffHand& off, float size) {
  const float k = 0.0086f * size;
  const ArtPlacement place = ArtPlacement::at(off.place.x, off.place.y, off.tilt, k);
  // A tome is tested first, so it wins over the shield whatever face says.
  if (off.tome_kind != TomeKind::None) {
    draw_item_tome(place, k, off.ramp, off.gem, std::to_underlying(off.tome_kind));
    return;
  }
  if (off.face) {
    draw_shield(place, k, off.ramp);
    return;
  }
  // The back of the shield: planks and a strap.
  std::array<Point, 28> outline;
  shield_outline_into(outline);
  const auto rim = parts::mapped(place, outline);
  parts::fan(place, 0, 0, rim, off.ramp[0]);
  std::array<Point, 28> wood;
  // The same outline shrunk to 86% about the shield's origin: a point 10 units out moves to 8.6.
  // What remains of the first fill shows as the rim around the planks.
  for (std::size_t i = 0; i < outline.size(); ++i) wood[i] = place.map(0.86f * outline[i].x, 0.86f * outline[i].y);
  parts::fan(place, 0, 0, wood, rgb(107, 69, 39));
  for (const float x : {-5.0f, 0.0f, 5.0f}) seg(place, {x, -13}, {x, 13}, k, rgb(71, 48, 27));
  seg(place, {-11, -1}, {11, -1}, 3 * k, rgb(91, 59, 32));
  shapes::stroke_closed_polyline(rim, 1.4f * k, INK);
}

}  // namespace dm::client
