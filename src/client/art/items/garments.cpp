/*
 * Paints five garments as flat layered polygons in untilted design units. The entry function picks
 * a painter by sub-kind and passes it a placement, the colour ramp and whether the piece is
 * trimmed. In the painters, ramp slot 1 is the main cloth, slot 2 a panel on the left and slot 0
 * the accents, such as brim, cuff or sole. Order matters, since fills cover what was drawn before,
 * and each painter adds its trim last, in fixed colours.
 */
#include "client/art/items/garments.hpp"

#include <array>

#include "base/angles.hpp"
#include "client/art/geometry.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// These three do not follow the ramp: TRIM colours the rune marks, BEAD the hat's tip and the
// shoe's toe, BELT the robe's sash.
const Colour TRIM = rgb(220, 212, 255);
const Colour BEAD = rgb(255, 255, 255);
const Colour BELT = rgb(239, 230, 207);

// Takes the width in design units and turns it into pixels, which is what line expects.
void garment_segment(const ArtPlacement& f, Point a, Point b, float width, const Colour& colour) {
  line(f, a, b, width * f.scale, colour);
}

// Maps a braced list of corners and fills it without a fan centre, which suits outlines that bend
// inwards, such as the robe's left panel.
template <std::size_t N>
void filled(const ArtPlacement& f, const Point (&design)[N], const Colour& colour) {
  fill_polygon(mapped(f, design), colour);
}

void hat(const ArtPlacement& f, Palette ramp, bool trimmed) {
  std::array<Point, 20> brim;
  arc_points_into(brim, 0, 0, base::TWO_PI, 20, f.map(0, 10), {18, 5.5f}, f.scale);
  fan(f, 0, 10, brim, slot(ramp, 0));
  shapes::stroke_closed_polyline(brim, 1.1f * f.scale, INK);
  const auto crown = mapped(f, {Point{-10, 10}, {-4, -4}, {1, -12}, {8, -18}, {13, -16}, {6, -9}, {10, 10}});
  fill_polygon(crown, slot(ramp, 1));
  // The panel reuses the crown's first three corners, so a change to one must be made in both. It
  // is painted before the crown's stroke to keep the ink on top.
  filled(f, {Point{-10, 10}, {-4, -4}, {1, -12}, {-1, 10}}, slot(ramp, 2));
  shapes::stroke_closed_polyline(crown, 1.1f * f.scale, INK);
  fan(f, 0, 6.8f, mapped(f, {Point{-10, 4.5f}, {10, 4.5f}, {10.2f, 9}, {-10.2f, 9}}), slot(ramp, 0));
  if (trimmed) {
    // The marks reach 1.6 above and below v 6.8, so from 5.2 to 8.4, within the band's 4.5 to 9.
    draw_rune_trim(f, {-8, 6.8f}, {8, 6.8f}, 5);
    disc(f, 12.5f, -16, 1.8f * f.scale, BEAD);
  }
}

void robe(const ArtPlacement& f, Palette ramp, bool trimmed) {
  const auto body = mapped(f, {Point{-5, -17},
                               {5, -17},
                               {11, -15},
                               {19, 1},
                               {12, 3},
                               {10, -3},
                               {14, 17},
                               {-14, 17},
                               {-10, -3},
                               {-12, 3},
                               {-19, 1},
                               {-11, -15}});
  fill_polygon(body, slot(ramp, 1));
  // The left side up to a slanting front edge from (-5, -17) to (-3, 17); apart from (-3, 17), its
  // corners are copies of the body's.
  filled(f, {Point{-11, -15}, {-5, -17}, {-3, 17}, {-14, 17}, {-10, -3}, {-12, 3}, {-19, 1}}, slot(ramp, 2));
  shapes::stroke_closed_polyline(body, 1.1f * f.scale, INK);
  // Painted after the outline, so the neck opening also covers part of the ink along its top edge.
  filled(f, {Point{-5, -17}, {0, -10}, {5, -17}}, slot(ramp, 0));
  garment_segment(f, {-10.5f, -1}, {10.5f, -1}, 1.6f, BELT);
  garment_segment(f, {3, -1}, {4, 6}, 1.2f, BELT);
  if (trimmed) {
    draw_rune_trim(f, {-12.5f, 14.5f}, {12.5f, 14.5f}, 7);
    // Both sleeves run from the outer end inwards, which keeps the marks mirrored: on the right
    // sleeve the vertical one lands near (16.6, 0.5) and the horizontal one near (13.9, 1.5).
    draw_rune_trim(f, {-18, 0}, {-12.5f, 2}, 2);
    draw_rune_trim(f, {18, 0}, {12.5f, 2}, 2);
  }
}

void skirt(const ArtPlacement& f, Palette ramp, bool trimmed) {
  const auto body = mapped(f, {Point{-9, -14}, {9, -14}, {16, 16}, {-16, 16}});
  fan(f, 0, 2, body, slot(ramp, 1));
  fan(f, -7, 2, mapped(f, {Point{-9, -14}, {-2, -14}, {-4, 16}, {-16, 16}}), slot(ramp, 2));
  shapes::stroke_closed_polyline(body, 1.1f * f.scale, INK);
  const auto band = mapped(f, {Point{-9, -14}, {9, -14}, {9.6f, -10}, {-9.6f, -10}});
  fan(f, 0, -12, band, slot(ramp, 0));
  shapes::stroke_closed_polyline(band, 0.9f * f.scale, INK);
  // The folds spread with the skirt: each foot is 5/3 as far from the middle as its top, as in 4.8
  // to 8. They start just below the band, whose lower edge is at v -10.
  garment_segment(f, {-3, -9}, {-5, 15}, 0.9f, slot(ramp, 0));
  garment_segment(f, {1.2f, -9}, {2, 15}, 0.9f, slot(ramp, 0));
  garment_segment(f, {4.8f, -9}, {8, 15}, 0.9f, slot(ramp, 0));
  if (trimmed) draw_rune_trim(f, {-14, 13.5f}, {14, 13.5f}, 7);
}

void glove(const ArtPlacement& f, Palette ramp, bool trimmed) {
  // The thumb comes first so that the hand covers its root.
  const auto thumb = mapped(f, {Point{-5.06f, -4.29f},
                                {-4.06f, -2},
                                {-3.69f, 0.22f},
                                {-4, 2.02f},
                                {-4.95f, 3.13f},
                                {-6.39f, 3.39f},
                                {-8.11f, 2.75f},
                                {-9.83f, 1.31f},
                                {-11.31f, -0.72f},
                                {-12.31f, -3.01f},
                                {-12.68f, -5.23f},
                                {-12.36f, -7.03f},
                                {-11.41f, -8.15f},
                                {-9.97f, -8.4f},
                                {-8.26f, -7.76f},
                                {-6.53f, -6.32f}});
  fan(f, -8.18f, -2.51f, thumb, slot(ramp, 1));
  shapes::stroke_closed_polyline(thumb, f.scale, INK);
  const auto hand =
      mapped(f, {Point{8.77f, 2.1f}, {7.69f, 4.83f},    {5.65f, 6.93f},    {2.97f, 8.09f},   {0.04f, 8.14f},
                 {-0.94f, 7.96f},    {-3.66f, 6.88f},   {-5.76f, 4.85f},   {-6.93f, 2.17f},  {-6.98f, -0.76f},
                 {-5.37f, -9.62f},   {-4.29f, -12.34f}, {-2.25f, -14.44f}, {0.43f, -15.6f},  {3.36f, -15.65f},
                 {4.34f, -15.47f},   {7.06f, -14.4f},   {9.16f, -12.36f},  {10.33f, -9.68f}, {10.38f, -6.75f}});
  fan(f, 1.7f, -3.76f, hand, slot(ramp, 1));
  // Two corners appear twice, where the arcs of a rounded end meet; each repeat only adds an empty
  // triangle to the fan.
  fan(f, -2.06f, -5.46f,
      mapped(f, {Point{0.22f, 1.56f}, {-0.28f, 2.83f},   {-1.23f, 3.82f},   {-2.48f, 4.36f},   {-3.85f, 4.38f},
                 {-3.85f, 4.38f},     {-5.12f, 3.88f},   {-6.1f, 2.93f},    {-6.64f, 1.68f},   {-6.66f, 0.31f},
                 {-4.34f, -12.48f},   {-3.83f, -13.75f}, {-2.88f, -14.73f}, {-1.63f, -15.27f}, {-0.27f, -15.29f},
                 {-0.27f, -15.29f},   {1, -14.79f},      {1.99f, -13.84f},  {2.53f, -12.59f},  {2.55f, -11.22f}}),
      slot(ramp, 2));
  shapes::stroke_closed_polyline(hand, 1.1f * f.scale, INK);
  // The cuff slants by about 10 degrees and overlaps the hand's lower edge. Its four ribs are set
  // about (3.9, 0.7) apart, along the same slant.
  const auto cuff = mapped(f, {Point{-9.12f, 5.46f}, {8.59f, 8.68f}, {7.15f, 16.55f}, {-10.56f, 13.33f}});
  fan(f, -0.99f, 11, cuff, slot(ramp, 0));
  garment_segment(f, {-5.37f, 7.16f}, {-6.44f, 13.06f}, 0.8f, slot(ramp, 1));
  garment_segment(f, {-1.43f, 7.87f}, {-2.51f, 13.77f}, 0.8f, slot(ramp, 1));
  garment_segment(f, {2.5f, 8.59f}, {1.43f, 14.49f}, 0.8f, slot(ramp, 1));
  garment_segment(f, {6.44f, 9.3f}, {5.36f, 15.21f}, 0.8f, slot(ramp, 1));
  shapes::stroke_closed_polyline(cuff, f.scale, INK);
  if (trimmed) {
    // The marks have the length and width of those in draw_rune_trim, but sit almost level with
    // each other, where that function would raise the horizontal one by 0.6.
    garment_segment(f, {0.83f, -7.55f}, {0.83f, -4.35f}, 1.1f, TRIM);
    garment_segment(f, {2.67f, -5.92f}, {5.87f, -5.92f}, 1.1f, TRIM);
  }
}

// The front shoe; the back one is the same moved by (6, -14).
void shoe(const ArtPlacement& f, Palette ramp, bool trimmed) {
  const auto body = mapped(f, {Point{-14.05f, 12.95f},
                               {-14.9f, 4.45f},
                               {-11.5f, 1.05f},
                               {-6.4f, 1.9f},
                               {-4.7f, 5.3f},
                               {2.1f, 7},
                               {7.2f, 6.15f},
                               {10.6f, 1.9f},
                               {11.45f, 7.85f},
                               {8.05f, 12.95f}});
  fill_polygon(body, slot(ramp, 1));
  // The panel stops at v 9.12, which leaves a strip of the main colour above the sole at 12.95.
  filled(f,
         {Point{-14.9f, 4.45f},
          {-11.5f, 1.05f},
          {-6.4f, 1.9f},
          {-4.7f, 5.3f},
          {2.1f, 7},
          {1.25f, 9.12f},
          {-14.05f, 9.12f}},
         slot(ramp, 2));
  shapes::stroke_closed_polyline(body, 0.94f * f.scale, INK);
  filled(f, {Point{-11.5f, 1.05f}, {-6.4f, 1.9f}, {-7.25f, 3.17f}, {-11.5f, 2.75f}}, slot(ramp, 0));
  // Drawn after the outline and wider than it, 1.36 against 0.94, so the sole replaces the ink
  // along the bottom edge.
  garment_segment(f, {-14.05f, 12.95f}, {8.05f, 12.95f}, 1.36f, slot(ramp, 0));
  if (trimmed) disc(f, 10.6f, 2.75f, 1.36f * f.scale, BEAD);
}

}  // namespace

void draw_rune_trim(const ArtPlacement& f, Point a, Point b, unsigned n) {
  for (unsigned k = 0; k < n; ++k) {
    // Marks sit in the middle of n equal parts, not on the ends: n = 2 gives t = 0.25 and 0.75.
    // With n = 0 the loop does not run, so there is no division by zero.
    const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
    const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    if (k % 2 == 0) {
      garment_segment(f, {p.x, p.y - 1.6f}, {p.x, p.y + 1.6f}, 1.1f, TRIM);
    } else {
      // Horizontal marks lie 0.6 above the path, while vertical ones are centred on it. Neither
      // kind follows the slope from a to b.
      garment_segment(f, {p.x - 1.6f, p.y - 0.6f}, {p.x + 1.6f, p.y - 0.6f}, 1.1f, TRIM);
    }
  }
}

void draw_item_garment(float x, float y, float scale, std::uint8_t sub_kind, const GarmentLook& garment) {
  const ArtPlacement f{x, y, 1, 0, scale};
  // Only variant 1 adds the trim; any other value gives the plain garment.
  const bool trimmed = garment.variant == 1;
  switch (sub_kind) {
    case 0:
      hat(f, garment.ramp, trimmed);
      break;
    case 1:
      robe(f, garment.ramp, trimmed);
      break;
    case 2:
      skirt(f, garment.ramp, trimmed);
      break;
    case 3:
      glove(f, garment.ramp, trimmed);
      break;
    case 4:
      // The shift is scaled because a placement's origin is in pixels. It puts the back shoe's
      // lowest corners at v -1.05, just above the front shoe's top at 1.05.
      shoe({x + 6 * scale, y - 14 * scale, 1, 0, scale}, garment.ramp, trimmed);
      shoe(f, garment.ramp, trimmed);
      break;
    default:
      break;
  }
}

}  // namespace dm::client
