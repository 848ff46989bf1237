/*
 * Checks how the things of a scene become one list of items drawn from back to front. A test fills
 * the lists of a Scene, collect_scene_items turns them into items with a depth, a layer and
 * indices back into those lists, and sort_scene_items orders them by depth, then layer, then
 * collection order. Tests of depths look at the collected list unsorted, while tests of overlap
 * use the sorted one. The last tests check the comparison and the sort on items made by hand.
 */
#include "client/art/world/draw_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using game::Tile;

// Unequal sides make a quarter turn visible: this shape is two rows deep unturned and three when
// turned.
constexpr std::array<std::string_view, 2> TWO_BY_THREE{"XXX", "XXX"};
constexpr std::array<std::string_view, 1> ONE_CELL{"X"};
const game::StationDef WIDE_STATION{.key = "bench", .shape = game::Shape::of_rows(TWO_BY_THREE)};
const game::DecorDef HUNG{.key = "banner", .layer = game::DecorLayer::Hung, .shape = game::Shape::of_rows(ONE_CELL)};
const game::DecorDef STANDING{.key = "crate", .layer = game::DecorLayer::Standing,
                              .shape = game::Shape::of_rows(ONE_CELL)};
const game::DecorDef FLOOR{.key = "rug", .layer = game::DecorLayer::Floor, .shape = game::Shape::of_rows(ONE_CELL)};
// Differs from STANDING only in its key, yet the footprint test expects it 0.55 of a tile deeper.
// Changing the key here would lose that case.
const game::DecorDef GATE_ARCH{.key = "gate_arch", .layer = game::DecorLayer::Standing,
                               .shape = game::Shape::of_rows(ONE_CELL)};
const game::OutfitDef BIG_BODY{.key = "ox_costume", .body = game::Shape::of_rows(TWO_BY_THREE)};

// Offset and origin keep their defaults, so a depth is just 48 * (y + 0.5), the middle of the row:
// y 5 gives 264.
SceneView plain_view() {
  SceneView v;
  v.tile_size = 48;
  return v;
}

// Where a position in tiles lands on the plain view.
float depth_at(float y) { return 48.0f * (y + 0.5f); }

// The lists one test collects from; the sources point into them.
struct Scene {
  std::vector<ScatterStone> stones;
  std::vector<Bush> bushes;
  std::vector<RockTopRow> rock_tops;
  std::vector<SceneNode> nodes;
  std::vector<game::PlacedStation> stations;
  std::vector<game::PlacedDecor> decor;
  std::vector<game::PlacedWall> walls;
  std::vector<ScenePassage> passages;
  std::vector<Tile> graves;
  std::vector<game::SceneCreature> creatures;
  std::vector<game::Roamer> people;
  std::vector<SceneTarget> targets;

  SceneSources sources() const {
    // The braces fill SceneSources by position, so this order has to follow its members. Build the
    // sources again after changing a list, since a vector that grows may move its elements.
    return {stones, bushes, rock_tops, nodes, stations, decor, walls, passages, graves, creatures, people, targets};
  }
  // Sorting moves the items but leaves their indices alone, so thing still names the position in
  // the Scene's list afterwards.
  std::vector<SceneItem> sorted() const {
    std::vector<SceneItem> items;
    collect_scene_items(sources(), plain_view(), items);
    sort_scene_items(items);
    return items;
  }
};

// Only y and the kind are set, because the expected depths depend on the row and not on x.
game::Roamer person_at(float y, game::PersonKind kind = game::PersonKind::OtherPlayer) {
  game::Roamer p;
  p.kind = kind;
  p.y = y;
  return p;
}

// Sizes run 0, 1, 2, 0, 1, 2 and so on, so longer bodies include the size 0, which the tests
// expect to count as 1.
game::MonsterDef monster_with_links(std::size_t n) {
  game::MonsterDef def;
  def.key = "serpent";
  for (std::size_t i = 0; i < n; ++i) def.body.push_back(game::RawLink{.size = static_cast<std::uint8_t>(i % 3)});
  return def;
}

// The creature keeps a pointer to def, so def must outlive it; a temporary would leave the pointer
// dangling.
game::SceneCreature linked_creature(const game::MonsterDef& def, std::uint8_t count, bool dying) {
  game::SceneCreature c;
  c.monster = &def;
  c.has_links = 1;
  c.link_count = count;
  // Fills every slot the record has, whatever count says. A test can then claim 17 links without
  // writing past the array.
  for (std::size_t i = 0; i < c.links.size(); ++i) c.links[i] = {0.0f, 3.0f + static_cast<float>(i)};
  c.pose.dying = dying ? 1 : 0;
  return c;
}

std::vector<SceneItemTag> tags_of(const std::vector<SceneItem>& items) {
  std::vector<SceneItemTag> tags;
  for (const SceneItem& i : items) tags.push_back(i.tag);
  return tags;
}

using T = SceneItemTag;

TEST(SceneDrawList, WallsStandAheadOfOrBehindAPersonOnTheirRow) {
  Scene s;
  // The wall that must end up last is listed first, so collection order alone could not give the
  // expected result.
  s.walls = {game::PlacedWall{nullptr, Tile{0, 5, 0}, 1}, game::PlacedWall{nullptr, Tile{1, 5, 0}, 0}};
  s.people = {person_at(5.0f)};
  const std::vector<SceneItem> items = s.sorted();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(tags_of(items), (std::vector{T::Wall, T::Person, T::Wall}));
  EXPECT_EQ(items[0].thing, 1u);  // direction 0 first, covered by the person
  EXPECT_EQ(items[2].thing, 0u);
  EXPECT_EQ(items[2].depth, depth_at(5.48f));
}

TEST(SceneDrawList, EqualDepthsGoByLayer) {
  // Hung decor (collected before walls) ties with a direction-0 wall and
  // goes after it; of two players on one spot, the player's own figure is
  // on top, and a target ring of that depth over both.
  Scene s;
  s.decor = {game::PlacedDecor{&HUNG, Tile{2, 5, 0}, 0}};
  s.walls = {game::PlacedWall{nullptr, Tile{2, 5, 0}, 0}};
  // The player's own figure comes first here, so a sort by depth alone would leave it under the
  // other player. Its layer has to move it up.
  s.people = {person_at(8.0f, game::PersonKind::OwnPlayer), person_at(8.0f)};
  SceneTarget target;
  target.y = 8.0f;
  s.targets = {target};
  const std::vector<SceneItem> items = s.sorted();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].depth, items[1].depth);
  EXPECT_EQ(tags_of(items), (std::vector{T::Wall, T::Decor, T::Person, T::Person, T::TargetRing}));
  EXPECT_EQ(items[2].thing, 1u);
  EXPECT_EQ(items[3].layer, SceneItemLayer::OwnFigure);
  EXPECT_EQ(items[4].layer, SceneItemLayer::TargetRing);
}

TEST(SceneDrawList, FootprintExtentsFollowTheRotation) {
  Scene s;
  // The same station on the same tile with two rotations: the unturned one reaches one row past
  // row 4, to depth 264, and the turned one two rows, to 312.
  s.stations = {game::PlacedStation{&WIDE_STATION, Tile{0, 4, 0}, 0}, game::PlacedStation{&WIDE_STATION, Tile{0, 4, 0}, 1}};
  s.decor = {game::PlacedDecor{&GATE_ARCH, Tile{0, 10, 0}, 0}, game::PlacedDecor{&STANDING, Tile{0, 10, 0}, 0},
             game::PlacedDecor{&FLOOR, Tile{0, 10, 0}, 0}};
  std::vector<SceneItem> items;
  collect_scene_items(s.sources(), plain_view(), items);
  // Five things were placed and four items come back, in the order of the lists: both stations,
  // then the arch and the crate.
  ASSERT_EQ(items.size(), 4u);  // floor decor is the floor layer's
  EXPECT_EQ(items[0].depth, depth_at(4.0f) + 48.0f);      // two rows deep
  EXPECT_EQ(items[1].depth, depth_at(4.0f) + 2 * 48.0f);  // turned: the first row's three cells
  EXPECT_FLOAT_EQ(items[2].depth, depth_at(10.55f));
  EXPECT_EQ(items[3].depth, depth_at(10.0f));

  // The arch goes over a person at 10.0 and under one at 10.6; the other
  // decor ties with the person at 10.0 and is drawn first.
  s.stations.clear();
  s.decor.pop_back();
  // The depths are 504 for the crate and the person at 10.0, 530.4 for the arch and 532.8 for the
  // person at 10.6. The people are listed deepest first, so their order must come from the sort.
  s.people = {person_at(10.6f), person_at(10.0f)};
  const std::vector<SceneItem> sorted = s.sorted();
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(tags_of(sorted), (std::vector{T::Decor, T::Person, T::Decor, T::Person}));
  EXPECT_EQ(sorted[0].thing, 1u);
  EXPECT_EQ(sorted[1].thing, 1u);
  EXPECT_EQ(sorted[2].thing, 0u);
}

TEST(SceneDrawList, ManyPartCreaturesGiveAnItemPerLinkOrOneWhileDying) {
  for (const std::size_t links : {0u, 1u, 6u, 16u}) {
    SCOPED_TRACE(links);
    const game::MonsterDef def = monster_with_links(links);
    Scene s;
    // Both records claim 16 positions while the body has 0 to 16 links, so the item count has to
    // follow the body. The dying creature is index 0 and the living one index 1.
    s.creatures = {linked_creature(def, 16, true), linked_creature(def, 16, false)};
    std::vector<SceneItem> items;
    collect_scene_items(s.sources(), plain_view(), items);
    // The dying creature gives one item even with no links, whereas the living one then gives
    // none.
    ASSERT_EQ(items.size(), 1 + links);
    EXPECT_EQ(items[0].tag, T::Creature);
    EXPECT_EQ(items[0].thing, 0u);
    for (std::size_t i = 0; i < links; ++i) {
      const SceneItem& link = items[1 + i];
      EXPECT_EQ(link.tag, T::CreatureLink);
      // For a link, thing is its index in the body and owner is the index of its creature.
      EXPECT_EQ(link.thing, i);
      EXPECT_EQ(link.owner, 1u);
      const float size = static_cast<float>(std::max<std::size_t>(i % 3, 1));
      // A link's depth is taken at its middle row. Link 2 has size 2 and position 5, so it stands
      // at 5.5, or 288 on the plain view.
      EXPECT_EQ(link.depth, depth_at((size - 1.0f) * 0.5f + 3.0f + static_cast<float>(i)));
    }
    // The dying body fades as one picture at its deepest link.
    float deepest = std::numeric_limits<float>::lowest();
    // Index 0 is the dying body itself, so the search starts after it. Without links the loop does
    // not run and the dying item is expected at the lowest float.
    for (std::size_t i = 1; i < items.size(); ++i) deepest = std::max(deepest, items[i].depth);
    EXPECT_EQ(items[0].depth, deepest);
  }
}

TEST(SceneDrawList, DyingDepthPassesOverANaNLink) {
  const game::MonsterDef def = monster_with_links(3);
  game::SceneCreature c = linked_creature(def, 3, true);
  // The NaN is put on the last link, which would otherwise be the deepest at 5.5. The result must
  // fall back to link 1 at 4.0, depth 216, and not become NaN.
  c.links[2].y = std::numeric_limits<float>::quiet_NaN();
  Scene s;
  s.creatures = {c};
  std::vector<SceneItem> items;
  collect_scene_items(s.sources(), plain_view(), items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].depth, depth_at(4.0f));
}

TEST(SceneDrawList, RecordsWithoutADefinitionHaveNoLinksOrFootprint) {
  Scene s;
  for (const bool dying : {true, false}) {
    game::SceneCreature c;
    c.has_links = 1;
    // Four positions are claimed but there is no body to match them with. The living creature then
    // gives no item, and the dying one still gives a single item at the lowest depth.
    c.link_count = 4;
    c.pose.dying = dying ? 1 : 0;
    s.creatures.push_back(c);
  }
  s.stations = {game::PlacedStation{nullptr, Tile{0, 2, 0}, 1}};
  // Decor without a definition gives no item at all, unlike the station, which keeps the plain
  // depth of its tile.
  s.decor = {game::PlacedDecor{nullptr, Tile{0, 2, 0}, 0}};
  std::vector<SceneItem> items;
  collect_scene_items(s.sources(), plain_view(), items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].tag, T::Station);
  EXPECT_EQ(items[0].depth, depth_at(2.0f));
  EXPECT_EQ(items[1].tag, T::Creature);
  EXPECT_EQ(items[1].depth, std::numeric_limits<float>::lowest());
}

TEST(SceneDrawListDeathTest, MoreThanSixteenLinkPositionsStop) {
  const game::MonsterDef def = monster_with_links(16);
  Scene s;
  // The body has 16 links, within the limit, so it is the count of 17 in the record that must stop
  // the program.
  s.creatures = {linked_creature(def, 17, false)};
  std::vector<SceneItem> items;
  EXPECT_EXIT(collect_scene_items(s.sources(), plain_view(), items), ::testing::ExitedWithCode(1),
              "error: a creature record holds at most 16 link positions");
}

TEST(SceneDrawList, CollectionOrderAndPerTagDepths) {
  Scene s;
  // Stones and bushes have their y in view units already, so 100 and 90 come back unchanged, while
  // the rows below go through the tile size.
  s.stones = {ScatterStone{.y = 100.0f}};
  s.bushes = {Bush{.y = 90.0f}};
  RockTopRow row;
  row.y = 3;
  s.rock_tops.push_back(row);
  s.nodes = {SceneNode{nullptr, Tile{0, 3, 0}}};
  s.passages = {ScenePassage{nullptr, Tile{0, 3, 0}, 0, false}, ScenePassage{nullptr, Tile{0, 3, 0}, 0, true}};
  s.graves = {Tile{4, 3, 0}};
  game::SceneCreature plain;
  plain.y = 3.0f;
  s.creatures = {plain};
  s.people = {person_at(3.0f)};
  SceneTarget wide;
  wide.body.kind = TargetBody::FOOTPRINT;
  // Three rows reach two rows past the first, so this ring stands at 3 + 2 = 5.
  wide.body.height = 3;
  wide.y = 3.0f;
  SceneTarget fixed;
  // This kind is expected at a fixed 0.2 of a tile below y.
  fixed.body.kind = 5;
  fixed.y = 3.0f;
  s.targets = {wide, fixed};
  std::vector<SceneItem> items;
  collect_scene_items(s.sources(), plain_view(), items);
  EXPECT_EQ(tags_of(items), (std::vector{T::ScatterStone, T::Bush, T::RockTop, T::Node, T::Passage, T::Grave,
                                         T::Creature, T::Person, T::TargetRing, T::TargetRing}));
  const std::vector<float> depths{100.0f,           90.0f,           depth_at(2.6f), depth_at(3.0f),
                                  depth_at(3.2f),   depth_at(3.0f),  depth_at(3.0f), depth_at(3.0f),
                                  depth_at(5.0f),   depth_at(3.2f)};
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_FLOAT_EQ(items[i].depth, depths[i]) << i;
  EXPECT_EQ(items[4].thing, 1u);  // only the standing passage
  EXPECT_EQ(items[5].tile, (Tile{4, 3, 0}));
  EXPECT_EQ(items[9].owner, 1u);
  // The bound may be lower than the real count but must not exceed it.
  EXPECT_LE(scene_item_size_bound(scene_item_cursor(s.sources(), plain_view())), items.size());
  // Equal depth and layer keep that order: the node before the grave.
  sort_scene_items(items);
  // Gives the position of the first item with the tag, or the size of the list if there is none.
  const auto at = [&](T tag) {
    return std::find_if(items.begin(), items.end(), [tag](const SceneItem& i) { return i.tag == tag; }) - items.begin();
  };
  // Both stand at depth 168 and no other item may come between them, although the creature and the
  // person have that depth too.
  EXPECT_EQ(at(T::Grave), at(T::Node) + 1);
}

TEST(SceneDrawList, ManyPartTargetRingsStandAtTheirLinks) {
  std::array<game::RawLink, 2> body{game::RawLink{.size = 3}, game::RawLink{.size = 0}};
  SceneTarget t;
  t.body.kind = TargetBody::LINKED;
  t.body.link_count = 2;
  // Link positions are offsets from the target's own y. The first ring stands at 6 + 1, plus 1 for
  // the middle of size 3, which makes 8; the second at 6 - 2 = 4, its size 0 adding nothing.
  t.body.links[0] = {0.0f, 1.0f};
  t.body.links[1] = {0.0f, -2.0f};
  t.body.body = body;
  t.y = 6.0f;
  Scene s;
  s.targets = {t};
  std::vector<SceneItem> items;
  collect_scene_items(s.sources(), plain_view(), items);
  ASSERT_EQ(items.size(), 2u);  // one ring piece a link
  EXPECT_EQ(items[0].depth, depth_at(6.0f + 1.0f + 1.0f));
  EXPECT_EQ(items[1].depth, depth_at(6.0f - 2.0f));
}

TEST(SceneDrawList, BigBodiesStandLower) {
  game::Roamer big = person_at(2.0f, game::PersonKind::Dressed);
  // Two rows move the depth down by half the extra row, from 2.0 to 2.5. A station's footprint of
  // two rows counts the whole extra row instead.
  big.outfit = &BIG_BODY;
  game::Roamer dormeur = person_at(2.0f, game::PersonKind::Dressed);
  dormeur.outfit = &game::outfits::dormeur_brewer;
  Scene s;
  s.people = {big, dormeur};
  std::vector<SceneItem> items;
  collect_scene_items(s.sources(), plain_view(), items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].depth, depth_at(2.5f));  // a 2 x 3 body
  EXPECT_FLOAT_EQ(items[1].depth, depth_at(3.15f));
}

// Makes an item with a chosen sort key. The tag is the same for all, and thing serves as a label
// that shows where an item went.
SceneItem at_depth(float depth, std::uint8_t layer, std::uint64_t thing) {
  SceneItem i;
  i.depth = depth;
  i.layer = static_cast<SceneItemLayer>(layer);
  i.tag = T::Node;
  i.thing = thing;
  return i;
}

TEST(SceneItemLess, TotalOrderOfDepthsThenLayer) {
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  // A plain < is false for any comparison with NaN and treats both zeros as equal. This order
  // places each of them: a NaN with the sign bit set goes first, one without it last, and -0
  // before +0.
  const float negative_nan = -NaN;
  ASSERT_TRUE(std::signbit(negative_nan));
  // Each goes before the next.
  const std::vector<SceneItem> ascending{
      at_depth(negative_nan, 0, 0), at_depth(-std::numeric_limits<float>::infinity(), 0, 0), at_depth(-5, 0, 0),
      at_depth(-0.0f, 3, 0),       at_depth(0.0f, 0, 0),                                     at_depth(0.0f, 1, 0),
      at_depth(7, 0, 0),           at_depth(std::numeric_limits<float>::infinity(), 0, 0),   at_depth(NaN, 0, 0)};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_TRUE(scene_item_less(ascending[i], ascending[i + 1])) << i;
    EXPECT_FALSE(scene_item_less(ascending[i + 1], ascending[i])) << i;
  }
  // Items that differ only in thing must not be ordered by the comparison; their order is left to
  // the stability of the sort.
  EXPECT_FALSE(scene_item_less(at_depth(2, 1, 0), at_depth(2, 1, 1)));
}

TEST(SceneItemSort, StableAtEverySizeAcrossTheInsertionLimit) {
  for (std::size_t n = 0; n <= 90; ++n) {
    std::vector<SceneItem> items;
    for (std::size_t i = 0; i < n; ++i) {
      // The unsigned product wraps, which is well defined, so the keys are mixed but the same on
      // every run.
      const std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
      // Seven depths from -3 to 3 and three layers leave many equal keys among up to 90 items,
      // which is what makes an unstable sort show. Every eleventh item gets a NaN.
      const float depth = i % 11 == 5 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(h % 7) - 3.0f;
      // The -0 takes precedence over the NaN where both rules apply, as at i = 82. The index is
      // stored as thing, so each item can be recognised after sorting.
      items.push_back(at_depth(i % 13 == 4 ? -0.0f : depth, static_cast<std::uint8_t>((h >> 8) % 3), i));
    }
    std::vector<SceneItem> expected = items;
    // The reference uses the same comparison, so this test checks the sorting and its stability,
    // not whether the order itself is right.
    std::stable_sort(expected.begin(), expected.end(), scene_item_less);
    sort_scene_items(items);
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(items[i].thing, expected[i].thing) << "n " << n << " at " << i;
  }
}

}  // namespace
}  // namespace dm::client
