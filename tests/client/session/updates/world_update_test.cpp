/*
 * Drives apply_world_update with hand-made headers and events and checks what the session holds
 * afterwards. The first test is one long script on a single session, where each tick builds on the
 * tracks, fights and trade left by the one before, so its entries cannot be reordered or run
 * alone. The other tests start from fresh sessions, mostly one per table row, and look at one rule
 * each: the item action queue, ended activities, the sector window, refused content, and the tiles
 * a running player passes through.
 */
#include "client/session/updates/world_update.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/session/motion/player_motion.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace e = game::world_event;
namespace items = game::items;

game::ItemStack pile(const game::ItemDef& item, std::uint64_t count) { return game::ItemStack{&item, count}; }

// Two stacks go out and one comes in, which is why the finished trade in the script leaves three
// item marks. The two flags are the only part that differs between calls.
protocol::TradeOffer bobs_offer(bool you, bool they) {
  protocol::TradeOffer o;
  o.counterpart = BOB;
  o.name = "Bob";
  o.your_offer = {pile(items::iron_bar, 2), pile(items::copper_ore, 5)};
  o.their_offer = {pile(items::bronze_arrows, 30)};
  o.you_accepted = you;
  o.they_accepted = they;
  return o;
}

const Track& track_of(const SessionState& s, PlayerId p) { return s.player_tracks.at(p); }
// The track must hold at least one stop, since the index is count - 1.
const TrackStop& newest(const Track& t) { return t.stops[t.count - 1]; }

// Drops the ticks and keeps the fractions in stored order. A fighter without a ring makes at()
// throw, which fails the test.
std::vector<float> ring(const SessionState& s, const FighterKey& f) {
  std::vector<float> out;
  for (const auto& [tick, fraction] : s.fights.health_rings.at(f)) out.push_back(fraction);
  return out;
}

// One world tick of a scripted session: the display tick the frame reached,
// what the server sends, and what the whole record must hold after it.
struct Tick {
  std::string what;
  // Zero means the script leaves the session's display tick alone, as on the first tick, where the
  // update itself has to set it.
  double display = 0.0;
  std::function<WorldHeader()> header;
  std::vector<game::WorldEvent> events;
  std::function<void(SessionState&)> before;  // what earlier link updates left waiting
  std::function<void(const SessionState&)> check;
};

TEST(WorldUpdate, ScriptedTicksMoveEveryRecord) {
  SessionState s = grass_session();
  WorldMirror& m = *s.world;
  mark_sector_present(m.loaded_sectors, SectorKey{1, 0, 0});  // another level
  // All three lie on the tile where the cow will fall. The fall copies entries only up to the one
  // whose second field is 2, so it takes the iron bar and not the arrows behind the copper ore.
  m.ground_items = {GroundItem{{31, 30, 0}, 0, &items::iron_bar}, GroundItem{{31, 30, 0}, 2, &items::copper_ore},
                    GroundItem{{31, 30, 0}, 0, &items::bronze_arrows}};

  // The serpent is given the same trail each time and only its tile changes, so growth in its body
  // trail comes from the updates.
  auto serpent = [](Tile at) {
    HeaderMonster sm = monster(8, SERPENT, at, 30);
    sm.trail.steps = {6, 6, 8, 8, 8, 8, 8, 8};
    sm.trail.count = 2;
    sm.facing = 2;
    return sm;
  };

  const std::vector<Tick> ticks = {
      {"first sight",
       0.0,
       [&] {
         // 51 of 255 for Bob and 5 of 10 for the cow give the ring fractions 0.2 and 0.5 checked
         // below. Bob's health is a byte fraction, while a monster's hitpoints are divided by
         // those of its kind.
         WorldHeader h = header_at(100, {10, 10, 0});
         h.hitpoints = 11;
         h.skills = {{game::Skill::Melee, 30}};
         HeaderPlayer bob = player(BOB, {20, 20, 0});
         bob.health = 51;
         h.players.push_back(bob);
         h.monsters = {monster(7, COW, {30, 30, 0}, 5), serpent({40, 40, 0})};
         return h;
       },
       {e::XpGained{game::Skill::Melee, 30}},
       [](SessionState& st) { st.pending_trade_offer = std::optional(bobs_offer(false, false)); },
       [](const SessionState& st) {
         // Sectors on a level other than the header's are let go, so the extra one disappears and
         // the nine grass sectors stay.
         EXPECT_FALSE(st.world->loaded_sectors.contains(SectorKey{1, 0, 0}));
         EXPECT_EQ(st.world->loaded_sectors.size(), 9u);
         EXPECT_EQ(track_of(st, OWN).count, 1);
         EXPECT_EQ(newest(track_of(st, BOB)).tile, (Tile{20, 20, 0}));
         EXPECT_EQ(st.fights.monster_tracks.size(), 2u);
         EXPECT_FALSE(st.fights.body_trails.contains(7u));  // one plain tile
         ASSERT_TRUE(st.fights.body_trails.contains(8u));
         EXPECT_EQ(st.fights.body_trails.at(8u).size(), 1u);
         EXPECT_EQ(ring(st, FighterKey{7u}), std::vector<float>{0.5f});
         // The serpent's kind has 0 hitpoints, so there is nothing to divide by and the ring
         // carries the plain 30.
         EXPECT_EQ(ring(st, FighterKey{8u}), std::vector<float>{30.0f});  // no hitpoints in its definition
         EXPECT_EQ(ring(st, FighterKey{BOB}), std::vector<float>{51.0f / 255.0f});
         EXPECT_EQ(ring(st, FighterKey{OWN}), std::vector<float>{1.0f});  // 11 of 10 + level 1
         // The waiting offer moves to the current one during the update, but no window may appear
         // before the news that the trade has opened.
         EXPECT_FALSE(st.pending_trade_offer.has_value());
         ASSERT_TRUE(st.current_trade_offer.has_value());
         EXPECT_FALSE(st.trade_window.has_value());
         ASSERT_EQ(st.world_update_marks.xp_stacks.size(), 1u);
         const XpStack& stack = st.world_update_marks.xp_stacks[0];
         EXPECT_EQ(stack.id, 0u);
         EXPECT_EQ(stack.first.xp, 30u);
         // All 30 points were gained in this tick, so the level before is a bare 1. The level
         // after is 2 plus the 5/30 of the way to the next, about 2.17.
         EXPECT_FLOAT_EQ(stack.first.level_before, 1.0f);
         EXPECT_FLOAT_EQ(stack.first.level_after, 2.0f + 5.0f / 30.0f);
         // The first update places the drawn world 1.08 ticks behind the header, at 98.92.
         EXPECT_DOUBLE_EQ(st.display_tick, 100.0 - 1.08);
       }},
      {"a run, a shot, a blow, a trade starts",
       100.0,
       [&] {
         // From {10, 10} to {12, 11} is two steps in one tick, so the new stop needs a tile in
         // between. The straight step to {11, 10} comes first and the diagonal one after it.
         WorldHeader h = header_at(101, {12, 11, 0});
         h.hitpoints = 9;
         h.players.push_back(player(BOB, {21, 20, 0}));
         h.monsters = {monster(7, COW, {31, 30, 0}, 5), serpent({41, 40, 0})};
         return h;
       },
       {e::Shot{OWN, 7u, &items::bronze_arrows}, e::Hit{7u, OWN, 2}, e::TradeNews{game::trade_stage::Opened{BOB}}},
       nullptr,
       [](const SessionState& st) {
         const TrackStop& run = newest(track_of(st, OWN));
         EXPECT_EQ(run.tile, (Tile{12, 11, 0}));
         EXPECT_EQ(run.via_flag, 1);
         EXPECT_EQ(run.via, (Tile{11, 10, 0}));
         ASSERT_EQ(st.fights.shots.size(), 1u);
         const Shot& shot = st.fights.shots[0];
         EXPECT_EQ(shot.missile, 9u);
         // The archer at {12, 11} and the cow at {31, 30} are 19 tiles apart on both axes. Integer
         // division makes 19 / 4 = 4, so the flight is 5.
         EXPECT_EQ(shot.flight, 1u + 19u / 4u);
         // Stays 0 until a hit by the shooter on the same target arrives, which happens in the
         // next tick.
         EXPECT_EQ(shot.hit, 0);
         EXPECT_EQ(shot.ammo, &items::bronze_arrows);
         ASSERT_EQ(st.fights.blows.size(), 1u);
         // The blow lands on the tile from this header, not on {10, 10} where the player stood a
         // tick ago.
         EXPECT_EQ(st.fights.blows[0].target_tile, (Tile{12, 11, 0}));
         // This hit is the cow's own and has no shot behind it, unlike the arrow's blow in the
         // next tick.
         EXPECT_FALSE(st.fights.blows[0].shot);
         // Holds the monster's id and the tick of the blow. It is cleared when that monster falls.
         EXPECT_EQ(st.fights.opponent, (std::pair<std::uint32_t, std::uint64_t>{7, 101}));
         EXPECT_EQ(st.fights.last_shot_tick, 101u);
         EXPECT_EQ(st.fights.body_trails.at(8u).size(), 2u);
         EXPECT_EQ(st.fights.own_hitpoints.back().second, 9u);
         ASSERT_TRUE(st.facing_hints.contains(OWN));
         // Opening a trade turns both players to each other, so the first components of their
         // hints are opposite.
         EXPECT_FLOAT_EQ(st.facing_hints.at(OWN)[0], -st.facing_hints.at(BOB)[0]);
         // The opening belongs to tick 101 while the display is still at 100, so it is only noted
         // here. The next tick draws 101 and the window opens.
         EXPECT_TRUE(st.pending_trade_opening.due);
         EXPECT_EQ(st.pending_trade_opening.tick, 101u);
         EXPECT_FALSE(st.trade_window.has_value());  // the drawn world has not reached it
       }},
      {"the arrow arrives and the cow falls; the window opens",
       101.0,
       [&] {
         WorldHeader h = header_at(102, {12, 11, 0});
         h.players.push_back(player(BOB, {21, 20, 0}));
         // The cow is already missing from this header, so its last tile has to come from the
         // records of earlier ticks.
         h.monsters = {serpent({41, 40, 0})};
         return h;
       },
       {e::Hit{OWN, 7u, 3}, e::MonsterFell{7}, e::LevelUp{game::Skill::Melee, 2}},
       nullptr,
       [](const SessionState& st) {
         // The hit is matched to the shot recorded one tick earlier, which is marked instead of a
         // new one being added.
         EXPECT_EQ(st.fights.shots[0].hit, 1);
         ASSERT_EQ(st.fights.blows.size(), 2u);
         EXPECT_TRUE(st.fights.blows[1].shot);
         EXPECT_EQ(st.fights.blows[1].target_tile, (Tile{31, 30, 0}));  // from its track
         ASSERT_EQ(st.fights.monster_falls.size(), 1u);
         const MonsterFall& fall = st.fights.monster_falls[0];
         EXPECT_EQ(fall.tile, (Tile{31, 30, 0}));
         EXPECT_EQ(fall.has_pose, 0u);
         EXPECT_FLOAT_EQ(fall.facing, base::HALF_PI);
         ASSERT_EQ(fall.ground.size(), 1u);  // up to the entry of kind 2
         EXPECT_EQ(fall.ground[0].item, &items::iron_bar);
         // The track ends with the fall, but the ring must outlive it because the falling cow is
         // still drawn.
         EXPECT_FALSE(st.fights.monster_tracks.contains(7u));
         EXPECT_TRUE(st.fights.health_rings.contains(FighterKey{7u}));  // kept while it falls
         EXPECT_FALSE(st.fights.opponent.has_value());
         ASSERT_TRUE(st.trade_window.has_value());
         EXPECT_EQ(st.trade_window->state, TradeWindowState::Silent);
         EXPECT_FALSE(st.pending_trade_opening.due);
         ASSERT_EQ(st.world_update_marks.level_marks.size(), 1u);
         EXPECT_EQ(st.world_update_marks.level_marks[0].level, 2);
       }},
      {"Bob accepts; the partner has no room",
       102.0,
       [&] {
         // No monsters are listed, so the serpent goes as well and both the tracks and the body
         // trails must be empty.
         WorldHeader h = header_at(103, {12, 11, 0});
         h.players.push_back(player(BOB, {21, 20, 0}));
         return h;
       },
       {e::TradeNews{game::trade_stage::NoRoom{OWN}}},
       [](SessionState& st) { st.pending_trade_offer = std::optional(bobs_offer(false, true)); },
       [](const SessionState& st) {
         ASSERT_TRUE(st.trade_window.has_value());
         EXPECT_TRUE(st.trade_window->offer.they_accepted);
         EXPECT_EQ(st.trade_window->state, TradeWindowState::OutOfRoom);
         // The new offer has the same items as the old one and differs only in they_accepted, so
         // no item counts as changed.
         EXPECT_TRUE(st.trade_window->changes.empty());
         EXPECT_TRUE(st.fights.monster_tracks.empty());
         EXPECT_TRUE(st.fights.body_trails.empty());
       }},
      {"the trade is done",
       103.0,
       [&] {
         WorldHeader h = header_at(104, {12, 11, 0});
         h.players.push_back(player(BOB, {21, 20, 0}));
         return h;
       },
       {e::TradeNews{game::trade_stage::Done{BOB}}},
       nullptr,
       [](const SessionState& st) {
         EXPECT_FALSE(st.trade_window.has_value());
         const auto& marks = st.world_update_marks.item_marks;
         ASSERT_EQ(marks.size(), 3u);
         // The marks follow the offer: code 4 for each of the two stacks given, then code 5 for
         // the arrows received.
         EXPECT_EQ(marks[0].code, 4u);
         EXPECT_EQ(marks[1].code, 4u);
         EXPECT_EQ(marks[2].code, 5u);
         EXPECT_EQ(marks[2].item, &items::bronze_arrows);
         EXPECT_EQ(marks[2].partner, BOB);
         EXPECT_EQ(marks[2].tile_xy, pack_xy(Tile{21, 20, 0}));
       }},
      {"Bob leaves and the records fade",
       111.0,
       [&] { return header_at(112, {12, 11, 0}); },
       {},
       nullptr,
       [](const SessionState& st) {
         // Bob is absent from the header, and that alone drops his track and hint. The blows,
         // shots and marks go because the display has moved from 103 to 111.
         EXPECT_FALSE(st.player_tracks.contains(BOB));
         EXPECT_FALSE(st.facing_hints.contains(BOB));
         EXPECT_TRUE(st.fights.blows.empty());
         EXPECT_TRUE(st.fights.shots.empty());
         EXPECT_TRUE(st.fights.monster_falls.empty());
         EXPECT_FALSE(st.fights.health_rings.contains(FighterKey{BOB}));
         EXPECT_FALSE(st.fights.health_rings.contains(FighterKey{8u}));
         // The cow's fall lived until this update's expiry, so its ring came along once more.
         EXPECT_TRUE(st.fights.health_rings.contains(FighterKey{7u}));
         EXPECT_TRUE(st.world_update_marks.item_marks.empty());
         EXPECT_TRUE(st.world_update_marks.level_marks.empty());
         EXPECT_EQ(st.fights.own_hitpoints.size(), 4u);  // the newest four of six
         // The player's own track goes on across the gap of eight ticks and takes the new header
         // as its newest stop.
         EXPECT_EQ(track_of(st, OWN).stops[track_of(st, OWN).count - 1].tick, 112u);
       }},
  };

  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.what);
    // The display tick has to be set before the update, since the update compares it with pending
    // openings and expiring records.
    if (t.display > 0.0) s.display_tick = t.display;
    if (t.before) t.before(s);
    apply_world_update(s, t.header(), t.events);
    // Stops the script at once if an update ended the session, because the later ticks would only
    // fail for the same reason.
    ASSERT_TRUE(std::holds_alternative<session_phase::Playing>(s.phase));
    t.check(s);
  }
}

// The header says tick 5, yet tick_seen stays 0 and the queued action stays in place, so the
// update must leave before touching either.
TEST(WorldUpdate, BeforeTheWelcomeNothingChanges) {
  SessionState s = new_session_state();
  s.item_actions.sent.push_back(protocol::item_action::MoveSlot{0, 1});
  s.item_actions.queued = 1;
  apply_world_update(s, header_at(5, {1, 1, 0}), {});
  EXPECT_EQ(s.item_actions.sent.size(), 1u);
  EXPECT_EQ(s.tick_seen, 0u);
}

TEST(WorldUpdate, TakenUpItemActionsLeaveTheQueue) {
  // What still waits is queued - handled in 32-bit arithmetic, and that many actions are kept from
  // the back of the queue. With 5 queued and 3 handled, 2 remain: the actions numbered 3 and 4.
  // After a wrap, 2 - 4294967295 gives 3.
  struct Case {
    std::uint32_t queued;
    std::size_t waiting_in_queue;
    std::uint32_t handled;
    std::vector<std::uint64_t> kept;  // the MoveSlot `from` of each action left
  };
  const std::vector<Case> cases = {
      {5, 5, 3, {3, 4}},
      {5, 5, 5, {}},
      {2, 5, 4294967295u, {2, 3, 4}},  // the count wrapped: 3 still waiting
      {5, 5, 6, {0, 1, 2, 3, 4}},      // waiting wraps to the largest count: nothing goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handled);
    SessionState s = grass_session();
    // The source slot doubles as the action's number, so the list of kept slots shows which end of
    // the queue was cut.
    for (std::uint64_t i = 0; i < c.waiting_in_queue; ++i) s.item_actions.sent.push_back(protocol::item_action::MoveSlot{i, 0});
    s.item_actions.queued = c.queued;
    WorldHeader h = header_at(10, {5, 5, 0});
    h.item_actions_handled = c.handled;
    apply_world_update(s, std::move(h), {});
    std::vector<std::uint64_t> kept;
    for (const auto& a : s.item_actions.sent) kept.push_back(std::get<protocol::item_action::MoveSlot>(a).from);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(WorldUpdate, AnEndedWalkLeavesItsTile) {
  auto activity = [](std::uint16_t kind, Tile t) {
    HeaderActivity a;
    a.kind = kind;
    const std::uint32_t xy = pack_xy(t);
    // The packed tile is stored low byte first, followed by the level. The expected value of an
    // ended walk is made with the same pack_xy.
    a.data = {static_cast<std::uint8_t>(xy), static_cast<std::uint8_t>(xy >> 8), static_cast<std::uint8_t>(xy >> 16),
              static_cast<std::uint8_t>(xy >> 24), static_cast<std::uint8_t>(t.level), 0};
    return a;
  };
  // Only a walk, kind 0, leaves its tile behind when it ends. While sent orders are unanswered, a
  // header without an activity does not end the mirrored one, so kind 0 stays.
  struct Case {
    std::string what;
    std::uint16_t first;
    std::uint32_t orders_sent;
    std::optional<std::pair<std::uint32_t, std::uint16_t>> ended;
    std::uint16_t mirrored;
  };
  const Tile goal{40, 41, 0};
  const std::vector<Case> cases = {
      {"a walk ends", 0, 0, std::pair{pack_xy(goal), std::uint16_t{0}}, NO_ACTIVITY},
      {"another activity ends", 3, 0, std::nullopt, NO_ACTIVITY},
      {"orders still on their way", 0, 1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = grass_session();
    WorldHeader first = header_at(10, {5, 5, 0});
    first.activity = activity(c.first, goal);
    apply_world_update(s, std::move(first), {});
    // Set between the two updates, so the first header is mirrored normally and only the second
    // meets the outstanding order.
    s.fights.orders_sent = c.orders_sent;
    apply_world_update(s, header_at(11, {5, 5, 0}), {});
    EXPECT_EQ(s.activity_ended, c.ended);
    EXPECT_EQ(s.activity_mirror.kind, c.mirrored);
  }
}

TEST(WorldUpdate, SectorWindowFollowsThePlayer) {
  struct Case {
    std::uint16_t at;
    std::uint16_t low, high;
  };
  // The reach depends on the place inside the sector, not just on its number. 320 is the first
  // column of sector 5 and reaches five sectors back but four on, while 65500, at column 28 of
  // sector 1023, reaches four back. Both ends are clamped to 0 and 1023.
  for (const Case& c : std::vector<Case>{{100, 0, 5}, {320, 0, 9}, {65500, 1019, 1023}, {0, 0, 4}, {65535, 1019, 1023}}) {
    SCOPED_TRACE(c.at);
    const SectorSpan span = sector_window(c.at);
    EXPECT_EQ(span.low, c.low);
    EXPECT_EQ(span.high, c.high);
  }

  SessionState s = new_session_state();
  s.world = testing_mirror::mirror_for(testing_mirror::level_of(0, 0, 0, 12, 12));
  // At 320 the window is 0 to 9 on both axes, so 9 is the last index kept and 10 the first
  // dropped. Of nine sectors, four stay.
  for (std::uint16_t col : {0, 9, 10})
    for (std::uint16_t row : {0, 9, 10}) mark_sector_present(s.world->loaded_sectors, SectorKey{0, col, row});
  // Its column and row lie inside the window, so only the level can remove it. The kept list
  // leaves levels out, and a survivor would show up there as (5, 5).
  mark_sector_present(s.world->loaded_sectors, SectorKey{2, 5, 5});
  apply_world_update(s, header_at(10, {320, 320, 0}), {});
  std::vector<std::pair<std::uint16_t, std::uint16_t>> kept;
  for (const SectorKey k : s.world->loaded_sectors) kept.emplace_back(k.x, k.y);
  // Sorting keeps the comparison free of the order in which the set yields its sectors.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0, 0}, {0, 9}, {9, 0}, {9, 9}}));
}

TEST(WorldUpdate, UnknownMonsterEndsTheSessionBeforeTheHeaderIsStored) {
  SessionState s = grass_session();
  apply_world_update(s, header_at(10, {5, 5, 0}), {});
  s.pending_pack = game::Inventory{pile(items::iron_bar, 1)};
  WorldHeader bad = header_at(11, {6, 5, 0});
  // The mirror knows kinds 0 and 1 only, so 2 is the first number without a definition.
  bad.monsters = {monster(3, 2, {9, 9, 0}, 1)};
  apply_world_update(s, std::move(bad), {});
  const auto* ended = std::get_if<session_phase::Ended>(&s.phase);
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(ended->reason, "the server runs other content");
  // The check comes before the header is stored and before the tracks move, so both still show
  // tick 10.
  EXPECT_EQ(s.world->header.tick, 10u);
  EXPECT_EQ(newest(track_of(s, OWN)).tile, (Tile{5, 5, 0}));
  EXPECT_EQ(s.world->pack.size(), 1u);  // waiting values are installed before the check
}

// Bob does the moving because his header entry carries no path, so the tile in between must be
// worked out from the ground and the walls. Where no tile fits, the stop has none.
TEST(PlayerMotion, RunsGoRoundCornersOnWalkableTiles) {
  struct Case {
    std::string what;
    Tile from, to;
    std::vector<Tile> water;
    std::optional<Tile> walled;  // its east side closed
    std::optional<Tile> via;
  };
  const std::vector<Case> cases = {
      {"straight east", {10, 10, 0}, {12, 10, 0}, {}, {}, Tile{11, 10, 0}},
      {"diagonal", {10, 10, 0}, {12, 12, 0}, {}, {}, Tile{11, 11, 0}},
      {"diagonal over water", {10, 10, 0}, {12, 12, 0}, {{11, 11, 0}}, {}, std::nullopt},
      {"knight's move", {10, 10, 0}, {12, 11, 0}, {}, {}, Tile{11, 10, 0}},
      {"knight's move, the way on from (11, 10) walled", {10, 10, 0}, {12, 11, 0}, {}, Tile{11, 10, 0}, Tile{11, 11, 0}},
      {"a jump of three restarts the track", {10, 10, 0}, {13, 10, 0}, {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = grass_session(c.water);
    // Closing the east side of {11, 10} blocks the diagonal on to {12, 11}, so the diagonal step
    // has to come first, through {11, 11}.
    if (c.walled) game::set_tile_sides(s.world->sides.grids, *c.walled, game::SIDE_RIGHT, true);
    WorldHeader first = header_at(10, {0, 0, 0});
    first.players.push_back(player(BOB, c.from));
    apply_world_update(s, std::move(first), {});
    WorldHeader next = header_at(11, {0, 0, 0});
    next.players.push_back(player(BOB, c.to));
    apply_world_update(s, std::move(next), {});
    const TrackStop& stop = newest(track_of(s, BOB));
    // The via tile counts only while its flag is 1, so it is not read otherwise.
    EXPECT_EQ(stop.via_flag == 1 ? std::optional(stop.via) : std::nullopt, c.via);
  }
}

TEST(PlayerMotion, OwnPendingPathGivesTheViaTile) {
  SessionState s = grass_session();
  WorldHeader first = header_at(10, {10, 10, 0});
  // The next header stands on the second of these steps, so the one before it, {10, 11}, is the
  // tile passed through.
  first.pending_steps = {{10, 11, 0}, {11, 12, 0}, {12, 12, 0}};
  apply_world_update(s, std::move(first), {});
  apply_world_update(s, header_at(11, {11, 12, 0}), {});
  EXPECT_EQ(newest(track_of(s, OWN)).via, (Tile{10, 11, 0}));
}

TEST(PlayerMotion, FacingHintsFollowMovement) {
  SessionState s = grass_session();
  WorldHeader first = header_at(10, {10, 10, 0});
  first.players.push_back(player(BOB, {20, 20, 0}));
  apply_world_update(s, std::move(first), {});
  // Planted after the first update so that the second alone decides: the player stands still and
  // keeps the hint, while Bob moves one tile and loses his.
  s.facing_hints.insert_or_assign(OWN, std::array<float, 2>{1.0f, 0.0f});
  s.facing_hints.insert_or_assign(BOB, std::array<float, 2>{0.0f, 1.0f});
  WorldHeader next = header_at(11, {10, 10, 0});
  next.players.push_back(player(BOB, {21, 20, 0}));
  apply_world_update(s, std::move(next), {});
  EXPECT_TRUE(s.facing_hints.contains(OWN));
  EXPECT_FALSE(s.facing_hints.contains(BOB));
}

TEST(PlayerMotion, StepsOnlyOntoWalkableNeighboursOfOneLevel) {
  const SessionState s = grass_session({{11, 10, 0}});
  const WorldMirror& m = *s.world;
  EXPECT_TRUE(can_step_on_track(m.sides.grids, m, {10, 10, 0}, {10, 11, 0}));
  EXPECT_FALSE(can_step_on_track(m.sides.grids, m, {10, 10, 0}, {11, 10, 0}));  // water
  EXPECT_FALSE(can_step_on_track(m.sides.grids, m, {10, 10, 0}, {10, 11, 1}));  // another level
  // Staying in place is not a step, and neither is the two-tile move below, even over open grass.
  EXPECT_FALSE(can_step_on_track(m.sides.grids, m, {10, 10, 0}, {10, 10, 0}));
  EXPECT_FALSE(can_step_on_track(m.sides.grids, m, {10, 10, 0}, {12, 10, 0}));
  EXPECT_FALSE(can_step_on_track(m.sides.grids, m, {191, 10, 0}, {192, 10, 0}));  // off the level
}

}  // namespace
}  // namespace dm::client
