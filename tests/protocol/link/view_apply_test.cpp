/*
 * Checks how a view delta turns the old view into a new view and a list of events. The tests build
 * a view and a delta by hand, call apply_view_delta and compare the whole result or single fields.
 * Own changes count from the old copy, while new entries are placed from the player's new position
 * and timed from the new tick. Blows are woven into the event list by fighter number. A refused
 * delta gives an error text and leaves the caller's view as it was.
 */
#include "protocol/link/view_apply.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "protocol/messages/game_records.hpp"
#include "protocol/record_fixture.hpp"

namespace dm::protocol {
namespace {

namespace oc = own_change;
namespace we = game::world_event;
using game::Tile;
using testing::item;

ViewPlayer player_at(std::uint32_t index, Tile place, std::optional<std::uint8_t> countdown = std::nullopt) {
  ViewPlayer p;
  p.id = {index, 1};
  p.name = "p";
  p.place = place;
  // Without a countdown the player has no work at all, which the case of a countdown for no work
  // relies on.
  if (countdown) p.work = Work{1, 0, *countdown, nullptr};
  return p;
}

ViewMonster monster_at(std::uint32_t id, Tile place) {
  ViewMonster m;
  m.id = id;
  m.place = place;
  return m;
}

View base_view() {
  View v;
  v.tick = 100;
  v.name = "me";
  v.position = {10, 10, 1};
  v.number_b = 7;
  return v;
}

// Events compare by their encoding.
std::string events_hex(const std::vector<game::WorldEvent>& events) {
  Bytes out;
  EXPECT_TRUE(write_world_events(out, events).has_value());
  return testing::hex_of(out);
}

// A refusal is recorded without stopping the test, and the caller goes on with a default ViewStep.
ViewStep apply_ok(const View& view, ViewDelta delta) {
  auto step = apply_view_delta(view, std::move(delta));
  EXPECT_TRUE(step.has_value()) << (step ? "" : text(step.error()));
  return step ? std::move(*step) : ViewStep{};
}

TEST(ApplyViewDelta, AnEmptyDeltaMovesOnlyTheClockAndTheCountdowns) {
  View view = base_view();
  view.players = {player_at(1, {3, 3, 1}, 5), player_at(2, {4, 4, 1})};
  view.monsters = {monster_at(9, {6, 6, 1})};
  ViewDelta delta;
  delta.ticks = 3;
  delta.events = {we::YouDied{}, we::MonsterFell{77}};
  const ViewStep step = apply_ok(view, delta);

  // Starting from a full copy lets the comparison cover the rest of the view as well. 100 + 3
  // gives tick 103, and 5 - 3 leaves a countdown of 2.
  View expected = view;
  expected.tick = 103;
  expected.players[0].work->countdown = 2;
  EXPECT_EQ(step.view, expected);
  EXPECT_EQ(events_hex(step.events), events_hex(delta.events));
}

TEST(ApplyViewDelta, CountdownsRunDownAndStopAtZero) {
  struct Case {
    std::uint64_t ticks;
    std::uint8_t left;
  };
  // The countdown is one byte and the ticks are 64 bits. 5 - 7 would wrap to 254, and 300 cut to a
  // byte would be 44, so the ticks must be compared at full width before subtracting.
  for (const Case c : {Case{3, 2}, Case{5, 0}, Case{7, 0}, Case{300, 0}}) {
    SCOPED_TRACE(c.ticks);
    View view = base_view();
    view.players = {player_at(1, {3, 3, 1}, 5), player_at(2, {3, 4, 1}, 5), player_at(3, {3, 5, 1}, 5)};
    ViewDelta delta;
    delta.ticks = c.ticks;
    // One player kept, one changed (its work's detail byte), one left after the edits.
    PlayerChange change;
    // Kind 1 moves by an offset, here from (3, 4) to (4, 4); the change does not spare the player
    // the countdown.
    change.kind = 1;
    change.place = {1, 0};
    delta.players = {Keep{1}, PlayerEdit{std::in_place_index<3>, change}};
    const ViewStep step = apply_ok(view, delta);
    ASSERT_EQ(step.view.players.size(), 3u);
    for (const ViewPlayer& p : step.view.players) EXPECT_EQ(p.work->countdown, c.left);
    EXPECT_EQ(step.view.players[1].place, (Tile{4, 4, 1}));
  }
}

TEST(ApplyViewDelta, OwnMovesCountFromTheCopysPosition) {
  struct Case {
    const char* name;
    std::vector<OwnChange> own;
    Tile position;
  };
  // Each offset is added to the copy's (10, 10), not to the previous move's result, and the last
  // position wins. So (1, 0) then (0, 1) ends at (10, 11), not (11, 11).
  const std::vector<Case> cases = {
      {"two moves: the last one from the start", {oc::Move{{1, 0}}, oc::Move{{0, 1}}}, {10, 11, 1}},
      {"a move after a move-to wins", {oc::MoveTo{{50, 60, 2}}, oc::Move{{-1, 0}}}, {9, 10, 1}},
      {"a move-to after a move", {oc::Move{{-1, 0}}, oc::MoveTo{{50, 60, 2}}}, {50, 60, 2}},
      {"no move", {oc::SetFlag{true}}, {10, 10, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewDelta delta;
    delta.own = c.own;
    EXPECT_EQ(apply_ok(base_view(), delta).view.position, c.position);
  }
}

TEST(ApplyViewDelta, OwnChangesAreWorkedOutFromTheCopy) {
  View view = base_view();
  // Cooking sits 5 below the largest 32-bit value, so the +5 below lands exactly on the highest XP
  // allowed.
  view.xp = {{game::Skill::Mining, 10}, {game::Skill::Cooking, 4'294'967'290}};
  ViewDelta delta;
  // A repeated kind replaces the earlier result instead of adding to it. number_b ends at 7 + 1 =
  // 8, and mining stays 10 although the first XP edit took 10 away.
  delta.own = {
      oc::AddNumberB{5},
      oc::AddNumberB{1},  // from the copy's 7, not from 12
      oc::AddNumberC{3},
      oc::SetName{"first"},
      oc::SetName{"second"},
      oc::EditXp{{XpEdit{std::in_place_index<3>, std::int64_t{-10}}}},
      // A second edit of the XP list starts again from the copy's list.
      oc::EditXp{{Keep{1}, XpEdit{std::in_place_index<3>, std::int64_t{5}}}},
      oc::SetNumberA{9},
      oc::SetNumberD{4},
      oc::SetFocus{ViewRef{ViewRefKind::Id, {}, 0, 42, {}}},
  };
  const View next = apply_ok(view, delta).view;
  EXPECT_EQ(next.number_b, 8u);
  EXPECT_EQ(next.number_c, 3u);
  EXPECT_EQ(next.name, "second");
  EXPECT_EQ(next.xp, (std::vector<SkillXp>{{game::Skill::Mining, 10}, {game::Skill::Cooking, 4'294'967'295}}));
  EXPECT_EQ(next.number_a, 9u);
  EXPECT_EQ(next.number_d, 4u);
  ASSERT_TRUE(next.focus.has_value());
  EXPECT_EQ(next.focus->id, 42u);

  ViewDelta wrap;
  // Unlike XP, this number wraps at 32 bits: 0xFFFFFFFF + 2 gives 1 and no error.
  view.number_c = 0xFFFF'FFFF;
  wrap.own = {oc::AddNumberC{2}};
  EXPECT_EQ(apply_ok(view, wrap).view.number_c, 1u);

  ViewDelta to_zero;
  to_zero.own = {oc::EditXp{{XpEdit{std::in_place_index<3>, std::int64_t{-10}}}}};
  EXPECT_EQ(apply_ok(view, to_zero).view.xp[0].xp, 0u);
}

TEST(ApplyViewDelta, PathChanges) {
  struct Case {
    const char* name;
    std::vector<Tile> path;
    PathChange change;
    std::vector<Tile> expected;
  };
  // Directions go round in eighths from 0, which is one tile towards lower y: 2 is +x, 4 is +y and
  // 7 is (-1, -1). Steps chain from the last tile left of the path, or from the player if none is
  // left, so (13, 10) and step 4 give (13, 11). Offsets do not chain.
  const std::vector<Case> cases = {
      {"walked all of it, then two steps east from the player",
       {{11, 10, 1}, {12, 10, 1}},
       path_change::Walked{2, {2, 2}},
       {{11, 10, 1}, {12, 10, 1}}},
      {"walked one of three, steps continue from the third",
       {{11, 10, 1}, {12, 10, 1}, {13, 10, 1}},
       path_change::Walked{1, {4}},
       {{12, 10, 1}, {13, 10, 1}, {13, 11, 1}}},
      {"new steps from the player", {{1, 1, 1}}, path_change::Steps{{0, 7}}, {{10, 9, 1}, {9, 8, 1}}},
      {"offsets each from the player",
       {},
       path_change::Offsets{{{1, 0}, {2, 0}}},
       {{11, 10, 1}, {12, 10, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View view = base_view();
    view.path = c.path;
    ViewDelta delta;
    delta.own = {oc::ChangePath{c.change}};
    EXPECT_EQ(apply_ok(view, delta).view.path, c.expected);
  }
}

TEST(ApplyViewDelta, MonsterTrailsFollowOneTileMoves) {
  View view = base_view();
  ViewMonster m = monster_at(5, {5, 5, 1});
  m.facing = 0;
  m.trail.count = 3;
  m.trail.steps = {1, 2, 3, 8, 8, 8, 8, 8};
  view.monsters = {m};

  struct Case {
    const char* name;
    MonsterChange change;
    Tile place;
    game::Direction facing;
    std::array<game::Direction, 8> steps;
  };
  MonsterChange east{.kind = 0, .step = 2};
  MonsterChange jump{.kind = 1, .place = {3, 0}};
  MonsterChange value{.kind = 2, .value = 9};
  MonsterChange diagonal{.kind = 3, .place = {-1, 1}, .value = 4};
  MonsterChange repack{.kind = 4, .place = {1, 0}, .trail = {6, game::Trail{{4, 4, 8, 8, 8, 8, 8, 8}, 2}}};
  // A one-tile move puts the direction back to the old tile in front and drops the oldest step:
  // going east (2) turns 1, 2, 3 into 6, 1, 2. The offset (-1, 1) is direction 5, so a 1 goes in
  // front. A longer jump fills the steps with 8, the mark of an unused place, and keeps the
  // facing. A repacked trail brings its own facing, 6 here, although the monster moved east.
  const std::vector<Case> cases = {
      {"a step east", east, {6, 5, 1}, 2, {6, 1, 2, 8, 8, 8, 8, 8}},
      {"a jump of three tiles", jump, {8, 5, 1}, 0, {8, 8, 8, 8, 8, 8, 8, 8}},
      {"a new value, staying put", value, {5, 5, 1}, 0, {1, 2, 3, 8, 8, 8, 8, 8}},
      {"an offset of one diagonal tile", diagonal, {4, 6, 1}, 5, {1, 1, 2, 8, 8, 8, 8, 8}},
      {"a repacked trail is taken as sent", repack, {6, 5, 1}, 6, {4, 4, 8, 8, 8, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewDelta delta;
    delta.monsters = std::vector<MonsterEdit>{MonsterEdit{std::in_place_index<3>, c.change}};
    const View next = apply_ok(view, delta).view;
    ASSERT_EQ(next.monsters.size(), 1u);
    EXPECT_EQ(next.monsters[0].place, c.place);
    EXPECT_EQ(next.monsters[0].facing, c.facing);
    EXPECT_EQ(next.monsters[0].trail.steps, c.steps);
    // A jump blanks the steps but leaves the count at 3; the repacked trail brings its own count
    // of 2.
    EXPECT_EQ(next.monsters[0].trail.count, c.change.kind == 4 ? 2 : 3);
  }

  // The monster list is optional in a delta, and leaving it out keeps the old monsters.
  ViewDelta absent;
  EXPECT_EQ(apply_ok(view, absent).view.monsters, view.monsters);
}

TEST(ApplyViewDelta, NewEntriesArePlacedFromTheNewPosition) {
  View view = base_view();
  ViewDelta delta;
  delta.ticks = 5;
  // Takes the player to (12, 10), and the offsets below count from there on the player's level:
  // (1, 1) gives (13, 11, 1).
  delta.own = {oc::Move{{2, 0}}};
  SeenPlayer p;
  p.id = {4, 4};
  p.place = {1, 1};
  p.work = Work{2, 0, 9, nullptr};
  delta.players = {Insert<SeenPlayer>{{p}}};
  // The time counts from the new tick: 105 - 5 gives 100. A mark sent without a time has none.
  delta.marks = {Insert<TimedMark>{{TimedMark{1, {0, -1}, -5}, TimedMark{2, {0, 0}, std::nullopt}}}};
  delta.labels = {Insert<LabelledMark>{{LabelledMark{3, {-2, 0}, "here"}}}};
  delta.walkers = {Insert<SeenWalker>{{SeenWalker{4, {0, 3}, 6, true}}}};
  SeenMonster m{8, 2, {1, -1}, 3, PackedTrail{1, game::Trail{{0, 8, 8, 8, 8, 8, 8, 8}, 1}}};
  delta.monsters = std::vector<MonsterEdit>{Insert<SeenMonster>{{m}}};
  const View next = apply_ok(view, delta).view;
  ASSERT_EQ(next.players.size(), 1u);
  EXPECT_EQ(next.players[0].place, (Tile{13, 11, 1}));
  EXPECT_EQ(next.players[0].work->countdown, 9);  // a new player's countdown is taken as sent
  EXPECT_EQ(next.marks, (std::vector<ViewMark>{{1, {12, 9, 1}, 100}, {2, {12, 10, 1}, std::nullopt}}));
  EXPECT_EQ(next.labels, (std::vector<ViewLabel>{{3, {10, 10, 1}, "here"}}));
  EXPECT_EQ(next.walkers, (std::vector<ViewWalker>{{4, {12, 13, 1}, 6, true}}));
  ASSERT_EQ(next.monsters.size(), 1u);
  EXPECT_EQ(next.monsters[0].place, (Tile{13, 9, 1}));
  EXPECT_EQ(next.monsters[0].facing, 1);
  EXPECT_EQ(next.monsters[0].trail.count, 1);
}

TEST(ApplyViewDelta, ChangesOfMarksWalkersAndPlayers) {
  View view = base_view();
  view.marks = {ViewMark{1, {1, 1, 1}, 5}, ViewMark{2, {2, 2, 1}, 6}};
  view.walkers = {ViewWalker{1, {5, 5, 1}, 0, false}, ViewWalker{2, {6, 6, 1}, 0, false}};
  view.players = {player_at(1, {7, 7, 1}, 4)};
  ViewDelta delta;
  delta.ticks = 10;
  // The time becomes 110 - 3 = 107, from the new tick and not from the mark's old 5. The empty
  // value clears the second mark's time.
  delta.marks = {MarkEdit{std::in_place_index<3>, std::optional<std::int64_t>{-3}},
                 MarkEdit{std::in_place_index<3>, std::optional<std::int64_t>{}}};
  // Kind 0 steps in the facing direction: 3 is (1, 1), so (5, 5) gives (6, 6). Kind 3 sends
  // facing, flag and an offset from the walker's own tile, where 6 - 6 lands on x 0, the lowest
  // allowed.
  delta.walkers = {WalkerEdit{std::in_place_index<3>, WalkerChange{.kind = 0, .facing = 3}},
                   WalkerEdit{std::in_place_index<3>, WalkerChange{.kind = 3, .facing = 5, .flag = true,
                                                                   .place = {-6, 0}}}};
  // A countdown sent in the delta is not run down by that delta's ticks, so it ends at 200 and not
  // 190.
  PlayerChange countdown{.kind = 2, .countdown = 200};
  delta.players = {PlayerEdit{std::in_place_index<3>, countdown}};
  const View next = apply_ok(view, delta).view;
  EXPECT_EQ(next.marks, (std::vector<ViewMark>{{1, {1, 1, 1}, 107}, {2, {2, 2, 1}, std::nullopt}}));
  EXPECT_EQ(next.walkers, (std::vector<ViewWalker>{{1, {6, 6, 1}, 3, false}, {2, {0, 6, 1}, 5, true}}));
  EXPECT_EQ(next.players[0].work->countdown, 200);
}

// A PlayerId makes a player and a bare number makes a monster, so the type alone keeps the two
// apart.
game::Fighter player_fighter(std::uint32_t index) { return game::Fighter{game::PlayerId{index, 1}}; }
game::Fighter monster_fighter(std::uint32_t id) { return game::Fighter{id}; }

TEST(ApplyViewDelta, BlowsBecomeEventsNamingTheirFighters) {
  View view = base_view();
  view.players = {player_at(1, {1, 1, 1})};
  view.monsters = {monster_at(30, {2, 2, 1})};
  ViewDelta delta;
  SeenPlayer newcomer;
  newcomer.id = {2, 1};
  delta.players = {Insert<SeenPlayer>{{newcomer}}};
  delta.monsters = std::vector<MonsterEdit>{Insert<SeenMonster>{{SeenMonster{31, 0, {0, 0}, 0, {}}}}};
  // Monster 32 is in no list and gets a fighter number because a MonsterFell event names it.
  // Monster 30 is known from the view, so its fall adds no second number.
  delta.events = {we::YouDied{}, we::PacesLost{}, we::MonsterFell{32}, we::MonsterFell{30}};
  // Fighters: player 2 (new), monster 31 (new), player 1, monster 30, monster 32 (fell).
  const std::uint64_t arrows = *game::item_index_of(*item("bronze_arrows"));
  // The first number is twice the events to pass, plus 1 for a shot: 4 is two events then a hit, 3
  // is one event then a shot. Attacker and target follow as fighter numbers. For a hit the last
  // number is twice the damage, plus 1 if the target falls, so 2^33 - 1 is damage 4,294,967,295
  // and a fall. For a shot it is 0 or the spent item's index plus 1.
  delta.blows = {
      Blow{4, 2, 0, (std::uint64_t{1} << 33) - 1},  // after two events: the largest damage, and player 2 falls
      Blow{1, 0, 4, 0},                            // a shot spending nothing, right after
      Blow{3, 3, 1, arrows + 1},                   // one more event, then a shot spending arrows
      Blow{0, 1, 2, 10},                           // damage 5, no fall
  };
  const ViewStep step = apply_ok(view, delta);
  // PlayerFell stands right behind the hit that caused it, and the event no blow passed, the fall
  // of monster 30, comes last.
  const std::vector<game::WorldEvent> expected = {
      we::YouDied{},
      we::PacesLost{},
      we::Hit{player_fighter(1), player_fighter(2), 4'294'967'295u},
      we::PlayerFell{game::PlayerId{2, 1}},
      we::Shot{player_fighter(2), monster_fighter(32), nullptr},
      we::MonsterFell{32},
      we::Shot{monster_fighter(30), monster_fighter(31), item("bronze_arrows")},
      we::Hit{monster_fighter(31), player_fighter(1), 5},
      we::MonsterFell{30},
  };
  EXPECT_EQ(events_hex(step.events), events_hex(expected));
}

TEST(ApplyViewDelta, WithoutBlowsNoFighterIsLookedFor) {
  ViewDelta delta;
  // Monsters 8 and 9 are not in the view, and the hit still passes as sent.
  delta.events = {we::MonsterFell{1}, we::Hit{monster_fighter(8), monster_fighter(9), 3}};
  EXPECT_EQ(events_hex(apply_ok(base_view(), delta).events), events_hex(delta.events));
}

TEST(ApplyViewDelta, EveryBrokenRuleHasItsText) {
  struct Case {
    const char* text;
    std::function<void(View&, ViewDelta&)> make;
  };
  const auto edit_player = [](PlayerChange c) { return PlayerEdit{std::in_place_index<3>, c}; };
  // Tiles run from 0 to 65,535. From (10, 10) the walker's -11 gives -1 and the label's 65,526
  // gives 65,536, each one past an end.
  const std::vector<Case> cases = {
      {"a tile past the coordinates",
       [](View& v, ViewDelta& d) {
         v.position = {0, 5, 0};
         d.own = {oc::Move{{-1, 0}}};
       }},
      {"a tile past the coordinates",
       [](View&, ViewDelta& d) { d.own = {oc::ChangePath{path_change::Offsets{{{0, 70'000}}}}}; }},
      {"a tile past the coordinates",
       [](View&, ViewDelta& d) { d.walkers = {Insert<SeenWalker>{{SeenWalker{1, {-11, 0}, 0, false}}}}; }},
      {"a tile past the coordinates",
       [](View&, ViewDelta& d) { d.labels = {Insert<LabelledMark>{{LabelledMark{1, {65'526, 0}, ""}}}}; }},
      {"a step past the coordinates",
       [](View& v, ViewDelta& d) {
         v.position = {5, 0, 0};
         d.own = {oc::ChangePath{path_change::Steps{{0}}}};
       }},
      {"a step past the coordinates",
       [&](View& v, ViewDelta& d) {
         v.players = {player_at(1, {65'535, 3, 0})};
         d.players = {edit_player(PlayerChange{.kind = 0, .step = 2})};
       }},
      {"a step past the coordinates",
       [](View& v, ViewDelta& d) {
         v.monsters = {monster_at(1, {0, 0, 0})};
         d.monsters = std::vector<MonsterEdit>{MonsterEdit{std::in_place_index<3>, MonsterChange{.kind = 0, .step = 7}}};
       }},
      {"XP past its range",
       [](View& v, ViewDelta& d) {
         v.xp = {{game::Skill::Hitpoints, 4'294'967'295u}};
         d.own = {oc::EditXp{{XpEdit{std::in_place_index<3>, std::int64_t{1}}}}};
       }},
      {"XP past its range",
       [](View& v, ViewDelta& d) {
         v.xp = {{game::Skill::Hitpoints, 3}};
         d.own = {oc::EditXp{{XpEdit{std::in_place_index<3>, std::int64_t{-4}}}}};
       }},
      {"XP past its range",
       [](View& v, ViewDelta& d) {
         v.xp = {{game::Skill::Hitpoints, 3}};
         // 3 plus the largest signed 64-bit value overflows, so the range has to be tested without
         // making that sum first.
         d.own = {oc::EditXp{{XpEdit{std::in_place_index<3>, std::numeric_limits<std::int64_t>::max()}}}};
       }},
      {"more tiles walked than the path had",
       [](View& v, ViewDelta& d) {
         v.path = {{1, 1, 0}};
         d.own = {oc::ChangePath{path_change::Walked{2, {}}}};
       }},
      {"a countdown for no work",
       [&](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         d.players = {edit_player(PlayerChange{.kind = 2, .countdown = 1})};
       }},
      {"an edit past the end of its list",
       [](View& v, ViewDelta& d) {
         v.marks = {ViewMark{}};
         d.marks = {Keep{2}};
       }},
      {"an edit past the end of its list", [](View&, ViewDelta& d) { d.walkers = {Drop{1}}; }},
      {"a change past the end of its list",
       [](View& v, ViewDelta& d) {
         v.marks = {ViewMark{}};
         d.marks = {Keep{1}, MarkEdit{std::in_place_index<3>, std::optional<std::int64_t>{}}};
       }},
      {"a blow past the events",
       [](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         d.events = {we::YouDied{}};
         // The first blow passes the only event, and the second asks for one more.
         d.blows = {Blow{2, 0, 0, 0}, Blow{2, 0, 0, 0}};
       }},
      {"a fighter past those known",
       [](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         // One player means 0 is the only fighter number; here the target is past it, in the next
         // case the attacker.
         d.blows = {Blow{0, 0, 1, 0}};
       }},
      {"a fighter past those known",
       [](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         d.blows = {Blow{1, 1, 0, 0}};
       }},
      {"a shot spending an item past the registry",
       [](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         // Stands for index 65,536, which would become 0 if cut to 16 bits.
         d.blows = {Blow{1, 0, 0, 65'537}};
       }},
      {"a shot spending an item past the registry",
       [](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         d.blows = {Blow{1, 0, 0, game::item_registry().defs.size() + 1}};
       }},
      {"a blow past the largest damage",
       [](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         // Half of 2^33 is 2^32, one more than 32-bit damage can hold.
         d.blows = {Blow{0, 0, 0, std::uint64_t{1} << 33}};
       }},
      {"a monster said to fall as a player",
       [](View& v, ViewDelta& d) {
         v.monsters = {monster_at(4, {3, 3, 0})};
         // 3 is damage 1 with the fall bit set, which is refused when the target is a monster.
         d.blows = {Blow{0, 0, 0, 3}};
       }},
      // The first broken rule decides: monsters are checked before players.
      {"an edit past the end of its list",
       [&](View& v, ViewDelta& d) {
         v.players = {player_at(1, {3, 3, 0})};
         // Breaks a rule of its own, as this player has no work, so the text shows which check ran
         // first.
         d.players = {edit_player(PlayerChange{.kind = 2})};
         d.monsters = std::vector<MonsterEdit>{Drop{1}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    View view = base_view();
    ViewDelta delta;
    c.make(view, delta);
    // Taken after make has altered the view, to show that a refused delta leaves it untouched.
    const View before = view;
    auto step = apply_view_delta(view, std::move(delta));
    ASSERT_FALSE(step.has_value());
    EXPECT_EQ(text(step.error()), c.text);
    EXPECT_EQ(view, before);
  }
}

TEST(CheckViewStep, StepsStayOnTheLevelAndInsideTheCoordinates) {
  EXPECT_EQ(check_view_step({10, 10, 3}, std::vector<game::Direction>{}).value(), std::vector<Tile>{});
  // Direction 3 gives (11, 11), and 6 counts on from there to (10, 11).
  EXPECT_EQ(check_view_step({10, 10, 3}, std::vector<game::Direction>{3, 6}).value(),
            (std::vector<Tile>{{11, 11, 3}, {10, 11, 3}}));
  EXPECT_EQ(text(check_view_step({65'535, 10, 0}, std::vector<game::Direction>{2}).error()),
            "a step past the coordinates");
}

}  // namespace
}  // namespace dm::protocol
