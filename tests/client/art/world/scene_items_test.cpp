// The draw list's items handed to their drawers: the per-frame state they
// are given (a node's shake, a station's flash and use), the places and
// sizes of people and rings, and where a worker is pulled to meet its work.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../items/recorded.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/judge.hpp"
#include "client/art/world/art_cache.hpp"
#include "client/art/world/floor_layer.hpp"
#include "client/art/world/scene_items.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using testing_recorded::record;
namespace st = game::stations;

// A strike on a copper rock. The station tests use it too, although it names a node: what counts
// there is the tile that was struck.
WorkStrike strike_at(game::Tile tile, float wx, float wy, float age) {
  WorkStrike s;
  s.node = &game::nodes::copper_rock;
  s.worker_x = wx;
  s.worker_y = wy;
  s.age = age;
  s.tile = tile;
  return s;
}

// Each row gives node_shake one strike and compares the sideways shift, so a wrong sign fails as
// well as a wrong size.
TEST(SceneItems, ANodeShakesAwayFromASideStrikerAndOnlyWhileTheStrikeIsYoung) {
  const game::Tile node{10, 4, 0};
  // The swing at an age of 0.05 s: a sine times a decay, about 0.665. The rows multiply it by a
  // reach of 2.4 or 1.44 and by the scale of 2 that is passed to node_shake, so a blow from the
  // right gives 0.665 * -2.4 * 2, about -3.19.
  const float k = std::sin(1.7f) * std::exp(-0.4f);
  struct Row {
    const char* what;
    WorkStrike strike;
    float shake;
  };
  // A striker at x 11 drives the node to the negative side and one at x 9 to the positive. With
  // the striker in the node's own column there is no side to flee from, and the smaller positive
  // swing is expected. The last three rows want exactly no shake.
  const Row rows[] = {
      {"struck from the right", strike_at(node, 11, 4, 0.05f), k * -2.4f * 2},
      {"struck from the left", strike_at(node, 9, 4, 0.05f), k * 2.4f * 2},
      {"struck from below", strike_at(node, 10, 5, 0.05f), k * 1.44f * 2},
      {"struck from its own tile", strike_at(node, 10, 4, 0.05f), k * 1.44f * 2},
      {"a strike 0.6 s old", strike_at(node, 11, 4, 0.6f), 0},
      {"a strike not yet landed", strike_at(node, 11, 4, -0.01f), 0},
      {"a strike on another level", strike_at({10, 4, 1}, 11, 4, 0.05f), 0},
  };
  for (const Row& row : rows) {
    const std::vector<WorkStrike> strikes{row.strike};
    EXPECT_NEAR(node_shake(strikes, node, 2), row.shake, 1e-5) << row.what;
  }
}

// Somebody working at the archery bench with the given target. The figure's own position stays at
// its default, because station_glow looks at the target; tests that need a position or another
// station set it afterwards.
game::Roamer worker_at(float tx, float ty) {
  game::Roamer p;
  p.activity = game::FigureActivity::Station;
  p.activity_def = &st::archery_bench;
  p.target = {tx, ty};
  return p;
}

// Flash comes from strikes and use from people, both matched against the tiles the station covers
// after turning.
TEST(SceneItems, AStationFlashesAfterStrikesOnItsFootprintAndIsUsedByItsWorker) {
  const game::PlacedStation bench{&st::archery_bench, {10, 4, 0}, 0};  // two tiles wide
  // The flash fades as exp(-6 * age), so a strike 0.1 s old leaves about 0.549.
  const float f = std::exp(-0.6f);
  struct Row {
    const char* what;
    std::vector<WorkStrike> strikes;
    std::vector<game::Roamer> people;
    float flash, use;
  };
  // One strike on each of the bench's tiles. The expected flash is that of the younger alone;
  // adding the older one would give exp(-3), about 0.05, too much.
  const std::vector<WorkStrike> two{strike_at({10, 4, 0}, 10, 5, 0.1f), strike_at({11, 4, 0}, 10, 5, 0.5f)};
  game::Roamer idle = worker_at(11, 4);
  // In this mode the bench's worker does not count as using it, though its activity and target
  // both fit.
  idle.work_mode = 2;
  game::Roamer none = worker_at(11, 4);
  none.activity = game::FigureActivity::None;
  // Use starts at 0.55 and rises with the flash: 0.55 + 0.45 * 0.549 is about 0.797. A target of
  // 10.5 lies on neither tile and counts for nothing. The flash ends at 1.3 s: at 1.29 s it is
  // still about 0.0004, far above the tolerance, and at 1.3 s it is zero, which leaves a worker's
  // use at the bare 0.55.
  const Row rows[] = {
      {"two strikes, nobody at work", two, {}, f, 0},
      {"a worker at the second tile", two, {worker_at(11, 4)}, f, 0.55f + 0.45f * f},
      {"a worker between two tiles", two, {worker_at(10.5f, 4)}, f, 0},
      {"a worker not working", two, {idle, none}, f, 0},
      {"a strike 1.29 s old", {strike_at({10, 4, 0}, 10, 5, 1.29f)}, {}, std::exp(-6 * 1.29f), 0},
      {"a strike 1.3 s old", {strike_at({10, 4, 0}, 10, 5, 1.3f)}, {worker_at(10, 4)}, 0, 0.55f},
      {"a strike beside it", {strike_at({12, 4, 0}, 10, 5, 0.1f)}, {}, 0, 0},
  };
  for (const Row& row : rows) {
    const StationGlow glow = station_glow(bench, row.strikes, row.people);
    EXPECT_NEAR(glow.flash, row.flash, 1e-6) << row.what;
    EXPECT_NEAR(glow.use, row.use, 1e-6) << row.what;
  }
  // Turned a quarter, its second tile lies below the first.
  const game::PlacedStation turned{&st::archery_bench, {10, 4, 0}, 1};
  EXPECT_GT(station_glow(turned, {}, std::vector{worker_at(10, 5)}).use, 0);
  EXPECT_EQ(station_glow(turned, {}, std::vector{worker_at(11, 4)}).use, 0);
  // A footprint of many tiles is searched to its last one.
  static constexpr std::string_view hall_rows[] = {"XXXXXX", "XXXXXX", "XXXXXX"};
  // The copied definition gets a shape six wide and three high, covering columns 10 to 15 and rows
  // 4 to 6. The checks take the last corner, (15, 6), and then one tile beyond the right and the
  // lower edge.
  game::StationDef hall_def = st::archery_bench;
  hall_def.shape = game::Shape::of_rows(hall_rows);
  const game::PlacedStation hall{&hall_def, {10, 4, 0}, 0};
  EXPECT_NEAR(station_glow(hall, std::vector{strike_at({15, 6, 0}, 10, 5, 0.1f)}, {}).flash, std::exp(-0.6f), 1e-6);
  EXPECT_EQ(station_glow(hall, std::vector{strike_at({16, 6, 0}, 10, 5, 0.1f)}, {}).flash, 0);
  EXPECT_GT(station_glow(hall, {}, std::vector{worker_at(15, 6)}).use, 0);
  EXPECT_EQ(station_glow(hall, {}, std::vector{worker_at(10, 7)}).use, 0);
}

// Draws a single item in a fixed view with a fixed clock, so a test can work out screen positions
// by hand and compare the result with a direct call to the drawer.
struct OneItemScene {
  SceneContents contents;
  SceneView view;
  SceneSources sources;
  OneItemScene() {
    view.tile_size = 48;
    view.offset_x = 10;
    view.offset_y = 20;
    contents.clock = 1.25f;
  }
  // Refreshes people, creatures and targets from the contents at each call, so a test may change
  // them between two drawings. Nodes and stations are not refreshed; a test that uses them has to
  // set those sources itself.
  std::vector<shapes::ShapeMesh> draw(const SceneItem& item) {
    sources.people = contents.people;
    sources.creatures = contents.lists.creatures;
    sources.targets = contents.targets;
    return record([&] { draw_scene_items(std::span<const SceneItem>(&item, 1), sources, contents, view); });
  }
};

TEST(SceneItems, SpecialPeopleStandWhereTheirFiguresSay) {
  OneItemScene scene;
  game::Roamer gardien;
  gardien.kind = game::PersonKind::Dressed;
  gardien.outfit = &game::outfits::gardien;
  gardien.x = 3;
  gardien.y = 2;
  game::Roamer judge = gardien;
  judge.outfit = &game::outfits::dormeur_judge;
  scene.contents.people = {gardien, judge};
  // The centre of tile (3, 2) on screen, which is (178, 140). The gardien is drawn from 1.4 tiles
  // below it, at y 207.2, while the judge lies on the centre itself.
  const float sx = 10 + 48 * 3.5f, sy = 20 + 48 * 2.5f;
  // For a person the fifth value is the index in the people list: 0 is the gardien here and 1,
  // further down, the judge.
  EXPECT_TRUE(shapes::meshes_equal(scene.draw({0, SceneItemLayer::Ground, SceneItemTag::Person, {}, 0, 0}),
                                   record([&] { draw_gardien(sx, sy + 1.4f * 48, 48); })));
  EXPECT_TRUE(shapes::meshes_equal(scene.draw({0, SceneItemLayer::Ground, SceneItemTag::Person, {}, 1, 0}),
                                   record([&] { draw_sleeping_judge(sx, sy, 0.95f * 48, 1.25f); })));
}

// The triangles' corners in order, so merged and unmerged drawings compare;
// positions to within rounding, colours exactly.
bool same_picture(const std::vector<shapes::ShapeMesh>& a, const std::vector<shapes::ShapeMesh>& b) {
  // Follows the indices and lists the corners themselves, so it no longer matters how the
  // triangles are divided into meshes or how vertices are numbered. An index out of range throws
  // instead of reading past the vertices.
  const auto flat = [](const std::vector<shapes::ShapeMesh>& meshes) {
    std::vector<shapes::ShapeVertex> corners;
    for (const shapes::ShapeMesh& m : meshes) {
      for (const std::uint16_t i : m.indices) corners.push_back(m.vertices.at(i));
    }
    return corners;
  };
  const std::vector<shapes::ShapeVertex> p = flat(a), q = flat(b);
  // Two empty drawings count as different, so a row that draws nothing cannot pass by accident.
  // Even the node without a definition must therefore draw something.
  if (p.empty() || p.size() != q.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (std::abs(p[i].x - q[i].x) > 1e-3f || std::abs(p[i].y - q[i].y) > 1e-3f || p[i].r != q[i].r ||
        p[i].g != q[i].g || p[i].b != q[i].b || p[i].a != q[i].a) {
      return false;
    }
  }
  return true;
}

// With a cache stamp, nodes and stations that stand still are replayed and
// the moving, shaking, flashing or used ones drawn live; either way at every
// time the picture is the one drawn without the cache.
TEST(SceneItems, NodesAndStationsThroughTheCacheLookAsDrawnDirectly) {
  const game::Tile at{6, 3, 0};
  // Young enough to shake or flash whatever reacts to it, and on the same tile as every row's node
  // or station.
  const std::vector<WorkStrike> struck{strike_at(at, 7, 3, 0.05f)};
  struct Row {
    const char* what;
    SceneItemTag tag;
    SceneNode node;
    game::PlacedStation station;
    std::vector<WorkStrike> strikes;
    std::vector<game::Roamer> people;
    std::size_t entries;  // what the row leaves in the cache
  };
  const auto node = [&](const game::NodeDef* def, bool depleted) { return SceneNode{def, at, depleted, false}; };
  const auto station = [&](const game::StationDef& def) { return game::PlacedStation{&def, at, 1}; };
  using enum SceneItemTag;
  // A row leaves one entry when its thing stands still or is marked live, and none when a shake,
  // flash or use makes this moment's picture special. The rock keeps its entry even when struck,
  // and so does the felled tree.
  const Row rows[] = {
      {"a standing rock", Node, node(&game::nodes::copper_rock, false), {}, {}, {}, 1},
      {"a struck rock, which does not shake", Node, node(&game::nodes::copper_rock, false), {}, struck, {}, 1},
      {"a swaying tree, marked live", Node, node(&game::nodes::oak, false), {}, {}, {}, 1},
      {"a shaking tree", Node, node(&game::nodes::oak, false), {}, struck, {}, 0},
      {"a standing conifer", Node, node(&game::nodes::larch, false), {}, {}, {}, 1},
      {"a shaking conifer", Node, node(&game::nodes::larch, false), {}, struck, {}, 0},
      {"a felled tree, struck", Node, node(&game::nodes::oak, true), {}, struck, {}, 1},
      {"a node without a definition", Node, node(nullptr, false), {}, {}, {}, 1},
      {"a still bench", Station, {}, station(st::archery_bench), {}, {}, 1},
      {"a burning furnace, marked live", Station, {}, station(st::furnace), {}, {}, 1},
      {"a flashing bench", Station, {}, station(st::archery_bench), struck, {}, 0},
      {"an anvil in use", Station, {}, station(st::anvil), {}, {worker_at(6, 3)}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears what earlier rows or tests left behind, so that the size checked at the end counts
    // this row's entries alone.
    evict_art_cache(std::numeric_limits<float>::infinity());
    OneItemScene scene;
    scene.contents.nodes = {row.node};
    scene.contents.stations = {row.station};
    scene.contents.work_strikes = row.strikes;
    scene.contents.people = row.people;
    scene.sources.nodes = scene.contents.nodes;
    scene.sources.stations = scene.contents.stations;
    const SceneItem item{0, SceneItemLayer::Ground, row.tag, {}, 0, 0};
    // The first time can fill the cache and the later two find it filled. A swaying tree wrongly
    // replayed from 1.25 would differ from the direct drawing at 3.5.
    for (const float clock : {1.25f, 3.5f, 3.75f}) {
      scene.contents.clock = clock;
      // Without a key the cache is bypassed, which gives the reference picture. The key set
      // afterwards is the same at all three times, so an entry made at the first may be replayed
      // at the others.
      scene.contents.terrain_cache_key = std::nullopt;
      const std::vector<shapes::ShapeMesh> direct = scene.draw(item);
      scene.contents.terrain_cache_key = 5;
      EXPECT_TRUE(same_picture(scene.draw(item), direct)) << "at " << clock;
    }
    // Checked after all three times, so it also shows that one thing does not gain a new entry
    // with every clock value.
    EXPECT_EQ(art_cache_size(), row.entries);
  }
  evict_art_cache(std::numeric_limits<float>::infinity());
}

// A drake whose body has the given number of parts, each one placed behind the head by its own
// index: with three links, part 1 is 1 behind and part 2 is 2 behind. The index is stored in a
// byte, so the count has to stay small.
game::MonsterDef drake_of_links(std::size_t links) {
  game::MonsterDef drake;
  drake.key = "drake";
  drake.body.resize(links);
  for (std::size_t i = 1; i < links; ++i) drake.body[i].behind = static_cast<std::uint8_t>(i);
  return drake;
}

TEST(SceneItems, ADyingManyPartCreatureIsDrawnWholeWithItsAlphaAndALivingOneLinkByLink) {
  OneItemScene scene;
  const game::MonsterDef drake = drake_of_links(3);
  game::SceneCreature c;
  c.monster = &drake;
  c.has_links = 1;
  c.link_count = 3;
  c.links = {{{2, 2}, {2, 3}, {2, 4}}};
  c.pose.dying = 1;
  c.pose.fall = 0.4f;
  c.pose.alpha = 0.5f;
  scene.contents.lists.creatures = {c};
  // From tile to screen in the fixed view, aiming at tile centres: (2, 3) becomes (130, 188).
  const auto screen = [&](float x, float y) { return Point{10 + 48 * (x + 0.5f), 20 + 48 * (y + 0.5f)}; };
  const std::vector<Point> at{screen(2, 2), screen(2, 3), screen(2, 4)};
  // The creature's position shifts its clock, so two creatures on different tiles can be at
  // different points of the same movement. The expected drawing needs the same shift to match.
  const float clock = 1.25f + 0.7f * c.x + 1.3f * c.y;
  EXPECT_TRUE(shapes::meshes_equal(
      scene.draw({0, SceneItemLayer::Ground, SceneItemTag::Creature, {}, 0, 0}),
      record([&] { draw_creature_parts(drake.body, 7, at, c.facing, PartsMotion{48, 0, 0, 0, 0.4f, clock}, 0.5f); })));
  // The pose keeps its fall of 0.4 and alpha of 0.5, yet the living creature is expected with a
  // fall of 0 and no alpha given: both count only while it is dying.
  scene.contents.lists.creatures[0].pose.dying = 0;
  const std::vector<std::uint8_t> sizes{1, 1, 1};
  // For a link item the fifth value is the link and the sixth the creature, so this draws link 1
  // of creature 0.
  EXPECT_TRUE(shapes::meshes_equal(scene.draw({0, SceneItemLayer::Ground, SceneItemTag::CreatureLink, {}, 1, 0}), record([&] {
                                     draw_multipart_creature(7, CreatureLinks{at, sizes}, 1, c.facing,
                                                             PartsMotion{48, 0, 0, 0, 0, clock});
                                   })));
}

TEST(SceneItemsDeathTest, ACreatureWithMoreThanSixteenLinksStopsTheProgram) {
  OneItemScene scene;
  const game::MonsterDef drake = drake_of_links(3);
  game::SceneCreature c;
  c.monster = &drake;
  c.has_links = 1;
  // One more than the limit of 16. The check has to come from this count, as the body itself has
  // only three parts.
  c.link_count = 17;
  scene.contents.lists.creatures = {c};
  // The drawing runs in a child process, so its exit does not end the test run. It must leave with
  // code 1 and an error output that contains the given text.
  EXPECT_EXIT(scene.draw({0, SceneItemLayer::Ground, SceneItemTag::Creature, {}, 0, 0}), ::testing::ExitedWithCode(1),
              "16 link");
}

TEST(SceneItems, RingItemsDrawOnlyTheFrontPiecesOfTheirOwnLinkAndNothingWithoutABody) {
  OneItemScene scene;
  SceneTarget linked;
  linked.body.kind = TargetBody::LINKED;
  // Only the middle piece, at y 5, is both in front and part of link 1. Each of the other two
  // misses one of these conditions.
  linked.outline = {{1, 0, {{0, 0}, {10, 0}}}, {1, 1, {{0, 5}, {10, 5}}}, {0, 1, {{0, 9}, {10, 9}}}};
  SceneTarget none;
  none.body.kind = TargetBody::NO_BODY;
  // The same outline as the linked target, so an empty drawing can only be due to the missing
  // body.
  none.outline = linked.outline;
  scene.contents.targets = {linked, none};
  const auto drawn = scene.draw({0, SceneItemLayer::Ground, SceneItemTag::TargetRing, {}, 1, 0});
  ASSERT_EQ(drawn.size(), 2u);  // halo and ring of the one front piece of link 1
  for (const auto& mesh : drawn) {
    // The widest stroke reaches 2.75 to either side, from 2.25 to 7.75. A stray piece at y 0 or 9
    // would put vertices outside that band.
    for (const auto& v : mesh.vertices) EXPECT_NEAR(v.y, 5, 2.75f + 1e-4f);
  }
  EXPECT_TRUE(scene.draw({0, SceneItemLayer::Ground, SceneItemTag::TargetRing, {}, 1, 1}).empty());
}

// Stands two tiles left of its target. The blend is how far the figure has moved into its working
// pose, and the pull grows with it.
game::Roamer fisher(float blend) {
  game::Roamer p;
  p.activity = game::FigureActivity::Node;
  p.activity_def = &game::nodes::trout_shoal;  // fished with the rod
  p.work_mode = 2;
  p.x = 3;
  p.y = 4;
  p.target = {5, 4};
  p.work_weight = blend;
  return p;
}

TEST(WorkingPosition, AWorkerIsPulledTowardsItsWorkByAtMostHalfATile) {
  // Ten tiles from its target, so an unlimited pull would carry it far across the map; the half
  // tile limit leaves it at 10.5.
  game::Roamer far = worker_at(20, 4);
  far.activity_def = &st::furnace;
  far.x = 10;
  far.y = 4;
  far.work_weight = 1;
  game::Roamer resting = far;
  resting.activity = game::FigureActivity::None;
  // Here the distance is zero and there is no direction to pull in, so the position must come back
  // unchanged rather than as a division by zero.
  game::Roamer on_target = far;
  on_target.x = 20;
  game::Roamer unknown = far;
  // The field takes node and station definitions alike, so the cast says which kind of null
  // pointer is meant.
  unknown.activity_def = static_cast<const game::StationDef*>(nullptr);
  struct Row {
    const char* what;
    game::Roamer person;
    game::FigurePoint at;
  };
  // The rod fisher is pulled by 0.15 at full weight and by half of that, 0.075, at weight 0.5.
  const Row rows[] = {
      {"a fisher with the rod", fisher(1), {3.15f, 4}},
      {"a fisher half blended", fisher(0.5f), {3.075f, 4}},
      {"a worker far away", far, {10.5f, 4}},
      {"a worker at rest", resting, {10, 4}},
      {"a worker on its target", on_target, {20, 4}},
      {"a target without a picture", unknown, {10, 4}},
  };
  for (const Row& row : rows) {
    const game::FigurePoint at = working_position(row.person);
    EXPECT_NEAR(at.x, row.at.x, 1e-5) << row.what;
    EXPECT_NEAR(at.y, row.at.y, 1e-5) << row.what;
  }
}

TEST(WorkingPosition, AWorkerAlreadyAtItsWorkIsNeverPushedAway) {
  // The anvil's hammer from just beside it reaches past the contact point.
  for (const float gap : {0.05f, 0.2f, 0.4f}) {
    game::Roamer p = worker_at(6, 4);
    p.activity_def = &st::anvil;
    // The worker stands to the left of the anvil, so a push away from it would show as a smaller
    // x. Standing still is allowed, which is why the check is "not less" and not an exact place.
    p.x = 6 - gap;
    p.y = 4;
    p.work_weight = 1;
    EXPECT_GE(working_position(p).x, p.x) << gap;
  }
}

TEST(FigureScale, BySpecialFigureOrByBody) {
  // Two tiles wide and three high; the expected scale is 2, so the extra height does not enlarge
  // the figure.
  static constexpr std::string_view BLOCK[] = {"XX", "XX", "XX"};
  const game::OutfitDef block{"block", "Block", game::Shape::of_rows(BLOCK)};
  // A disc of size 0 still gives a scale of 1, so a figure never shrinks to nothing.
  const game::OutfitDef empty_disc{"disc", "Disc", game::Shape::disc(0)};
  const game::OutfitDef disc{"disc", "Disc", game::Shape::disc(3)};
  using K = game::PersonKind;
  EXPECT_EQ(figure_scale(K::Dressed, &block), 2);
  EXPECT_EQ(figure_scale(K::Dressed, &empty_disc), 1);
  EXPECT_EQ(figure_scale(K::Dressed, &disc), 3);
  // The outfit counts only for dressed people; another player in the same outfit stays at 1.
  EXPECT_EQ(figure_scale(K::OtherPlayer, &block), 1);
  // These three outfits have scales of their own, whatever their shape would give. A dressed
  // person without an outfit falls back to 1.
  EXPECT_EQ(figure_scale(K::Dressed, &game::outfits::dormeur_brewer), 3.3f);
  EXPECT_EQ(figure_scale(K::Dressed, &game::outfits::dormeur_judge), 1.6f);
  EXPECT_EQ(figure_scale(K::Dressed, &game::outfits::gardien), 3);
  EXPECT_EQ(figure_scale(K::Dressed, nullptr), 1);
}

// --- The floor layer ---

struct FloorScene {
  SceneContents contents;
  SceneView view;
  FloorScene() { view.tile_size = 48; }
  std::vector<shapes::ShapeMesh> draw(const std::optional<VisibleTileCorners>& corners) {
    return record([&] { draw_floor_layer(contents, view, corners); });
  }
};

// Builds the contents up step by step, so each expectation differs from the one before by a single
// change to the lists or the corners.
TEST(FloorLayer, StrikesNeedTheVisibleCornersWhileTheOtherPassesDoNot) {
  const std::optional<VisibleTileCorners> corners = VisibleTileCorners{game::Tile{0, 0, 0}, game::Tile{9, 9, 0}};
  FloorScene scene;
  EXPECT_TRUE(scene.draw(corners).empty());  // nothing in any list
  scene.contents.work_strikes = {strike_at({5, 5, 0}, 6, 5, 0.05f)};
  EXPECT_FALSE(scene.draw(corners).empty());
  EXPECT_TRUE(scene.draw(std::nullopt).empty());
  scene.contents.work_strikes = {strike_at({5, 5, 3}, 6, 5, 0.05f)};
  EXPECT_FALSE(scene.draw(corners).empty()) << "the level is not compared";
  // Column 10 is the first one past the corner at 9, which itself still counts as visible.
  scene.contents.work_strikes = {strike_at({10, 5, 0}, 6, 5, 0.05f)};
  EXPECT_TRUE(scene.draw(corners).empty());
  // The strike out of view stays in the list, and no corners are passed below, so whatever is
  // drawn comes from the marks and impacts.
  scene.contents.writing_marks = {{2, 2, 0.5f}};
  scene.contents.lists.impacts = {Impact{.kind = 2, .age = 0.1f}};
  EXPECT_FALSE(scene.draw(std::nullopt).empty());
}

// Works out the same strike at 48 and at 96 pixels a tile and compares the particles one by one. A
// length fixed in pixels would not double and would fail.
TEST(FloorLayer, TwiceTheTileSizeDoublesEveryParticleSizeAndDistance) {
  // One strike just landed and one later in its course, so particles are compared at two stages.
  for (const WorkStrike& strike : {strike_at({5, 5, 0}, 6, 5.5f, 0.04f), strike_at({5, 5, 0}, 4, 5, 0.3f)}) {
    std::vector<StrikeParticle> small, big;
    const WorkTarget target = *strike_target(strike);
    // The two points are given in pixels and must grow with the tile size: (264, 264) and (312,
    // 288) here, twice that in the next call.
    strike_particles(small, strike, target, {5.5f * 48, 5.5f * 48}, {6.5f * 48, 6 * 48}, 48);
    strike_particles(big, strike, target, {5.5f * 96, 5.5f * 96}, {6.5f * 96, 6 * 96}, 96);
    // The particles are compared in pairs, so their number may not depend on the tile size. An
    // empty list would leave the loop below with nothing to check.
    ASSERT_EQ(small.size(), big.size());
    ASSERT_FALSE(small.empty());
    for (std::size_t i = 0; i < small.size(); ++i) {
      EXPECT_NEAR(big[i].x, 2 * small[i].x, 1e-3);
      EXPECT_NEAR(big[i].y, 2 * small[i].y, 1e-3);
      EXPECT_NEAR(big[i].x1, 2 * small[i].x1, 1e-3);
      EXPECT_NEAR(big[i].y1, 2 * small[i].y1, 1e-3);
      EXPECT_NEAR(big[i].radius, 2 * small[i].radius, 1e-4);
    }
  }
}

}  // namespace
}  // namespace dm::client
