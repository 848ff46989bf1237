// The station entry and the pictures of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "base/angles.hpp"
#include "client/art/items/recorded.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/stations/pieces.hpp"
#include "client/art/stations/station.hpp"
#include "client/art/stations/station_art_table.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "game/state/shape.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recording.hpp"
#include "station_fixture.hpp"

namespace dm::client {
namespace {

using namespace station_colours;
using shapes::Colour;
using shapes::ShapeMesh;
using testing_recorded::at;
using testing_recorded::bytes_of;
using testing_recorded::colour_of;
using testing_recorded::dist;
using testing_recorded::record;
using testing_stations::Box;
using testing_stations::box_of;
using testing_stations::LOOM;
using testing_stations::WELL;

class Stations : public shapes::testing::DrawingTest {};

// A definition the art has no picture for.
const game::StationDef EMPTY{.key = "empty", .name = "Empty", .glyph = U'e', .verb = "Look", .examine = "Nothing.",
                             .shape = game::Shape::of_rows({}),
                             .opens = game::StationUse::Make};

// Returns pointers into `meshes` in draw order, so the caller must keep that vector alive and
// unchanged while using them. The match is on the exact colour bytes, alpha included: a faded
// stroke is found only by its faded colour, as with the mortar at 0.6 or 0.7 alpha below.
std::vector<const ShapeMesh*> coloured(const std::vector<ShapeMesh>& meshes, const Colour& c) {
  std::vector<const ShapeMesh*> out;
  for (const ShapeMesh& m : meshes)
    if (!m.vertices.empty() && colour_of(m) == bytes_of(c)) out.push_back(&m);
  return out;
}

// Each call gives a recording of its own, so two results can be held side by side and compared.
// The defaults are a station at rest: clock at zero, not struck, not in use.
std::vector<ShapeMesh> station_at(const game::StationDef& s, std::uint8_t rotation, float x, float y, float tile,
                                  float time = 0, float flash = 0, float use = 0) {
  return record([&] { draw_station(s, rotation, x, y, tile, time, flash, use); });
}

TEST_F(Stations, TheTableKnowsEachStationByItsRecordNotItsKey) {
  const auto defs = game::station_defs();
  // The table is read by position below, so a station added to the definitions without a row in
  // the table must fail here first.
  ASSERT_EQ(defs.size(), station_art_table.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    SCOPED_TRACE(defs[i]->key);
    // The kinds are numbered in the order of the definitions: the record at index i has the kind
    // of value i. Reordering one list without the other breaks this.
    EXPECT_EQ(station_art_kind_of(*defs[i]), static_cast<StationArtKind>(i));
  }
  // A copy has the same key and shape but is another record: it gets the
  // stone disc of a station without a picture.
  const game::StationDef copy = game::stations::furnace;
  // The lookup goes by the record's address, so equal fields are not enough and the copy has no
  // kind.
  EXPECT_EQ(station_art_kind_of(copy), std::nullopt);
  const auto meshes = station_at(copy, 0, 100, 100, 48);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(colour_of(meshes[0]), bytes_of(STONE));
  EXPECT_NEAR(testing_recorded::disc_radius(meshes[0]), 0.35f * 48, 1e-3f);
  EXPECT_POINT(testing_recorded::disc_centre(meshes[0]), 100, 100, 1e-4f);
}

// Draws the two-tile loom in each rotation and finds its parts by colour. The expected places are
// worked out from the board's corner, so one set of formulas serves both the wide and the deep
// footprint.
TEST_F(Stations, AnUnknownBenchGrainsAlongItsLengthAndPutsItsBoxOnTheRotationsSide) {
  const float x = 200, y = 120, t = 48, u = 1;
  struct Case {
    std::uint8_t rotation;
    float w, h;             // the rotated footprint in tiles
    bool horizontal_grain;
    std::size_t grain_lines;
    // Across the board the box sits in the middle: 0.33 is half of 0.66 and 0.4 half of 0.8. Along
    // it the box's centre is 0.1 tile from one end, and half a turn moves it to the other: 1.8 -
    // 0.1 = 1.7 when wide, 1.66 - 0.1 = 1.56 when deep.
    float box_dx, box_dy;   // from the board's top-left corner, in tiles
  };
  // The board starts 0.1 tile inside the anchor tile and is 0.34 tile
  // shorter than the footprint is deep.
  const Case cases[] = {
      {0, 2, 1, true, 2, 0.1f, 0.33f},
      {1, 1, 2, false, 1, 0.4f, 0.1f},
      {2, 2, 1, true, 2, 1.7f, 0.33f},
      {3, 1, 2, false, 1, 0.4f, 1.56f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rotation));
    const auto meshes = station_at(LOOM, c.rotation, x, y, t);
    // x and y are the anchor tile's centre. Its left edge is half a tile back, and the 0.1 tile
    // inset leaves 0.4: with x = 200 and 48-pixel tiles the board starts at 180.8.
    const float x0 = x - 0.4f * t, y0 = y - 0.4f * t;
    const auto board = coloured(meshes, WOOD_LIGHT);
    ASSERT_EQ(board.size(), 1u);
    // Inset at both ends, the wide board is 96 - 9.6 = 86.4 pixels long and 48 - 16.32 = 31.68
    // deep.
    EXPECT_NEAR(box_of(*board[0]).w(), c.w * t - 0.2f * t, 1e-3f);
    EXPECT_NEAR(box_of(*board[0]).h(), c.h * t - 0.34f * t, 1e-3f);

    const auto grain = coloured(meshes, WOOD_GRAIN);
    ASSERT_EQ(grain.size(), c.grain_lines);
    for (std::size_t i = 0; i < grain.size(); ++i) {
      const Box g = box_of(*grain[i]);
      // The lines divide the board evenly, so n lines make n + 1 strips: two lines lie at one
      // third and two thirds of the depth, a single line at one half.
      const float n = static_cast<float>(grain.size() + 1);
      if (c.horizontal_grain) {
        // Each line stops short of the board's ends, four units in all. A unit is one pixel at
        // this tile size.
        EXPECT_NEAR(g.w(), c.w * t - 0.2f * t - 4 * u, 1e-3f);
        EXPECT_NEAR(g.cy(), y0 + (c.h * t - 0.34f * t) * static_cast<float>(i + 1) / n, 1e-3f);
      } else {
        EXPECT_NEAR(g.h(), c.h * t - 0.34f * t - 4 * u, 1e-3f);
        EXPECT_NEAR(g.cx(), x0 + (c.w * t - 0.2f * t) * static_cast<float>(i + 1) / n, 1e-3f);
      }
    }
    const auto box = coloured(meshes, IRON_DARK);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_NEAR(box_of(*box[0]).cx(), x0 + c.box_dx * t, 1e-3f);
    EXPECT_NEAR(box_of(*box[0]).cy(), y0 + c.box_dy * t, 1e-3f);
  }
}

// A placed station's rotation is a byte from the server: past 3 it goes
// round again rather than reading past the four sides.
TEST_F(Stations, RotationsPastThreeGoRoundAgain) {
  for (const game::StationDef* station : {&LOOM, &game::stations::archery_bench, &game::stations::drafting_table}) {
    SCOPED_TRACE(station->key);
    for (std::uint8_t r = 0; r < 4; ++r) {
      const auto turned = station_at(*station, r, 100, 100, 48, 1);
      // These are whole turns of four. 252 is the largest that fits: with r = 3 it gives 255, the
      // top of the byte, so no sum wraps before it reaches the drawing code.
      for (const int more : {4, 8, 252}) {
        EXPECT_TRUE(shapes::meshes_equal(turned, station_at(*station, static_cast<std::uint8_t>(r + more), 100, 100,
                                                            48, 1)))
            << static_cast<int>(r) << " + " << more;
      }
    }
  }
}

// The icon's tile is the box's side divided by the footprint's longer side, and the anchor is set
// back so that the whole footprint is centred. For a bench two tiles wide in a 40-pixel box at x =
// 300 the tile is 20 and the anchor 290, so the footprint runs from 280 to 320.
TEST_F(Stations, IconsFillTheirBoxCentredAtTheLargestSize) {
  const float bx = 300, by = 200, side = 40;
  struct Case {
    const game::StationDef* station;
    StationIconPlace place;
  };
  const Case cases[] = {
      {&game::stations::furnace, {bx, by, side}},
      // Two tiles across: half the side each, the anchor half a tile left.
      {&game::stations::archery_bench, {bx - side / 4, by, side / 2}},
      {&LOOM, {bx - side / 4, by, side / 2}},
      // Without cells the footprint still takes one tile.
      {&EMPTY, {bx + side / 2, by + side / 2, side}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station->key);
    const StationIconPlace p = station_icon_place(*c.station, bx, by, side);
    EXPECT_FLOAT_EQ(p.x, c.place.x);
    EXPECT_FLOAT_EQ(p.y, c.place.y);
    EXPECT_FLOAT_EQ(p.tile, c.place.tile);
  }
  // The bench's top then lies centred over the box.
  const auto meshes = record([&] { draw_station_icon(game::stations::archery_bench, bx, by, side); });
  const auto top = coloured(meshes, BENCH_BROWN[1]);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_NEAR(box_of(*top[0]).cx(), bx, 1e-3f);
  // The top is 0.1 tile shorter than its two tiles: 1.9 * 20 = 38 pixels in the 40-pixel box.
  EXPECT_NEAR(box_of(*top[0]).w(), 1.9f * side / 2, 1e-3f);
}

// Samples ten seconds of clock in steps of 0.025 and tracks the lowest and highest alpha at rest.
// The strike is checked at the same instant each time, so the flicker cancels out and only the
// added brightness is left.
TEST_F(Stations, FireGlowsBreatheWithTheFlickerAndBrightenWhenStruck) {
  struct Case {
    const game::StationDef* station;
    float rest, strike;  // alpha at flicker 0, added at flash 1
  };
  const Case cases[] = {
      {&game::stations::furnace, 0.1f, 0.22f},
      {&game::stations::campfire, 0.1f, 0.22f},
      {&game::stations::hearth, 0.08f, 0.12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station->key);
    float low = 1, high = 0;
    for (int step = 0; step <= 400; ++step) {
      const float time = 0.025f * static_cast<float>(step);
      // The glow is taken as the first mesh, so it has to be drawn before the rest of the station.
      // Anything put under it would be measured in its place.
      const float rest = static_cast<float>(colour_of(station_at(*c.station, 0, 0, 0, 48, time).front())[3]) / 255;
      const float struck =
          static_cast<float>(colour_of(station_at(*c.station, 0, 0, 0, 48, time, 1).front())[3]) / 255;
      low = std::min(low, rest), high = std::max(high, rest);
      // Both alphas come back from whole bytes, so their difference carries two rounding errors
      // and needs a wider margin than the single readings below.
      EXPECT_NEAR(struck - rest, c.strike, 1.5f / 255) << time;
    }
    EXPECT_GE(low, c.rest - 0.5f / 255);
    EXPECT_LE(high, c.rest + 0.05f + 0.5f / 255);
    // The flicker may add up to 0.05. Staying inside the bounds would also hold for a glow that
    // never moves, so the spread itself has to be seen.
    EXPECT_GT(high - low, 0.03f);
  }
}

TEST_F(Stations, FurnaceJointsStandWhereTheirSeedsPutThem) {
  // Drawn around the origin, so a vertex's x is its offset from the anchor. The clock and the
  // flash are not zero, so a joint that swayed with either would miss its place.
  const auto meshes = station_at(game::stations::furnace, 0, 0, 0, 48, 3.7f, 0.4f);
  const auto joints = coloured(meshes, parts::with_alpha(MORTAR, 0.6f));
  const float expected[] = {-11.16f, -3.19f, 7.55f, 11.76f, -6.47f, 4.06f, 6.79f, -5.95f, 4.44f};
  ASSERT_EQ(joints.size(), std::size(expected));
  // The joints are compared in draw order with offsets written to two decimals, hence the margin
  // of 0.006. A change to the seeds, or to the order in which the joints are drawn, shows up here.
  for (std::size_t j = 0; j < joints.size(); ++j) {
    // A vertical two-point stroke: its first pair straddles the start.
    EXPECT_NEAR(testing_recorded::mid(*joints[j], 0, 1).x, expected[j], 0.006f) << j;
    EXPECT_NEAR(box_of(*joints[j]).h(), 0.07f * 48, 1e-3f) << j;
  }
}

// Flash is 1 in every case, so what brings out the bar is `use` and not the strike flash. Whatever
// is drawn after the gleam counts as the bar and its core, which makes the draw order part of the
// test.
TEST_F(Stations, TheAnvilShowsAHotBarOnlyWhileWorked) {
  using Rgb = std::array<std::uint8_t, 3>;
  struct Case {
    float use;
    bool bar;
    std::optional<Rgb> bar_colour, core_colour;
  };
  const Case cases[] = {
      {0, false, std::nullopt, std::nullopt},
      {0.55f, true, std::nullopt, std::nullopt},
      // At a strike's height the core is white hot.
      {1, true, Rgb{242, 134, 46}, Rgb{255, 241, 184}},
  };
  // The level the block is measured from: 60 + 8.64 = 68.64 at this tile size.
  const float x = 50, y = 60, t = 48, d = y + 0.18f * t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    const auto meshes = station_at(game::stations::anvil, 0, x, y, t, 2, 1, c.use);
    // The gleam is the last thing an idle anvil draws.
    const auto gleam = std::find_if(meshes.begin(), meshes.end(),
                                    [](const ShapeMesh& m) { return colour_of(m) == bytes_of(rgb(179, 187, 196)); });
    ASSERT_NE(gleam, meshes.end());
    // Meshes drawn after the gleam: none when idle, two when worked, the bar first and then the
    // core on top of it.
    const auto after = static_cast<std::size_t>(meshes.end() - gleam - 1);
    if (!c.bar) {
      EXPECT_EQ(after, 0u);
      continue;
    }
    ASSERT_EQ(after, 2u);
    const ShapeMesh& bar = *(gleam + 1);
    const ShapeMesh& core = *(gleam + 2);
    const auto rgb_of = [](const ShapeMesh& m) {
      const auto b = colour_of(m);
      return std::array<std::uint8_t, 3>{b[0], b[1], b[2]};
    };
    // The middle case leaves both colours unset, so it checks that the bar is there, opaque and in
    // place, but not how hot it looks.
    if (c.bar_colour) {
      EXPECT_EQ(rgb_of(bar), *c.bar_colour);
    }
    if (c.core_colour) {
      EXPECT_EQ(rgb_of(core), *c.core_colour);
    }
    EXPECT_EQ(colour_of(bar)[3], 255);
    // On the face, 12.6 units above the block.
    EXPECT_NEAR(box_of(bar).y0, d - 12.6f - 0.03f * t, 1e-3f);
  }
}

TEST_F(Stations, CampfireLogsCrossTheUpTurnedOneFirst) {
  const float x = 100, y = 100, t = 48;
  const auto meshes = station_at(game::stations::campfire, 0, x, y, t);
  // The list keeps draw order, so the first entry is the log drawn first and therefore lying under
  // the other.
  const auto logs = coloured(meshes, WOOD);
  ASSERT_EQ(logs.size(), 2u);
  // Each body's rightmost corner: the first log rises to the right, the second falls.
  const auto right_end_y = [](const ShapeMesh& m) {
    const auto v = std::max_element(m.vertices.begin(), m.vertices.end(),
                                    [](const auto& a, const auto& b) { return a.x < b.x; });
    return v->y;
  };
  // y grows downwards, so a log that rises to the right ends above the crossing level. That level
  // is 100 + 5.28 = 105.28, and the ends must clear it by 2 pixels each way: below 103.28 for the
  // first, above 107.28 for the second.
  EXPECT_LT(right_end_y(*logs[0]), y + 0.11f * t - 2);
  EXPECT_GT(right_end_y(*logs[1]), y + 0.11f * t + 2);
}

TEST_F(Stations, HearthLinesNeverThinBelowAVisibleWidth) {
  struct Case {
    float tile;
    float outline, mortar, chain;
  };
  // Widths grow with the tile until a floor takes over. The outline is 1.4 at 48 and 2.8 at 96; at
  // 12 it would be 0.35 and is held at 0.8. The mortar would be 0.25 and is held at 0.6. At 3 the
  // floors are unchanged.
  const Case cases[] = {
      {48, 1.4f, 1, 1.3f},
      {96, 2.8f, 2, 2.6f},
      {12, 0.8f, 0.6f, 0.8f},
      {3, 0.8f, 0.6f, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    const auto meshes = station_at(game::stations::hearth, 0, 100, 100, c.tile, 1);
    // The first two vertices of a stroke lie on either side of its start, so the distance between
    // them is its width.
    const auto width = [](const ShapeMesh& m) { return dist(at(m, 0), at(m, 1)); };
    // The chimney breast's outline comes first among the ink lines.
    const auto ink = coloured(meshes, INK);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(width(*ink.front()), c.outline, 1e-4f);
    // The pot's rim outline is the last.
    EXPECT_NEAR(width(*ink.back()), c.mortar, 1e-4f);
    const auto mortar = coloured(meshes, parts::with_alpha(MORTAR, 0.7f));
    ASSERT_EQ(mortar.size(), 9u);
    for (const ShapeMesh* m : mortar) EXPECT_NEAR(width(*m), c.mortar, 1e-4f);
    const auto chain = coloured(meshes, rgb(34, 38, 43));
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_NEAR(width(*chain[0]), c.chain, 1e-4f);
  }
}

TEST_F(Stations, HearthSteamRisesAThirdOfACycleApart) {
  const float x = 100, y = 100, t = 48, yb = y + 0.35f * t;
  const float ages[] = {0, 1.0f / 3, 2.0f / 3};
  // Alpha fades evenly with age from 0.28: two thirds of it is left at age 1/3 and one third at
  // age 2/3.
  const float alphas[] = {0.28f, 0.187f, 0.093f};
  // Two seconds on, each puff has risen once and stands at its start again.
  for (const float time : {0.0f, 2.0f}) {
    SCOPED_TRACE(time);
    const auto meshes = station_at(game::stations::hearth, 0, x, y, t, time);
    ASSERT_GE(meshes.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      // The puffs are the last three meshes, drawn over the rest of the hearth. Anything drawn
      // after them would shift this index.
      const ShapeMesh& puff = meshes[meshes.size() - 3 + k];
      EXPECT_NEAR(static_cast<float>(colour_of(puff)[3]) / 255, alphas[k], 1.0f / 255) << k;
      // A puff rises half a tile in a cycle, so a third of a cycle is 8 pixels at this size: the
      // centres stand at 96.64, 88.64 and 80.64. The radii grow alongside from 1.92 to 2.88 and
      // 3.84.
      EXPECT_NEAR(testing_recorded::disc_centre(puff).y, yb - 0.42f * t - 0.5f * t * ages[k], 1e-3f) << k;
      EXPECT_NEAR(testing_recorded::disc_radius(puff), (0.04f + 0.06f * ages[k]) * t, 1e-3f) << k;
    }
  }
}

TEST_F(Stations, TurningATableRoundMovesItsThingsToTheOtherEnd) {
  const float x = 100, y = 100, t = 48;
  struct Case {
    const game::StationDef* station;
    const BenchPalette* palette;
    Colour mark;  // one thing on the table, found by its colour
    // Two values, because a thing may sit at a different distance from the centre when the table
    // stands upright, as the archery bench's does: 0.79 lying, 0.675 upright.
    float along_x, along_y;  // its offset from the table's centre along the table, in tiles
  };
  const Case cases[] = {
      {&game::stations::archery_bench, &BENCH_BROWN, IRON_DARK, 0.79f, 0.675f},
      {&game::stations::alchemy_table, &BENCH_DARK_BROWN, rgb(176, 138, 56), 0.62f, 0.62f},
      {&game::stations::drafting_table, &BENCH_BROWN, rgb(255, 250, 240), 0.28f, 0.28f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.station->key);
    for (std::uint8_t r = 0; r < 4; ++r) {
      SCOPED_TRACE(static_cast<int>(r));
      const auto meshes = station_at(*c.station, r, x, y, t, 1.5f);
      // Rotations 2 and 3 are 0 and 1 turned half round, so the offset keeps its size and changes
      // its sign.
      const float s = r < 2 ? 1.0f : -1.0f;
      const auto marks = coloured(meshes, c.mark);
      ASSERT_FALSE(marks.empty());
      const Box m = box_of(*marks.front());
      // The centre of a two-tile table is half a tile past the anchor, at 124. The bench's mark
      // lies at 124 + 37.92 = 161.92 in rotation 0 and at 86.08 in rotation 2. Upright tables are
      // measured along y instead.
      if (r % 2 == 0) EXPECT_NEAR(m.cx(), x + 0.5f * t + s * c.along_x * t, 1e-3f);
      else EXPECT_NEAR(m.cy(), y + 0.5f * t + s * c.along_y * t, 1e-3f);
    }
    // Turned round, the table itself stays where it was.
    for (const std::uint8_t r : {0, 1}) {
      const auto one = station_at(*c.station, r, x, y, t), other = station_at(*c.station, r + 2, x, y, t);
      const auto a = coloured(one, (*c.palette)[1]), b = coloured(other, (*c.palette)[1]);
      ASSERT_EQ(a.size(), 1u);
      ASSERT_EQ(b.size(), 1u);
      // The whole mesh is compared, vertex for vertex, so the top may not even be drawn in
      // mirrored order.
      EXPECT_TRUE(shapes::meshes_equal(std::span(a[0], 1), std::span(b[0], 1))) << static_cast<int>(r);
    }
  }
}

TEST_F(Stations, TheAlchemyCrystalGlowPulses) {
  struct Case {
    float time;
    float radius;  // in tiles
    float alpha;
  };
  // A quarter of the pulse's period. The radius swings by 0.02 around 0.18 tile and the alpha by
  // 0.05 around 0.21, both as sin(1.7 * time): highest at `peak`, about 0.92 seconds, and lowest
  // three times as late.
  const float peak = base::PI / 3.4f;
  const Case cases[] = {
      {0, 0.18f, 0.21f},  // icons and map cells
      {peak, 0.2f, 0.26f},
      {3 * peak, 0.16f, 0.16f},
      {peak + 2 * base::PI / 1.7f, 0.2f, 0.26f},  // a period later
  };
  const float x = 60, y = 80, t = 48;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const auto meshes = station_at(game::stations::alchemy_table, 0, x, y, t, c.time);
    const auto glow = std::find_if(meshes.begin(), meshes.end(), [](const ShapeMesh& m) {
      const auto b = colour_of(m);
      // Alpha is left out of the match because it is what pulses; the colour alone picks out the
      // glow.
      return b[0] == 156 && b[1] == 198 && b[2] == 255;
    });
    ASSERT_NE(glow, meshes.end());
    EXPECT_NEAR(testing_recorded::disc_radius(*glow), c.radius * t, 2e-3f);
    EXPECT_NEAR(static_cast<float>(colour_of(*glow)[3]) / 255, c.alpha, 1.0f / 255);
  }
}

TEST_F(Stations, TheLecternIsTheSameFromEverySideAtEveryMoment) {
  const auto still = station_at(game::stations::lectern, 0, 80, 90, 48);
  struct Case {
    std::uint8_t rotation;
    float time, flash, use;
  };
  // The first five cases change one value each, so a failure names its cause; the last changes all
  // of them together.
  for (const Case c : {Case{1, 0, 0, 0}, Case{3, 0, 0, 0}, Case{0, 7.3f, 0, 0}, Case{0, 0, 1, 0}, Case{0, 0, 0, 1},
                       Case{2, 4, 0.5f, 0.55f}}) {
    EXPECT_TRUE(shapes::meshes_equal(still, station_at(game::stations::lectern, c.rotation, 80, 90, 48, c.time,
                                                       c.flash, c.use)))
        << static_cast<int>(c.rotation) << " " << c.time << " " << c.flash << " " << c.use;
  }
  // At 48-pixel tiles the design units are pixels: the shadow under the stand.
  ASSERT_FALSE(still.empty());
  EXPECT_POINT(at(still.front(), 0), 80 + 3, 90 + 15, 1e-4f);
  // Each page carries its own five lines of writing, left page first.
  const auto writing = coloured(still, rgb(154, 144, 128));
  ASSERT_EQ(writing.size(), 10u);
  for (std::size_t i = 0; i < writing.size(); ++i) {
    const Box b = box_of(*writing[i]);
    // Both sides keep 3 pixels clear of the middle at x = 80, so no line of writing crosses the
    // fold.
    if (i < 5) EXPECT_LT(b.x1, 80 - 3) << i;
    else EXPECT_GT(b.x0, 80 + 3) << i;
  }
}

// Every station, and two the art does not know, in every rotation, size,
// moment, strike and use: the same shapes twice, finite, within a tile of
// the footprint.
TEST_F(Stations, EveryPictureIsFiniteRepeatableAndNearItsFootprint) {
  std::vector<const game::StationDef*> stations(game::station_defs().begin(), game::station_defs().end());
  stations.push_back(&WELL);
  stations.push_back(&LOOM);
  const float x = 300, y = 200;
  for (const game::StationDef* station : stations) {
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
      // Odd rotations swap width and height, so the bounds must come from the rotated footprint
      // and not from the shape as defined.
      const auto W = static_cast<float>(game::rotated_width(station->shape, rotation));
      const auto H = static_cast<float>(game::rotated_height(station->shape, rotation));
      for (const float tile : {12.0f, 24.0f, 48.0f, 96.0f}) {
        // The anchor tile starts half a tile before its centre, and one more tile is allowed
        // around the footprint. For a station two tiles wide at 48 the footprint runs from 276 to
        // 372, and vertices may lie from 228 to 420.
        const float left = x - 0.5f * tile - tile, top = y - 0.5f * tile - tile;
        const float right = left + (W + 2) * tile, bottom = top + (H + 2) * tile;
        for (const float time : {0.0f, 2.5f, 5.0f, 7.5f, 10.0f}) {
          for (const float flash : {0.0f, 0.5f, 1.0f}) {
            for (const float use : {0.0f, 0.55f, 1.0f}) {
              const auto first = station_at(*station, rotation, x, y, tile, time, flash, use);
              const auto second = station_at(*station, rotation, x, y, tile, time, flash, use);
              // Kept as a function so that the text is built only when an assertion fails; this
              // runs for 720 pictures a station.
              const auto where = [&] {
                return ::testing::Message() << station->key << " rotation " << static_cast<int>(rotation) << " tile "
                                            << tile << " time " << time << " flash " << flash << " use " << use;
              };
              // Must come before the loops over the vertices, which would pass without checking
              // anything if no mesh were drawn.
              ASSERT_FALSE(first.empty()) << where();
              ASSERT_TRUE(shapes::meshes_equal(first, second)) << where();
              for (const ShapeMesh& m : first) {
                for (const auto& v : m.vertices) {
                  ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << where();
                  ASSERT_TRUE(v.x >= left && v.x <= right && v.y >= top && v.y <= bottom)
                      << where() << " at " << v.x << ", " << v.y;
                }
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
