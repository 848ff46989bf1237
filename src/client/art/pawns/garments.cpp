/*
 * Sorts worn equipment into drawable pieces and paints them over the figure. worn_pieces_of reads
 * each item's art and notes the piece, its colour ramp and, for some, a variant; the drawing
 * functions work from those and the frame without looking at the equipment again. Offsets are
 * design units that f.at or f.u turn into pixels, while Points passed in are already pixels.
 * Shapes go from dark rim to main fill to highlights, so the order of calls makes the outlines. In
 * the ramp, r[0] serves for shade, r[1] for the main fill, and r[2] and r[3] for lit spots.
 */
#include "client/art/pawns/garments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <type_traits>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/items/item_art.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour INK_80 = rgb(23, 21, 15, 0.8f);
constexpr Colour INK_85 = rgb(23, 21, 15, 0.85f);
constexpr Colour INK_75 = rgb(23, 21, 15, 0.75f);
constexpr Colour CREAM = rgb(239, 230, 207);
constexpr Colour RUNE = rgb(220, 212, 255);
constexpr Colour STUD = rgb(194, 200, 207);
constexpr Colour BELT = rgb(91, 59, 32);

// A line of width `w` units between two points.
void line(const FigureFrame& f, Point a, Point b, float w, const Colour& colour) {
  shapes::draw_line(a.x, a.y, b.x, b.y, w * f.u, colour);
}

void circle(const FigureFrame& f, Point centre, float r, const Colour& c) {
  shapes::fill_circle(centre.x, centre.y, r * f.u, c);
}

void ellipse(const FigureFrame& f, Point centre, float rx, float ry, const Colour& c) {
  shapes::fill_ellipse(centre.x, centre.y, rx * f.u, ry * f.u, c);
}

// A vertical and a slanted stroke; the slant starts (sx, sy) from the foot
// of the vertical one, both given from `at` in units.
void rune(const FigureFrame& f, Point at, float top, float bottom, Point slant_a, Point slant_b, float mirror = 1) {
  line(f, f.at(at, 0, top), f.at(at, 0, bottom), 1, RUNE);
  // The mirror flips x alone: with -1 a slant starting at (1.1, -3.58) starts at (-1.1, -3.58)
  // instead, at the same height.
  line(f, f.at(at, mirror * slant_a.x, slant_a.y), f.at(at, mirror * slant_b.x, slant_b.y), 1, RUNE);
}

void draw_hat(const FigureFrame& f, const ColourRamp& r, bool trimmed) {
  const Point H = f.head();
  // Seen from the side facing right the hat's tip points backwards.
  const bool mirrored = f.view == PawnView::Side && f.turn > 0;
  const float m = mirrored ? -1.0f : 1.0f;
  // The brim's dark ellipse is 1.4 units larger each way than the coloured one, the same rim width
  // as the cone's.
  ellipse(f, f.at(H, 0, -2.88f), 11, 4.04f, INK_85);
  ellipse(f, f.at(H, 0, -2.88f), 9.6f, 2.64f, r[0]);
  const auto place = [&](const auto& design) {
    std::array<Point, std::tuple_size_v<std::decay_t<decltype(design)>>> out;
    // Only x is mirrored, so the tip at 6.24 goes to -6.24 when m is -1.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f.at(H, m * design[i].x, design[i].y);
    return out;
  };
  // These are CONE's points, each moved 1.4 units to form the rim: the tip (6.24, -16.32) becomes
  // (7.123, -17.407). A change to either table needs the matching change in the other.
  static constexpr std::array<Point, 7> OUTLINE{{{-6.792f, -2.414f},
                                                 {-4.706f, -9.985f},
                                                 {-0.596f, -15.795f},
                                                 {4.383f, -19.05f},
                                                 {7.123f, -17.407f},
                                                 {3.08f, -14.184f},
                                                 {6.792f, -2.414f}}};
  static constexpr std::array<Point, 7> CONE{
      {{-5.76f, -3.36f}, {-3.36f, -9.6f}, {-0.48f, -14.4f}, {3.84f, -17.76f}, {6.24f, -16.32f}, {2.4f, -12.96f},
       {5.76f, -3.36f}}};
  static constexpr std::array<Point, 4> LIGHT{{{-5.76f, -3.36f}, {-3.36f, -9.6f}, {-0.48f, -14.4f}, {-0.96f, -3.36f}}};
  static constexpr std::array<Point, 4> BAND{{{-5.52f, -4.8f}, {5.52f, -4.8f}, {5.76f, -3.36f}, {-5.76f, -3.36f}}};
  fill_polygon(place(OUTLINE), INK_85);
  fill_polygon(place(CONE), r[1]);
  // Mirroring would carry the lit panel to the right-hand side, away from the light, so there it
  // takes the cone's own colour and disappears.
  fill_polygon(place(LIGHT), mirrored ? r[1] : r[2]);
  const auto band = place(BAND);
  shapes::fill_quad(band[0], band[1], band[2], band[3], r[0]);
  if (trimmed) {
    for (int k = 0; k < 2; ++k) {
      // The two runes stand at -3.6 and 1.2, or at 3.6 and -1.2 on a mirrored hat.
      const Point at = f.at(H, m * (-3.6f + 4.8f * static_cast<float>(k)), 0);
      rune(f, at, -5.48f, -2.68f, {1.1f, -3.58f}, {3.7f, -4.58f}, m);
    }
  }
}

void draw_cowl(const FigureFrame& f, const ColourRamp& r) {
  const Point H = f.head();
  circle(f, f.at(H, 0, -0.48f), 8.7f, INK_85);
  // From behind, the hood is a full disc with a highlight, and the return leaves out the face and
  // eyes.
  if (f.view == PawnView::Back) {
    circle(f, f.at(H, 0, -0.48f), 7.2f, r[1]);
    circle(f, f.at(H, -1.92f, -2.4f), 2.4f, r[2]);
    return;
  }
  // Seen from the front or side the hood colours just the upper half. The skin ellipse goes over
  // it as the face opening, narrower and moved further by the turn in the side view.
  fill_half_ellipse(f.at(H, 0, -0.24f), 7.2f * f.u, 7.2f * f.u, true, r[1]);
  fill_half_ellipse(f.at(H, -1.44f, -1.44f), 3.96f * f.u, 3.96f * f.u, true, r[2]);
  if (f.view == PawnView::Side) {
    ellipse(f, f.at(H, 2.4f * f.turn, 1.2f), 3.6f, 3.36f, PAWN_SKIN);
  } else {
    ellipse(f, f.at(H, 0.96f * f.turn, 1.2f), 5.04f, 3.36f, PAWN_SKIN);
  }
  // The eyes come last because the skin ellipse would cover them.
  draw_pawn_eyes(f);
}

void draw_full_helm(const FigureFrame& f, const ColourRamp& r) {
  const Point H = f.head();
  const float t = f.turn;
  circle(f, H, 9.48f, INK_85);
  // The dark disc sits a little low and right and the main one a little high and left, so a
  // crescent of shade stays visible at the lower right.
  circle(f, f.at(H, 0.576f, 0.576f), 7.88f, r[0]);
  circle(f, f.at(H, -0.384f, -0.384f), 7.3284f, r[1]);
  circle(f, f.at(H, -2.16f, -2.4f), 2.496f, r[2]);
  // From behind, the crest moves against the turn and half as far as it does from the front.
  const float crest = f.view == PawnView::Back ? -0.48f * t : 0.96f * t;
  line(f, f.at(H, crest, -6.28f), f.at(H, crest, -1.68f), 1.6f, r[3]);
  std::array<Point, 9> rim;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    // The arc runs from 39.6 to 140.4 degrees, centred on 90, which is the bottom of the helm as y
    // grows downwards. The factor turns degrees into radians.
    const float a = (39.6f + 12.6f * static_cast<float>(i)) * 0.017453292f;
    rim[i] = f.at(H, 6.58f * std::cos(a), 6.58f * std::sin(a));
  }
  shapes::stroke_polyline(rim, 1.5f * f.u, with_alpha(r[0], 0.9f));
  // The eye slit slides with the turn. The side view halves its width and moves it further, and
  // the back view has none.
  if (f.view == PawnView::Front) {
    fill_rounded_part(f, H, -4.08f + 1.68f * t, 0.24f, 8.16f, 1.632f, 0.816f, INK);
    circle(f, f.at(H, 1.056f + 1.68f * t, 3.84f), 0.9f, INK);
    circle(f, f.at(H, 2.496f + 1.68f * t, 3.84f), 0.9f, INK);
  } else if (f.view == PawnView::Side) {
    fill_rounded_part(f, H, -2.04f + 3.84f * t, 0.24f, 4.08f, 1.632f, 0.816f, INK);
  }
}

}  // namespace

WornPieces worn_pieces_of(const game::Equipment& worn) {
  WornPieces out;
  const auto art_at = [&](game::EquipPart part) -> const ItemArt* {
    const game::ItemDef* item = worn.worn[static_cast<std::size_t>(part)];
    // An empty slot holds null and yields no art, so the slot's block below is skipped.
    return item != nullptr ? item_art_of(*item) : nullptr;
  };
  const auto piece = [](const ItemArt* art, ItemArtTag tag, std::uint8_t sub_kind) {
    // Requiring a ramp here is what lets the blocks below dereference ramp_of once a piece has
    // matched.
    return art != nullptr && art->tag == tag && art->sub_kind == sub_kind && ramp_of(*art) != nullptr;
  };
  using T = ItemArtTag;
  if (const ItemArt* a = art_at(game::EquipPart::Head)) {
    // One art has one tag and one sub-kind, so at most one of these tests holds and their order
    // does not matter. Art that matches none leaves the piece at None, with its ramp and variant
    // untouched.
    if (piece(a, T::Garment, 0)) out.head = HeadPiece::Hat;
    if (piece(a, T::Armour, 6)) out.head = HeadPiece::Cowl;
    if (piece(a, T::Armour, 1)) out.head = HeadPiece::FullHelm;
    if (out.head != HeadPiece::None) out.head_ramp = *ramp_of(*a), out.head_variant = a->variant;
  }
  if (const ItemArt* a = art_at(game::EquipPart::Body)) {
    if (piece(a, T::Armour, 7)) out.body = BodyPiece::Leather;
    if (piece(a, T::Armour, 2)) out.body = BodyPiece::Plate;
    if (piece(a, T::Garment, 1)) out.body = BodyPiece::Robe;
    if (out.body != BodyPiece::None) out.body_ramp = *ramp_of(*a), out.body_variant = a->variant;
  }
  if (const ItemArt* a = art_at(game::EquipPart::Legs)) {
    if (piece(a, T::Armour, 3)) out.legs = LegPiece::Plate;
    if (piece(a, T::Garment, 2)) out.legs = LegPiece::Skirt;
    if (out.legs != LegPiece::None) out.legs_ramp = *ramp_of(*a), out.legs_variant = a->variant;
  }
  if (const ItemArt* a = art_at(game::EquipPart::Hands)) {
    // Three kinds of glove art share one flag and one drawing; they differ by their ramp alone.
    out.gloves = piece(a, T::Garment, 3) || piece(a, T::Armour, 8) || piece(a, T::Armour, 4);
    if (out.gloves) out.hands_ramp = *ramp_of(*a);
  }
  if (const ItemArt* a = art_at(game::EquipPart::Feet)) {
    out.shoes = piece(a, T::Garment, 4) || piece(a, T::Armour, 5);
    if (out.shoes) out.feet_ramp = *ramp_of(*a);
  }
  return out;
}

void draw_leg_armour(const FigureFrame& f, Point leg, const ColourRamp& r) {
  // `leg` is the top left corner of a leg 4.08 by 9.6 units. The rim starts 1 unit before it and
  // is 2 units larger, which leaves 1 unit showing on each side.
  fill_rounded_part(f, leg, -1, -1, 6.08f, 11.6f, 3, INK_80);
  fill_rounded_part(f, leg, 0, 0, 4.08f, 9.6f, 2, r[1]);
  shapes::fill_rect(leg.x + 1.2f * f.u, leg.y + 1.5f * f.u, 1.3056f * f.u, 6.6f * f.u, r[2]);
  line(f, f.at(leg, 1, 4.08f), f.at(leg, 3.08f, 4.08f), 1.3f, r[0]);
}

void draw_footwear(const FigureFrame& f, Point leg, const ColourRamp& r) {
  // The rim is 1.1 units wider than the shoe on each side: 6.28 + 2.2 = 8.48 and 3.6 + 2.2 = 5.8.
  // Resize both together.
  fill_rounded_part(f, leg, -2.2f, 5.236f, 8.48f, 5.8f, 3, INK_85);
  fill_rounded_part(f, leg, -1.1f, 6.336f, 6.28f, 3.6f, 2.5f, r[1]);
  line(f, f.at(leg, 0, 7.736f), f.at(leg, 2.448f, 7.736f), 1.3f, r[2]);
}

void draw_skirt(const FigureFrame& f, Point left, Point right, float leg_height, const ColourRamp& r,
                bool trimmed) {
  const float u = f.u;
  // The top follows the higher leg and the bottom the lower one, so the skirt spans both when a
  // stride sets them apart. With u = 1, legs at 20 and 22 and a height of 9.6, T is 19.04 and B is
  // 28.48.
  const float T = std::min(left.y, right.y) - 0.96f * u;
  const float B = std::max(left.y, right.y) + leg_height * u - 3.12f * u;
  const float L = left.x;
  // `right` is the right leg's left edge, so the leg's width of 4.08 units is added to reach its
  // outer side.
  const float R = right.x + 4.08f * u;
  const float mid = (L + R) / 2;
  // The dark copy is 1.4 units wider on each side and 1.2 lower, so a rim shows at the sides and
  // hem but not along the waist.
  shapes::fill_quad({L + 0.48f * u - 1.4f * u, T + 1.2f * u}, {R - 0.48f * u + 1.4f * u, T + 1.2f * u},
                    {R + 1.44f * u + 1.4f * u, B + 1.2f * u}, {L - 1.44f * u - 1.4f * u, B + 1.2f * u}, INK_80);
  shapes::fill_quad({L + 0.48f * u, T}, {R - 0.48f * u, T}, {R + 1.44f * u, B}, {L - 1.44f * u, B}, r[1]);
  shapes::fill_quad({L + 0.48f * u, T}, {L + 2.88f * u, T}, {L + 1.92f * u, B}, {L - 1.44f * u, B}, r[2]);
  line(f, {mid + 0.48f * u, T + 1.44f * u}, {mid + 0.72f * u, B}, 1, r[0]);
  if (trimmed) {
    for (int k = 0; k < 3; ++k) {
      // L and B are pixels already, so the unit offsets are multiplied by u here instead of going
      // through f.at.
      const Point at{L - 0.4f * u + 4.16f * u * static_cast<float>(k), B};
      rune(f, at, -2.36f, 0.44f, {0.78f, -0.46f}, {3.38f, -1.46f});
    }
  }
}

void draw_gloved_hand(const FigureFrame& f, Point h, const ColourRamp& r) {
  circle(f, h, 3.256f, INK_85);
  circle(f, h, 2.256f, r[1]);
  circle(f, f.at(h, -0.624f, -0.624f), 0.864f, r[2]);
}

void draw_belt(const FigureFrame& f) {
  const shapes::Rect belt = f.rect(f.body, -7.44f, 8.64f, 14.88f, 1.68f);
  shapes::fill_rect(belt.x, belt.y, belt.w, belt.h, BELT);
}

void draw_body_piece(const FigureFrame& f, BodyPiece piece, const ColourRamp& r, std::uint8_t variant) {
  const Point A = f.body;
  const float t = f.turn;
  const bool back = f.view == PawnView::Back;
  switch (piece) {
    // With no body piece the belt is still drawn.
    case BodyPiece::None: draw_belt(f); return;
    case BodyPiece::Leather: {
      // Leather paints no rim or base fill of its own: light, shade, lacing and belt go straight
      // over what is already there.
      fill_rounded_part(f, A, -5.44f, 2.5f, 4.7616f, 6.96f, 3, r[2]);
      const shapes::Rect shade = f.rect(A, 2.4f, 3, 3.84f, 6.96f);
      shapes::fill_rect(shade.x, shade.y, shade.w, shade.h, with_alpha(r[0], 0.5f));
      if (!back) {
        for (int k = 0; k < 3; ++k) {
          const float dy = 1.92f * static_cast<float>(k);
          // Three slanted laces step down by 1.92 units and slide towards the face by up to 1.44
          // units. The back view leaves them out.
          const Point a = f.at(A, -1.2f + 1.44f * t, 2.4f + dy), b = f.at(A, 1.2f + 1.44f * t, 3.36f + dy);
          draw_capped_line(a.x, a.y, b.x, b.y, 1.1f * f.u, CREAM);
        }
      }
      draw_belt(f);
      // Variant 1 adds four studs, two down each side.
      if (variant == 1) {
        for (const float sx : {-4.32f, 4.32f}) {
          circle(f, f.at(A, sx, 2.88f), 1.3f, STUD);
          circle(f, f.at(A, sx, 6.24f), 1.3f, STUD);
        }
      }
      return;
    }
    case BodyPiece::Plate: {
      // The rim is 0.9 units wider than the plate on each side, so both rectangles must change
      // together.
      fill_rounded_part(f, A, -7.86f, -0.9f, 15.72f, 11.64f, 6, INK_75);
      fill_rounded_part(f, A, -6.96f, 0, 13.92f, 9.84f, 5.5f, r[1]);
      const shapes::Rect shade = f.rect(A, 2.4f, 3, 4.08f, 3.84f);
      shapes::fill_rect(shade.x, shade.y, shade.w, shade.h, with_alpha(r[0], 0.6f));
      fill_rounded_part(f, A, -4.96f, 2.5f, 4.176f, 3.84f, 3, r[2]);
      // The centre ridge slides with the turn from the front, and a third as far the opposite way
      // from behind.
      const float cx = back ? -0.48f * t : 1.44f * t;
      line(f, f.at(A, cx, 2.4f), f.at(A, cx, 8.4f), 1.1f, back ? with_alpha(r[0], 0.8f) : r[0]);
      const shapes::Rect belt = f.rect(A, -7.44f, 9.12f, 14.88f, 1.44f);
      shapes::fill_rect(belt.x, belt.y, belt.w, belt.h, BELT);
      // The shoulder guards come last so that they overlap the plate's upper corners. The left one
      // takes the lighter r[2], in keeping with light from the left.
      for (const float side : {-1.0f, 1.0f}) {
        const Point p = f.at(A, 7.2f * side, 1.68f);
        ellipse(f, p, 4.56f, 3.504f, INK_85);
        ellipse(f, p, 3.36f, 2.304f, side < 0 ? r[2] : r[1]);
        ellipse(f, f.at(p, -0.72f, -0.768f), 1.44f, 0.624f, r[3]);
      }
      return;
    }
    case BodyPiece::Robe: {
      fill_rounded_part(f, A, -7.92f, 0, 15.84f, 13.92f, 6, r[1]);
      fill_rounded_part(f, A, -5.92f, 2.5f, 5.0688f, 8.92f, 3, r[2]);
      fill_rounded_part(f, A, 2.4f, 3, 4.08f, 7.92f, 2, with_alpha(r[0], 0.5f));
      if (!back) {
        // The collar is a triangle with its point 3.84 units down, and it slides as a whole with
        // the turn.
        const Point a = f.at(A, -2.16f + 1.44f * t, 0), b = f.at(A, 2.16f + 1.44f * t, 0),
                    c = f.at(A, 1.44f * t, 3.84f);
        shapes::fill_triangle(a.x, a.y, b.x, b.y, c.x, c.y, r[0]);
      }
      line(f, f.at(A, -7.92f, 8.16f), f.at(A, 7.92f, 8.16f), 1.7f, CREAM);
      if (!back) {
        // In the side view the belt's loose end hangs on the side away from the face; from the
        // front it hangs at the middle.
        const float e = f.view == PawnView::Side ? -1.92f * t : 0.0f;
        line(f, f.at(A, e, 8.16f), f.at(A, e + 0.48f, 11.52f), 1.3f, CREAM);
      }
      if (variant == 1) {
        for (int k = 0; k < 3; ++k) {
          // The runes stand at -6.6, -1.32 and 3.96, and their strokes lie between 11.32 and 14.12
          // units down, below the belt at 8.16.
          const Point at = f.at(A, -6.6f + 5.28f * static_cast<float>(k), 0);
          rune(f, at, 11.32f, 14.12f, {1.34f, 13.22f}, {3.94f, 12.22f});
        }
      }
      return;
    }
  }
}

void draw_head_piece(const FigureFrame& f, HeadPiece piece, const ColourRamp& r, std::uint8_t variant) {
  // The variant matters to the hat alone, where 1 adds the runes. Unlike the body, a bare head
  // gets nothing drawn here.
  switch (piece) {
    case HeadPiece::None: return;
    case HeadPiece::Hat: draw_hat(f, r, variant == 1); return;
    case HeadPiece::Cowl: draw_cowl(f, r); return;
    case HeadPiece::FullHelm: draw_full_helm(f, r); return;
  }
}

}  // namespace dm::client
