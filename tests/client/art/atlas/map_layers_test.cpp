// The map's layers and signs, one cell at a time, and the guards against
// what the knowledge may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "atlas_fixture.hpp"
#include "client/art/atlas/ground.hpp"
#include "client/art/atlas/marks.hpp"
#include "client/art/atlas/memo.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/pawns/persons.hpp"
#include "client/art/stations/station.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

using testing::FixtureKnowledge;
using testing::packed;
using testing::record;
using testing::triangles_of;

// Sector (1, 1) spans tiles 64 to 127 each way. Cells are 16 tiles wide, so cell (5, 5) covers
// tiles 80 to 95, and its index in the sector is (5 % 4) * 4 + 5 % 4 = 5. CX, CY, INNER and the
// sector must change together, or tests would edit one cell and draw another.
constexpr game::SectorKey SECTOR{0, 1, 1};
constexpr std::int32_t CX = 5, CY = 5;  // an inner cell of the sector, every neighbour known
constexpr std::uint8_t INNER = 5;

// One sector, every cell known at `level` (0: seen from afar), ground
// (x + y) mod 13 so every kind lies everywhere.
FixtureKnowledge one_sector(std::uint8_t level) {
  FixtureKnowledge k;
  for (std::uint8_t c = 0; c < 16; ++c) {
    game::SketchCell& cell = k.cell(SECTOR, c, level);
    const std::int32_t ox = 64 + (c % 4) * 16;
    const std::int32_t oy = 64 + (c / 4) * 16;
    for (std::int32_t t = 0; t < 256; ++t)
      cell.ground[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>((ox + t % 16 + oy + t / 16) % 13);
  }
  // far_seen holds one bit for each of the sixteen cells. At level 0 this mask is what makes them
  // seen from afar rather than absent.
  if (level == 0) k.sector(SECTOR).far_seen = 0xFFFF;
  return k;
}

// Gathers the inner cell and its surroundings once, then draws whichever layer a test asks for. It
// keeps a pointer to the knowledge, so that must outlive it; a test edits the knowledge before
// building one, and builds another after a further edit.
struct OneCell {
  MapViewRequest request;
  MapCells cells;
  MapSamples samples;
  MapViewport viewport;
  std::vector<game::MonsterDef> creatures = testing::fixture_creatures();

  // Cells 2 to 8 are gathered while the sector holds only 4 to 7, so the unknown cells around the
  // known ones are looked up too. The viewport has an empty rectangle centred on tile 0, which
  // puts tile t at pixel t * zoom.
  OneCell(const game::SketchSource& k, float zoom, std::uint8_t hidden = 0) {
    request.knowledge = &k;
    request.creatures = creatures;
    request.seed = 5;
    request.hidden_signs = hidden;
    viewport = {{0, 0, 0, 0}, 0, 0, zoom};
    cells.gather(request, CX - 3, CX + 3, CY - 3, CY + 3);
  }
  // The samples are reset for every draw, so none carry over from an earlier one. Request and
  // viewport are taken as they stand now, which lets a test change them after construction.
  MapDraw draw() {
    samples.reset(CX, CY);
    return MapDraw{cells, request, viewport, samples, CX, CY};
  }
  std::vector<shapes::ShapeMesh> layer(MapLayer l) {
    return record([&] { draw_map_layer(l, draw()); });
  }
};

std::array<std::uint8_t, 4> rgba(float r, float g, float b) { return shapes::to_rgba8({r, g, b, 1}); }

// The fill of each ground kind at full strength.
std::array<std::uint8_t, 4> ground_fill(game::GroundKind g) {
  // Each fill is the parchment colour shifted by a fixed amount per channel. Rock and CaveRock
  // share one, as do Path and Bridge, and Marble and CaveFloor fall to the default, so a
  // comparison of colours cannot tell the kinds in a pair apart.
  const shapes::Colour P = MAP_PARCHMENT;
  switch (g) {
    case game::GroundKind::Water: return rgba(P.r - 0.21960783f, P.g - 0.09019607f, P.b + 0.019607842f);
    case game::GroundKind::Rock:
    case game::GroundKind::CaveRock: return rgba(P.r - 0.13333333f, P.g - 0.14509803f, P.b - 0.14117646f);
    case game::GroundKind::Path:
    case game::GroundKind::Bridge: return rgba(P.r - 0.07058823f, P.g - 0.13333333f, P.b - 0.2117647f);
    case game::GroundKind::Sand: return rgba(P.r - 0.031372547f, P.g - 0.058823526f, P.b - 0.11764705f);
    case game::GroundKind::Bushes: return rgba(P.r - 0.16862744f, P.g - 0.09019607f, P.b - 0.16470587f);
    default: return rgba(P.r - 0.09411764f, P.g - 0.12156862f, P.b - 0.14117646f);
  }
}

// Only meshes of four corners count as fills, and the first corner's colour stands for the whole
// quad. Being a set, the result says which colours appear, not how often.
std::set<std::array<std::uint8_t, 4>> fills(const std::vector<shapes::ShapeMesh>& meshes) {
  std::set<std::array<std::uint8_t, 4>> out;
  for (const shapes::ShapeMesh& m : meshes)
    if (m.vertices.size() == 4) out.insert({m.vertices[0].r, m.vertices[0].g, m.vertices[0].b, m.vertices[0].a});
  return out;
}

TEST(MapLayers, ZoomedOutTheGroundIsFilledInStepsOfThreeAndCoastsAreThin) {
  const FixtureKnowledge k = one_sector(99);
  OneCell one(k, 1.0f);
  EXPECT_EQ(map_sample_step(1.0f), 3);
  const auto ground = one.layer(0);
  std::size_t coarse = 0;
  for (std::int32_t y = 80; y < 96; ++y)
    for (std::int32_t x = 80; x < 96; ++x) {
      const std::uint8_t g = static_cast<std::uint8_t>((x + y) % 13);
      // Sampled tiles are 81, 84, 87, 90 and 93 each way, 25 in all. Their sums run from 162 to
      // 186 in threes, and 15 of them give a kind in this list: 3 of kind 12, 4 of kind 2, 5 of
      // kind 5, 2 of kind 1 and 1 of kind 4.
      coarse += x % 3 == 0 && y % 3 == 0 && (g == 1 || g == 2 || g == 3 || g == 4 || g == 5 || g == 12);
    }
  ASSERT_EQ(ground.size(), coarse);
  for (const shapes::ShapeMesh& q : ground) {
    ASSERT_EQ(q.vertices.size(), 4u);
    // Corners on multiples of 3 up to the steady line's wobble, 3 apart.
    EXPECT_NEAR(q.vertices[0].x, std::round(q.vertices[0].x / 3) * 3, 0.1f);
    EXPECT_NEAR(q.vertices[0].y, std::round(q.vertices[0].y / 3) * 3, 0.1f);
    // Corner 1 lies across from corner 0 and corner 3 lies below it, so these two differences are
    // the quad's width and height.
    EXPECT_NEAR(q.vertices[1].x - q.vertices[0].x, 3.0f, 0.2f);
    EXPECT_NEAR(q.vertices[3].y - q.vertices[0].y, 3.0f, 0.2f);
  }
  const auto shown = fills(ground);
  // Level 99 is enough for both kinds close up, so it is the zoom that leaves them out here.
  EXPECT_FALSE(shown.contains(ground_fill(game::GroundKind::Bushes)));
  EXPECT_FALSE(shown.contains(ground_fill(game::GroundKind::Marble)));

  const auto coasts = one.layer(1);
  ASSERT_FALSE(coasts.empty());
  for (const shapes::ShapeMesh& m : coasts) {
    // A stroke has two vertices per point, one on each side of the line, so the distance between
    // vertices 0 and 1 is its width.
    ASSERT_EQ(m.vertices.size(), 6u);  // three points, no end discs
    EXPECT_NEAR(std::hypot(m.vertices[0].x - m.vertices[1].x, m.vertices[0].y - m.vertices[1].y), 0.8f, 1e-4f);
  }
}

TEST(MapLayers, EachGroundKindShowsFromItsLevel) {
  using G = game::GroundKind;
  // Levels 4 and 5 sit on either side of a threshold, while 15 and 70 are levels at which more
  // kinds must already show. Ground seen from afar must show the same kinds as level 5.
  const struct {
    std::uint8_t level;  // 0: seen from afar
    std::vector<G> shown;
  } cases[] = {
      {1, {G::Water, G::Path, G::Bridge}},
      {4, {G::Water, G::Path, G::Bridge}},
      {5, {G::Water, G::Path, G::Bridge, G::Sand, G::Rock, G::CaveRock}},
      {15, {G::Water, G::Path, G::Bridge, G::Sand, G::Rock, G::CaveRock, G::Bushes}},
      {70, {G::Water, G::Path, G::Bridge, G::Sand, G::Rock, G::CaveRock, G::Bushes, G::Marble, G::CaveFloor}},
      {0, {G::Water, G::Path, G::Bridge, G::Sand, G::Rock, G::CaveRock}},
  };
  for (const auto& c : cases) {
    const FixtureKnowledge k = one_sector(c.level);
    OneCell one(k, 4.0f);
    std::set<std::array<std::uint8_t, 4>> want;
    for (G g : c.shown) want.insert(ground_fill(g));
    // Sets are compared for equality, so a kind that shows too early fails just as one that is
    // missing does.
    EXPECT_EQ(fills(one.layer(0)), want) << int(c.level);
  }
}

TEST(MapLayers, CoverageFallsTowardsTheEdgeOfTheKnownMap) {
  const FixtureKnowledge k = one_sector(50);
  OneCell one(k, 4.0f);
  const MapDraw d = one.draw();
  EXPECT_EQ(map_coverage(d, 88, 88), 1.0f);  // every neighbour known
  EXPECT_EQ(map_coverage(d, 40, 70), 0.0f);  // outside the sketches
  // Column 64 is the first known one, with nothing known to its left. The bounds are loose on
  // purpose: 0.25 give or take 0.4 accepts up to 0.65, and the last check lets the edge exceed
  // column 68 by less than 0.2 in a row.
  for (std::int32_t y = 66; y < 76; y += 3) {
    EXPECT_NEAR(map_coverage(d, 64, y), 0.25f, 0.4f);
    EXPECT_NEAR(map_coverage(d, 66, y), 0.75f, 0.4f);
    EXPECT_LT(map_coverage(d, 64, y), map_coverage(d, 68, y) + 0.2f);
  }
}

TEST(MapLayers, GroundPastTheKindsIsUnknownAndARegionPastTheTwoIsNone) {
  FixtureKnowledge k = one_sector(99);
  game::SketchCell& cell = k.cells[map_cell_key(SECTOR, INNER)];
  cell.ground.fill(200);
  cell.region = 7;
  cell.anchor = packed(8, 8);
  OneCell one(k, 3.0f);
  // The label layer needs a real rectangle to place its text in. Anchor (8, 8) of this cell is
  // tile (88, 88), the centre of this view.
  one.viewport = {{0, 0, 800, 800}, 88, 88, 3.0f};
  const MapDraw d = one.draw();
  EXPECT_EQ(detail_ground(cell, 80, 80), game::UNKNOWN_GROUND);
  EXPECT_EQ(map_kind_at(d, 85, 85), game::UNKNOWN_GROUND);
  EXPECT_TRUE(one.layer(0).empty());
  EXPECT_TRUE(one.layer(9).empty());
  // Anchor and view stay the same and only the region becomes a valid one, which shows that the
  // empty layer above came from region 7 and not from a label out of sight.
  k.cells[map_cell_key(SECTOR, INNER)].region = 1;
  OneCell named(k, 3.0f);
  named.viewport = one.viewport;
  EXPECT_FALSE(named.layer(9).empty());
}

TEST(MapLayers, ARegionLabelStaysInsideTheViewport) {
  FixtureKnowledge k = one_sector(60);
  game::SketchCell& cell = k.cells[map_cell_key(SECTOR, INNER)];
  cell.region = 0;
  // This anchor is tile (94, 81). The view below has its middle at pixel 10 + 200 = 210 and its
  // centre at tile 30, so tile 95 lands at 210 + 65 * 3 = 405, 5 pixels short of the right edge at
  // 410.
  cell.anchor = packed(14, 1);
  OneCell one(k, 3.0f);
  // The anchor lands a few pixels inside the right edge.
  one.viewport = {{10, 10, 400, 300}, 95.0f - 195.0f / 3.0f, 81.5f, 3.0f};
  const auto label = one.layer(9);
  ASSERT_FALSE(label.empty());
  float right = 0;
  for (const auto& v : triangles_of(label)) {
    EXPECT_GE(v.x, 10.0f - 1e-3f);
    right = std::max(right, v.x);
  }
  EXPECT_LE(right, 410.0f);
  // A label pushed in starts at 10 + 400 - 260 = 150, so its text has to reach past 280.
  EXPECT_GT(right, 410.0f - 130.0f);  // pushed against x + w - 260
}

TEST(MapLayers, ASearchBlinksForFourSecondsThenStays) {
  // The times check both phases of the blink and both sides of its end: off at 3.95, on from 4.0.
  const struct {
    double since;
    bool on;
  } cases[] = {{0.0, true}, {0.1, true}, {0.2, false}, {0.25, false}, {0.34, true},
               {3.95, false}, {4.0, true}, {100.0, true}};
  for (const auto& c : cases) EXPECT_EQ(search_highlight_on(c.since), c.on) << c.since;
}

TEST(MapLayers, ASearchFindsNamedMarksOnlyAndDrawsWhatIsHidden) {
  // Both names come from the game's own tables, so the searches keep matching byte for byte if a
  // name is changed there.
  const std::string_view furnace = game::stations::furnace.name;
  const std::string_view person = game::npc_defs()[3]->name;
  const struct {
    std::uint16_t kind;
    std::uint16_t index;
    std::string_view search;
    std::uint8_t hidden;
    bool ring;
    bool sign;
  } cases[] = {
      {0, 0, furnace, 0, true, false},
      {2, 0, furnace, 0, false, false},  // a landmark is never found
      {1, 0, furnace, 0, false, false},
      {0, 0, "furnace", 0, false, false},  // byte for byte
      {0, 0, furnace, HIDE_WORKPLACES, true, true},
      {3, 3, person, 0, true, false},
      {3, 3, person, HIDE_PEOPLE, true, true},
  };
  // The searches below start at 40, so at clock 50 they are 10 seconds old, past the blinking, and
  // a ring is steadily on.
  shapes::set_frame_clock(50.0, {});
  for (const auto& c : cases) {
    FixtureKnowledge k = one_sector(99);
    k.cells[map_cell_key(SECTOR, INNER)].marks = {{packed(7, 7), c.kind, c.index, 4}};
    OneCell one(k, 4.0f, c.hidden);
    one.request.search = MapSearch{c.search, 40.0};
    const auto drawn = one.layer(10);
    // A ring alone is one stroked ellipse of 25 points.
    const bool any = !drawn.empty();
    EXPECT_EQ(any, c.ring || c.sign) << c.kind << " " << c.search;
    // Nothing drawn means there is no last mesh to look at. Otherwise the ring comes last, over
    // the sign, and more than one mesh means the sign was drawn as well.
    if (!any) continue;
    const bool ring_last = drawn.back().vertices.size() == 50;
    EXPECT_EQ(ring_last, c.ring) << c.kind;
    EXPECT_EQ(drawn.size() > 1, c.sign) << c.kind << " " << int(c.hidden);
  }
}

TEST(MapSigns, PlainSignsUntilTheCellIsKnownWellEnough) {
  const float z = 16.0f, x = 100.0f, y = 120.0f;
  const auto station = record([&] { draw_station_icon(game::stations::furnace, x, y, z); });
  const auto portrait = record([&] { draw_npc_portrait(game::npc_defs()[2]->name, *game::outfit_defs()[5], x, y, 1.2f * z); });
  const struct {
    std::uint16_t kind;
    std::uint8_t level;
    bool picture;
  } cases[] = {{0, 44, false}, {0, 45, true}, {3, 54, false}, {3, 55, true}};
  for (const auto& c : cases) {
    FixtureKnowledge k = one_sector(c.level);
    OneCell one(k, 4.0f);
    // Index and detail must match the reference recordings: workplace 0 is the furnace, and person
    // 2 with detail 5 is npc_defs()[2] in outfit_defs()[5].
    const game::SketchMarkRecord mark{packed(3, 3), c.kind, c.kind == 0 ? std::uint16_t{0} : std::uint16_t{2}, 5};
    const auto sign = record([&] { draw_map_cell_pictures(one.draw(), mark, x, y, z); });
    const auto& picture = c.kind == 0 ? station : portrait;
    EXPECT_EQ(shapes::meshes_equal(sign, picture), c.picture) << c.kind << " at " << int(c.level);
    if (!c.picture) {
      // The ring and its dot, or the figure's head and body.
      ASSERT_EQ(sign.size(), 2u);
      EXPECT_EQ(sign[0].vertices.size(), c.kind == 0 ? 50u : 10u);
    }
  }
}

TEST(MapSigns, CreaturesMetStandSideBySideOnTheCellsCentre) {
  FixtureKnowledge k = one_sector(60);
  // Each entry pairs an index into the creature definitions with a mask of cells, here the inner
  // cell's bit alone. Index 9 lies past the three definitions and must be skipped without leaving
  // a gap in the row.
  k.creatures[game::pack_sector_key(SECTOR)] = {{0, 1u << INNER}, {1, 1u << INNER}, {9, 1u << INNER}, {2, 1u << INNER}};
  OneCell one(k, 4.0f);
  const MapDraw d = one.draw();
  std::vector<CreaturePicture> pictures;
  cell_creature_pictures(d, pictures);
  ASSERT_EQ(pictures.size(), 3u);  // index 9 names no definition
  const std::optional<shapes::Point> centre = map_thing_place(d, CX * 16 + 8, CY * 16 + 8, MapFeature::Creatures);
  ASSERT_TRUE(centre);
  EXPECT_FLOAT_EQ(pictures[1].x, centre->x);
  // The spacing is 0.9 of the picture size: 22.08 * 0.9 = 19.872. With three in the row the middle
  // one stands on the centre itself.
  EXPECT_NEAR(pictures[1].x - pictures[0].x, 19.872f, 1e-3f);
  EXPECT_NEAR(pictures[2].x - pictures[1].x, 19.872f, 1e-3f);
  EXPECT_NEAR(pictures[0].size, 22.08f, 1e-4f);
  EXPECT_EQ(pictures[2].creature->key, "no_such_kind");

  // Below the creatures' level the cell shows none.
  FixtureKnowledge dim = one_sector(49);
  // The same creatures are met here, so only the level, 49 instead of 60, can make the difference.
  dim.creatures = k.creatures;
  OneCell low(dim, 4.0f);
  // The vector still holds the three pictures from before, so the call has to clear it even when
  // it adds none.
  cell_creature_pictures(low.draw(), pictures);
  EXPECT_TRUE(pictures.empty());
}

TEST(MapSigns, ACowPictureFillsItsBox) {
  const std::vector<game::MonsterDef> defs = testing::fixture_creatures();
  const auto sign = triangles_of(record([&] { draw_map_creatures({&defs[0], 50, 60, 14}); }));
  // The cow is drawn at size 20 and shifted by 0.2 each way to fill a box of 14 around (50, 60).
  // The angle is three quarters of pi.
  const auto direct = triangles_of(
      record([&] { draw_creature(defs[0], 50.2f, 60.2f, 2.3561945f, 20.0f, game::CreaturePose{}, 0.0f); }));
  ASSERT_EQ(sign.size(), direct.size());
  ASSERT_FALSE(sign.empty());
  for (std::size_t i = 0; i < sign.size(); ++i) {
    EXPECT_NEAR(sign[i].x, direct[i].x, 1e-3f);
    EXPECT_NEAR(sign[i].y, direct[i].y, 1e-3f);
  }
  // An unknown kind is drawn where it is asked, at its size.
  const auto odd = triangles_of(record([&] { draw_map_creatures({&defs[2], 50, 60, 14}); }));
  const auto odd_direct =
      triangles_of(record([&] { draw_creature(defs[2], 50, 60, 2.3561945f, 14, game::CreaturePose{}, 0.0f); }));
  ASSERT_EQ(odd.size(), odd_direct.size());
}

}  // namespace
}  // namespace dm::client
