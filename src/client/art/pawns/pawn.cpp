/*
 * Paints a whole figure, from the shadow on the ground to the hands that close over a weapon. The
 * frame comes first: it fixes the view, the bobbing, the lean and the body anchor from which the
 * other parts are offset. Look, worn pieces, cape and held pose are then gathered, and everything
 * is painted from back to front, so the order of the calls is what gives depth. A held pose takes
 * the place of the resting arms and resting gear, and the two are not mixed.
 */
#include "client/art/pawns/pawn.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/pawns/cape/cape.hpp"
#include "client/art/pawns/garments.hpp"
#include "client/art/pawns/held.hpp"
#include "client/art/pawns/held_poses.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "game/content/catalog.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour TROUSERS = rgb(56, 51, 63);
constexpr Colour OUTLINE = rgb(23, 21, 15, 0.8f);
constexpr Colour BODY_SHADE = {0, 0, 0, 0.18f};
constexpr Colour SHADOW = {0, 0, 0, 0.3f};
constexpr Colour GOLD_TRIM = rgb(246, 214, 107);

// Facing within 22.5 degrees of horizontal is a side view.
constexpr float SIDE_SINE = 0.38268343f;

// Scales the colour only; the opacity stays as it was.
Colour shaded(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void sharp(const FigureFrame& f, Point from, float dx, float dy, float w, float h, const Colour& c) {
  const shapes::Rect r = f.rect(from, dx, dy, w, h);
  shapes::fill_rect(r.x, r.y, r.w, r.h, c);
}

void capped(Point a, Point b, float width, const Colour& c) { draw_capped_line(a.x, a.y, b.x, b.y, width, c); }

void draw_apron(const FigureFrame& f, const Colour& a) {
  const Point A = f.body;
  const float t = f.turn;
  const Colour d = shaded(a, 0.65f);
  const float w = 2.0f * f.u;
  // From behind only the tie shows: two strings, two loops and the knot over them. The front panel
  // is skipped by the early return.
  if (f.view == PawnView::Back) {
    const Point knot = f.at(A, 0, 9.456f);
    capped(knot, f.at(A, -1.68f, 12.816f), w, d);
    capped(knot, f.at(A, 1.68f, 12.816f), w, d);
    shapes::fill_ellipse(knot.x - 1.44f * f.u, knot.y, 1.44f * f.u, 0.864f * f.u, a);
    shapes::fill_ellipse(knot.x + 1.44f * f.u, knot.y, 1.44f * f.u, 0.864f * f.u, a);
    shapes::fill_circle(knot.x, knot.y, 0.816f * f.u, d);
    return;
  }
  // The panel slides with the turn to follow the chest. Seen from the front with turn 0 it is
  // centred and starts at -5.04; in side view with turn 1 it is narrower, centred at 2.88, and
  // starts at -0.24.
  float centre = 1.44f * t;
  float width = 10.08f;
  if (f.view == PawnView::Side) {
    capped(f.at(A, 3.5f * t, 3.4f), f.at(A, 5.28f * t, 1.5f), 1.6f * f.u, d);
    centre = 2.88f * t;
    width = 6.24f;
  } else {
    capped(f.at(A, -2.54f + 1.44f * t, 3.4f), f.at(A, -5.28f, 1.5f), 1.6f * f.u, d);
    capped(f.at(A, 2.54f + 1.44f * t, 3.4f), f.at(A, 5.28f, 1.5f), 1.6f * f.u, d);
  }
  const float left = centre - width / 2;
  // The dark shape is one unit larger than the cloth on each side, so painting the cloth over it
  // leaves an even border.
  fill_rounded_part(f, A, left - 1, 1.4f, width + 2, 16.88f, 3.5f, d);
  fill_rounded_part(f, A, left, 2.4f, width, 14.88f, 3, a);
  sharp(f, A, left + 1.5f, 4.9f, 1.5f, 9.88f, {1, 1, 1, 0.14f});
  const float pocket = 0.56f * width;
  fill_rounded_part(f, A, centre - pocket / 2, 9.6f, pocket, 3.12f, 1.5f, d);
}

// Spreads hashes over 0 to 6.27, just under a full turn in radians, so figures with different
// names tend not to bob in step. A hash of 1000 leaves 372 and gives 3.72.
float phase_of(std::uint32_t hash) { return static_cast<float>(hash % 628u) / 100.0f; }

}  // namespace

void fill_rounded_part(const FigureFrame& f, Point from, float dx, float dy, float w, float h, float r,
                       const Colour& c) {
  // The radius is given in figure units like the other measures, and is scaled here because the
  // fill takes screen lengths.
  shapes::fill_rounded_rect(f.rect(from, dx, dy, w, h), r * f.u, c);
}

void fill_half_ellipse(Point centre, float rx, float ry, bool upper, const Colour& colour) {
  shapes::ScratchMesh scratch;
  constexpr int STEPS = 10;
  // Screen y grows downwards, so the half turn that starts at PI has negative sines and forms the
  // upper half.
  const float start = upper ? base::PI : 0.0f;
  Point previous{centre.x + rx * std::cos(start), centre.y + ry * std::sin(start)};
  // Ten triangles of 18 degrees each share the centre. Each one starts where the last ended, so no
  // gaps open along the curve, and the mesh is pushed once at the end.
  for (int i = 1; i <= STEPS; ++i) {
    const float a = start + base::PI * static_cast<float>(i) / STEPS;
    const Point next{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
    shapes::write_triangle(scratch.mesh(), centre, previous, next, colour);
    previous = next;
  }
  scratch.push();
}

void draw_pawn_eyes(const FigureFrame& f) {
  const Point H = f.head();
  const float r = 1.6f * f.u;
  // The front view has two eyes that slide together with the turn, the side view has one on the
  // facing side, and the back view has none.
  if (f.view == PawnView::Front) {
    for (const float side : {-2.16f, 2.16f}) {
      const Point e = f.at(H, side + 1.68f * f.turn, 1.2f);
      shapes::fill_circle(e.x, e.y, r, INK);
    }
  } else if (f.view == PawnView::Side) {
    const Point e = f.at(H, 2.88f * f.turn, 1.2f);
    shapes::fill_circle(e.x, e.y, r, INK);
  }
}

const std::array<OutfitLook, 18>& outfit_looks() {
  namespace o = game::outfits;
  constexpr std::optional<Colour> NONE;
  // Built on the first call and kept, so the returned reference stays valid. Rows are matched by
  // the address of the outfit, and their colours run beard, apron, coat, hair, trim; NONE means
  // that the person has no such piece.
  static const std::array<OutfitLook, 18> table{{
      {&o::foreman_coat, rgb(216, 212, 204), NONE, rgb(91, 67, 49), rgb(216, 212, 204), GOLD_TRIM},
      {&o::prospector_rags, rgb(58, 42, 32), NONE, rgb(109, 112, 86), rgb(58, 42, 32), GOLD_TRIM},
      {&o::miner_smock, NONE, rgb(78, 59, 42), rgb(139, 132, 122), rgb(43, 40, 38), GOLD_TRIM},
      {&o::assayer_coat, NONE, rgb(176, 138, 56), rgb(47, 74, 64), rgb(217, 160, 102), GOLD_TRIM},
      {&o::forge_apron, rgb(170, 163, 151), rgb(123, 74, 38), rgb(95, 112, 64), rgb(170, 163, 151), GOLD_TRIM},
      {&o::wine_tunic, NONE, NONE, rgb(138, 51, 68), rgb(224, 196, 138), GOLD_TRIM},
      {&o::gold_apron, rgb(58, 42, 32), rgb(201, 164, 58), rgb(47, 122, 112), rgb(58, 42, 32), GOLD_TRIM},
      {&o::navy_beard, rgb(106, 74, 42), NONE, rgb(47, 74, 126), rgb(106, 74, 42), GOLD_TRIM},
      {&o::violet_tunic, NONE, NONE, rgb(94, 58, 122), rgb(43, 40, 38), GOLD_TRIM},
      {&o::ochre_tunic, NONE, NONE, rgb(192, 138, 46), rgb(138, 59, 31), GOLD_TRIM},
      {&o::slate_apron, rgb(43, 40, 38), rgb(123, 74, 38), rgb(75, 85, 99), rgb(43, 40, 38), GOLD_TRIM},
      {&o::rust_beard, rgb(90, 42, 26), NONE, rgb(164, 72, 43), rgb(90, 42, 26), GOLD_TRIM},
      {&o::rose_tunic, NONE, NONE, rgb(192, 96, 122), rgb(217, 160, 102), GOLD_TRIM},
      {&o::white_beard, rgb(216, 212, 204), NONE, rgb(46, 90, 58), rgb(216, 212, 204), GOLD_TRIM},
      {&o::linen_apron, NONE, rgb(216, 207, 184), rgb(122, 58, 94), rgb(107, 58, 36), GOLD_TRIM},
      {&o::sand_beard, rgb(58, 42, 32), NONE, rgb(184, 162, 122), rgb(58, 42, 32), GOLD_TRIM},
      {&o::leaf_apron, NONE, rgb(123, 74, 38), rgb(79, 138, 60), rgb(138, 74, 34), GOLD_TRIM},
      {&o::wool_robe, rgb(216, 212, 204), NONE, rgb(52, 64, 122), rgb(216, 212, 204), GOLD_TRIM},
  }};
  return table;
}

// The player's own figure and all others start from two fixed sets of colours. A dressed person
// whose outfit is not in the table keeps the second set, with gold trim.
PawnLook pawn_look_of(game::PersonKind kind, const game::OutfitDef* outfit) {
  PawnLook look;
  if (kind == game::PersonKind::OwnPlayer) {
    look.coat = rgb(61, 121, 217), look.hair = rgb(122, 67, 33), look.trim = rgb(185, 212, 255);
  } else {
    look.coat = rgb(163, 90, 184), look.hair = rgb(43, 40, 38), look.trim = rgb(239, 208, 247);
  }
  if (kind == game::PersonKind::Dressed) {
    look.trim = GOLD_TRIM;
    for (const OutfitLook& row : outfit_looks()) {
      if (row.outfit == outfit) {
        look.beard = row.beard, look.apron = row.apron, look.coat = row.coat, look.hair = row.hair;
        look.trim = row.trim;
        break;
      }
    }
  }
  // Must follow the table lookup, since the sleeve colour is taken from the final coat.
  look.shade = shaded(look.coat, 0.75f);
  return look;
}

float name_phase(std::string_view name) { return phase_of(game::name_hash(name)); }

FigureFrame pawn_frame(const game::Roamer& figure, float x, float y, float size, float time) {
  FigureFrame f;
  // One unit is 1/48 of the size, so offsets written for a figure of size 48 fit any size.
  f.x = x, f.y = y, f.size = size, f.u = size / 48.0f;
  f.c = std::cos(figure.facing), f.s = std::sin(figure.facing);
  // A positive sine faces down the screen, towards the viewer. Facing 0 has sine 0 and is a side
  // view.
  f.view = f.s < -SIDE_SINE ? PawnView::Back : std::fabs(f.s) <= SIDE_SINE ? PawnView::Side : PawnView::Front;
  // The factor is the root of 2, so the turn already reaches its limit at 45 degrees from
  // horizontal; at 60 degrees it is about 0.71. In side view it is therefore 1 or -1.
  f.turn = std::min(std::max(1.41421356f * f.c, -1.0f), 1.0f);
  float v = 0;
  if (figure.walking == 1) {
    f.walk = std::sin(base::PI * figure.walk_phase);
    // The absolute value lifts the body on both halves of the stride, since a negative v is
    // upwards.
    v = -1.5f * std::fabs(f.walk) * f.u;
  } else {
    v = 0.8f * f.u * std::sin(2.4f * time + phase_of(figure.name.hash()));
  }
  Point lean{0, 0};
  const bool fighting = figure.fight_pose != game::FIGHT_POSE_NONE;
  // The same conditions under which pawn_held_pose goes on to a pose. Keep them in step, or the
  // body would lean while the arms rest.
  const bool working = !fighting && figure.activity != game::FigureActivity::None && figure.work_mode != 2;
  if (fighting || working) {
    const float p = fighting ? figure.swing : figure.work_lean;
    const float q = fighting ? figure.lunge : figure.work_rise;
    // Halfway through the motion there is no lean. At size 48 the body sits 1.44 back at 0 and
    // 1.44 forward at 1, along the facing, with the vertical part halved.
    const float k = (p - 0.5f) * 0.06f * size;
    lean = {k * f.c, k * 0.5f * f.s};
    v += 1.2f * f.u * q;
  }
  const std::optional<WorkPose> pose = figure_work_pose(figure);
  // Lowers the body only. draw_pawn_figure works out the same amount for the legs, so the two
  // formulas must be changed together.
  const float crouch = pose == WorkPose::CrouchedHandWork ? 0.07f * size : 0.0f;
  f.body = {x + lean.x, y - 0.1f * size + v + lean.y + crouch};
  return f;
}

void draw_pawn_head(const FigureFrame& f, const PawnLook& look) {
  const Point H = f.head();
  const float R = 0.135f * f.size;
  const float t = f.turn;
  shapes::fill_circle(H.x, H.y, R + 1.5f * f.u, OUTLINE);
  shapes::fill_circle(H.x, H.y, R, PAWN_SKIN);
  // The hair disc covers nearly the whole head, and the return leaves out face and beard.
  if (f.view == PawnView::Back) {
    const Point hair = f.at(H, 0, -0.48f);
    shapes::fill_circle(hair.x, hair.y, 0.92f * R, look.hair);
    return;
  }
  // The hair slides against the turn while eyes and beard slide with it, which makes the round
  // head seem to turn.
  fill_half_ellipse(f.at(H, -0.96f * t, -1.68f), 6.72f * f.u, 6.72f * f.u, true, look.hair);
  draw_pawn_eyes(f);
  if (look.beard) {
    if (f.view == PawnView::Side) {
      fill_half_ellipse(f.at(H, 2.88f * t, 2.64f), 3.36f * f.u, 3.6f * f.u, false, *look.beard);
    } else {
      fill_half_ellipse(f.at(H, 1.68f * t, 2.64f), 4.08f * f.u, 3.6f * f.u, false, *look.beard);
    }
  }
}

void draw_pawn_figure(const game::Roamer& figure, float x, float y, float size, float time) {
  const FigureFrame f = pawn_frame(figure, x, y, size, time);
  const PawnLook look = pawn_look_of(figure.kind, figure.outfit);
  const WornPieces pieces = worn_pieces_of(figure.worn);
  const float u = f.u;
  const Point A = f.body;
  const bool caped = figure.cape;
  const CapeShape cape = caped ? cape_shape(f, phase_of(figure.name.hash()), time) : CapeShape{};
  const std::optional<WorkPose> pose = figure_work_pose(figure);
  const float crouch = pose == WorkPose::CrouchedHandWork ? 0.07f * size : 0.0f;

  const HeldPose held = pawn_held_pose(figure, x, y, size, f.c, f.s, A);
  const bool has_held = held.variant != HeldVariant::Nothing;
  HandLook hands{look.shade, pieces.gloves ? 1u : 0u, pieces.hands_ramp};

  // 1. Shadow, 2. the cape behind.
  shapes::fill_ellipse(x, y + 14.4f * u, 9.6f * u, 3.6f * u, SHADOW);
  draw_cape(cape, CapeLayer::Behind);

  // 3. Legs with their swing, leg armour and footwear; a skirt over both.
  const float dx = 0.06f * size * f.walk * f.c, dy = 0.06f * size * f.walk * f.s;
  // A crouch moves the tops of the legs down and shortens them by the same amount, so the feet
  // stay put. At size 48 the crouch is 3.36: 4.8 + 3.36 + 6.24 gives 14.4, the same as 4.8 + 9.6
  // when standing.
  const float leg_height = 9.6f - crouch / u;
  const Point legs[2] = {{x - 4.8f * u + dx, y + 4.8f * u + crouch + dy},
                         {x + 0.72f * u - dx, y + 4.8f * u + crouch - dy}};
  for (const Point& leg : legs) {
    if (pieces.legs == LegPiece::Plate) {
      draw_leg_armour(f, leg, pieces.legs_ramp);
    } else {
      shapes::fill_rounded_rect({leg.x, leg.y, 4.08f * u, leg_height * u}, 2 * u, TROUSERS);
    }
    if (pieces.shoes) draw_footwear(f, leg, pieces.feet_ramp);
  }
  if (crouch > 0) {
    shapes::fill_ellipse(x - 2.88f * u, y + 8.88f * u, 2.64f * u, 2.16f * u, TROUSERS);
    shapes::fill_ellipse(x + 2.88f * u, y + 8.88f * u, 2.64f * u, 2.16f * u, TROUSERS);
  }
  // Waits until both legs are done, because one skirt covers the pair and needs both positions.
  if (pieces.legs == LegPiece::Skirt) {
    draw_skirt(f, legs[0], legs[1], leg_height, pieces.legs_ramp, pieces.legs_variant == 1);
  }

  // 4. Resting arms, unless a held pose or a two-handed grip takes them.
  const float ex = 0.036f * size * f.walk * f.c, ey = 0.036f * size * f.walk * f.s;
  const Point arm_left{A.x - 10.56f * u - ex, A.y + 1.44f * u - ey};
  const Point arm_right{A.x + 6.72f * u + ex, A.y + 1.44f * u + ey};
  const RestHands rest_hands{{arm_left.x + 1.92f * u, arm_left.y + 10.08f * u},
                             {arm_right.x + 1.92f * u, arm_right.y + 10.08f * u}};
  WornLooks looks;
  RestArms rest;
  // With a held pose these stay at their defaults, so later code may use them only where has_held
  // is false.
  if (!has_held) {
    worn_item_looks(looks, figure.worn);
    rest_arms_layout(rest, looks, f, rest_hands, size);
  }
  const auto draw_rest_hand = [&](Point h) {
    if (pieces.gloves) {
      draw_gloved_hand(f, h, pieces.hands_ramp);
    } else {
      shapes::fill_circle(h.x, h.y, 1.92f * u, PAWN_SKIN);
    }
  };
  if (held.variant == HeldVariant::Cast) {
    // The arm that does not cast hangs at rest on the far side.
    const float sigma = held.cast.shoulder.x > A.x ? 1.0f : -1.0f;
    const Point P{A.x - 0.22f * size * sigma, A.y + 0.03f * size};
    if (!caped) shapes::fill_rounded_rect({P.x - 1.92f * u, P.y, 3.84f * u, 9.6f * u}, 3 * u, look.shade);
    draw_rest_hand({P.x, P.y + 10.08f * u});
  }
  if (!has_held) {
    // The arms go down now, beneath the torso. Their hands are painted again at the very end so
    // that they close over the weapon.
    if (rest.two_handed) {
      draw_arm(rest.shoulder_a, rest.hand_a, hands, size);
      draw_arm(rest.shoulder_b, rest.hand_b, hands, size);
    } else {
      for (const Point& arm : {arm_left, arm_right}) {
        if (!caped) shapes::fill_rounded_rect({arm.x, arm.y, 3.84f * u, 9.6f * u}, 3 * u, look.shade);
        draw_rest_hand({arm.x + 1.92f * u, arm.y + 10.08f * u});
      }
    }
  }

  // 5. What sits behind the body.
  const auto draw_rest_things = [&](bool in_front) {
    const bool weapon = rest.has_weapon && rest.weapon_in_front == in_front;
    const bool off = rest.has_off_hand && rest.off_hand_in_front == in_front;
    if (off && rest.off_hand_first) draw_off_hand(rest.off_hand, size);
    if (weapon) draw_weapon_at_rest(rest.weapon, size);
    if (off && !rest.off_hand_first) draw_off_hand(rest.off_hand, size);
  };
  if (has_held) {
    if (held_behind(held)) draw_held_item(held, hands, size, time);
  } else {
    draw_rest_things(false);
  }

  // 6. Torso, its body piece and belt; 7. the apron.
  fill_rounded_part(f, A, -8.94f, -1.5f, 17.88f, 15.96f, 7, OUTLINE);
  fill_rounded_part(f, A, -7.44f, 0, 14.88f, 12.96f, 6,
                    pieces.body == BodyPiece::Leather ? pieces.body_ramp[1] : look.coat);
  sharp(f, A, 2.4f, 3, 4.32f, 6.96f, BODY_SHADE);
  draw_body_piece(f, pieces.body, pieces.body_ramp, pieces.body_variant);
  if (look.apron) draw_apron(f, *look.apron);

  // 8. The cape over the back; 9. the head; 10. the clasps.
  draw_cape(cape, CapeLayer::Front);
  // A cowl or full helm takes the place of the head. Other headgear is painted over it, so the
  // head must come first.
  if (pieces.head != HeadPiece::Cowl && pieces.head != HeadPiece::FullHelm) draw_pawn_head(f, look);
  draw_head_piece(f, pieces.head, pieces.head_ramp, pieces.head_variant);
  if (caped) draw_cape_clasps(f);

  // 11. What is in front of the body, and a two-handed grip's hands.
  if (has_held) {
    // The opposite test to the one before the torso, so a held item is painted once. The return
    // then skips the resting gear, which was not laid out.
    if (!held_behind(held)) draw_held_item(held, hands, size, time);
    return;
  }
  draw_rest_things(true);
  if (rest.two_handed) {
    // Hand a is painted last and lies on top where the two overlap.
    draw_hand(rest.hand_b.x, rest.hand_b.y, hands, size);
    draw_hand(rest.hand_a.x, rest.hand_a.y, hands, size);
  }
}

}  // namespace dm::client
