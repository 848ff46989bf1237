// Wall pictures: the table found by identity, masonry and timber walls with
// their windows and folded leaves, doorways over several pieces, fences and
// gates, and every piece drawn soundly for every context and size.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "../nodes/recorded.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/doors.hpp"
#include "client/art/walls/wall.hpp"
#include "client/art/walls/wall_piece.hpp"
#include "game/content/catalog.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client {
namespace {

using namespace tile_art_test;
using namespace wall_colours;
namespace walls = game::walls;

class Walls : public shapes::testing::DrawingTest {};

// With a tile of 48 the front wall's foot lies at Y + 0.1 * T = 204.8, and a face 0.9 tiles high
// starts at 161.6. Y grows downwards, so the higher of two points has the smaller y.
constexpr float X = 100, Y = 200, T = 48;
constexpr float FRONT = 0, SIDE = 1;

// Parts are picked out of the recorded meshes by colour, so these must follow the drawing code.
// After a change of colour, checks that expect a part fail, but checks that expect none go on
// passing.
const Colour DOOR{0.478f, 0.290f, 0.149f, 1};
const Colour BEAM = rgb(74, 46, 28);
const Colour WINDOW_FRAME = rgb(74, 68, 60);
const Colour STONE_JAMB = rgb(170, 162, 147);

// Neighbour behind, neighbour ahead (0 none, 1 wall, 2 doorway) and the
// doorway runs behind and ahead.
constexpr std::uint64_t context(std::uint64_t back, std::uint64_t forward, std::uint64_t back_run = 0,
                                std::uint64_t forward_run = 0) {
  // Each kind takes 8 bits and the run behind 16, with the run ahead on top; run_contexts in the
  // wall runs test packs the same way. Nothing is masked, so a value too wide for its field would
  // spill into the next. context(0, 2, 0, 1) gives 2 << 8 plus 1 << 32, which is 4294967808.
  return back | forward << 8 | back_run << 16 | forward_run << 32;
}

// The defaults let a test name just the fields it changes. Designated initialisers must keep the
// order of declaration, so a new field's place matters to calls such as {.tile = 19, .tile_x =
// tx}.
struct At {
  float x = X, y = Y, tile = T, time = 0;
  std::uint16_t tile_x = 4, tile_y = 7;
  // Kept as a float to match FRONT and SIDE, since braces refuse a narrowing conversion; draw
  // casts it to the byte that PlacedWall takes.
  float side = FRONT;
};

// Records the shapes as meshes instead of rendering them, so the tests can measure geometry
// exactly. The tile position is separate from x and y: it picks the per-tile variations, while x
// and y place the picture.
std::vector<ShapeMesh> draw(const game::WallDef* def, std::uint64_t near, At at = {}) {
  const game::PlacedWall wall{def, game::Tile{at.tile_x, at.tile_y, 0}, static_cast<std::uint8_t>(at.side)};
  return record([&] { draw_wall(wall, near, at.x, at.y, at.tile, at.time); });
}

// The tolerance is absolute, in pixels, and does not scale with the tile size.
bool near(float a, float b, float tolerance = 0.01f) { return std::abs(a - b) <= tolerance; }

// Meshes in a colour whose box has about this width (and height, when given).
std::vector<Box> boxes(const std::vector<ShapeMesh>& meshes, const Colour& c, float w,
                       std::optional<float> h = std::nullopt) {
  // Boxes are returned by value, so a caller may pass the result of draw directly. in_colour
  // returns pointers to meshes, which is why tests that keep its result hold the meshes in a
  // variable first.
  std::vector<Box> out;
  for (const ShapeMesh* m : in_colour(meshes, c)) {
    const Box b = box_of(*m);
    if (near(b.w(), w) && (!h || near(b.h(), *h))) out.push_back(b);
  }
  return out;
}

TEST_F(Walls, TableGivesMaterialAndOpeningByDefinition) {
  struct Row {
    const game::WallDef* wall;
    game::WallMaterial material;
    WallOpening opening;
  };
  using M = game::WallMaterial;
  using O = WallOpening;
  // The array takes its size from WALL_ART_ENTRIES, so a new table entry needs its row here: an
  // unfilled row would hold a null wall, which the trace in the loop reads through.
  const std::array<Row, WALL_ART_ENTRIES> rows{{
      {&walls::stone_wall, M::Stone, O::None},
      {&walls::stone_window, M::Stone, O::Window},
      {&walls::stone_doorway, M::Stone, O::Doorway},
      {&walls::bank_window, M::Stone, O::BankWindow},
      {&walls::timber_wall, M::Timber, O::None},
      {&walls::timber_window, M::Timber, O::Window},
      {&walls::timber_doorway, M::Timber, O::Doorway},
      {&walls::fence_wall, M::Fence, O::None},
      {&walls::fence_doorway, M::Fence, O::Doorway},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wall->key);
    const WallArt* art = wall_art_of(row.wall);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->wall, row.wall);
    EXPECT_EQ(art->material, row.material);
    EXPECT_EQ(art->opening, row.opening);
  }
  // An exact copy at another address must not be found, which shows that the lookup compares
  // pointers and not contents.
  const game::WallDef lookalike = walls::fence_doorway;
  EXPECT_EQ(wall_art_of(&lookalike), nullptr);
}

TEST_F(Walls, UnknownDefinitionIsAPlainStoneWallOfItsOwnHeight) {
  // The copy has a timber window's contents but an address the table doesn't know, so it must come
  // out as plain stone. Equal meshes also require that timber_window and stone_wall have the same
  // height.
  game::WallDef unknown = walls::timber_window;
  EXPECT_TRUE(shapes::meshes_equal(draw(&unknown, context(0, 1)), draw(&walls::stone_wall, context(0, 1))));
  // Heights count tenths of a tile: 6 makes the face 0.6 * 48 = 28.8 pixels high. The picture then
  // spans from 204.8 - 28.8 - 9.6 - 0.65 = 165.75 down to 205.45.
  unknown.height = 6;
  const Box all = box_of(draw(&unknown, context(0, 0)));
  // The cap's top line, half its width above the cap.
  EXPECT_NEAR(all.y0, Y + 0.1f * T - 0.6f * T - 0.2f * T - 1.3f / 2, 0.01f);
  EXPECT_NEAR(all.y1, Y + 0.1f * T + 1.3f / 2, 0.01f);
  // A placed wall without a definition has nothing to draw.
  EXPECT_TRUE(draw(nullptr, context(0, 0)).empty());
}

TEST_F(Walls, FrontStoneWallClosesOnlyItsFreeEnds) {
  const float foot = Y + 0.1f * T, face_top = foot - 0.9f * T;
  struct Case {
    std::uint64_t near;
    bool left, right;
  };
  // A doorway counts as a neighbour just as a wall does: context(0, 2, 0, 1) leaves the right end
  // open, and only a neighbour of kind 0 closes an end.
  for (const Case c : {Case{context(0, 0), true, true}, Case{context(1, 1), false, false},
                       Case{context(0, 2, 0, 1), true, false}, Case{context(1, 0), false, true}}) {
    SCOPED_TRACE(c.near);
    const auto meshes = draw(&walls::stone_wall, c.near);
    bool quoin_left = false, quoin_right = false;
    for (const ShapeMesh* m : in_colour(meshes, LIGHT_STONE)) {
      const Box b = box_of(*m);
      // The cap has the same colour as the quoins but begins above the face, so it is skipped here
      // lest it pass for one of them.
      if (b.y0 < face_top - 0.01f) continue;  // the cap
      quoin_left = quoin_left || b.x0 < X + 0.3f * T;
      quoin_right = quoin_right || b.x1 > X + 0.7f * T;
    }
    EXPECT_EQ(quoin_left, c.left);
    EXPECT_EQ(quoin_right, c.right);
    int left_lines = 0, right_lines = 0;
    // The closing lines run over face and cap together, 43.2 + 9.6 = 52.8 pixels. They are counted
    // rather than flagged, so a line drawn twice at one end fails too.
    for (const Box& b : boxes(meshes, INK, 1.3f, foot - face_top + 0.2f * T)) {
      left_lines += near(b.cx(), X) ? 1 : 0;
      right_lines += near(b.cx(), X + T) ? 1 : 0;
    }
    EXPECT_EQ(left_lines, c.left ? 1 : 0);
    EXPECT_EQ(right_lines, c.right ? 1 : 0);
  }
}

TEST_F(Walls, TimberWallDrawsItsRightPostOnlyWhereTheRunEnds) {
  // The beam is 3.6 pixels wide, which puts a right post's left edge at 100 + 48 - 3.6 = 144.4.
  // Inside a run the next piece's left post closes the joint, so a right post there would double
  // it.
  const float beam = 0.075f * T, plaster = 0.76f * 0.9f * T;
  struct Case {
    std::uint64_t near;
    std::vector<float> posts;
  };
  const std::array<Case, 4> cases{{{context(0, 0), {X, X + T - beam}},
                                   {context(0, 1), {X}},
                                   {context(1, 1), {X}},
                                   {context(1, 0), {X, X + T - beam}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.near);
    const auto posts = boxes(draw(&walls::timber_wall, c.near), BEAM, beam, plaster);
    // This must stop the test on a mismatch, because the loop below indexes the expected posts by
    // the number found. It also relies on the left post being drawn before the right one.
    ASSERT_EQ(posts.size(), c.posts.size());
    for (std::size_t i = 0; i < posts.size(); ++i) EXPECT_NEAR(posts[i].x0, c.posts[i], 1e-3f);
  }
}

TEST_F(Walls, FoldedLeafWidthFollowsTheDoorwaysLength) {
  struct Case {
    std::uint64_t near;
    std::optional<float> left, width;
  };
  // The expected widths fit min(0.3 * run, 0.62) tiles: a run of 1 gives 0.3, 2 gives 0.6, and 3
  // would give 0.9 but is capped at 0.62. The leaf stands 0.02 tiles in from the end next to the
  // doorway, so with a run of 2 behind it covers 100.96 to 129.76.
  const std::array<Case, 8> cases{{
      {context(2, 0, 1, 0), X + 0.02f * T, 0.3f * T},
      {context(2, 0, 2, 0), X + 0.02f * T, 0.6f * T},
      {context(2, 0, 3, 0), X + 0.02f * T, 0.62f * T},
      {context(2, 1, 4, 0), X + 0.02f * T, 0.62f * T},
      {context(0, 2, 0, 2), X + 0.98f * T - 0.6f * T, 0.6f * T},
      {context(1, 2, 0, 5), X + 0.98f * T - 0.62f * T, 0.62f * T},
      // Only a doorway beside the wall folds a leaf against it.
      {context(1, 0, 2, 0), std::nullopt, std::nullopt},
      {context(0, 2, 0, 0), std::nullopt, std::nullopt},
  }};
  // One stone wall without an opening and one timber wall with a window show that the leaf depends
  // on neither material nor window.
  for (const game::WallDef* def : {&walls::stone_wall, &walls::timber_window}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << def->key << " " << c.near);
      const auto meshes = draw(def, c.near);
      const auto leaves = in_colour(meshes, DOOR);
      ASSERT_EQ(leaves.size(), c.left ? 1u : 0u);
      // Without an expected leaf both optionals are empty and leaves has no first element, so the
      // checks below must not run.
      if (!c.left) continue;
      EXPECT_NEAR(box_of(*leaves[0]).x0, *c.left, 1e-3f);
      EXPECT_NEAR(box_of(*leaves[0]).w(), *c.width, 1e-3f);
    }
  }
}

TEST_F(Walls, WindowAndBraceMakeRoomForAFoldedLeaf) {
  // The window centres between the leaves; the frame is the glass grown by 1.5 pixels.
  struct Case {
    std::uint64_t near;
    float centre;
  };
  // A leaf takes its width plus the 0.02 margin from the free space, and the window moves by half
  // of that. A run of 2 behind takes 0.62 tiles and shifts it by 0.31, to x = 138.88; a run of 1
  // shifts it by 0.16. Equal leaves on both sides cancel out.
  for (const Case c : {Case{context(0, 0), X + 0.5f * T}, Case{context(2, 0, 2, 0), X + 0.5f * T + 0.31f * T},
                       Case{context(0, 2, 0, 1), X + 0.5f * T - 0.16f * T},
                       Case{context(2, 2, 1, 1), X + 0.5f * T}}) {
    SCOPED_TRACE(c.near);
    const auto frame = boxes(draw(&walls::stone_window, c.near), WINDOW_FRAME, 0.3f * T + 3);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].cx(), c.centre, 1e-3f);
  }
  // Sill, middle rail, top plate and both posts; the brace only without a leaf.
  for (std::uint16_t tx = 0; tx < 6; ++tx) {
    SCOPED_TRACE(tx);
    // Nothing follows in either context, so both posts are present and any beam beyond five
    // belongs to the brace. Several tiles are tried because the kind of brace changes with the
    // tile.
    EXPECT_GT(in_colour(draw(&walls::timber_wall, context(0, 0), {.tile_x = tx}), BEAM).size(), 5u);
    EXPECT_EQ(in_colour(draw(&walls::timber_wall, context(2, 0, 1, 0), {.tile_x = tx}), BEAM).size(), 5u);
  }
}

TEST_F(Walls, TimberBracingIsFixedPerTileAndSharedAmongThreeKinds) {
  const float beam = 0.075f * T;
  std::array<int, 3> kinds{};  // cross, diagonal, strut
  for (std::uint16_t tx = 0; tx < 90; ++tx) {
    // Sill, middle rail, top plate and the left post come first; the brace
    // lines follow.
    const auto meshes = draw(&walls::timber_wall, context(1, 1), {.tile_x = tx, .tile_y = 11});
    // Despite its name this holds all the beams. Context (1, 1) has no right post, so four are
    // fixed: a fifth is a single brace, and a sixth means a cross of two lines.
    const auto braces = in_colour(meshes, BEAM);
    ASSERT_TRUE(braces.size() == 5 || braces.size() == 6) << tx;
    if (braces.size() == 6)
      ++kinds[0];
    else if (box_of(*braces.back()).w() < beam)
      ++kinds[2];
    else
      ++kinds[1];
  }
  // An even split of 90 tiles would be 30 of each kind; the limits allow 12 either way, so the
  // pattern may change as long as no kind dominates or grows rare.
  for (const int n : kinds) {
    EXPECT_GE(n, 18);
    EXPECT_LE(n, 42);
  }
}

TEST_F(Walls, SmallTilesKeepTheirBeamsAndDropTheDetails) {
  struct Case {
    float tile, beam;
    bool brace;
  };
  // The beam is 0.075 tiles wide but at least 1.2 pixels: 12 would give 0.9 and 15 would give
  // 1.125, so both use 1.2, while 19 gives 1.425. The cases 19 and 20 sit on either side of the
  // size where braces begin.
  for (const Case c : {Case{12, 1.2f, false}, Case{15, 1.2f, false}, Case{19, 1.425f, false}, Case{20, 1.5f, true}}) {
    SCOPED_TRACE(c.tile);
    const auto meshes = draw(&walls::timber_wall, context(1, 1), {.tile = c.tile});
    const auto posts = boxes(meshes, BEAM, c.beam, 0.76f * 0.9f * c.tile);
    ASSERT_EQ(posts.size(), 1u);
    // Sill, middle rail, top plate and left post make four beams, so more than four means a brace
    // was drawn.
    EXPECT_EQ(in_colour(meshes, BEAM).size() > 4, c.brace);
  }
  // Below 20 a window keeps frame, glass and bars; shutters, sill and flowers go.
  const Colour shutter = rgb(79, 122, 69), flower_box = rgb(122, 78, 40);
  bool some_flowers = false;
  // Flower boxes vary by tile, so one among the ten large windows is enough, whereas the shutters
  // must appear on each of them.
  for (std::uint16_t tx = 0; tx < 10; ++tx) {
    SCOPED_TRACE(tx);
    const auto small = draw(&walls::stone_window, context(1, 1), {.tile = 19, .tile_x = tx});
    const auto large = draw(&walls::stone_window, context(1, 1), {.tile = 20, .tile_x = tx});
    EXPECT_EQ(in_colour(small, WINDOW_FRAME).size(), 3u);
    EXPECT_TRUE(in_colour(small, shutter).empty());
    EXPECT_TRUE(in_colour(small, flower_box).empty());
    EXPECT_EQ(in_colour(large, shutter).size(), 2u);
    some_flowers = some_flowers || !in_colour(large, flower_box).empty();
  }
  EXPECT_TRUE(some_flowers);
}

TEST_F(Walls, StoneWindowsMayBeDarkTimberWindowsAreAlwaysLit) {
  const Colour dark_glass = rgb(43, 38, 34);
  int dark = 0;
  for (std::uint16_t tx = 0; tx < 40; ++tx) {
    dark += in_colour(draw(&walls::stone_window, context(0, 0), {.tile_x = tx}), dark_glass).empty() ? 0 : 1;
    EXPECT_TRUE(in_colour(draw(&walls::timber_window, context(0, 0), {.tile_x = tx}), dark_glass).empty()) << tx;
  }
  // Both lit and dark glass must turn up among the 40 tiles; which tiles are dark is left open.
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark, 40);
}

TEST_F(Walls, BankWindowLeadingStaysInsideItsGlass) {
  const Colour lead = rgb(242, 201, 76, 0.55f);
  const float h = 0.9f * T, top = Y + 0.1f * T - 0.82f * h, bottom = top + 0.62f * h;
  // The lines are 0.8 pixels wide, so half a stroke may reach past the glass on either side, plus
  // 0.01 for rounding.
  const float cx = X + 0.5f * T, half = 0.8f / 2 + 0.01f;
  const auto meshes = draw(&walls::bank_window, context(1, 1));
  const auto lines = in_colour(meshes, lead);
  // Without this check the loop would pass on a window that has no leading at all.
  EXPECT_FALSE(lines.empty());
  for (const ShapeMesh* m : lines) {
    const Box b = box_of(*m);
    EXPECT_GE(b.x0, cx - 0.16f * T - half);
    EXPECT_LE(b.x1, cx + 0.16f * T + half);
    // The upper limit lies 0.048 tiles, about 2.3 pixels, above top, so leading may rise a little
    // higher than top itself.
    EXPECT_GE(b.y0, top - 0.048f * T - half);
    EXPECT_LE(b.y1, bottom + half);
  }
  EXPECT_TRUE(in_colour(draw(&walls::bank_window, context(1, 1), {.tile = 19}), lead).empty());
}

TEST_F(Walls, DoorwayOfTwoPiecesHasOuterJambsAndOneArch) {
  const float h = 0.9f * T, face_top = Y + 0.1f * T - h;
  // The left piece has a doorway ahead and the right one a doorway behind, so each must leave out
  // the jamb at the joint, x = 148. The jambs found should start at 100 and end at 196.
  const auto left = draw(&walls::stone_doorway, context(0, 2, 0, 1));
  const auto right = draw(&walls::stone_doorway, context(2, 0, 1, 0), {.x = X + T, .tile_x = 5});
  const auto left_jambs = boxes(left, STONE_JAMB, 0.12f * T, h);
  const auto right_jambs = boxes(right, STONE_JAMB, 0.12f * T, h);
  ASSERT_EQ(left_jambs.size(), 1u);
  ASSERT_EQ(right_jambs.size(), 1u);
  EXPECT_NEAR(left_jambs[0].x0, X, 1e-3f);
  EXPECT_NEAR(right_jambs[0].x1, X + 2 * T, 1e-3f);
  // Each outer piece keeps its own leaf.
  EXPECT_EQ(in_colour(left, DOOR).size(), 1u);
  EXPECT_EQ(in_colour(right, DOOR).size(), 1u);
  // The two slices make up the one arch over both tiles.
  const auto whole = record([&] { draw_arch_over_door(T, X, X + 2 * T, -INFINITY, INFINITY, face_top - 0.2f * T); });
  const float arch = area_of(in_colour(whole, FLAT_STONE));
  EXPECT_NEAR(area_of(in_colour(left, FLAT_STONE)) + area_of(in_colour(right, FLAT_STONE)), arch, 1e-3f * arch);
  EXPECT_NEAR(area_of(in_colour(left, FLAT_STONE)), arch / 2, 1e-3f * arch);
}

TEST_F(Walls, TimberDoorwayPiecesShareOneLintel) {
  // A doorway of three pieces: each draws the lintel over its own tile, the
  // outer two a knee brace each.
  const std::array<std::uint64_t, 3> near{context(0, 2, 0, 2), context(2, 2, 1, 1), context(2, 0, 2, 0)};
  float area = 0;
  for (std::size_t i = 0; i < near.size(); ++i) {
    SCOPED_TRACE(i);
    const float x = X + static_cast<float>(i) * T;
    const auto meshes = draw(&walls::timber_doorway, near[i], {.x = x, .tile_x = static_cast<std::uint16_t>(4 + i)});
    const auto beams = in_colour(meshes, BEAM);
    ASSERT_FALSE(beams.empty());
    const Box b = box_of(beams);
    // Each slice must reach exactly from one tile edge to the other; a short one would leave a gap
    // in the lintel, a long one would overlap its neighbour.
    EXPECT_NEAR(b.x0, x, 1e-3f);
    EXPECT_NEAR(b.x1, x + T, 1e-3f);
    area += area_of(beams);
  }
  // A knee is a triangle of 8.64 by 7.68 pixels, about 33.18 in area. The three lintel slices add
  // up to 1658.88 and the two knees bring the total to about 1725.24. The tolerance is a hundredth
  // of one knee, so a missing or extra knee fails.
  const float knee = 0.18f * T * 0.16f * T / 2;
  EXPECT_NEAR(area, 3 * T * 0.24f * T + 2 * knee, 0.01f * knee);
}

TEST_F(Walls, DoorwayBetweenPlainWallsKeepsItsJambsButNoLeaves) {
  for (const game::WallDef* def : {&walls::stone_doorway, &walls::timber_doorway}) {
    SCOPED_TRACE(def->key);
    // A plain wall beside a doorway draws the folded leaf itself, as the folded leaf test shows,
    // so leaves drawn here as well would appear twice.
    const auto meshes = draw(def, context(1, 1));
    EXPECT_TRUE(in_colour(meshes, DOOR).empty());
    const Colour jamb = def == &walls::stone_doorway ? STONE_JAMB : rgb(103, 70, 48);
    EXPECT_EQ(boxes(meshes, jamb, 0.12f * T, 0.9f * T).size(), 2u);
  }
}

TEST_F(Walls, EdgeOnDoorwayStandsItsJambsAtTheRunsEnds) {
  const float h = 0.9f * T;
  struct Case {
    std::uint64_t near;
    bool north, south;
  };
  for (const Case c : {Case{context(0, 0), true, true}, Case{context(0, 2, 0, 1), true, false},
                       Case{context(2, 0, 1, 0), false, true}, Case{context(2, 2, 1, 2), false, false}}) {
    SCOPED_TRACE(c.near);
    const auto meshes = draw(&walls::stone_doorway, c.near, {.side = SIDE});
    bool north = false, south = false;
    // The two jambs have the same width and colour and are told apart by their top edges: 200 -
    // 43.2 = 156.8 for the north one and 200 + 42.24 - 43.2 = 199.04 for the south one.
    for (const Box& b : boxes(meshes, LIGHT_STONE, 0.2f * T)) {
      north = north || near(b.y0, Y - h);
      south = south || near(b.y0, Y + 0.88f * T - h);
    }
    EXPECT_EQ(north, c.north);
    EXPECT_EQ(south, c.south);
    // The leaf stands in the south jamb, seen edge-on.
    EXPECT_EQ(in_colour(meshes, DOOR).size(), c.south ? 1u : 0u);
  }
}

TEST_F(Walls, EdgeOnWallShowsItsEndOnlyWhereNothingFollows) {
  const float h = 0.9f * T;
  struct Case {
    std::uint64_t near;
    float strip_bottom;
    bool closed_top;
  };
  // With nothing ahead, the strip runs 0.1 tiles past its own tile, to 209.6 instead of 204.8. The
  // closing line at the top depends on the neighbour behind instead, so the two ends vary
  // independently.
  for (const Case c : {Case{context(0, 0), Y + 1.1f * T - h, true}, Case{context(1, 1), Y + T - h, false},
                       Case{context(0, 2), Y + T - h, true}, Case{context(1, 0), Y + 1.1f * T - h, false}}) {
    SCOPED_TRACE(c.near);
    const auto meshes = draw(&walls::stone_window, c.near, {.side = SIDE});
    const auto strip = boxes(meshes, LIGHT_STONE, 0.2f * T);
    ASSERT_FALSE(strip.empty());
    // The first light stone box of this width is taken as the strip, so it must be drawn before
    // anything else that matches.
    EXPECT_NEAR(strip[0].y0, Y - h, 1e-3f);
    EXPECT_NEAR(strip[0].y1, c.strip_bottom, 1e-3f);
    bool closing = false;
    for (const Box& b : boxes(meshes, INK, 0.2f * T, 1.3f)) closing = closing || near(b.cy(), Y - h);
    EXPECT_EQ(closing, c.closed_top);
  }
}

// The top of the post standing on (cx, foot): its body's triangles, not
// the rails' strokes, which have more vertices.
float post_top(const std::vector<ShapeMesh>& meshes, float cx, float foot, float width) {
  // Infinity is the answer when no post is found; callers must rule it out, since two missing
  // posts would compare as equal. The search height uses T, so the meshes have to be drawn at the
  // default tile size.
  float top = INFINITY;
  for (const ShapeMesh* m : in_colour(meshes, FENCE_WOOD)) {
    const Box b = box_of(*m);
    if (m->vertices.size() == 3 && b.x0 >= cx - width / 2 - 0.01f && b.x1 <= cx + width / 2 + 0.01f &&
        b.y1 <= foot + 0.01f && b.y0 >= foot - 0.8f * T)
      top = std::min(top, b.y0);
  }
  return top;
}

TEST_F(Walls, FencePostsAgreeBetweenNeighboursAndGatePostsStandTaller) {
  const float h = 0.5f * T, w = 0.13f * T, foot = Y + 0.06f * T;
  for (std::uint16_t tx = 0; tx < 12; ++tx) {
    SCOPED_TRACE(tx);
    const auto next_x = static_cast<std::uint16_t>(tx + 1);
    const auto here = draw(&walls::fence_wall, context(0, 0), {.tile_x = tx});
    const auto next = draw(&walls::fence_wall, context(0, 0), {.x = X + T, .tile_x = next_x});
    // Both neighbours draw the post they share, so the heights must match exactly, without a
    // tolerance, or one post would stick out above the other.
    EXPECT_EQ(post_top(here, X + T, foot, w), post_top(next, X + T, foot, w));
    for (const float cx : {X, X + T}) {
      // The 0.35 widths taken off are the part of the post above its nominal height. What remains
      // must lie between 24.48 and 27.36 pixels; a post that was not found gives minus infinity
      // and fails the lower limit.
      const float height = foot - post_top(here, cx, foot, w) - 0.35f * w;
      EXPECT_GE(height, 1.02f * h - 1e-3f);
      EXPECT_LE(height, 1.14f * h + 1e-3f);
    }
    // Edge-on, the post at a tile's foot is the head post of the tile below.
    const auto upper = draw(&walls::fence_wall, context(0, 0), {.tile_x = tx, .side = SIDE});
    // The lower tile is row 8, one below the default 7, and is drawn one tile further down, so
    // both pictures hold the post at Y + T.
    const auto lower = draw(&walls::fence_wall, context(0, 0), {.y = Y + T, .tile_x = tx, .tile_y = 8, .side = SIDE});
    EXPECT_EQ(post_top(upper, X, Y + T, w), post_top(lower, X, Y + T, w));
    EXPECT_LT(post_top(upper, X, Y + T, w), INFINITY);
  }
  const float gate_w = 0.16f * T;
  for (const float side : {FRONT, SIDE}) {
    const auto gate = draw(&walls::fence_doorway, context(1, 1), {.side = side});
    // Seen from the front, the gate posts stand 0.06 tiles in from each side of the tile; edge-on,
    // both stand on the line x = X with their feet 0.08 and 0.98 tiles down. Their nominal height
    // is 1.25 * 24 = 30 pixels, above the 27.36 a fence post can reach.
    const std::array<shapes::Point, 2> posts = side == FRONT
        ? std::array<shapes::Point, 2>{shapes::Point{X + 0.06f * T, foot}, {X + 0.94f * T, foot}}
        : std::array<shapes::Point, 2>{shapes::Point{X, Y + 0.08f * T}, {X, Y + 0.98f * T}};
    for (const shapes::Point p : posts)
      EXPECT_NEAR(p.y - post_top(gate, p.x, p.y, gate_w) - 0.35f * gate_w, 1.25f * h, 1e-3f) << side;
  }
}

TEST_F(Walls, EveryWallDrawsSoundlyInEveryContext) {
  static const game::WallDef unknown = walls::stone_window;
  std::vector<const game::WallDef*> defs{&unknown};
  for (const WallArt& art : wall_art_table()) defs.push_back(art.wall);
  std::vector<std::uint64_t> contexts{context(0, 0), context(1, 1), context(0, 1), context(1, 0)};
  // Runs of 1 to 4 cover the leaf widths below the cap as well as those at it. With the four plain
  // contexts this makes 20, and each definition is drawn 600 times over sides, sizes and times.
  for (std::uint64_t run = 1; run <= 4; ++run) {
    contexts.push_back(context(2, 0, run, 0));
    contexts.push_back(context(0, 2, 0, run));
    contexts.push_back(context(2, 2, run, run));
    contexts.push_back(context(1, 2, 0, run));
  }
  for (const game::WallDef* def : defs) {
    // This is null for the unknown definition, so the doorway test below checks it before reading
    // the opening.
    const WallArt* art = wall_art_of(def);
    for (const float side : {FRONT, SIDE}) {
      for (const std::uint64_t c : contexts) {
        // Seen edge-on, the middle of a doorway is open floor.
        const bool open_middle = art && art->opening == WallOpening::Doorway && art->material != game::WallMaterial::Fence && side == SIDE &&
                                 (c >> 16 & 0xFFFF) > 0 && (c >> 32 & 0xFFFF) > 0;
        // The sizes include 19 and 20, on either side of the limit for small details, and 12,
        // where beams are held at their minimum width.
        for (const float t : {12.0f, 19.0f, 20.0f, 48.0f, 96.0f}) {
          for (const float time : {0.0f, 3.7f, 10.0f}) {
            SCOPED_TRACE(testing::Message() << def->key << " side " << side << " context " << c << " tile " << t
                                            << " time " << time);
            // 65535 is the largest 16-bit coordinate, so a piece that works out the tile ahead of
            // it goes past the end of the range.
            const game::PlacedWall wall{def, game::Tile{65535, 12, 0}, static_cast<std::uint8_t>(side)};
            expect_sound_picture([&] { draw_wall(wall, c, X, Y, t, time); },
                                 {X - 3 * t, Y - 3 * t, X + 4 * t, Y + 4 * t}, !open_middle);
            // A fatal failure inside the helper returns from the helper alone, so the test has to
            // stop itself here, or one fault could be reported again for many combinations.
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
