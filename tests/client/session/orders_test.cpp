/*
 * Runs plan_order_path against a hand-made world and checks the message it returns and what it
 * does to the session. The function reads the world through OrderSession, finds the order's target
 * by id, plans a walk to a tile from which the target can be used, and returns an Act holding the
 * order and the walk. An order whose goal can't be reached becomes a WalkTo as close as possible.
 * Without a world, a playing session or the target, there is no message and the session stays
 * untouched. Otherwise windows are closed, fields updated and the order marked in a fixed
 * sequence.
 */
#include "client/session/orders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../../game/engine/world_fixture.hpp"
#include "game/content/defs.hpp"
#include "game/state/shape.hpp"

namespace dm::client {
namespace {

using game::Direction;
using game::PlayerId;
using game::Tile;
using game::testing_engine::TestWorld;
using protocol::ClientAction;
using protocol::ClientMessage;
using protocol::WalkPath;
namespace act = protocol::client_action;

constexpr std::array<std::string_view, 1> ONE_CELL = {"X"};
constexpr std::array<std::string_view, 1> TWO_WIDE = {"XX"};
constexpr std::array<std::string_view, 3> THREE_SQUARE = {"XXX", "XXX", "XXX"};
// Has to stand above counter_top, which copies it during start-up: objects like these are
// initialised in the order they are written.
const game::Shape one_cell = game::Shape::of_rows(ONE_CELL);

// The range of 7 is what the expected tiles in the weapon test are worked out from, so changing it
// moves them.
const game::EquipDef bow_equip{.part = game::EquipPart::Weapon, .two_handed = true, .accuracy = 50, .damage = 0,
                               .against = {}, .with = {}, .speed = 4, .requires_ = {},
                               .style = game::CombatStyle::Ranged, .range = 7, .power = 100};
const game::ItemDef bow{.key = "bow", .name = "Bow", .max_stack = 1, .examine = "", .equip = &bow_equip,
                        .food = std::nullopt, .bound = false};

// Two cells wide and one high as defined; field() places it turned, which swaps the two.
game::StationDef bench_def() {
  game::StationDef def{};
  def.shape = game::Shape::of_rows(TWO_WIDE);
  return def;
}
const game::StationDef bench = bench_def();

game::DecorDef decor_def(game::Shape shape, bool counter) {
  game::DecorDef def{};
  def.shape = shape;
  def.counter = counter;
  return def;
}
// The cells count from the placed tile towards larger x and y. At (5, 5) the pile covers up to (7,
// 7), so the survey case ends at its corner, on (8, 8).
const game::DecorDef rock_pile = decor_def(game::Shape::of_rows(THREE_SQUARE), false);
const game::DecorDef counter_top = decor_def(one_cell, true);

// A world copy with its lists; the view points into it.
struct World {
  TestWorld map;
  std::vector<game::PersonPlace> people;
  std::vector<game::StationPlace> stations;
  std::vector<game::ThingPlace> passages;
  std::vector<game::PlayerPlace> players;
  std::vector<game::CreaturePlace> creatures;
  std::vector<game::ThingPlace> graves;
  std::vector<game::ThingPlace> ground_items;
  std::vector<game::ThingPlace> nodes;
  std::vector<game::Monster> monsters;
  game::Equipment worn;
  Tile own{};
  game::WorldView view;

  explicit World(TestWorld m) : map(std::move(m)) {}
  // Fills the view anew from the current members. The factories below return a World by value and
  // tests change its lists afterwards, so pointers taken any earlier could refer to an old object
  // or an old list.
  const game::WorldView& refresh() {
    view = {};
    view.ground = &map.ground;
    view.closed = &map.closed;
    view.sides = &map.sides;
    view.lookups = &map.lookups;
    view.own_tile = own;
    // The same id is expected by FakeSession::pawn_moving and used for the player's own entry in
    // field(), so the three have to change together.
    view.own_pawn = {1, 0};
    view.people = people;
    view.stations = stations;
    view.passages = passages;
    view.players = players;
    view.creatures = creatures;
    view.graves = graves;
    view.ground_items = ground_items;
    view.nodes = nodes;
    view.monsters = monsters;
    view.worn = worn;
    return view;
  }
};

// Records every service call with the order fields as they stood then.
class FakeSession final : public OrderSession {
 public:
  bool is_playing = true;
  World* world_copy = nullptr;
  bool moving = false;
  game::OrderFields fields;
  std::vector<std::string> calls;
  std::vector<ClientAction> marked;

  bool playing() const override { return is_playing; }
  // Refreshes on every call, which lets a test alter the World right up to planning. A null
  // world_copy stands for a session that has no world yet.
  const game::WorldView* world() const override { return world_copy ? &world_copy->refresh() : nullptr; }
  bool pawn_moving(std::array<std::uint32_t, 2> pawn) const override {
    EXPECT_EQ(pawn, (std::array<std::uint32_t, 2>{1, 0}));
    return moving;
  }
  game::OrderFields& order_fields() override { return fields; }
  // Each recorded call keeps the state at that moment, which is how the order of field changes and
  // calls can be checked.
  void close_trade_window() override { calls.push_back("trade " + state()); }
  void close_open_dialog() override { calls.push_back("dialog " + state()); }
  void act_target_mark(const ClientAction& order) override {
    calls.push_back("mark " + state());
    marked.push_back(order);
  }

 private:
  // Taken as text because the fields live on: after planning they hold just their final values and
  // can't show what a call saw.
  std::string state() const {
    return fmt::format("pending={} follow={} counter={} attack={} facing={}", int{fields.pending_order},
                       int{fields.follow_up}, fields.order_counter, int{fields.attack_target_present},
                       int{fields.facing_hint_present});
  }
};

// Replays the steps from the start, so an empty walk ends where it begins. Each step must lead to
// a tile, since the result of step_from is dereferenced right away.
Tile end_of(const WalkPath& walk) {
  Tile t = walk.start;
  for (Direction d : walk.steps) t = *game::step_from(t, d);
  return t;
}

// Null when there is no message or it is of another kind. The pointer goes into the message passed
// in, so a caller that reads through it has to keep that message alive.
const protocol::client_message::Act* act_of(const std::optional<ClientMessage>& message) {
  return message ? std::get_if<protocol::client_message::Act>(&*message) : nullptr;
}

// An open field with one of everything around the player at (10, 10), and a
// banker at (34, 24) walled in by rock and served across a counter.
World field() {
  // Indexed as rows[y][x]. Rock closes the banker's tile to the north, west and east, and row 25
  // is blocked to the south, where the counter is set. The counter at (34, 25) is therefore served
  // from (34, 26), two tiles from the banker.
  std::vector<std::string> rows(30, std::string(40, '.'));
  for (int x : {33, 34, 35}) rows[23][x] = 'r';
  rows[24][33] = rows[24][35] = 'r';
  for (int x : {33, 34, 35}) rows[25][x] = '#';
  World w(TestWorld(std::vector<std::string_view>(rows.begin(), rows.end())));
  w.map.lookups.decor[{34, 25, 0}] = {&counter_top, 0};
  w.map.lookups.decor[{5, 5, 0}] = {&rock_pile, 0};
  w.own = {10, 10, 0};
  // The ids differ across all these lists, so an order can be given an id from the wrong one.
  // UseItemOn with 2 names a person and TalkTo with 1 names the node, and both must count as gone.
  w.nodes = {{1, {10, 15, 0}}};
  w.people = {{2, &one_cell, {16, 10, 0}, 0}, {8, &one_cell, {34, 24, 0}, 0}};
  w.ground_items = {{3, {7, 7, 0}}};
  // Covers (10, 4) and (10, 5), so a player coming from the south stops on (10, 6).
  w.stations = {{4, &bench, {10, 4, 0}, 1}};  // turned: one wide, two high
  w.players = {{{1, 0}, {10, 10, 0}}, {{4, 0}, {4, 10, 0}}, {{2, 0}, {18, 18, 0}}};
  w.graves = {{6, {13, 7, 0}}};
  w.passages = {{7, {6, 14, 0}}};
  game::Monster plain;
  plain.body = game::plain_body();
  game::Monster big;
  big.body = std::make_shared<const std::vector<game::BodyLink>>(
      std::vector<game::BodyLink>{{game::LinkKind::Head, 0, 0, 0, 3}});
  // A creature's monster value picks from this list: 1 is the large body. The case of an unknown
  // kind uses 7, which is past the end.
  w.monsters = {plain, big};
  game::CreaturePlace rat;
  rat.id = 5;
  rat.body.head = {13, 13, 0};
  game::CreaturePlace far_rat;
  far_rat.id = 9;
  far_rat.body.head = {30, 10, 0};
  game::CreaturePlace near_rat;
  near_rat.id = 11;
  near_rat.body.head = {15, 10, 0};
  game::CreaturePlace ogre;
  ogre.id = 10;
  ogre.monster = 1;
  ogre.body.head = {10, 22, 0};  // covers x 9..11, y 21..23
  w.creatures = {rat, far_rat, near_rat, ogre};
  return w;
}

struct GoalCase {
  const char* name;
  ClientAction order;
  std::optional<Tile> walk_end;  // none: the Act carries no WalkPath
};

TEST(PlanOrderPath, EachOrderWalksToItsGoal) {
  // A ground item is its own goal, so that walk ends on (7, 7) itself. Other targets are used from
  // beside them, and for some a corner is enough: the grave at (13, 7) from (12, 8), the passage
  // at (6, 14) from (7, 13), the creature at (13, 13) from (12, 12). The large creature's top row
  // is y 21, so the player stops at y 20.
  const std::vector<GoalCase> cases = {
      {"walk", act::WalkTo{{14, 12, 0}}, Tile{14, 12, 0}},
      {"gather", act::Gather{1}, Tile{10, 14, 0}},
      {"use an item on a node", act::UseItemOn{1, nullptr}, Tile{10, 14, 0}},
      {"talk", act::TalkTo{2}, Tile{15, 10, 0}},
      {"trade with a person", act::TradeNpc{2}, Tile{15, 10, 0}},
      {"market", act::MarketAt{2}, Tile{15, 10, 0}},
      {"bank across the counter", act::BankAt{8}, Tile{34, 26, 0}},
      {"talk across the counter", act::TalkTo{8}, Tile{34, 26, 0}},
      {"take from the ground", act::TakeGround{3}, Tile{7, 7, 0}},
      {"make at a turned station", act::MakeRecipe{nullptr, 4, 5}, Tile{10, 6, 0}},
      {"use a turned station", act::UseStation{4}, Tile{10, 6, 0}},
      {"make by hand", act::MakeRecipe{nullptr, std::nullopt, std::nullopt}, std::nullopt},
      {"trade with a player", act::TradeWith{{4, 0}}, Tile{5, 10, 0}},
      {"follow", act::Follow{{4, 0}}, Tile{5, 10, 0}},
      {"stop", act::Stop{}, std::nullopt},
      {"run", act::SetRunning{true}, std::nullopt},
      {"attack a creature", act::AttackMonster{5}, Tile{12, 12, 0}},
      {"attack a large creature", act::AttackMonster{10}, Tile{10, 20, 0}},
      {"open a grave", act::OpenGrave{6}, Tile{12, 8, 0}},
      {"pass", act::Pass{7}, Tile{7, 13, 0}},
      {"attack a player", act::AttackPlayer{{2, 0}}, Tile{17, 17, 0}},
      {"survey bare ground", act::Survey{{14, 5, 0}}, Tile{14, 6, 0}},
      {"survey a decor piece beside it", act::Survey{{5, 5, 0}}, Tile{8, 8, 0}},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w = field();
    FakeSession session;
    session.world_copy = &w;
    const std::optional<ClientMessage> message = plan_order_path(session, c.order);
    const auto* sent = act_of(message);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->action, c.order);  // every goal here is reached: nothing is replaced
    ASSERT_EQ(sent->walk.has_value(), c.walk_end.has_value());
    if (c.walk_end) {
      EXPECT_EQ(sent->walk->start, (Tile{10, 10, 0}));
      EXPECT_EQ(end_of(*sent->walk), *c.walk_end);
    }
    EXPECT_EQ(session.marked, (std::vector<ClientAction>{c.order}));
  }
}

TEST(PlanOrderPath, WalkPathBytesAndFacingHint) {
  World w = field();
  FakeSession session;
  session.world_copy = &w;
  // Every shortest walk takes four steps; one eighth turn after a first step
  // straight toward the goal's direction wins.
  const std::optional<ClientMessage> message = plan_order_path(session, act::WalkTo{{14, 12, 0}});
  const auto* sent_message = act_of(message);
  ASSERT_TRUE(sent_message && sent_message->walk);
  // Direction 3 adds one to x and y, and direction 2 adds one to x. The walk thus goes from (10,
  // 10) over (12, 12) to (14, 12). Taking the two diagonals first or last is equally short, so
  // this pins the tie-break.
  EXPECT_EQ(*sent_message->walk, (WalkPath{{10, 10, 0}, {3, 3, 2, 2}}));
  EXPECT_TRUE(session.fields.facing_hint_present);
  const float half_root = 1.0f / std::sqrt(2.0f);
  // The hint is the direction of the first step scaled to length one. A diagonal step of (1, 1)
  // gives 1/sqrt(2) on both axes.
  EXPECT_FLOAT_EQ(session.fields.facing_hint[0], half_root);
  EXPECT_FLOAT_EQ(session.fields.facing_hint[1], half_root);

  struct FacingCase {
    const char* name;
    bool moving;
    ClientAction order;
    bool hint;
  };
  // The hint needs a standing pawn and at least one step. A moving pawn gets none, and neither
  // does a walk to the player's own tile, which has a path but no steps.
  const std::vector<FacingCase> cases = {
      {"standing, walking west", false, act::WalkTo{{6, 10, 0}}, true},
      {"moving along a track", true, act::WalkTo{{6, 10, 0}}, false},
      {"standing, no steps", false, act::WalkTo{{10, 10, 0}}, false},
      {"standing, no walk", false, act::Stop{}, false},
  };
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSession s;
    // The world is shared between the cases, while the order fields belong to a new session each
    // time, so a hint from one case can't leak into the next.
    s.world_copy = &w;
    s.moving = c.moving;
    ASSERT_NE(act_of(plan_order_path(s, c.order)), nullptr);
    EXPECT_EQ(s.fields.facing_hint_present, c.hint);
    if (c.hint) {
      EXPECT_EQ(s.fields.facing_hint, (std::array<float, 2>{-1.0f, 0.0f}));
    }
  }
}

TEST(PlanOrderPath, AttacksReachAsFarAsTheWornWeapon) {
  struct RangeCase {
    const char* name;
    bool with_bow;
    ClientAction order;
    Tile walk_end;
  };
  // Distance counts the larger of the x and y differences. With range 7 the creature at (30, 10)
  // is shot from x 23, the player at (18, 18) from (11, 11), and the large creature from y 14,
  // seven from its nearest row at 21. With bare hands the walk goes on to the neighbouring tile, x
  // 29 for the first.
  const std::vector<RangeCase> cases = {
      {"bow, creature five away on open ground: no steps", true, act::AttackMonster{11}, Tile{10, 10, 0}},
      {"bow, creature twenty away", true, act::AttackMonster{9}, Tile{23, 10, 0}},
      {"hands, creature twenty away", false, act::AttackMonster{9}, Tile{29, 10, 0}},
      {"bow, large creature: seven from its nearest tile", true, act::AttackMonster{10}, Tile{10, 14, 0}},
      {"bow, player eight away", true, act::AttackPlayer{{2, 0}}, Tile{11, 11, 0}},
      {"hands, player eight away", false, act::AttackPlayer{{2, 0}}, Tile{17, 17, 0}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w = field();
    if (c.with_bow) w.worn.worn[0] = &bow;
    FakeSession session;
    session.world_copy = &w;
    const std::optional<ClientMessage> message = plan_order_path(session, c.order);
    const auto* sent = act_of(message);
    ASSERT_TRUE(sent && sent->walk);
    EXPECT_EQ(sent->action, c.order);
    EXPECT_EQ(end_of(*sent->walk), c.walk_end);
  }
}

TEST(PlanOrderPath, NoRequestLeavesTheSessionAlone) {
  struct NoneCase {
    const char* name;
    std::function<void(FakeSession&, World&)> set_up;
    ClientAction order;
  };
  // The player ids {4, 1} and {2, 1} share their first half with players in field(), so a player
  // is found only when both halves match. Stop needs no target, yet without a world it gives no
  // message either.
  const std::vector<NoneCase> cases = {
      {"no world copy", [](FakeSession& s, World&) { s.world_copy = nullptr; }, act::Stop{}},
      {"not playing", [](FakeSession& s, World&) { s.is_playing = false; }, act::WalkTo{{12, 10, 0}}},
      {"gone node", {}, act::Gather{99}},
      {"gone item target", {}, act::UseItemOn{2, nullptr}},
      {"gone person", {}, act::TalkTo{1}},
      {"gone trader", {}, act::TradeNpc{99}},
      {"gone banker", {}, act::BankAt{99}},
      {"gone market", {}, act::MarketAt{99}},
      {"gone ground item", {}, act::TakeGround{1}},
      {"gone station to make at", {}, act::MakeRecipe{nullptr, 99, std::nullopt}},
      {"gone station", {}, act::UseStation{99}},
      {"gone trading player", {}, act::TradeWith{{4, 1}}},
      {"gone followed player", {}, act::Follow{{9, 0}}},
      {"gone creature", {}, act::AttackMonster{99}},
      {"creature of an unknown kind",
       [](FakeSession&, World& w) { w.creatures[0].monster = 7; }, act::AttackMonster{5}},
      {"gone grave", {}, act::OpenGrave{99}},
      {"gone passage", {}, act::Pass{99}},
      {"gone player", {}, act::AttackPlayer{{2, 1}}},
  };
  for (const NoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w = field();
    FakeSession session;
    session.world_copy = &w;
    // Set to values that planning would change: the flag would be cleared and the counter would go
    // from 7 to 8.
    session.fields.pending_order = true;
    session.fields.order_counter = 7;
    // Runs after the defaults are in place, so that it can take the world copy away again.
    if (c.set_up) c.set_up(session, w);
    EXPECT_FALSE(plan_order_path(session, c.order).has_value());
    EXPECT_TRUE(session.calls.empty());
    EXPECT_TRUE(session.fields.pending_order);
    EXPECT_EQ(session.fields.order_counter, 7u);
  }
}

TEST(PlanOrderPath, BookkeepingInOrder) {
  World w = field();
  FakeSession session;
  session.world_copy = &w;
  session.fields.pending_order = true;
  session.fields.follow_up = true;
  session.fields.follow_up_values = {3, 4};
  session.fields.order_counter = 41;
  session.fields.attack_target_present = true;
  session.fields.attack_target = 5;
  ASSERT_NE(act_of(plan_order_path(session, act::WalkTo{{12, 10, 0}})), nullptr);
  // The facing hint is already set when the trade window closes. pending_order and follow_up are
  // cleared before the dialog closes, and the counter is raised and the attack target dropped
  // before the mark. Moving one of these steps past a call changes the matching text.
  EXPECT_EQ(session.calls, (std::vector<std::string>{
                               "trade pending=1 follow=1 counter=41 attack=1 facing=1",
                               "dialog pending=0 follow=0 counter=41 attack=1 facing=1",
                               "mark pending=0 follow=0 counter=42 attack=0 facing=1",
                           }));
  EXPECT_EQ(session.fields.follow_up_values, (std::array<std::uint32_t, 2>{0, 0}));

  // An order without a walk does all of it too, and the counter wraps.
  session.calls.clear();
  // The largest 32-bit value, so one more gives 0, as the text of the mark shows.
  session.fields.order_counter = 0xFFFFFFFF;
  // Reset by hand because the walk above left it set. It must then stay unset, as Stop has no
  // first step to face.
  session.fields.facing_hint_present = false;
  const std::optional<ClientMessage> message = plan_order_path(session, act::Stop{});
  const auto* stop = act_of(message);
  ASSERT_NE(stop, nullptr);
  EXPECT_FALSE(stop->walk.has_value());
  EXPECT_EQ(session.calls, (std::vector<std::string>{
                               "trade pending=0 follow=0 counter=4294967295 attack=0 facing=0",
                               "dialog pending=0 follow=0 counter=4294967295 attack=0 facing=0",
                               "mark pending=0 follow=0 counter=0 attack=0 facing=0",
                           }));
}

struct FallbackCase {
  const char* name;
  std::function<World()> make;
  ClientAction order;
  // The action expected in the message: the order itself, or the WalkTo that takes its place.
  ClientAction sent;
  std::size_t steps;
};

// The tile (12, 9) just outside the fence is three from the tree, as are the middles of the other
// three sides. It is also the nearest of them to the player at (12, 3), six steps away.
World fenced_tree() {
  World w(TestWorld::open(30, 30));
  // A fence around x 10..14, y 10..14 with no gate; the tree stands inside.
  w.map.fence(10, 14);
  w.map.closed.set_tile_flag({12, 12, 0});
  w.nodes = {{77, {12, 12, 0}}};
  w.own = {12, 3, 0};
  return w;
}

// Only the four straight sides are walled, yet the player is expected to take no step at all, so
// walls have to stop diagonal steps past them too.
World boxed_in() {
  World w(TestWorld::open(20, 20));
  for (Direction d : std::array<Direction, 4>{0, 2, 4, 6}) w.map.wall({5, 5, 0}, d);
  w.own = {5, 5, 0};
  return w;
}

// Ground runs from x 0 to 5 and water starts at 6. A click on (6, 0) therefore ends on (5, 0)
// after five steps.
World shore() {
  World w(TestWorld({"......~~~"}));
  w.own = {0, 0, 0};
  return w;
}

// The player's level has no ground in the world copy yet.
World off_the_map() {
  World w(TestWorld::open(10, 10));
  w.own = {3, 3, 1};
  // Node 1 touches the player's tile and can be gathered from there, so its order is kept with an
  // empty walk. Node 2 is five tiles away with no ground to plan on, so that order becomes a
  // WalkTo the player's own tile.
  w.nodes = {{1, {4, 3, 1}}, {2, {8, 3, 1}}};
  return w;
}

TEST(PlanOrderPath, UnreachableGoalsWalkAsCloseAsTheMapAllows) {
  const std::vector<FallbackCase> cases = {
      {"fenced tree: nearest tile by straight line", fenced_tree, act::Gather{77}, act::WalkTo{{12, 9, 0}}, 6},
      {"water click: the shore beside it", shore, act::WalkTo{{6, 0, 0}}, act::WalkTo{{5, 0, 0}}, 5},
      {"own tile: no steps", shore, act::WalkTo{{0, 0, 0}}, act::WalkTo{{0, 0, 0}}, 0},
      {"boxed in", boxed_in, act::WalkTo{{15, 5, 0}}, act::WalkTo{{5, 5, 0}}, 0},
      {"goal on another level", boxed_in, act::WalkTo{{5, 5, 1}}, act::WalkTo{{5, 5, 0}}, 0},
      {"off the map, next to the node: no steps", off_the_map, act::Gather{1}, act::Gather{1}, 0},
      {"off the map, node away", off_the_map, act::Gather{2}, act::WalkTo{{3, 3, 1}}, 0},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w = c.make();
    FakeSession session;
    session.world_copy = &w;
    const std::optional<ClientMessage> message = plan_order_path(session, c.order);
    const auto* sent = act_of(message);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->action, c.sent);
    ASSERT_TRUE(sent->walk.has_value());  // an empty walk when the player stays put
    EXPECT_EQ(sent->walk->start, w.own);
    EXPECT_EQ(sent->walk->steps.size(), c.steps);
    // With no steps the end is the start, which is checked above. An order that was kept, such as
    // Gather, has no tile of its own to compare with.
    if (const auto* walk_to = std::get_if<act::WalkTo>(&c.sent); walk_to && c.steps > 0) {
      EXPECT_EQ(end_of(*sent->walk), walk_to->tile);
    }
    // The mark goes to the order as sent.
    EXPECT_EQ(session.marked, (std::vector<ClientAction>{c.sent}));
  }
}

}  // namespace
}  // namespace dm::client
