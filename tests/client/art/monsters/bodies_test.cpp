/*
 * Checks how creatures reach the screen: which drawing path a key, pose and link list select, and
 * the exact commands and vertices that path leaves behind. Each drawing test captures its output
 * either as a command list, where target switches and the final quad are visible, or as a
 * recording of plain meshes, which suits comparing bodies. A fading or toppling body is expected
 * to go into an offscreen target and come back as one quad, while a solid upright one goes
 * straight into the list. Clip rectangle and view scale are shared drawing state, so a test that
 * changes them puts them back before later tests run.
 */
#include "client/art/monsters/bodies.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/angles.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/wallow.hpp"
#include "creature_fixture.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using base::PI;
using shapes::DrawCommand;
using shapes::Point;
using testing_creatures::behind;
using testing_creatures::draw_into_list;
using testing_creatures::monster;
using testing_creatures::record;

// Setting `dying` is what makes the other two values count; a pose without it is drawn solid and
// upright whatever they hold. Fall 1 is fully toppled and alpha 0 fully faded.
game::CreaturePose dying(float fall, float alpha) {
  game::CreaturePose pose;
  pose.dying = 1;
  pose.fall = fall;
  pose.alpha = alpha;
  return pose;
}

// Folds a run of plain batches into one tag, so the expected sequences don't depend on how many
// batches a body needs. Set target, clear, batch, batch, set target reads back with a single batch
// in the middle.
std::vector<std::uint32_t> command_tags(const testing_creatures::Drawn& drawn) {
  std::vector<std::uint32_t> tags;
  for (const DrawCommand& c : drawn.commands) {
    // Once the last tag kept is a plain batch, a following batch is dropped whatever its own tag.
    // Other commands are kept even when they repeat.
    if (!c.is_batch() || tags.empty() || tags.back() != shapes::TAG_DRAW_BATCH) tags.push_back(c.tag);
  }
  return tags;
}

// The quad drawn back onto the screen: the last four vertices of the list.
std::array<Point, 4> quad_corners(const testing_creatures::Drawn& drawn) {
  std::array<Point, 4> out;
  // Needs at least four vertices, as the unsigned subtraction would wrap on a shorter list. It
  // also relies on the quad being the last thing pushed.
  const std::size_t first = drawn.vertices.size() - 4;
  for (std::size_t i = 0; i < 4; ++i) out[i] = {drawn.vertices[first + i].x, drawn.vertices[first + i].y};
  return out;
}

// The expected values follow from rounding facing / (PI / 4), adding 2 and wrapping at 8. PI / 8
// gives 0.5, rounded to 1, so octant 3; -PI / 8 gives -1, so octant 1; 2 * PI gives 8 + 2, which
// wraps to 2. NaN is treated like facing 0.
TEST(FacingOctant, RoundsHalvesAwayFromZeroAndCountsClockwiseFromUp) {
  struct Case {
    float facing;
    std::uint8_t octant;
  };
  const Case cases[] = {
      {0.0f, 2},        {PI / 2, 4},       {PI, 6},          {-PI / 2, 0},
      {PI / 8, 3},      {-PI / 8, 1},      {3 * PI / 4, 5},  {-3 * PI / 4, 7},
      {2 * PI, 2},      {std::numeric_limits<float>::quiet_NaN(), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(facing_octant(c.facing), c.octant) << c.facing;
}

// Key matching is exact: a capital letter or a trailing space already misses the chicken. The pose
// is fully faded and fully fallen, yet both meshes are still pushed, because the placeholder
// carries its fade in the vertex alpha instead of going through a target.
TEST(CreatureEntry, AnUnknownKeyDrawsThePlaceholderWithTheFadeInItsColours) {
  for (const char* key : {"Chicken", "chicken ", "dragon", ""}) {
    SCOPED_TRACE(key);
    const auto meshes = record([&] { draw_creature(monster(key), 100, 100, 0, 48, dying(1, 0), 0); });
    ASSERT_EQ(meshes.size(), 2u);  // the rim, then the disc
    const shapes::Colour rim{0.09019608f, 0.08235294f, 0.05882353f, 0};
    const shapes::Colour disc{0.42352942f, 0.4f, 0.37254903f, 0};
    EXPECT_TRUE(testing_creatures::same_rgba(meshes[0].vertices[0], rim));
    EXPECT_TRUE(testing_creatures::same_rgba(meshes[1].vertices[0], disc));
    // Untilted: centred on the anchor, radius 0.3 size + 1.3 px.
    float widest = 0;
    for (const auto& v : meshes[0].vertices) widest = std::max(widest, std::hypot(v.x - 100, v.y - 100));
    // At size 48 this is 14.4 + 1.3 = 15.7 px, measured on the rim, the larger of the two shapes.
    EXPECT_NEAR(widest, 0.3f * 48 + 1.3f, 1e-3f);
  }
}

TEST(CreatureEntry, APoseThatIsNotDyingIsDrawnSolidAndUprightWhateverFallAndAlphaHold) {
  // `dying` keeps its default here, so these two values must have no effect.
  game::CreaturePose garbage;
  garbage.fall = 0.8f;
  garbage.alpha = 0.1f;
  for (const char* key : {"chicken", "cow"}) {
    SCOPED_TRACE(key);
    const auto solid = draw_into_list([&] { draw_creature(monster(key), 200, 150, 0.3f, 48, {}, 1.5f); });
    const auto drawn = draw_into_list([&] { draw_creature(monster(key), 200, 150, 0.3f, 48, garbage, 1.5f); });
    // A lone run of plain batches shows that no target was set, even with alpha at 0.1.
    EXPECT_EQ(command_tags(drawn), (std::vector<std::uint32_t>{shapes::TAG_DRAW_BATCH}));
    EXPECT_TRUE(testing_creatures::same_vertices(drawn.vertices, solid.vertices));
  }
}

// Alpha 0 returns before the target is set or cleared, so the list stays empty. The placeholder
// differs: it pushes its meshes even at alpha 0.
TEST(CreatureEntry, AFullyFadedSingleBodyDrawsNothing) {
  const auto drawn = draw_into_list([] { draw_creature(monster("chicken"), 50, 50, 0, 48, dying(0.5f, 0), 0); });
  EXPECT_TRUE(drawn.commands.empty());
  EXPECT_TRUE(drawn.vertices.empty());
}

TEST(CreatureEntry, AFadingCreatureIsDrawnIntoATargetAndBackAsOnePremultipliedQuad) {
  const float x = 300, y = 200, size = 40;
  // With a clip in force the final quad must come out as a clipped batch, which shows that the
  // clip is restored after the body was drawn without it.
  shapes::set_clip_rect({1, {10, 20, 600, 400}});
  const shapes::ListClip clip_before = shapes::layer_list().clip;
  // The same creature drawn solid, kept for the vertex count at the end.
  const auto direct = record([&] { draw_creature(monster("chicken"), x, y, 0.7f, size, {}, 0); });
  const auto drawn = draw_into_list([&] { draw_creature(monster("chicken"), x, y, 0.7f, size, dying(0, 0.5f), 0); });
  const shapes::TextureId target = shapes::offscreen_target_for_size(256);  // n = 2 × 120 = 240

  // Fatal on mismatch, because the fixed command indices and the batch loop below rely on this
  // order.
  ASSERT_EQ(command_tags(drawn), (std::vector<std::uint32_t>{shapes::TAG_SET_TARGET, shapes::TAG_CLEAR_TARGET,
                                                              shapes::TAG_DRAW_BATCH, shapes::TAG_SET_TARGET,
                                                              shapes::TAG_DRAW_BATCH_CLIPPED}));
  const shapes::SetTarget& into = drawn.commands[0].set_target;
  EXPECT_EQ(into.kind, 1u);
  EXPECT_EQ(into.target, target);
  // The square is 3 × size = 120 wide, so it starts 60 left of its centre. That centre lies 0.2 ×
  // size = 8 below the anchor.
  EXPECT_FLOAT_EQ(into.x, x - 60);
  EXPECT_FLOAT_EQ(into.y, y + 8 - 60);
  EXPECT_FLOAT_EQ(into.w, 120);
  EXPECT_FLOAT_EQ(into.h, 120);
  const shapes::ClearTarget& clear = drawn.commands[1].clear;
  // Starts the target fully transparent, so nothing left in it from earlier use shows around the
  // body.
  EXPECT_EQ((std::array{clear.r, clear.g, clear.b, clear.a}), (std::array{0.0f, 0.0f, 0.0f, 0.0f}));

  // The body's batches draw unclipped into the target; the quad goes to the
  // whole logical screen with the clip given back.
  std::size_t body_end = 0;
  // Stops at the second target switch, which the tag check above guarantees. `body_end` is left at
  // the end of the body's last batch.
  for (std::size_t i = 2; drawn.commands[i].is_batch(); ++i) {
    EXPECT_EQ(drawn.commands[i].tag, shapes::TAG_DRAW_BATCH);
    EXPECT_EQ(drawn.commands[i].batch.blend, shapes::BlendMode::IntoTarget);
    body_end = drawn.commands[i].batch.end;
  }
  const shapes::SetTarget& back = drawn.commands[drawn.commands.size() - 2].set_target;
  EXPECT_EQ(back.kind, 0u);
  EXPECT_EQ((std::array{back.x, back.y, back.w, back.h}), (std::array{0.0f, 0.0f, 1280.0f, 720.0f}));
  const shapes::DrawBatch& quad = drawn.commands.back().batch;
  EXPECT_EQ(drawn.commands.back().tag, shapes::TAG_DRAW_BATCH_CLIPPED);
  EXPECT_EQ((std::array{quad.clip_x, quad.clip_y, quad.clip_w, quad.clip_h}),
            (std::array{clip_before.x, clip_before.y, clip_before.w, clip_before.h}));
  EXPECT_EQ(quad.blend, shapes::BlendMode::Premultiplied);
  EXPECT_EQ(quad.texture, target);
  EXPECT_EQ(quad.end - quad.first, 6u);
  // The quad's indices start where the body's stop, so nothing else was pushed between them.
  EXPECT_EQ(body_end, quad.first);
  for (std::size_t i = drawn.vertices.size() - 4; i < drawn.vertices.size(); ++i) {
    const auto& v = drawn.vertices[i];
    // Alpha 0.5 is 127.5 of 255 and is stored as 127. Colour is scaled along with alpha because
    // the quad blends as premultiplied.
    EXPECT_EQ((std::array{v.r, v.g, v.b, v.a}), (std::array<std::uint8_t, 4>{127, 127, 127, 127}));
  }
  const std::array<Point, 4> corners = quad_corners(drawn);
  // Fall is 0, so the square is not turned: x runs 300 ± 60 and y runs 208 ± 60, clockwise from
  // the top left.
  EXPECT_EQ(corners, (std::array<Point, 4>{Point{240, 148}, Point{360, 148}, Point{360, 268}, Point{240, 268}}));

  // Inside the target the body is what a solid one draws.
  std::size_t vertices = 0;
  for (const auto& mesh : direct) vertices += mesh.vertices.size();
  // Compares counts, not positions: the extra four vertices are the quad's.
  EXPECT_EQ(vertices + 4, drawn.vertices.size());
  // The list must leave the fading path in its usual blend mode, or whatever is drawn next would
  // blend like the target or the quad.
  EXPECT_EQ(shapes::layer_list().blend, shapes::BlendMode::StraightAlpha);
  // Lifts the clip again. The multipart fading test further down expects its quad as an unclipped
  // batch.
  shapes::set_clip_rect({});
}

// A recording holds meshes, not target switches, so a fading body cannot be captured in it. The
// flag tells the caller that the empty result is incomplete.
TEST(CreatureEntry, InsideARecordingTheTargetPathDrawsNothingAndMarksTheRecording) {
  const auto fading = record([] { draw_creature(monster("cow"), 100, 100, 0, 48, dying(0.2f, 0.6f), 0); });
  EXPECT_TRUE(fading.empty());
  EXPECT_TRUE(shapes::textured_quad_seen());
  const auto solid = record([] { draw_creature(monster("cow"), 100, 100, 0, 48, {}, 0); });
  EXPECT_FALSE(solid.empty());
  // `record` clears the flag before drawing, so this reads the solid cow's own result and not what
  // the fading one left.
  EXPECT_FALSE(shapes::textured_quad_seen());
}

TEST(CreatureEntry, AToppledCreatureTipsAwayFromWhereItLooks) {
  // Looking right it turns counter-clockwise (a negative screen angle),
  // looking left clockwise, by fall × 0.5 for a chicken.
  for (const auto& [facing, tilt] : {std::pair{0.0f, -0.5f}, std::pair{PI, 0.5f}}) {
    SCOPED_TRACE(facing);
    // Alpha is 1 here, so the fall alone sends the chicken through the target.
    const auto drawn = draw_into_list([&] { draw_creature(monster("chicken"), 100, 100, facing, 48, dying(1, 1), 0); });
    const std::array<Point, 4> corners = quad_corners(drawn);
    const Point c{100, 100 + 0.2f * 48};
    const Point top_left{c.x - 72, c.y - 72};
    // Turns the untilted corner about the square's centre. With y pointing down, a positive angle
    // turns clockwise on screen. For tilt -0.5 the corner goes from (28, 37.6) to about (2.3,
    // 80.9), down and to the left.
    const Point want{c.x + std::cos(tilt) * (top_left.x - c.x) - std::sin(tilt) * (top_left.y - c.y),
                     c.y + std::sin(tilt) * (top_left.x - c.x) + std::cos(tilt) * (top_left.y - c.y)};
    EXPECT_NEAR(corners[0].x, want.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, want.y, 1e-3f);
  }
}

// The same fully fallen, opaque pose that sends a chicken through the target; these kinds must
// ignore the fall.
TEST(CreatureEntry, KindsThatDoNotTopplePassStraightIntoTheList) {
  for (const char* key : {"barmling", "cairn", "thistlewisp", "inkcap"}) {
    SCOPED_TRACE(key);
    const auto drawn = draw_into_list([&] { draw_creature(monster(key), 100, 100, 0, 48, dying(1, 1), 0); });
    for (const DrawCommand& c : drawn.commands) EXPECT_NE(c.tag, shapes::TAG_SET_TARGET);
  }
}

TEST(CreatureEntry, TheTargetSideIsTwiceThePictureSquareTimesTheOverrideScale) {
  struct Case {
    float size;
    float scale;  // 0: no override
    std::uint32_t side;
  };
  // The pixel side is 2 × 3 × size × scale, rounded up to a power of two and held at 2048. Size 40
  // needs 240 and gets 256, size 200 needs 1200 and gets 2048, size 400 would need 2400 but stays
  // at 2048, and size 40 at scale 2 needs 480 and gets 512.
  const Case cases[] = {{40, 0, 256}, {200, 0, 2048}, {400, 0, 2048}, {20, 0, 128}, {40, 2, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Screen size and scale grow together, so the logical width stays 1280, as checked at the end
    // of the loop.
    if (c.scale > 0) shapes::set_view_scale(shapes::Explicit{1280 * c.scale, 720 * c.scale, c.scale});
    const auto drawn = draw_into_list([&] { draw_creature(monster("chicken"), 0, 0, 0, c.size, dying(0, 0.5f), 0); });
    // Put back before the fatal check, which would otherwise leave the test with the override
    // still set.
    shapes::set_view_scale(shapes::FromScreen{});
    ASSERT_FALSE(drawn.commands.empty());
    EXPECT_EQ(drawn.commands[0].set_target.target, shapes::offscreen_target_for_size(c.side));
    // The screen is shown in logical units whatever the scale.
    const shapes::SetTarget& back = drawn.commands[drawn.commands.size() - 2].set_target;
    EXPECT_FLOAT_EQ(back.w, 1280);
  }
}

// A kind without a picture is a quiet no-op, not an error, so callers may pass such values.
TEST(CreatureBody, KindsWithNoSingleBodyAndValuesPastTheTableDrawNothing) {
  for (const CreatureKind kind : {5, 6, 7, 8, 12, 19, 200, 255}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto meshes = record([&] { draw_creature_body({kind, 100, 100, 0, 48, {}}); });
    EXPECT_TRUE(meshes.empty());
  }
}

TEST(CreatureBody, TheWallowKindsAreHandedOnWithTheirValues) {
  // The five values all differ, so two of them swapped on the way through would change the meshes.
  CreatureMotion motion{1, 2.5f, 0.4f, 0.1f, 7.0f};
  for (CreatureKind kind = 13; kind <= 18; ++kind) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto through = record([&] { draw_creature_body({kind, 120, 90, 0.8f, 40, motion}); });
    const auto direct = record([&] { draw_wallow_creature(kind, 120, 90, 0.8f, 40, motion); });
    EXPECT_TRUE(shapes::meshes_equal(through, direct));
  }
}

TEST(MultipartCreature, ASingleHeadLinkGoesDownTheSingleBodyPathAndDrawsNothing) {
  // `monster` supplies one plain link when no body is given, and that count is what selects the
  // single body path.
  const auto drawn = draw_into_list([] { draw_creature(monster("drake"), 100, 100, 0, 48, dying(0, 0.5f), 0); });
  // The body drawer has no picture for it; it still takes the fading path.
  ASSERT_FALSE(drawn.commands.empty());
  EXPECT_EQ(drawn.commands[0].tag, shapes::TAG_SET_TARGET);
}

TEST(MultipartCreature, ALayoutTrailsStraightBehindTheFacing) {
  const std::vector<game::BodyLink> three{
      {}, {game::LinkKind::Behind, 1, 0, 0, 1}, {game::LinkKind::Behind, 2, 0, 0, 1}};
  // Facing is an octant, with 2 meaning right. The links lie the opposite way, (2 + 4) mod 8 = 6,
  // one step for each tile behind the head; entries past the count hold 8.
  const game::BodyState placement = layout_creature_parts({5, 6, 1}, three, 2);
  EXPECT_EQ(placement.head, (game::Tile{5, 6, 1}));
  EXPECT_EQ(placement.facing, 2);
  EXPECT_EQ(placement.trail.count, 2);
  EXPECT_EQ(placement.trail.steps, (std::array<game::Direction, 8>{6, 6, 8, 8, 8, 8, 8, 8}));

  // Nine steps don't fit the eight a trail can hold, so the trail comes back empty rather than cut
  // short. An empty link list gives the same result.
  const std::vector<game::BodyLink> far{{}, {game::LinkKind::Behind, 9, 0, 0, 1}};
  EXPECT_EQ(layout_creature_parts({5, 6, 1}, far, 0).trail, game::Trail{});
  EXPECT_EQ(layout_creature_parts({5, 6, 1}, {}, 0).trail, game::Trail{});
}

TEST(MultipartCreature, ALaidOutBodyFillsTheSquareCentredOnTheAnchor) {
  // Three links in a row looking right: E = 3, so 16 px a tile in 48.
  const auto row = lay_out_creature(std::vector{game::RawLink{}, behind(1), behind(2)}, 100, 50, 0.1f, 48);
  EXPECT_EQ(row.count, 3u);
  EXPECT_FLOAT_EQ(row.tile_px, 16);
  // The 0.1 passed in is snapped to the nearest eighth turn, so the links line up along an axis.
  EXPECT_FLOAT_EQ(row.facing, 0);
  // The row is 48 px wide around x 100, from 76 to 124, which puts the tile centres at 116, 100
  // and 84 with the head in front.
  EXPECT_EQ((std::vector<Point>(row.positions.begin(), row.positions.begin() + 3)),
            (std::vector<Point>{{116, 50}, {100, 50}, {84, 50}}));

  // Looking up, the links trail down the screen.
  const auto up = lay_out_creature(std::vector{game::RawLink{}, behind(1), behind(2)}, 100, 50, -PI / 2, 48);
  EXPECT_FLOAT_EQ(up.facing, -PI / 2);
  EXPECT_EQ(up.positions[0], (Point{100, 34}));
  EXPECT_EQ(up.positions[2], (Point{100, 66}));

  // A link of even side is centred on a tile corner: a lone 2-tile head sits on the anchor.
  game::RawLink wide;
  wide.size = 2;
  const auto two = lay_out_creature(std::vector{wide}, 100, 50, 0, 48);
  // One link of two tiles makes the whole extent 2, so 48 / 2 = 24 px a tile.
  EXPECT_FLOAT_EQ(two.tile_px, 24);
  EXPECT_EQ(two.positions[0], (Point{100, 50}));

  EXPECT_EQ(lay_out_creature({}, 100, 50, 0, 48).count, 0u);
}

// A link's key is its centre y plus half its side in pixels. In the size case the 3-tile link has
// 0 + 15 and the other 5 + 5, so the smaller one is drawn first. In the last case the keys are 29,
// 9 and 6, which gives the order 2, 1, 0.
TEST(MultipartCreature, LinksAreDrawnByTheirLowerEdgeTiesInLinkOrder) {
  struct Case {
    const char* name;
    std::vector<Point> positions;
    std::vector<std::uint8_t> sizes;
    std::vector<std::uint8_t> order;
  };
  const Case cases[] = {
      {"equal keys", {{0, 5}, {10, 5}, {20, 5}}, {1, 1, 1}, {0, 1, 2}},
      {"lower drawn later", {{0, 9}, {0, 3}, {0, 6}}, {1, 1, 1}, {1, 2, 0}},
      // A 3-tile link at y 0 reaches 10 lower at 10 px a tile.
      {"size lowers the key", {{0, 0}, {0, 5}}, {3, 1}, {1, 0}},
      {"size 0 counts as 1", {{0, 0}, {0, 0}}, {0, 1}, {0, 1}},
      {"missing sizes count as 1", {{0, 4}, {0, 4}, {0, 1}}, {5}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinkOrder order = creature_link_order(c.positions, c.sizes, 10);
    // Entries past `count` are not part of the order and are left out of the comparison.
    EXPECT_EQ(std::vector<std::uint8_t>(order.links.begin(), order.links.begin() + order.count), c.order);
  }
}

TEST(MultipartCreature, AFadingBodyGoesThroughATwentyOneTileSquareOnItsHeadUnturned) {
  const std::vector<Point> positions{{100, 100}, {90, 100}, {80, 100}};
  // The first value is the tile size, 10 px, which sets the size of the target square.
  const PartsMotion motion{10, 0, 0, 0, 1, 0};  // fall 1 does not tilt these kinds
  const auto drawn = draw_into_list(
      [&] { draw_creature_parts(std::vector{game::RawLink{}, behind(1), behind(2)}, 5, positions, 0, motion, 0.5f); });
  // The serpent's links draw into the target, the quad onto the screen.
  ASSERT_EQ(command_tags(drawn), (std::vector<std::uint32_t>{shapes::TAG_SET_TARGET, shapes::TAG_CLEAR_TARGET,
                                                              shapes::TAG_DRAW_BATCH, shapes::TAG_SET_TARGET,
                                                              shapes::TAG_DRAW_BATCH}));
  const shapes::SetTarget& into = drawn.commands[0].set_target;
  // 21 tiles of 10 px make 210, centred on the head at (100, 100), so the square starts at 100 -
  // 105 = -5. It is placed around the head, not the middle of the body.
  EXPECT_EQ((std::array{into.x, into.y, into.w, into.h}), (std::array{-5.0f, -5.0f, 210.0f, 210.0f}));
  EXPECT_EQ(into.target, shapes::offscreen_target_for_size(512));  // n = 420
  EXPECT_EQ(quad_corners(drawn),
            (std::array<Point, 4>{Point{-5, -5}, Point{205, -5}, Point{205, 205}, Point{-5, 205}}));

  // Alpha 0 leaves the list empty, as it does for a single body.
  const auto gone = draw_into_list([&] { draw_creature_parts({}, 5, positions, 0, motion, 0); });
  EXPECT_TRUE(gone.commands.empty());
  // At alpha 1 the links go straight into the list although fall is still 1, because only fading
  // needs a target for these kinds.
  const auto solid = draw_into_list([&] { draw_creature_parts({}, 5, positions, 0, motion, 1); });
  for (const DrawCommand& c : solid.commands) EXPECT_NE(c.tag, shapes::TAG_SET_TARGET);
}

}  // namespace
}  // namespace dm::client
