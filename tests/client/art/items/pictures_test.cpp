// The charts, catch, garments, weapons, hides, drinks, fletching, magic
// gear and materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "client/art/items/brewing.hpp"
#include "client/art/items/charts.hpp"
#include "client/art/items/fish.hpp"
#include "client/art/items/fletching.hpp"
#include "client/art/items/garments.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/item_pieces.hpp"
#include "client/art/items/knife_shafts.hpp"
#include "client/art/items/loot/hides.hpp"
#include "client/art/items/melee.hpp"
#include "client/art/items/ramps.hpp"
#include "client/art/items/staff_tome.hpp"
#include "client/art/weapons.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace testing_recorded;

// Coordinates here are written to two or three decimals, so exact comparison is not possible.
constexpr float PICTURE_TOL = 1e-3f;
constexpr float PI = std::numbers::pi_v<float>;

// With the defaults the centre is the origin and the scale is 56 / 56 = 1, so recorded coordinates
// can be read as design units.
Meshes picture(const game::ItemDef& item, float x = 0, float y = 0, float size = 56) {
  return record([&] { draw_item_art(item_art_of(item), x, y, size); });
}

// The reference points into the item's art record, so tests copy it before changing a field.
// std::get throws if the record holds another payload type, which fails the test.
template <class Payload>
const Payload& payload_of(const game::ItemDef& item) {
  return std::get<Payload>(item_art_of(item)->payload);
}

// Every vertex finite and no further from (cx, cy) than `reach` on either axis.
void expect_inside(const Meshes& meshes, float cx, float cy, float reach, const std::string& what) {
  // The ASSERT lines leave only this helper; the calling test carries on with its next picture.
  ASSERT_FALSE(meshes.empty()) << what;
  for (const ShapeMesh& m : meshes) {
    for (const shapes::ShapeVertex& v : m.vertices) {
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
      ASSERT_LE(std::fabs(v.x - cx), reach) << what;
      ASSERT_LE(std::fabs(v.y - cy), reach) << what;
    }
  }
}

// The middle of a mesh's bounding box.
Point box_centre(const ShapeMesh& m) {
  // Starts from the first vertex, so the mesh must have at least one.
  Point lo = at(m, 0), hi = lo;
  for (const shapes::ShapeVertex& v : m.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

// Distance from p to the segment a-b.
float to_segment(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // t is the projection of p on the line through a and b. Clamping it to 0..1 makes a point past
  // either end measure to that end. a and b must differ, or the division has a zero divisor.
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return dist(p, {a.x + t * dx, a.y + t * dy});
}

TEST(ItemPictures, GearKindsSharingADrawerDifferOnlyInColour) {
  namespace it = game::items;
  // Each row lists items whose pictures must have the same shape; the members are compared with
  // the row's first item.
  const std::vector<std::vector<const game::ItemDef*>> kinds = {
      {&it::bound_atlas, &it::illuminated_atlas, &it::master_atlas},
      {&it::bone_arrowheads, &it::bronze_arrowheads, &it::iron_arrowheads, &it::steel_arrowheads},
      {&it::shortbow, &it::oak_shortbow, &it::larch_shortbow},
      {&it::apprentice_staff, &it::student_staff, &it::scholar_staff},
      {&it::student_tome, &it::scholar_tome},
      {&it::spark_scroll, &it::flare_scroll, &it::splinter_scroll},
      {&it::force_shard, &it::bright_shard, &it::still_shard},
      {&it::bronze_mace, &it::iron_mace, &it::steel_mace},
      {&it::student_hat, &it::scholar_hat},
      {&it::student_robe, &it::scholar_robe},
      {&it::student_skirt, &it::scholar_skirt},
      {&it::student_gloves, &it::scholar_gloves},
      {&it::student_shoes, &it::scholar_shoes},
  };
  for (const auto& kind : kinds) {
    const auto first = picture(*kind[0], 7, 9);
    for (std::size_t i = 1; i < kind.size(); ++i) {
      const auto other = picture(*kind[i], 7, 9);
      // The two checks work as a pair: the geometry matches and yet the meshes are not equal,
      // which leaves the colours as the difference.
      EXPECT_TRUE(same_geometry(first, other)) << kind[i]->key;
      EXPECT_FALSE(shapes::meshes_equal(first, other)) << kind[i]->key;
    }
  }
}

// Every item of these kinds draws its own picture, not the dark disc that
// stands in for a missing one.
TEST(ItemPictures, NoneOfTheseKindsIsTheBareDisc) {
  const ItemArtTag tags[] = {
      ItemArtTag::Chart,        ItemArtTag::Fish,        ItemArtTag::Shrimp,     ItemArtTag::CookedSalmon,
      ItemArtTag::Cowhide,      ItemArtTag::BadgerHide,  ItemArtTag::Barm,       ItemArtTag::FirstPint,
      ItemArtTag::Knife,        ItemArtTag::ArrowShafts, ItemArtTag::Arrowheads, ItemArtTag::Sinew,
      ItemArtTag::Shortbow,     ItemArtTag::Staff,       ItemArtTag::Tome,       ItemArtTag::SpellScroll,
      ItemArtTag::ReturnScroll, ItemArtTag::Shard,       ItemArtTag::Wool,       ItemArtTag::Parchment,
      ItemArtTag::Garment,      ItemArtTag::MeleeWeapon};
  // Drawn at the origin at scale 1, the same place picture() uses by default, so a placeholder
  // would match it mesh for mesh.
  const auto disc = record([] { draw_item_placeholder(0, 0, 1); });
  std::size_t seen = 0;
  for (const game::ItemDef* item : game::item_registry().defs) {
    const ItemArt* art = item_art_of(*item);
    ASSERT_NE(art, nullptr) << item->key;
    if (std::find(std::begin(tags), std::end(tags), art->tag) == std::end(tags)) continue;
    ++seen;
    EXPECT_FALSE(shapes::meshes_equal(picture(*item), disc)) << item->key;
  }
  // Guards the filter above: if no item had one of the tags, the loop would pass without checking
  // anything.
  EXPECT_GT(seen, 0u);
}

// Paper sheets are outlined first and filled over: the fill's corners are
// the outline's centre line, so half the outline shows outside.
TEST(ChartPictures, SheetBorderShowsHalfItsWidthOutsideTheFill) {
  struct Case {
    const game::ItemDef& item;
    // The corners go round the sheet in order, so each one and the next form an edge, and the last
    // joins the first.
    std::array<Point, 4> sheet;
    shapes::Colour paper;
  };
  const Case cases[] = {
      {game::items::survey_sheet,
       {{{-18.49f, -16.58f}, {13.19f, -21.05f}, {18.49f, 16.58f}, {-13.19f, 21.05f}}},
       rgb(244, 230, 196)},
      {game::items::fair_copy,
       {{{-13.43f, -20.14f}, {16.47f, -17.74f}, {13.43f, 20.14f}, {-16.47f, 17.74f}}},
       rgb(255, 250, 240)},
      {game::items::master_atlas,
       {{{-15.53f, -14.52f}, {15.32f, -17.62f}, {18.81f, 17.21f}, {-12.03f, 20.3f}}},
       rgb(230, 210, 164)},
      {game::items::landlords_commission,
       {{{-16.32f, -7.67f}, {17.51f, -4.27f}, {15.02f, 20.6f}, {-18.81f, 17.21f}}},
       rgb(244, 230, 196)},
  };
  for (const Case& c : cases) {
    const auto meshes = picture(c.item);
    ASSERT_GE(meshes.size(), 3u) << c.item.key;
    const ShapeMesh& outline = meshes[0];
    EXPECT_EQ(colour_of(outline), bytes_of(INK)) << c.item.key;
    float widest = 0;
    for (std::size_t v = 0; v < outline.vertices.size(); ++v) {
      float nearest = 1e9f;
      for (std::size_t e = 0; e < 4; ++e)
        nearest = std::min(nearest, to_segment(at(outline, v), c.sheet[e], c.sheet[(e + 1) % 4]));
      widest = std::max(widest, nearest);
    }
    EXPECT_NEAR(widest, 1.3f, PICTURE_TOL) << c.item.key;
    // Two triangles of paper right after, spanning the sheet's corners.
    for (std::size_t t : {1u, 2u}) {
      EXPECT_EQ(colour_of(meshes[t]), bytes_of(c.paper)) << c.item.key;
      for (std::size_t v = 0; v < 3; ++v) {
        const Point p = at(meshes[t], v);
        // Which corner goes with which vertex is left open, so the sheet may be split along either
        // diagonal.
        EXPECT_TRUE(std::any_of(c.sheet.begin(), c.sheet.end(), [&](Point q) { return dist(p, q) < PICTURE_TOL; }))
            << c.item.key;
      }
    }
  }
  // Kinds other than the atlas ignore the ramps.
  const ChartArt bare{0, {}, {}};
  // Same kind as the bare chart, with ramps that would show at once if they were used.
  const ChartArt coloured{0, RED_RAMP, STEEL_RAMP};
  EXPECT_TRUE(shapes::meshes_equal(record([&] { draw_item_chart(0, 0, 1, bare); }),
                                   record([&] { draw_item_chart(0, 0, 1, coloured); })));
}

// With the spots left off, the raw salmon is the raw trout scaled by
// 1.25 / 1.1 about the design point (1, 0).
TEST(FishPictures, SalmonIsTheUnspottedTroutScaledAboutItsDesignPoint) {
  const FishArt& trout = payload_of<FishArt>(game::items::raw_trout);
  const FishArt& salmon = payload_of<FishArt>(game::items::raw_salmon);
  EXPECT_FALSE(salmon.speckled);
  // Works on a copy, because the payload reference belongs to the shared art table.
  FishArt plain_trout = trout;
  plain_trout.speckled = false;
  FishArt salmon_shape = plain_trout;
  // Only the size is taken from the salmon; the remaining fields stay the trout's, so scale is the
  // one thing that can differ between the two recordings.
  salmon_shape.size = salmon.size;
  const auto small = record([&] { draw_item_fish(0, 0, 1, plain_trout); });
  const auto large = record([&] { draw_item_fish(0, 0, 1, salmon_shape); });
  ASSERT_EQ(small.size(), large.size());
  // The point (1, 0) stays where it is and the rest moves away from it: x 12 goes to 1 + 11 * 1.25
  // / 1.1 = 13.5.
  const float k = 1.25f / 1.1f;
  for (std::size_t i = 0; i < small.size(); ++i) {
    ASSERT_EQ(small[i].vertices.size(), large[i].vertices.size()) << i;
    for (std::size_t v = 0; v < small[i].vertices.size(); ++v) {
      const Point p = at(small[i], v);
      EXPECT_POINT(at(large[i], v), 1 + k * (p.x - 1), k * p.y, 2e-3f);
    }
  }
  // The salmon is that shape in its own colours.
  EXPECT_TRUE(same_geometry(large, picture(game::items::raw_salmon)));

  // The trout adds six dark spots, after the flesh stripe.
  const auto spotted = picture(game::items::raw_trout);
  ASSERT_EQ(spotted.size(), small.size() + 6);
  // The stripe is found by its colour, so the spots can be located without fixing how many meshes
  // come before it.
  std::size_t stripe = 0;
  while (stripe < spotted.size() && colour_of(spotted[stripe]) != bytes_of(*trout.flesh)) ++stripe;
  // Makes sure the stripe was found and that six meshes follow it, since the loop below indexes
  // them unchecked.
  ASSERT_LT(stripe + 6, spotted.size());
  for (std::size_t s = stripe + 1; s <= stripe + 6; ++s) {
    EXPECT_EQ(colour_of(spotted[s]), bytes_of(trout.body[0]));
    // Spots grow with the fish: 0.9 units at size 1.1 is a radius of 0.99.
    EXPECT_NEAR(disc_radius(spotted[s]), 0.9f * 1.1f, PICTURE_TOL);
  }
  // The first spot shows the same mapping, size first and then the shift by 1: 1 - 1.1 * 8.023 =
  // -7.825.
  EXPECT_POINT(disc_centre(spotted[stripe + 1]), 1 + 1.1f * -8.023f, 1.1f * -0.798f, PICTURE_TOL);
}

TEST(FishPictures, CharringMovesTheFishDownAndSmokeReplacesTheHighlight) {
  // A copy of the trout's record with charring switched on, so one drawing shows the marks of both
  // states.
  FishArt both = payload_of<FishArt>(game::items::trout);
  both.charred = true;
  const auto meshes = record([&] { draw_item_fish(0, 0, 1, both); });
  const auto bytes = [&](std::size_t i) { return colour_of(meshes[i]); };
  // Smoke puffs last, neither scaled by the size nor moved down.
  const std::size_t n = meshes.size();
  EXPECT_EQ(bytes(n - 1), bytes_of(rgb(162, 156, 147, 0.55f)));
  EXPECT_POINT(disc_centre(meshes[n - 1]), 3, -21, PICTURE_TOL);
  EXPECT_NEAR(disc_radius(meshes[n - 1]), 2.4f, PICTURE_TOL);
  EXPECT_POINT(disc_centre(meshes[n - 2]), -2, -15, PICTURE_TOL);
  // Before them the charred eye and its small pupil, two units lower.
  EXPECT_EQ(bytes(n - 4), bytes_of(rgb(90, 82, 75)));
  // The drop of 2 is added after scaling, so it is not multiplied by 1.1: 2 - 1.1 * 7.584 =
  // -6.342. The puffs above have neither term.
  EXPECT_POINT(disc_centre(meshes[n - 4]), 1 + 1.1f * 10.851f, 2 + 1.1f * -7.584f, PICTURE_TOL);
  EXPECT_NEAR(disc_radius(meshes[n - 3]), 0.8f * 1.1f, PICTURE_TOL);
  // Grill marks and embers both show.
  const auto count = [&](const shapes::Colour& c) {
    return std::count_if(meshes.begin(), meshes.end(), [&](const ShapeMesh& m) { return colour_of(m) == bytes_of(c); });
  };
  // The grill marks reuse the first body colour at alpha 0.85, which tells them apart from opaque
  // parts in that colour.
  EXPECT_EQ(count(shapes::Colour{both.body[0].r, both.body[0].g, both.body[0].b, 0.85f}), 3);
  EXPECT_EQ(count(rgb(255, 154, 60, 0.85f)), 2);
}

TEST(GarmentPictures, RuneTrimAlternatesUprightMarks) {
  const ArtPlacement f{0, 0, 1, 0, 1};
  // Two marks sit in the middle of two equal parts, at 1/4 and 3/4 of the way. The path is 5.5
  // wide and 2 high, so the centres are (-16.625, 0.5) and (-13.875, 1.5).
  const auto marks = record([&] { draw_rune_trim(f, {-18, 0}, {-12.5f, 2}, 2); });
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_POINT(mid(marks[0], 0, 1), -16.625f, 0.5f - 1.6f, PICTURE_TOL);
  EXPECT_POINT(mid(marks[0], 2, 3), -16.625f, 0.5f + 1.6f, PICTURE_TOL);
  // The second mark lies flat: 3.2 units wide and 0.6 above its centre, where the first one stands
  // 3.2 high.
  EXPECT_POINT(mid(marks[1], 0, 1), -13.875f - 1.6f, 1.5f - 0.6f, PICTURE_TOL);
  EXPECT_POINT(mid(marks[1], 2, 3), -13.875f + 1.6f, 1.5f - 0.6f, PICTURE_TOL);
  for (const ShapeMesh& m : marks) {
    EXPECT_NEAR(dist(at(m, 0), at(m, 1)), 1.1f, PICTURE_TOL);
    EXPECT_EQ(colour_of(m), bytes_of(rgb(220, 212, 255)));
  }
  // Zero marks must draw nothing, although the spacing is found by dividing the path into that
  // many parts.
  EXPECT_TRUE(record([&] { draw_rune_trim(f, {0, 0}, {1, 1}, 0); }).empty());
}

TEST(GarmentPictures, OnlyTrimmedPiecesShowRunesAndBeads) {
  namespace it = game::items;
  // Plain and trimmed versions of the same garment, so the trim is what the mesh counts below
  // compare.
  const std::pair<const game::ItemDef*, const game::ItemDef*> pieces[] = {
      {&it::apprentice_hat, &it::student_hat},     {&it::apprentice_robe, &it::student_robe},
      {&it::apprentice_skirt, &it::student_skirt}, {&it::apprentice_gloves, &it::student_gloves},
      {&it::apprentice_shoes, &it::student_shoes},
  };
  const auto has = [](const Meshes& meshes, const shapes::Colour& c) {
    return std::any_of(meshes.begin(), meshes.end(), [&](const ShapeMesh& m) { return colour_of(m) == bytes_of(c); });
  };
  for (const auto& [plain, trimmed] : pieces) {
    const auto p = picture(*plain), t = picture(*trimmed);
    EXPECT_FALSE(has(p, rgb(220, 212, 255)) || has(p, rgb(255, 255, 255))) << plain->key;
    // Either colour is enough, because a trimmed piece may carry runes, beads or both; a plain one
    // must have neither.
    EXPECT_TRUE(has(t, rgb(220, 212, 255)) || has(t, rgb(255, 255, 255))) << trimmed->key;
    EXPECT_LT(p.size(), t.size()) << trimmed->key;
  }
}

// Points of the weapon frame, where the blade runs up and to the right.
Point weapon_point(float t, float n) { return {t * 0.706825f + n * 0.707388f, -t * 0.707388f + n * 0.706825f}; }

TEST(MeleePictures, MaceLiesOnTheDiagonal) {
  const auto meshes = record([] { draw_item_melee_weapon(0, 0, 1, 2, IRON_RAMP); });
  // The head's star from its point on the axis, in the metal.
  const auto head = std::find_if(meshes.begin(), meshes.end(), [](const ShapeMesh& m) {
    // The head is picked out by its size and colour: 36 vertices are twelve triangles, in the
    // ramp's second colour.
    return m.vertices.size() == 36 && colour_of(m) == bytes_of(IRON_RAMP[1]);
  });
  ASSERT_NE(head, meshes.end());
  const Point tip = weapon_point(27.38f, 0);
  EXPECT_POINT(fan_corner(*head, 0), tip.x, tip.y, 2e-3f);
  // Vertex 0 is the hub of the fan, 15.2 units along the axis, whereas fan_corner 0 above is the
  // first point of the rim.
  EXPECT_POINT(at(*head, 0), weapon_point(15.2f, 0).x, weapon_point(15.2f, 0).y, 2e-3f);
  // The top knob closes the picture: ink rim, metal, glint.
  const std::size_t n = meshes.size();
  // The glint is 0.84 further along and 0.85 to the negative side, which the diagonal turns into a
  // move of about 1.2 units almost straight up on screen.
  const Point knob = weapon_point(28.2f, 0), glint = weapon_point(29.04f, -0.85f);
  EXPECT_POINT(disc_centre(meshes[n - 3]), knob.x, knob.y, 2e-3f);
  EXPECT_NEAR(disc_radius(meshes[n - 3]), 3.3f, PICTURE_TOL);
  EXPECT_EQ(colour_of(meshes[n - 3]), bytes_of(INK));
  EXPECT_POINT(disc_centre(meshes[n - 1]), glint.x, glint.y, 0.01f);
  EXPECT_EQ(colour_of(meshes[n - 1]), bytes_of(IRON_RAMP[3]));
}

// The bladed weapons are the shared blade piece on the diagonal: the dagger
// with its placement and its lines 1.12 times the sword's.
TEST(MeleePictures, BladesAreTheSharedBladeOnTheDiagonal) {
  struct Case {
    std::uint8_t sub_kind;
    // unit is the placement's scale and also the line scale, so the dagger's 1.12 * 2 enlarges
    // both. shift slides the blade along its own axis.
    float unit, shift;
    const BladeSpec& blade;
  };
  // Sub-kind 2 is missing because that is the mace, which has its own drawing.
  const Case cases[] = {
      {0, 1.12f * 2, -0.5f, blade_specs[0]}, {1, 2, -4.3f, blade_specs[1]}, {3, 2, -4.6f, blade_specs[2]}};
  for (const Case& c : cases) {
    const auto drawn = record([&] { draw_item_melee_weapon(5, 6, 2, c.sub_kind, STEEL_RAMP); });
    const auto expected = record(
        [&] { draw_blade_weapon(ArtPlacement::at(5, 6, 0.785f, c.unit), c.shift, c.unit, STEEL_RAMP, c.blade); });
    EXPECT_TRUE(shapes::meshes_equal(drawn, expected)) << int(c.sub_kind);
  }
  // Blade, lit half and ridge come before the blade's outline.
  const auto dagger = picture(game::items::iron_dagger), sword = picture(game::items::iron_sword);
  ASSERT_GT(dagger.size(), 3u);
  ASSERT_GT(sword.size(), 3u);
  // Index 3 follows the three fills, so the stroke is measured on the outline and not on the
  // ridge.
  EXPECT_EQ(colour_of(dagger[3]), bytes_of(INK));
  // 1.3 * 1.12 = 1.456: the dagger's outline is thicker than the sword's by its scale.
  EXPECT_NEAR(dist(at(dagger[3], 0), at(dagger[3], 1)), 1.456f, PICTURE_TOL);
  EXPECT_NEAR(dist(at(sword[3], 0), at(sword[3], 1)), 1.3f, PICTURE_TOL);
  EXPECT_EQ(blade_specs[0].edge, 0u);
  EXPECT_EQ(blade_specs[1].edge, 1u);
  EXPECT_EQ(blade_specs[2].balls.size(), 3u);
}

TEST(HidePictures, OneOutlineTurnedEitherWay) {
  const auto cow = record([] { draw_item_cowhide(0, 0, 1); });
  const auto badger = record([] { draw_item_badger_hide(0, 0, 1, GRITTED_RAMP); });
  // Both corners come from the design point (-14, -9). Turned by -0.12 it lands at (-14.976,
  // -7.259), and turned by about 0.1 the other way at (-13.03, -10.35).
  EXPECT_POINT(fan_corner(cow[0], 0), -14.976f, -7.259f, PICTURE_TOL);
  EXPECT_POINT(fan_corner(badger[0], 0), -13.03f, -10.35f, 0.006f);
  EXPECT_EQ(colour_of(cow[0]), bytes_of(rgb(233, 229, 220)));
  EXPECT_EQ(colour_of(badger[0]), bytes_of(GRITTED_RAMP[1]));
  // The lit patch is fanned from its second point: points 1-4 and 18 shrunk.
  const Point second = ArtPlacement::at(0, 0, -0.12f, 1).map(0.6f * -9 - 2, 0.6f * -11 - 2);
  EXPECT_POINT(at(cow[1], 0), second.x, second.y, PICTURE_TOL);
  // A fan over five points whose hub is one of them, with three vertices to a triangle: five
  // triangles make 15.
  EXPECT_EQ(cow[1].vertices.size(), 15u);
  EXPECT_EQ(colour_of(cow.back()), bytes_of(INK));
  EXPECT_EQ(colour_of(badger.back()), bytes_of(INK));
}

// Bubbles: all ink rims first, 1.2 larger, then froth and gleam in turn.
TEST(BrewingPictures, FoamRimsGoDownBeforeAnyFroth) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::vector<std::array<float, 3>> bubbles;
    // Needed because the foam is located from the end of the recording, and the pint draws one
    // more mesh after it.
    std::size_t after;  // meshes drawn after the foam
  };
  const Case cases[] = {
      {"barm", [] { draw_item_barm(0, 0, 1); }, {{-4, -7, 3.6f}, {0.5f, -9, 4.4f}, {4.5f, -6.8f, 3.4f}}, 0},
      {"pint",
       [] { draw_item_first_pint(0, 0, 1); },
       {{-4.5f, -9, 3.4f}, {-0.5f, -11, 4}, {4, -9.6f, 3.6f}, {7, -8, 2.2f}},
       1},
  };
  for (const Case& c : cases) {
    const auto meshes = record(c.draw);
    const std::size_t n = c.bubbles.size();
    ASSERT_GE(meshes.size(), 3 * n + c.after) << c.what;
    // Three meshes a bubble: the pint's four bubbles start 12 + 1 = 13 meshes before the end.
    const std::size_t first = meshes.size() - c.after - 3 * n;
    for (std::size_t b = 0; b < n; ++b) {
      const auto [bx, by, r] = c.bubbles[b];
      // With three bubbles the rims are meshes 0 to 2 of the foam, the froth 3, 5 and 7 and the
      // gleams 4, 6 and 8. Drawing each rim with its own froth would put ink lines across the
      // neighbouring bubbles.
      const ShapeMesh& rim = meshes[first + b];
      const ShapeMesh& froth = meshes[first + n + 2 * b];
      const ShapeMesh& gleam = meshes[first + n + 2 * b + 1];
      EXPECT_EQ(colour_of(rim), bytes_of(INK)) << c.what << b;
      EXPECT_NEAR(disc_radius(rim), r + 1.2f, PICTURE_TOL) << c.what << b;
      EXPECT_POINT(disc_centre(froth), bx, by, PICTURE_TOL);
      EXPECT_NEAR(disc_radius(froth), r, PICTURE_TOL) << c.what << b;
      EXPECT_EQ(colour_of(froth), bytes_of(rgb(239, 231, 212))) << c.what << b;
      // The gleam's offset is the same for large and small bubbles; it does not scale with the
      // radius.
      EXPECT_POINT(disc_centre(gleam), bx - 0.6f, by - 0.8f, PICTURE_TOL);
    }
  }
}

TEST(KnifePicture, TipFollowsTheAngle) {
  const auto flat = record([] { draw_item_knife(10, 20, 2, 0); });
  // At angle 0 the tip lies 20 units right of and one unit above the centre, so scale 2 puts it at
  // (50, 18).
  EXPECT_POINT(fan_corner(flat[0], 2), 10 + 20 * 2, 20 - 2, PICTURE_TOL);
  const auto item = picture(game::items::knife);
  EXPECT_POINT(fan_corner(item[0], 0), -3.508f, -0.832f, PICTURE_TOL);
  // The item is the same knife turned by -0.75; the angle belongs to the call and not to the
  // drawing.
  EXPECT_TRUE(shapes::meshes_equal(item, record([] { draw_item_knife(0, 0, 1, -0.75f); })));
}

// Benches and decor lay the knife at any angle.
TEST(KnifePicture, EveryAngleStaysFiniteAndInsideItsSquare) {
  // 49 angles in steps of 7.5 degrees, with both -PI and PI included.
  for (int i = 0; i <= 48; ++i) {
    const float angle = -PI + 2 * PI * static_cast<float>(i) / 48;
    for (float size : {20.0f, 56.0f}) {
      const auto first = record([&] { draw_item_knife(-40, 300, size / 56, angle); });
      EXPECT_TRUE(shapes::meshes_equal(first, record([&] { draw_item_knife(-40, 300, size / 56, angle); })));
      expect_inside(first, -40, 300, size, "knife");
    }
  }
}

TEST(ShaftsPicture, ThreeShaftsUpToTheRightUnderOneBand) {
  const auto meshes = record([] { draw_item_arrow_shafts(0, 0, 1); });
  // Per shaft three capped lines of three meshes each, then the band.
  ASSERT_EQ(meshes.size(), 29u);
  // Nine meshes to a shaft make mesh 9 the start of the second one. Its ends are opposite points,
  // so this shaft runs through the centre.
  EXPECT_POINT(mid(meshes[9], 0, 1), -13.767f, 11.596f, PICTURE_TOL);
  EXPECT_POINT(mid(meshes[9], 2, 3), 13.767f, -11.596f, PICTURE_TOL);
  EXPECT_NEAR(dist(at(meshes[9], 0), at(meshes[9], 1)), 4.8f, PICTURE_TOL);
  // The band follows the 27 shaft meshes, so it is painted over them.
  EXPECT_POINT(fan_corner(meshes[27], 0), -7.126f, -3.804f, PICTURE_TOL);
  EXPECT_EQ(colour_of(meshes[27]), bytes_of(rgb(122, 90, 58)));
  // The gleam keeps its screen offset up and to the left.
  const Point p{-13.767f, 11.596f}, q{13.767f, -11.596f};
  // Mesh 15 is the third line of the middle shaft. It starts a tenth of the way along, and the
  // shift by (-0.5, -0.5) is added on screen, not turned with the shaft: x is -11.014 - 0.5 =
  // -11.514.
  EXPECT_POINT(mid(meshes[15], 0, 1), 0.9f * p.x + 0.1f * q.x - 0.5f, 0.9f * p.y + 0.1f * q.y - 0.5f, PICTURE_TOL);
}

TEST(SinewPicture, SpiralWindsOutFromFourToThirteenUnits) {
  const auto meshes = record([] { draw_item_sinew(0, 0, 1); });
  ASSERT_EQ(meshes.size(), 3u);
  const ShapeMesh& dark = meshes[0];
  // Two vertices a point make 40 points, so point k has vertices 2k and 2k + 1.
  ASSERT_EQ(dark.vertices.size(), 80u);
  EXPECT_POINT(mid(dark, 0, 1), 4, 0, PICTURE_TOL);
  // The last point lies 3.2 turns on, on the ellipse of radii 13 and 9.36.
  const Point end = mid(dark, 78, 79);
  // 3.2 turns are 6.4 * PI. The vertical radius is 0.72 times the horizontal one, 13 * 0.72 =
  // 9.36, which flattens the coil.
  EXPECT_POINT(end, 13 * std::cos(6.4f * PI), 9.36f * std::sin(6.4f * PI), PICTURE_TOL);
  EXPECT_NEAR(dist(at(dark, 0), at(dark, 1)), 3.6f, PICTURE_TOL);
  EXPECT_EQ(colour_of(dark), bytes_of(INK));
  // The highlight follows points 24 to 35, up and left.
  const ShapeMesh& light = meshes[2];
  // Points 24 to 35 are twelve points, hence 24 vertices; their places in the dark line are 48 to
  // 71.
  ASSERT_EQ(light.vertices.size(), 24u);
  const Point p24 = mid(dark, 48, 49), p35 = mid(dark, 70, 71);
  EXPECT_POINT(mid(light, 0, 1), p24.x - 0.6f, p24.y - 0.6f, PICTURE_TOL);
  EXPECT_POINT(mid(light, 22, 23), p35.x - 0.6f, p35.y - 0.6f, PICTURE_TOL);
}

TEST(ShortbowPicture, TheSharedBowAlongTheFallingDiagonal) {
  // The bow's centre is one unit right of the item's. Its direction is the cosine and sine of
  // 0.78, and with y growing downwards a positive sine makes it fall to the right.
  const auto item = picture(game::items::oak_shortbow, 3, 4);
  EXPECT_TRUE(shapes::meshes_equal(item, record([] {
                                     draw_bow({3 + 1, 4, 0.710913539f, 0.703279376f, 1.15f}, 1.15f, OAK_RAMP, 0);
                                   })));
}

// A held book follows the hand: a turned pose turns every point about its
// centre; the line scale alone sets the widths.
TEST(TomePicture, PosesTurnThePictureAndStayInsideTheSquare) {
  for (std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}}) {
    const auto upright = record([&] { draw_item_tome({0, 0, 1, 0, 1}, 1, BROWN_COVER_RAMP, FORCE_RAMP, kind); });
    // Cosine 0 and sine 1 are a quarter turn, which takes (x, y) to (-y, x); the check below
    // expects exactly that of the mesh centres.
    const auto turned = record([&] { draw_item_tome({0, 0, 0, 1, 1}, 1, BROWN_COVER_RAMP, FORCE_RAMP, kind); });
    ASSERT_EQ(upright.size(), turned.size());
    // The gem's glow goes with the book; the gem itself (its last three
    // meshes) stays upright on screen, as the kit draws it.
    ASSERT_GT(upright.size(), 4u);
    // The bound is written as i + 3 < size so that the unsigned size is not reduced below zero.
    for (std::size_t i = 0; i + 3 < upright.size(); ++i) {
      ASSERT_EQ(upright[i].vertices.size(), turned[i].vertices.size());
      // Disc rims start at angle 0 on screen whatever the pose, so the
      // meshes are compared by their centres.
      const Point p = box_centre(upright[i]);
      SCOPED_TRACE(i);
      EXPECT_POINT(box_centre(turned[i]), -p.y, p.x, PICTURE_TOL);
    }
  }
  // A thicker line scale keeps the pages' corners.
  const auto thin = record([] { draw_item_tome({0, 0, 1, 0, 1}, 1, SLATE_COVER_RAMP, STILL_RAMP, 1); });
  // Only the line scale differs from the thin book; the placement keeps scale 1, so the corners
  // must stay and the strokes must double.
  const auto thick = record([] { draw_item_tome({0, 0, 1, 0, 1}, 2, SLATE_COVER_RAMP, STILL_RAMP, 1); });
  EXPECT_POINT(fan_corner(thick[0], 0), -10, -13, PICTURE_TOL);
  EXPECT_NEAR(dist(at(thick[1], 0), at(thick[1], 1)), 2 * dist(at(thin[1], 0), at(thin[1], 1)), PICTURE_TOL);

  for (int i = 0; i < 12; ++i) {
    // Twelve poses 30 degrees apart, starting at -PI. PI is left out because it is the same pose.
    const float a = -PI + 2 * PI * static_cast<float>(i) / 12;
    for (float size : {16.0f, 56.0f, 112.0f}) {
      const float s = size / 56;
      // The placement's scale and the line scale are both size / 56 here, as for a book drawn at
      // its natural proportions.
      const ArtPlacement pose{100, -50, std::cos(a), std::sin(a), s};
      for (std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{1}}) {
        const auto first = record([&] { draw_item_tome(pose, s, VIOLET_COVER_RAMP, BRIGHT_RAMP, kind); });
        EXPECT_TRUE(shapes::meshes_equal(
            first, record([&] { draw_item_tome(pose, s, VIOLET_COVER_RAMP, BRIGHT_RAMP, kind); })));
        expect_inside(first, 100, -50, size, "tome");
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
