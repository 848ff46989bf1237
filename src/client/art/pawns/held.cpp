/*
 * Paints what a figure holds, together with its arms and hands. draw_held_item switches on the
 * pose's tag and reads just that variant's record. The tool, spit, knife and weapon cases lay out
 * their picture through a HeldFrame, while the bow and cast poses have their own drawers that
 * build the shape from the hand points. arm_frame computes such a frame for a swung arm and draws
 * nothing itself. No state is kept between calls, and later strokes cover earlier ones, so the
 * order of the drawing calls decides what overlaps what.
 */
#include "client/art/pawns/held.hpp"

#include <algorithm>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/items/arrow.hpp"
#include "client/art/items/fishing_float.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "client/art/weapons.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr ColourRamp BOW_WOOD{rgb(94, 58, 26), rgb(168, 116, 60), rgb(212, 160, 102), rgb(240, 204, 148)};
constexpr ColourRamp BRONZE_HEAD{rgb(110, 68, 25), rgb(176, 118, 52), rgb(226, 174, 104), rgb(242, 205, 138)};
// The bare hand's glow; only slots 1 to 3 are read.
constexpr ColourRamp BARE_GLOW{rgb(79, 143, 240), rgb(79, 143, 240), rgb(156, 198, 255), rgb(255, 255, 255)};
constexpr Colour STRING = rgb(239, 230, 207);
constexpr Colour WRAP = rgb(74, 47, 28);

Point lerp(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Colour mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void stroke2(Point a, Point b, float width, const Colour& colour) {
  const std::array<Point, 2> points{a, b};
  shapes::stroke_polyline(points, width, colour);
}

// The b arm goes down first, so the a arm and its hand cover it where they cross. Each hand
// follows its own arm because its disc hides the end of the stroke.
void arms_and_hands(Point sa, Point sb, Point ha, Point hb, const HandLook& look, float size) {
  draw_arm(sb, hb, look, size);
  draw_hand(hb.x, hb.y, look, size);
  draw_arm(sa, ha, look, size);
  draw_hand(ha.x, ha.y, look, size);
}

void arms_and_hands(const HeldFrame& f, const HandLook& look, float size) {
  arms_and_hands(f.shoulder_a, f.shoulder_b, f.hand_a, f.hand_b, look, size);
}

// Works from the back forwards: arms, string, wood, arrow, then both hands, so that the fingers
// close over the wood and the string.
void draw_bow_pose(const BowDraw& b, const HandLook& look, float size) {
  const float w = size / 48;
  const float width = 0.07f * size, disc = 0.035f * size;
  stroke2(b.shoulder_a, b.bow_hand, width, look.sleeve);
  shapes::fill_circle(b.shoulder_a.x, b.shoulder_a.y, disc, look.sleeve);
  const Point mid = lerp(b.shoulder_b, b.string_hand, 0.5f);
  // The elbow starts halfway between shoulder and string hand, shifts against the aim's x by up to
  // 0.05 size and rises with the draw. At size 48 and full draw it rises 2.88 pixels.
  const Point elbow{mid.x - 0.05f * size * b.aim.x, mid.y - 0.06f * size * b.draw};
  stroke2(b.shoulder_b, elbow, width, look.sleeve);
  shapes::fill_circle(b.shoulder_b.x, b.shoulder_b.y, disc, look.sleeve);
  stroke2(elbow, b.string_hand, width, look.sleeve);
  shapes::fill_circle(elbow.x, elbow.y, disc, look.sleeve);

  // How far the line between the bow's tips lies behind the bow hand: 0.06 size undrawn, 0.13 size
  // at full draw, so the wood bends more as the string comes back.
  const float bend = size * (0.07f * b.draw + 0.06f);
  const Point base{b.bow_hand.x - b.aim.x * bend, b.bow_hand.y - 0.4f * b.aim.y * bend};
  const float h = 0.36f * size;
  const Point top{base.x + 0.12f * h * b.slant, base.y - h};
  const Point bottom{base.x - 0.12f * h * b.slant, base.y + 0.85f * h};
  // A quadratic curve's middle is half its control point plus half the average of its ends, so
  // this control point makes the wood pass through the bow hand. With ends averaging x = 10 and
  // the hand at x = 14, the control is 18 and the middle 5 + 9 = 14.
  const Point control{2 * b.bow_hand.x - (top.x + bottom.x) / 2, 2 * b.bow_hand.y - (top.y + bottom.y) / 2};
  if (b.draw > 0.02f) {
    const std::array<Point, 3> string{top, b.string_hand, bottom};
    shapes::stroke_polyline(string, 1.1f * w, STRING);
  } else {
    stroke2(top, bottom, 1.1f * w, STRING);
  }
  const ItemArt* bow_art = art_of(b.bow);
  // Both the tag and the payload type must match before the item's own ramp is used; otherwise
  // BOW_WOOD stands in. The arrow head below falls back to BRONZE_HEAD in the same way.
  const ColourRamp* bow_ramp =
      bow_art != nullptr && bow_art->tag == ItemArtTag::Shortbow ? std::get_if<ColourRamp>(&bow_art->payload) : nullptr;
  const ColourRamp& wood = bow_ramp != nullptr ? *bow_ramp : BOW_WOOD;
  std::array<Point, 17> limb;
  shapes::bezier_points_into(limb, top, control, bottom);
  // The ink is 2.2 w wider than the wood laid over it, which leaves a rim of 1.1 w on each side.
  shapes::stroke_polyline(limb, 0.06f * size + 2.2f * w, INK);
  shapes::stroke_polyline(limb, 0.06f * size, wood[1]);
  std::array<Point, 6> lit;
  // The curve starts at the top tip, so points 2 to 7 of the 17 keep the highlight on the upper
  // limb.
  for (std::size_t k = 0; k < lit.size(); ++k) lit[k] = {limb[k + 2].x - 0.8f * w, limb[k + 2].y};
  shapes::stroke_polyline(lit, 0.022f * size, wood[2]);
  if (b.nocked) {
    const ItemArt* ammo = art_of(b.ammo);
    const ColourRamp* head =
        ammo != nullptr && ammo->tag == ItemArtTag::Arrows ? std::get_if<ColourRamp>(&ammo->payload) : nullptr;
    const float a = std::atan2(b.aim.y, b.aim.x);
    const Point centre = point_plus(b.string_hand, 18 * w, b.aim);
    draw_arrow({centre.x, centre.y, std::cos(a), std::sin(a), w}, w, head != nullptr ? *head : BRONZE_HEAD, 18);
  }
  draw_hand(b.bow_hand.x, b.bow_hand.y, look, size);
  draw_hand(b.string_hand.x, b.string_hand.y, look, size);
}

void draw_cast_pose(const Cast& c, const HandLook& look, float size) {
  stroke2(c.shoulder, c.hand, 0.07f * size, look.sleeve);
  shapes::fill_circle(c.shoulder.x, c.shoulder.y, 0.035f * size, look.sleeve);
  const float s = 0.0122f * size;
  // If hand and focus coincide the angle is 0, so the item points right instead of having no
  // direction.
  const float theta = std::atan2(c.focus.y - c.hand.y, c.focus.x - c.hand.x);
  const Point A{std::cos(theta), std::sin(theta)}, N{-A.y, A.x};
  const float g = c.item != nullptr ? grip_offset_of(*c.item) : 12;
  // Maps design units to the screen, u along the pointing line and v across it, with the hand at
  // (0, 0). At size 48 one unit is about 0.59 pixels.
  const auto Q = [&](float u, float v) {
    return Point{c.hand.x + s * (u * A.x + v * N.x), c.hand.y + s * (u * A.y + v * N.y)};
  };
  // The rod along the pointing line, lit up and left on screen.
  const auto rod = [&](Point a, Point b, float outer, float inner, float lit, Palette wood) {
    draw_capped_line(a.x, a.y, b.x, b.y, outer * s, INK);
    draw_capped_line(a.x, a.y, b.x, b.y, inner * s, wood[1]);
    const Point h0 = lerp(a, b, 0.08f), h1 = lerp(a, b, 0.85f);
    draw_capped_line(h0.x - 0.5f * s, h0.y - 0.5f * s, h1.x - 0.5f * s, h1.y - 0.5f * s, lit * s, wood[2]);
  };
  const ItemArt* art = art_of(c.item);
  const RampPair* ramps = art != nullptr ? std::get_if<RampPair>(&art->payload) : nullptr;
  Point glow_at = c.focus;
  const ColourRamp* gem = &BARE_GLOW;
  if (ramps != nullptr && art->tag == ItemArtTag::Wand) {
    // With a grip offset of 12 the rod runs from 6 units behind the hand to 24 ahead, and the
    // gem's centre sits at 27.
    rod(Q(g - 18, 0), Q(g + 12, 0), 5.2f, 3, 1.2f, ramps->first);
    for (const float k : {16.0f, 13.0f, 10.0f}) stroke2(Q(g - k, -2), Q(g - k + 1, 2), s, WRAP);
    glow_at = Q(g + 15, 0);
    gem = &ramps->second;
    draw_glowing_gem(glow_at.x, glow_at.y, 4, s, *gem);
  } else if (ramps != nullptr && art->tag == ItemArtTag::Staff) {
    gem = &ramps->second;
    const CrystalShape shape{8, 2.9f, s};
    const Point left = Q(g + 18, -3.4f), right = Q(g + 18, 3.4f);
    // The two crystals lean apart by half a radian each way and are drawn before the rod, which
    // then covers their inner ends.
    draw_crystal(ArtPlacement::at(left.x, left.y, theta - 0.5f, s), shape, *gem);
    draw_crystal(ArtPlacement::at(right.x, right.y, theta + 0.5f, s), shape, *gem);
    rod(Q(g - 30, 0), Q(g + 15, 0), 5.6f, 3.4f, 1.36f, ramps->first);
    stroke2(Q(g + 11, -2.4f), Q(g + 12, 2.4f), 1.3f * s, WRAP);
    stroke2(Q(g + 13, -2.4f), Q(g + 14, 2.4f), 1.3f * s, WRAP);
    glow_at = Q(g + 21, 0);
  }
  if (c.glow > 0) {
    const Colour& halo = (*gem)[2];
    // The halo grows and thickens with the glow: at 0.5 its radius is 0.11 size and its alpha
    // 0.15. The core blends from ramp slot 1 to slot 3.
    shapes::fill_circle(glow_at.x, glow_at.y, (0.08f + 0.06f * c.glow) * size, {halo.r, halo.g, halo.b, 0.3f * c.glow});
    shapes::fill_circle(glow_at.x, glow_at.y, 0.035f * size, mix((*gem)[1], (*gem)[3], c.glow));
  }
  draw_hand(c.hand.x, c.hand.y, look, size);
}

}  // namespace

std::array<Point, 11> fishing_line(Point tip, Point water, float sag, float pull, float size, float time) {
  const float bob = std::sin(3.2f * time);
  const Point F{water.x, water.y + 0.8f * bob * size / 48};
  const Point E = lerp(F, tip, 0.07f * pull);
  const float hang = 0.22f * size * std::clamp(1 - 1.1f * sag, 0.0f, 1.0f);
  const Point C{(tip.x + E.x) / 2, (tip.y + E.y) / 2 + hang};
  std::array<Point, 11> line;
  shapes::bezier_points_into(line, tip, C, E);
  return line;
}

HeldFrame arm_frame(float alpha, float c, float s, Point C, float size, float reach) {
  HeldFrame f;
  const float ca = std::cos(alpha), sa = std::sin(alpha);
  // The arm's direction as seen on screen, not unit length: alpha 0 gives (c, s) along the facing,
  // a quarter turn gives (0, -1), straight up. Hands, grip and aim all scale with it, which
  // foreshortens them.
  const Point qr{ca * c, ca * s - sa};
  f.shoulder_a = point_plus(C, 0.15f * size, {-s, 0.35f * c});
  f.shoulder_b = point_plus(C, 0.15f * size, {s, -0.35f * c});
  f.hand_a = point_plus(C, 0.19f * size, qr);
  f.hand_b = point_plus(C, 0.12f * size, qr);
  f.origin = point_plus(C, 0.09f * size, qr);
  f.aim = point_plus(f.origin, reach, qr);
  const float m = std::hypot(qr.x, qr.y);
  f.stretch_u = m;
  // The direction can vanish when the arm points straight at the viewer, as with c = 0, s = 1 and
  // alpha at 45 degrees. Up is used then, to avoid dividing by zero.
  f.axis = m > 0.001f ? Point{qr.x / m, qr.y / m} : Point{0, -1};
  f.stretch_v = 0.45f + 0.55f * std::fabs(c);
  // At alpha 0 this reduces to axis.x > 0, so a figure facing right gets -1 and one facing left
  // gets 1.
  f.mirror = (ca + s * sa) * f.axis.x > c * sa * f.axis.y ? -1.0f : 1.0f;
  return f;
}

// The small negative limit keeps an arm pointing exactly sideways, where s is 0, in front.
bool arm_in_front(float alpha, float s) { return std::cos(alpha) * s > -0.05f; }

void draw_hand(float x, float y, const HandLook& look, float size) {
  if (look.gloved == 1) {
    shapes::fill_circle(x, y, size / 48.0f + 0.047f * size, rgb(23, 21, 15, 0.85f));
    shapes::fill_circle(x, y, 0.047f * size, look.glove[1]);
    shapes::fill_circle(x - 0.013f * size, y - 0.013f * size, 0.018f * size, look.glove[2]);
    return;
  }
  // The same numbers as PAWN_SKIN, written out again, so a new skin tone has to be changed here
  // too.
  shapes::fill_circle(x, y, 0.04f * size, rgb(234, 185, 142));
}

void draw_arm(Point shoulder, Point hand, const HandLook& look, float size) {
  stroke2(shoulder, hand, 0.075f * size, look.sleeve);
  // The radius is half the stroke's width, which rounds off the shoulder end.
  shapes::fill_circle(shoulder.x, shoulder.y, 0.0375f * size, look.sleeve);
}

void draw_held_item(const HeldPose& held, const HandLook& look, float size, float time) {
  switch (held.variant) {
    case HeldVariant::ToolWork: {
      const ToolWork& t = held.tool;
      // The picture comes before the hands so that they appear to grip it.
      draw_held_picture(t.frame, t.item, t.wet);
      arms_and_hands(t.frame, look, size);
      if (t.fishing == 1) {
        const auto line = fishing_line(t.frame.aim, t.line_end, t.sag, t.pull, size, time);
        // The line never gets thinner than one pixel, however small the figure.
        shapes::stroke_polyline(line, std::max(size / 48, 1.0f), {0.933f, 0.925f, 0.886f, 0.9f});
        draw_fishing_float(line.back().x, line.back().y, size / 48, true);
      }
      break;
    }
    case HeldVariant::ItemInHands: {
      const ItemInHands& h = held.hands;
      arms_and_hands(h.shoulder_a, h.shoulder_b, h.hand_a, h.hand_b, look, size);
      // Here the item is painted after the hands and covers them.
      if (h.item != nullptr) {
        draw_item_art(item_art_of(*h.item), h.item_point.x, h.item_point.y - 0.03f * size, 0.21f * size);
      }
      break;
    }
    case HeldVariant::Spit: {
      const Spit& sp = held.spit;
      const HeldFrame& f = sp.frame;
      // A tapering stick, 2.4 units wide at the butt and 1.2 at the far end; the fan centre at -13
      // is midway between 18 and -44.
      const std::array<Point, 4> stick{f.map(-1.2f, 18), f.map(1.2f, 18), f.map(0.6f, -44), f.map(-0.6f, -44)};
      const Point centre = f.map(0, -13);
      shapes::fill_polygon_fan(centre.x, centre.y, stick, rgb(122, 90, 50));
      shapes::stroke_closed_polyline(stick, f.scale, INK);
      if (sp.food != nullptr) {
        const Point at = f.map(0, -36);
        draw_item_art(item_art_of(*sp.food), at.x, at.y, 23.52f * f.scale);
      }
      arms_and_hands(f, look, size);
      break;
    }
    case HeldVariant::KnifeWork: {
      const KnifeWork& k = held.knife;
      const HeldFrame& f = k.frame;
      const ItemArt* product = art_of(k.product);
      // Arrow shafts, or no product at all, show as a plain stick; other products show their own
      // picture.
      if (k.product != nullptr && (product == nullptr || product->tag != ItemArtTag::ArrowShafts)) {
        draw_item_art(product, f.hand_b.x, f.hand_b.y, 0.24f * size);
      } else {
        const float dx = f.aim.x - f.hand_b.x, dy = f.aim.y - f.hand_b.y;
        const float m = std::hypot(dx, dy);
        // The stick points from the b hand towards the knife's aim, or right when that distance is
        // zero or not finite.
        const Point d = m > 0 && std::isfinite(m) ? Point{dx / m, dy / m} : Point{1, 0};
        const Point a = point_plus(f.hand_b, -0.065f * size, d), b = point_plus(f.hand_b, 0.195f * size, d);
        stroke2(a, b, 3.4f * size / 48, INK);
        stroke2(a, b, 1.8f * size / 48, rgb(212, 160, 102));
      }
      draw_held_picture(f, k.knife, 0);
      arms_and_hands(f, look, size);
      break;
    }
    case HeldVariant::Wielded:
      draw_held_picture(held.wielded.frame, held.wielded.item, 0);
      arms_and_hands(held.wielded.frame, look, size);
      break;
    case HeldVariant::BowDraw: draw_bow_pose(held.bow, look, size); break;
    case HeldVariant::Cast: draw_cast_pose(held.cast, look, size); break;
    case HeldVariant::Nothing: break;
  }
}

}  // namespace dm::client
