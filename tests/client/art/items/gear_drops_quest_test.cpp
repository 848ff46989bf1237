// Armour, creature drops, quest items, the fishing tools, the coin heap and
// the chest: each picture as one rigid, scalable drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "client/art/items/armour.hpp"
#include "client/art/items/coin_heap.hpp"
#include "client/art/items/creature_drops.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/ramps.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_recorded;

// One drawing that can be repeated at any centre and scale, whether it comes from the item
// catalogue or from a drawer called directly. Scale 1 is the size at which the reach below is
// measured.
struct Picture {
  std::string name;
  std::function<void(float x, float y, float scale)> draw;
  // 28 is half of the 56 unit square an item is drawn in at scale 1. The bound holds along x and y
  // separately, so a corner of the square is allowed.
  float reach = 28;  // how far from the centre it may reach, in design units
};

// Picks the items this suite covers. It relies on the order of the tags: Armour and whatever is
// declared after it is taken in, so a new tag placed there joins the rigid drawing test by itself.
// Of the tools only sub-kinds 3 and 4 belong here.
bool ours(const ItemArt& a) {
  const auto t = static_cast<int>(a.tag);
  return t >= static_cast<int>(ItemArtTag::Armour) ||
         (a.tag == ItemArtTag::Tool && (a.sub_kind == 3 || a.sub_kind == 4));
}

// Collects the catalogue's pictures and adds two that are drawn without an item. Items with no art
// are passed over.
std::vector<Picture> pictures() {
  std::vector<Picture> out;
  for (const game::ItemDef* item : game::item_registry().defs) {
    const ItemArt* art = item_art_of(*item);
    if (art == nullptr || !ours(*art)) continue;
    // The art pointer is captured by value because the closure runs after this loop has ended.
    // Size 56 * s makes s = 1 the reference size.
    out.push_back({std::string(item->key), [art](float x, float y, float s) { draw_item_art(art, x, y, 56 * s); }});
  }
  // Static, so the lambda can use it without a capture and it still exists when the picture is
  // drawn after this function has returned.
  static constexpr std::array<CoinRing, 3> HEAP{{{12, 5, 7, 1}, {7, 3, 5, 1}, {0, 0, 1, 0}}};
  // The offset that centres the heap is multiplied by s too. A fixed offset of 8 would break the
  // check that doubling the scale doubles every distance from the centre.
  out.push_back({"coin heap", [](float x, float y, float s) { draw_coin_heap(x, y + 8 * s, s, HEAP, 8.5f, 3); }});
  out.push_back({"treasure chest", [](float x, float y, float s) { draw_treasure_chest(x, y - 3 * s, s); }});
  return out;
}

// Largest distance of any vertex from the mesh's first vertex.
float extent(const ShapeMesh& m) {
  // A disc's first vertex is its centre, so for a disc the result is its radius, however many
  // sides it has.
  float r = 0;
  for (std::size_t v = 0; v < m.vertices.size(); ++v) r = std::max(r, dist(at(m, 0), at(m, v)));
  return r;
}

// Ear clipping may cut a polygon with three points in a line into other
// triangles once it has moved, so a run of lone triangles of one colour
// (one filled polygon) is compared by its corners and its area.
bool lone_triangle(const ShapeMesh& m) { return m.vertices.size() == 3; }

// Sums half the cross product of two edges per triangle: (0, 0), (4, 0), (0, 3) gives 12 / 2 = 6.
// The absolute value keeps triangles of opposite winding from cancelling out. Each mesh must have
// at least three vertices.
float area(std::span<const ShapeMesh> run) {
  float sum = 0;
  for (const ShapeMesh& m : run) {
    const Point a = at(m, 0), b = at(m, 1), c = at(m, 2);
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

// Checks that one recording is the other shifted by (dx, dy). Colours of the two are not compared,
// which lets the stone's light sign be matched with its dark one. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void expect_moved(const Meshes& here, const Meshes& moved, float dx, float dy) {
  ASSERT_EQ(moved.size(), here.size());
  // The order of arguments matters: the offset is added to a, which comes from the unmoved
  // recording.
  const auto near = [&](Point a, Point b) {
    return std::fabs(a.x + dx - b.x) < 1e-3f && std::fabs(a.y + dy - b.y) < 1e-3f;
  };
  // Advances by whole runs, with i set to end at the bottom. A run is one mesh, or several
  // neighbouring lone triangles of one colour.
  for (std::size_t i = 0; i < here.size();) {
    std::size_t end = i + 1;
    if (lone_triangle(here[i])) {
      while (end < here.size() && lone_triangle(here[end]) && colour_of(here[end]) == colour_of(here[i])) ++end;
    }
    // Nothing was merged, so triangulation cannot differ and indices and vertices are compared one
    // for one. A single lone triangle also takes this path.
    if (end - i == 1) {
      ASSERT_EQ(moved[i].indices, here[i].indices) << "mesh " << i;
      for (std::size_t v = 0; v < here[i].vertices.size(); ++v) {
        ASSERT_TRUE(near(at(here[i], v), at(moved[i], v))) << "mesh " << i << " vertex " << v;
      }
    } else {
      // The same range is valid in both recordings because their sizes were found equal above.
      const std::span<const ShapeMesh> a(here.data() + i, end - i), b(moved.data() + i, end - i);
      // The moved run must consist of lone triangles as well, since the corner search and area()
      // read vertices 0 to 2 of each.
      for (const ShapeMesh& m : b) ASSERT_TRUE(lone_triangle(m)) << "mesh " << i;
      for (const ShapeMesh& m : a) {
        // Each corner may turn up in any triangle of the moved run. This search goes one way only;
        // the area check that follows catches a run with the right corners but a different amount
        // of surface.
        for (std::size_t v = 0; v < 3; ++v) {
          const bool found = std::any_of(b.begin(), b.end(), [&](const ShapeMesh& o) {
            return near(at(m, v), at(o, 0)) || near(at(m, v), at(o, 1)) || near(at(m, v), at(o, 2));
          });
          ASSERT_TRUE(found) << "polygon from mesh " << i;
        }
      }
      // The tolerance is a thousandth of the polygon's own area, so small and large shapes are
      // held to the same relative error.
      ASSERT_NEAR(area(a), area(b), 1e-3f * area(a)) << "polygon from mesh " << i;
    }
    i = end;
  }
}

class GearDropsQuest : public shapes::testing::DrawingTest {};

TEST_F(GearDropsQuest, EveryPictureIsFiniteInsideItsSquareAndMovesAndScalesRigidly) {
  const auto all = pictures();
  // The four counts pin the catalogue: adding or removing an item in one of these groups means
  // changing the number expected below. They also show that the loop over pictures has not quietly
  // lost its items.
  std::size_t armour = 0, drops = 0, quest = 0, tools = 0;
  for (const game::ItemDef* item : game::item_registry().defs) {
    const ItemArt* a = item_art_of(*item);
    if (a == nullptr) continue;
    armour += a->tag == ItemArtTag::Armour;
    drops += a->tag == ItemArtTag::CreatureDrop;
    // Takes a range of tags, so the quest tags must stay next to each other in the enum.
    quest += a->tag >= ItemArtTag::GalleryKey && a->tag <= ItemArtTag::SigilRubbing;
    tools += a->tag == ItemArtTag::Tool && (a->sub_kind == 3 || a->sub_kind == 4);
  }
  EXPECT_EQ(armour, 33u);
  EXPECT_EQ(drops, 10u);
  EXPECT_EQ(quest, 9u);
  EXPECT_EQ(tools, 2u);

  // The coordinates differ in size and sign, so a drawer that swaps x and y or ignores one of them
  // is noticed.
  const float cx = 96.5f, cy = -40.25f;
  for (const Picture& p : all) {
    SCOPED_TRACE(p.name);
    const Meshes here = record([&] { p.draw(0, 0, 1); });
    ASSERT_FALSE(here.empty());
    // Drawing twice must give the same meshes, so no state may carry over from one call to the
    // next.
    EXPECT_TRUE(shapes::meshes_equal(here, record([&] { p.draw(0, 0, 1); })));
    for (const float s : {0.5f, 1.0f, 3.0f}) {
      for (const ShapeMesh& m : record([&] { p.draw(cx, cy, s); })) {
        for (const shapes::ShapeVertex& v : m.vertices) {
          ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
          // The bound grows with the scale: at 3 a vertex may lie up to 84 from the centre along
          // each axis.
          ASSERT_LE(std::fabs(v.x - cx), p.reach * s) << "scale " << s;
          ASSERT_LE(std::fabs(v.y - cy), p.reach * s) << "scale " << s;
        }
      }
    }
    // Moving the centre moves every vertex with it.
    expect_moved(here, record([&] { p.draw(cx, cy, 1); }), cx, cy);
    // Doubling the scale doubles every offset; a disc may take more sides,
    // keeping its centre and doubling its radius.
    const Meshes doubled = record([&] { p.draw(0, 0, 2); });
    // Must hold before the loop, which indexes both recordings with one counter.
    ASSERT_EQ(doubled.size(), here.size());
    for (std::size_t i = 0; i < here.size(); ++i) {
      const ShapeMesh &a = here[i], &b = doubled[i];
      // Equal vertex counts mean the vertices correspond and can be compared in pairs. Otherwise
      // the shape is a disc that took more sides when enlarged, and only its centre and radius are
      // comparable.
      if (a.vertices.size() == b.vertices.size()) {
        for (std::size_t v = 0; v < a.vertices.size(); ++v) {
          ASSERT_NEAR(b.vertices[v].x, 2 * a.vertices[v].x, 1e-4f) << "mesh " << i;
          ASSERT_NEAR(b.vertices[v].y, 2 * a.vertices[v].y, 1e-4f) << "mesh " << i;
        }
      } else {
        EXPECT_POINT(at(b, 0), 2 * at(a, 0).x, 2 * at(a, 0).y, 1e-4f);
        // The allowance is 5% of the larger disc's radius: a radius of 4 must become 8, give or
        // take about 0.4.
        EXPECT_NEAR(extent(b), 2 * extent(a), 0.05f * extent(b)) << "mesh " << i;
      }
    }
  }
}

// Where each piece's fan point and one outline corner land at scale 1:
// u × R(θ) × (x, y + shift) from its origin.
TEST_F(GearDropsQuest, ArmourPiecesSitAtTheirShiftsAndOnlyTheShieldIsTurned) {
  struct Case {
    ArmourPiece piece;
    Point origin;
    // Scale, the cosine and sine of the turn, and the downward shift. The shield's pair belongs to
    // -0.1 radians; the pairs 1 and 0 mean no turn.
    float u, cos, sin, shift;
    Point fan, corner;  // design points
    // Counts points along the outline as fan_corner() does, not raw vertices of the mesh.
    std::size_t corner_index;
  };
  // The shield's corners (−14, −14) and (14, −14) are outline points 0 and 8.
  const Case cases[] = {
      {ArmourPiece::Kiteshield, {0, 0}, 1.02f, 0.9950042f, -0.09983342f, 0.6f, {0, 0}, {-14, -14}, 0},
      {ArmourPiece::Kiteshield, {0, 0}, 1.02f, 0.9950042f, -0.09983342f, 0.6f, {0, 0}, {14, -14}, 8},
      {ArmourPiece::FullHelm, {0, 0}, 1.08f, 1, 0, -1.8f, {0, 2}, {0, -19}, 7},
      {ArmourPiece::Platebody, {0, 0}, 1.02f, 1, 0, 0.4f, {0, 3}, {-7, -14}, 0},
      {ArmourPiece::Platelegs, {0, 0}, 0.98f, 1, 0, 0.2f, {-6.5f, 2.5f}, {-12, -11.5f}, 0},
      {ArmourPiece::Cowl, {0, 2}, 1.05f, 1, 0, 0, {0, 2}, {0, -15}, 6},
      {ArmourPiece::LeatherBody, {0, 1}, 1.08f, 1, 0, 0, {0, 0}, {-9, -14}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.piece));
    const Meshes meshes = record([&] { draw_item_armour(0, 0, 1, static_cast<std::uint8_t>(c.piece), 0, IRON_RAMP); });
    ASSERT_FALSE(meshes.empty());
    // The shift goes in before turning and scaling, so it follows the piece's own axes, while the
    // origin is added last. The helm's fan point (0, 2) becomes 1.08 * (2 - 1.8) = 0.216 down from
    // the centre.
    const auto place = [&](Point p) {
      const float y = p.y + c.shift;
      return Point{c.origin.x + c.u * (c.cos * p.x - c.sin * y), c.origin.y + c.u * (c.sin * p.x + c.cos * y)};
    };
    const Point fan = place(c.fan), corner = place(c.corner);
    EXPECT_POINT(at(meshes[0], 0), fan.x, fan.y, 1e-3f);
    EXPECT_POINT(fan_corner(meshes[0], c.corner_index), corner.x, corner.y, 2e-3f);
  }
  // The shield leans counter-clockwise on screen: its right corner higher.
  const Meshes shield = record([] { draw_item_armour(0, 0, 1, 0, 0, IRON_RAMP); });
  // Smaller y is higher on screen. The left corner lands at y = -12.17 and the right one at
  // -15.02, about 2.85 apart, so the margin of 2.5 also rules out a much weaker tilt.
  EXPECT_LT(fan_corner(shield[0], 8).y, fan_corner(shield[0], 0).y - 2.5f);
}

// A glove's cuff fan point (0, 10), its corner (7.5, 5) and its rivet (3.6, −3).
TEST_F(GearDropsQuest, GlovesAreMirroredTiltedAgainstEachOtherAndPlacedOffCentre) {
  // A scale other than 1 shows that the anchors grow with the gloves: (7, -1.5) becomes (14, -3).
  const float s = 2;
  const Meshes meshes = record([&] { draw_item_armour(0, 0, s, 4, 0, STEEL_RAMP); });
  constexpr std::size_t PER_GLOVE = 16;
  ASSERT_EQ(meshes.size(), 2 * PER_GLOVE);
  struct Copy {
    Point anchor;
    float angle, mirror;
  };
  const Copy copies[] = {{{7 * s, -1.5f * s}, 0.2f, 1}, {{-6 * s, 1.5f * s}, -0.16f, -1}};
  for (std::size_t k = 0; k < 2; ++k) {
    const Copy& c = copies[k];
    const float u = 0.78f * s, co = std::cos(c.angle), si = std::sin(c.angle);
    const auto place = [&](float x, float y) {
      // Mirroring comes before the turn, so it does not reverse the angle. The left glove's rivet
      // (3.6, -3) becomes (-3.6, -3) and ends near (-18.29, -0.73).
      x *= c.mirror;
      return Point{c.anchor.x + u * (co * x - si * y), c.anchor.y + u * (si * x + co * y)};
    };
    const std::size_t first = k * PER_GLOVE;
    EXPECT_POINT(at(meshes[first], 0), place(0, 10).x, place(0, 10).y, 1e-3f);
    EXPECT_POINT(fan_corner(meshes[first], 0), place(7.5f, 5).x, place(7.5f, 5).y, 1e-3f);
    // The rivet is the last mesh of each glove, index 15 for the first and 31 for the second.
    const ShapeMesh& rivet = meshes[first + PER_GLOVE - 1];
    EXPECT_POINT(disc_centre(rivet), place(3.6f, -3).x, place(3.6f, -3).y, 1e-3f);
    EXPECT_EQ(colour_of(rivet), bytes_of(STEEL_RAMP[3]));
  }
  // The right glove's thumb points right, the mirrored left glove's left.
  EXPECT_GT(fan_corner(meshes[4], 2).x, at(meshes[4], 0).x);
  // Mesh 4 of each glove is the thumb; its outline point 2 is compared with its fan point to see
  // which way it points.
  EXPECT_LT(fan_corner(meshes[PER_GLOVE + 4], 2).x, at(meshes[PER_GLOVE + 4], 0).x);
}

TEST_F(GearDropsQuest, ArmourOfOneKindDiffersOnlyInColourAndStudsComeLast) {
  namespace it = game::items;
  // Studded cowls and bodies have rows without a plain one, because their studs add meshes and the
  // geometry would no longer match. On chaps and boots the plain and studded kinds do share one
  // geometry.
  const std::vector<std::vector<const game::ItemDef*>> kinds = {
      {&it::bronze_kiteshield, &it::iron_kiteshield, &it::steel_kiteshield},
      {&it::bronze_full_helm, &it::iron_full_helm, &it::steel_full_helm},
      {&it::bronze_platebody, &it::iron_platebody, &it::steel_platebody},
      {&it::bronze_platelegs, &it::iron_platelegs, &it::steel_platelegs, &it::leather_chaps, &it::studded_chaps,
       &it::gritted_chaps},
      {&it::bronze_gauntlets, &it::iron_gauntlets, &it::steel_gauntlets},
      {&it::bronze_boots, &it::iron_boots, &it::steel_boots, &it::leather_boots, &it::studded_boots,
       &it::gritted_boots},
      {&it::studded_cowl, &it::gritted_cowl},
      {&it::studded_body, &it::gritted_body},
      {&it::studded_vambraces, &it::gritted_vambraces},
  };
  for (const auto& kind : kinds) {
    const Meshes first = record([&] { draw_item_art(item_art_of(*kind[0]), 7, 9, 56); });
    for (std::size_t i = 1; i < kind.size(); ++i) {
      const Meshes other = record([&] { draw_item_art(item_art_of(*kind[i]), 7, 9, 56); });
      EXPECT_TRUE(same_geometry(first, other)) << kind[i]->key;
      EXPECT_FALSE(shapes::meshes_equal(first, other)) << kind[i]->key;
    }
  }
  // Studs (two discs each) follow the plain cowl and body, changing nothing before them.
  struct Studded {
    std::uint8_t piece;
    std::size_t studs;
  };
  // Piece 6 gains 3 studs and so 6 meshes, piece 7 gains 6 studs and 12 meshes. Both are drawn in
  // the same ramp, so the studs are the only difference.
  for (const Studded c : {Studded{6, 3}, Studded{7, 6}}) {
    const Meshes plain = record([&] { draw_item_armour(0, 0, 1, c.piece, 0, LEATHER_RAMP); });
    const Meshes studded = record([&] { draw_item_armour(0, 0, 1, c.piece, 1, LEATHER_RAMP); });
    ASSERT_EQ(studded.size(), plain.size() + 2 * c.studs);
    EXPECT_TRUE(shapes::meshes_equal(std::span(studded).first(plain.size()), plain));
    EXPECT_EQ(colour_of(studded.back()), bytes_of(rgb(194, 200, 207)));
  }
  // A piece number without a picture must push nothing instead of falling back to another piece.
  EXPECT_TRUE(record([] { draw_item_armour(0, 0, 1, 9, 0, IRON_RAMP); }).empty());
}

TEST_F(GearDropsQuest, CookingChangesOnlyTheMeatsColoursAndTheirMarks) {
  // These six kinds have no cooked look, so the last argument must change neither shape nor
  // colour.
  for (std::uint8_t kind = 0; kind < 6; ++kind) {
    EXPECT_TRUE(shapes::meshes_equal(record([&] { draw_item_creature_drop(0, 0, 1, kind, 0); }),
                                     record([&] { draw_item_creature_drop(0, 0, 1, kind, 1); })))
        << int(kind);
  }
  EXPECT_TRUE(record([] { draw_item_creature_drop(0, 0, 1, 8, 0); }).empty());
  using Bytes = std::array<std::uint8_t, 4>;
  // Describes a recording as three stretches in drawing order: meshes identical raw and cooked,
  // fills that change only colour, then marks that may differ in number.
  struct Case {
    CreatureDropKind kind;
    std::size_t unchanged;   // bone, knobs and outline
    std::size_t recoloured;  // the meat's fills
    std::vector<Bytes> raw_marks, cooked_marks;
  };
  const Bytes streak = bytes_of(shapes::Colour{0.959f, 0.88f, 0.822f, 1}), char_mark = bytes_of(rgb(90, 48, 22));
  const Bytes haunch_streak = bytes_of(rgb(216, 129, 122)), ink = bytes_of(INK), herb = bytes_of(rgb(74, 100, 39));
  const Case cases[] = {
      // Three capped lines and two discs, the outline; the fat rim, meat and
      // highlight filled as 7, 7 and 2 triangles.
      {CreatureDropKind::GrumbleChop, 9, 16, {streak}, {char_mark, char_mark, char_mark}},
      // Two capped lines and four discs, the outline; two bands.
      {CreatureDropKind::MossbuckHaunch,
       11,
       2,
       {haunch_streak, haunch_streak},
       {char_mark, char_mark, char_mark, ink, herb, herb, ink, herb, herb}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Meshes raw = record([&] { draw_item_creature_drop(0, 0, 1, static_cast<std::uint8_t>(c.kind), 0); });
    const Meshes cooked = record([&] { draw_item_creature_drop(0, 0, 1, static_cast<std::uint8_t>(c.kind), 1); });
    // The index at which the marks begin. For the chop it is 9 + 16 = 25, giving 26 meshes raw and
    // 28 cooked; for the haunch it is 13, giving 15 and 22.
    const std::size_t shared = c.unchanged + c.recoloured;
    ASSERT_EQ(raw.size(), shared + c.raw_marks.size());
    ASSERT_EQ(cooked.size(), shared + c.cooked_marks.size());
    EXPECT_TRUE(shapes::meshes_equal(std::span(raw).first(c.unchanged), std::span(cooked).first(c.unchanged)));
    const Meshes raw_meat(raw.begin() + c.unchanged, raw.begin() + shared);
    const Meshes cooked_meat(cooked.begin() + c.unchanged, cooked.begin() + shared);
    EXPECT_TRUE(same_geometry(raw_meat, cooked_meat));
    for (std::size_t i = 0; i < raw_meat.size(); ++i) EXPECT_NE(colour_of(raw_meat[i]), colour_of(cooked_meat[i]));
    for (std::size_t i = 0; i < c.raw_marks.size(); ++i) EXPECT_EQ(colour_of(raw[shared + i]), c.raw_marks[i]);
    for (std::size_t i = 0; i < c.cooked_marks.size(); ++i) {
      EXPECT_EQ(colour_of(cooked[shared + i]), c.cooked_marks[i]) << i;
    }
  }
}

// The key's bit: two teeth with the notch between them left open.
TEST_F(GearDropsQuest, GalleryKeysNotchStaysOpen) {
  const Meshes key = record([] { draw_item_art(item_art_of(game::items::gallery_key), 0, 0, 56); });
  const auto rust = bytes_of(rgb(150, 81, 42));
  // Uses a turn of -0.75 radians at scale 1, so the points below can be given in the key's own
  // upright axes and mapped to where the picture puts them.
  const ArtPlacement f = ArtPlacement::at(0, 0, -0.75f, 1);
  // Tells whether a design point lies in one of the key's rust triangles. The point is inside when
  // it is on the same side of all three edges; both windings are accepted, and a point on an edge
  // counts as covered.
  const auto covered = [&](Point design) {
    const Point p = f.map(design);
    return std::any_of(key.begin(), key.end(), [&](const ShapeMesh& m) {
      if (m.vertices.size() != 3 || colour_of(m) != rust) return false;
      const Point a = at(m, 0), b = at(m, 1), c = at(m, 2);
      const auto side = [&](Point u, Point v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
      const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
      return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    });
  };
  EXPECT_TRUE(covered({15.5f, 6.75f}));
  EXPECT_TRUE(covered({9.5f, 6.75f}));
  // This point lies on the part joining the teeth, and the next one below it, halfway between
  // them. Together they show that the gap is a notch and that filling the concave outline did not
  // close it.
  EXPECT_TRUE(covered({12.5f, 2.5f}));
  EXPECT_FALSE(covered({12.5f, 7}));
}

// The carved sign: a light copy 0.6 units right and down of the dark one
// in the stone's own turned axes.
TEST_F(GearDropsQuest, UndatedStonesSignHasALightEdgeBelowRight) {
  const Meshes stone = record([] { draw_item_art(item_art_of(game::items::undated_stone), 0, 0, 56); });
  constexpr std::size_t SIGN = 5 * 3 + 2;  // five capped lines and two eyes
  // Keeps the iterators below from reaching back past the first mesh, and requires at least one
  // stone mesh before the signs.
  ASSERT_GT(stone.size(), 2 * SIGN);
  // The dark sign is pushed last, over the light one, so that only the light one's lower right
  // edge is left showing.
  const Meshes dark(stone.end() - SIGN, stone.end());
  const Meshes light(stone.end() - 2 * SIGN, stone.end() - SIGN);
  EXPECT_EQ(colour_of(dark[0]), bytes_of(rgb(59, 61, 68)));
  EXPECT_EQ(colour_of(light[0]), bytes_of(rgb(198, 200, 205)));
  // The stone is drawn at 1.15 and turned by -0.05 radians, so the step (0.6, 0.6) in its own axes
  // becomes about (0.72, 0.65) on screen.
  const float k = 1.15f, c = std::cos(-0.05f), sn = std::sin(-0.05f);
  expect_moved(dark, light, k * (0.6f * c - 0.6f * sn), k * (0.6f * sn + 0.6f * c));
}

}  // namespace
}  // namespace dm::client
