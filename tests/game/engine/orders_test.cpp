/*
 * Tests how an order becomes a walk and how the result is then recorded. plan_order_walk reads a
 * WorldView and a target, and gives no plan when the target cannot be found, a plan without a walk
 * for NoWalk, or a plan whose walk may have zero steps. finish_order applies a plan to the
 * OrderFields and calls the input services in a fixed order. walk_path_of turns a path of tiles
 * into a start and step codes.
 */
#include "game/engine/orders.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/content/defs.hpp"
#include "game/state/shape.hpp"
#include "world_fixture.hpp"

namespace dm::game {
namespace {

using testing_engine::TestWorld;

constexpr std::array<std::string_view, 1> ONE_CELL = {"X"};
const Shape person_shape = Shape::of_rows(ONE_CELL);

const EquipDef bow_equip{.part = EquipPart::Weapon, .two_handed = true, .accuracy = 50, .damage = 0,
                         .against = {}, .with = {}, .speed = 4, .requires_ = {}, .style = CombatStyle::Ranged,
                         .range = 7, .power = 100};
const ItemDef bow{.key = "bow", .name = "Bow", .max_stack = 1, .examine = "", .equip = &bow_equip,
                  .food = std::nullopt, .bound = false};

// Owns what a WorldView looks at. The view holds addresses of the map's parts, so the World has to
// outlive it, and the tests call view() again after changing members so that a plan sees the
// change.
struct World {
  TestWorld map;
  std::vector<PersonPlace> people;
  std::vector<ThingPlace> nodes;
  std::vector<CreaturePlace> creatures;
  std::vector<Monster> monsters;
  Equipment worn;
  Tile own{};

  explicit World(TestWorld m) : map(std::move(m)) {}
  WorldView view() const {
    WorldView v;
    v.ground = &map.ground;
    v.closed = &map.closed;
    v.sides = &map.sides;
    v.lookups = &map.lookups;
    v.own_tile = own;
    v.people = people;
    v.nodes = nodes;
    v.creatures = creatures;
    v.monsters = monsters;
    v.worn = worn;
    return v;
  }
};

// Replays the step codes; a walk without steps gives back its start. The result of step_from is
// used unchecked, so the walk must stay on the map.
Tile end_of(const WalkPath& walk) {
  Tile t = walk.start;
  for (Direction d : walk.steps) t = *step_from(t, d);
  return t;
}

TEST(PlanOrderWalk, FencedTreeWalksToTheNearestReachableTile) {
  World w(TestWorld::open(30, 30));
  // A fence around x 10..14, y 10..14 with no gate; the tree stands inside.
  w.map.fence(10, 14);
  w.map.closed.set_tile_flag({12, 12, 0});
  w.nodes.push_back({77, {12, 12, 0}});
  w.own = {3, 12, 0};
  std::optional<PlannedOrder> planned = plan_order_walk(w.view(), order_target::Node{77}, false);
  ASSERT_TRUE(planned.has_value());
  // No tile next to the tree can be reached, so the walk ends at the nearest one outside the
  // fence: six steps of direction 2, toward higher x, from x 3 to x 9.
  EXPECT_EQ(planned->walk_to, (Tile{9, 12, 0}));
  ASSERT_TRUE(planned->walk.has_value());
  EXPECT_EQ(planned->walk->steps, (std::vector<Direction>(6, 2)));
  ASSERT_TRUE(planned->facing_hint.has_value());
  EXPECT_EQ(*planned->facing_hint, (std::array<float, 2>{1.0f, 0.0f}));
}

TEST(PlanOrderWalk, ClickOnWaterWalksToTheShore) {
  World w(TestWorld({
      "..........~~~~~",
      "..........~~~~~",
      "..........~~~~~",
  }));
  w.own = {2, 1, 0};
  // The last argument is true here and false in the other calls of these tests.
  std::optional<PlannedOrder> planned = plan_order_walk(w.view(), order_target::WalkTo{{12, 1, 0}}, true);
  ASSERT_TRUE(planned.has_value());
  ASSERT_TRUE(planned->walk.has_value());
  // The first tile at squared distance 1 from the click is not reachable
  // (water); the search keeps the nearest land tile it reached.
  EXPECT_EQ(planned->walk_to, (Tile{9, 1, 0}));
  EXPECT_EQ(end_of(*planned->walk), (Tile{9, 1, 0}));
  EXPECT_FALSE(planned->facing_hint.has_value());  // the pawn is moving
}

TEST(PlanOrderWalk, ShoreNextToTheClickStopsAtOnce) {
  World w(TestWorld({"......~~~"}));
  w.own = {0, 0, 0};
  std::optional<PlannedOrder> planned = plan_order_walk(w.view(), order_target::WalkTo{{6, 0, 0}}, false);
  ASSERT_TRUE(planned.has_value());
  // The clicked tile is water, and (5, 0) is land at squared distance 1 from it.
  EXPECT_EQ(planned->walk_to, (Tile{5, 0, 0}));
}

TEST(PlanOrderWalk, NoWalkNeeded) {
  World w(TestWorld::open(30, 30));
  w.own = {5, 5, 0};
  // Clicking one's own tile: an empty walk.
  std::optional<PlannedOrder> here = plan_order_walk(w.view(), order_target::WalkTo{{5, 5, 0}}, false);
  // A walk with zero steps is not the same as no walk: this plan has a walk, the NoWalk plan below
  // has none.
  ASSERT_TRUE(here && here->walk);
  EXPECT_TRUE(here->walk->steps.empty());
  EXPECT_FALSE(here->walk_to.has_value());
  EXPECT_FALSE(here->facing_hint.has_value());

  // A bow reaches a one-tile creature five tiles away over open ground.
  w.worn.worn[0] = &bow;
  Monster plain;
  plain.body = plain_body();
  w.monsters.push_back(plain);
  CreaturePlace rat;
  rat.id = 9;
  rat.body.head = {10, 5, 0};
  w.creatures.push_back(rat);
  // The bow's range of 7 covers the 10 - 5 = 5 tiles to the rat, so the goal is already met at the
  // start.
  std::optional<PlannedOrder> shot = plan_order_walk(w.view(), order_target::AttackMonster{9}, false);
  ASSERT_TRUE(shot && shot->walk);
  EXPECT_TRUE(shot->walk->steps.empty());

  // Stopping has no walk at all.
  std::optional<PlannedOrder> stop = plan_order_walk(w.view(), order_target::NoWalk{}, false);
  ASSERT_TRUE(stop.has_value());
  EXPECT_FALSE(stop->walk.has_value());

  // A target that has left the world copy gives no request.
  EXPECT_FALSE(plan_order_walk(w.view(), order_target::AttackMonster{10}, false).has_value());
  EXPECT_FALSE(plan_order_walk(w.view(), order_target::Person{1}, false).has_value());
  rat.monster = 5;  // names no definition
  // The list holds its own copy of rat, so the change has to be written back. Id 9 is still found,
  // but without a monster definition there is no plan.
  w.creatures[0] = rat;
  EXPECT_FALSE(plan_order_walk(w.view(), order_target::AttackMonster{9}, false).has_value());
}

TEST(PlanOrderWalk, BankerBehindACounter) {
  World w(TestWorld::open(30, 30));
  DecorDef counter{};
  counter.counter = true;
  counter.shape = person_shape;
  // The counter tiles need both marks: the decor entry lets the person be reached across them, and
  // the closed flag keeps the walk from standing on them.
  for (std::uint16_t x = 8; x <= 12; ++x) {
    w.map.lookups.decor[{x, 11, 0}] = {&counter, 0};
    w.map.closed.set_tile_flag({x, 11, 0});
  }
  w.people.push_back({3, &person_shape, {10, 10, 0}, 0});
  w.own = {10, 16, 0};
  std::optional<PlannedOrder> planned = plan_order_walk(w.view(), order_target::Person{3}, false);
  ASSERT_TRUE(planned && planned->walk);
  // walk_to is empty because the person's own goal can be met, unlike the fenced tree's. The walk
  // stops two tiles away with the counter at (10, 11) between, after 16 - 12 = 4 steps.
  EXPECT_FALSE(planned->walk_to.has_value());
  EXPECT_EQ(end_of(*planned->walk), (Tile{10, 12, 0}));
  EXPECT_EQ(planned->walk->steps.size(), 4u);
}

TEST(PlanOrderWalk, LargeCreatureIsTouchedAtItsFootprint) {
  World w(TestWorld::open(30, 30));
  Monster big;
  // A head of size 3 at (15, 15) spans 14 to 16 on both axes. With nothing worn the attacker has
  // to touch it, so the walk stops two tiles from the head.
  big.body = std::make_shared<const std::vector<BodyLink>>(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 3}});
  w.monsters.push_back(big);
  CreaturePlace ogre;
  ogre.id = 4;
  ogre.body.head = {15, 15, 0};
  w.creatures.push_back(ogre);
  w.own = {15, 5, 0};
  std::optional<PlannedOrder> planned = plan_order_walk(w.view(), order_target::AttackMonster{4}, false);
  ASSERT_TRUE(planned && planned->walk);
  EXPECT_EQ(end_of(*planned->walk), (Tile{15, 13, 0}));  // touching the disc's edge at y 14
}

// Writes the service calls into one list, so that their order across the three methods can be
// compared.
class RecordingInput final : public InputServices {
 public:
  std::vector<std::string> calls;
  void close_trade_window() override { calls.push_back("trade"); }
  void close_open_dialog() override { calls.push_back("dialog"); }
  void act_target_mark(const TargetMark& mark) override {
    calls.push_back(mark.kind == TargetMark::Kind::Tile ? "mark tile" : "mark");
  }
};

TEST(FinishOrder, BookkeepingInOrder) {
  // The flags start set and the counter at 41, so that a field left untouched by finish_order
  // shows up.
  OrderFields fields;
  fields.pending_order = true;
  fields.follow_up = true;
  fields.follow_up_values = {1, 2};
  fields.attack_target_present = true;
  fields.attack_target = 5;
  fields.order_counter = 41;
  RecordingInput input;
  PlannedOrder stop;  // no walk, no facing
  finish_order(fields, input, stop, TargetMark{});
  EXPECT_EQ(input.calls, (std::vector<std::string>{"trade", "dialog", "mark"}));
  EXPECT_FALSE(fields.pending_order);
  EXPECT_FALSE(fields.follow_up);
  EXPECT_FALSE(fields.attack_target_present);
  EXPECT_EQ(fields.order_counter, 42u);
  EXPECT_FALSE(fields.facing_hint_present);

  PlannedOrder walk;
  walk.facing_hint = std::array<float, 2>{0.6f, 0.8f};
  finish_order(fields, input, walk, TargetMark{TargetMark::Kind::Tile, {3, 4, 0}, 0});
  EXPECT_TRUE(fields.facing_hint_present);
  EXPECT_EQ(fields.facing_hint, (std::array<float, 2>{0.6f, 0.8f}));
  // The list still holds the entries of the first call, so the last one is read.
  EXPECT_EQ(input.calls.back(), "mark tile");
}

TEST(WalkPathOf, StepCodesFromTheStart) {
  // The path leaves out the start. From (10, 10) the first tile is +1 in x and y, code 3; then +1
  // in x is code 2 and -1 in y is code 0.
  const Path path = {{11, 11, 0}, {12, 11, 0}, {12, 10, 0}};
  EXPECT_EQ(walk_path_of({10, 10, 0}, path), (WalkPath{{10, 10, 0}, {3, 2, 0}}));
  EXPECT_EQ(walk_path_of({10, 10, 0}, {}), (WalkPath{{10, 10, 0}, {}}));
}

}  // namespace
}  // namespace dm::game
