/*
 * Drives a SessionState through the events of a connection and checks what each leaves behind: the
 * phase, the log, the tick clock and the map sectors. Sectors that arrive before there is a world
 * wait in the state and are copied into the world mirror by store_waiting_sectors, which has to
 * run after a welcome and again after a level change. Failures while storing end the session
 * through the same phase and log as an end sent by the server. The tests set state.now themselves,
 * so no real time passes.
 */
#include "client/session/session_state.hpp"

#include <gtest/gtest.h>

#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/mirror_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_mirror;
namespace phase = session_phase;

// All twelve pairs of phase and event. A place in line counts only before play, a welcome leads to
// Playing even from Ended, and an end is taken from any phase but Ended, whose first reason stays.
TEST(SessionPhase, MovesAsTheServerSays) {
  const struct {
    const char* what;
    SessionPhase from;
    int event;  // 0 place in line 4, 1 welcome, 2 end "bye"
    SessionPhase to;
  } cases[] = {
      {"connecting, place in line", phase::Connecting{}, 0, phase::WaitingInLine{4}},
      {"waiting, a new place", phase::WaitingInLine{9}, 0, phase::WaitingInLine{4}},
      {"playing, place in line", phase::Playing{}, 0, phase::Playing{}},
      {"ended, place in line", phase::Ended{"first"}, 0, phase::Ended{"first"}},
      {"connecting, welcome", phase::Connecting{}, 1, phase::Playing{}},
      {"waiting, welcome", phase::WaitingInLine{2}, 1, phase::Playing{}},
      {"playing, welcome", phase::Playing{}, 1, phase::Playing{}},
      {"ended, welcome", phase::Ended{"first"}, 1, phase::Playing{}},
      {"connecting, end", phase::Connecting{}, 2, phase::Ended{"bye"}},
      {"waiting, end", phase::WaitingInLine{2}, 2, phase::Ended{"bye"}},
      {"playing, end", phase::Playing{}, 2, phase::Ended{"bye"}},
      {"ended, end", phase::Ended{"first"}, 2, phase::Ended{"first"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState state = new_session_state();
    state.phase = c.from;
    if (c.event == 0) apply_place_in_line(state.phase, 4);
    if (c.event == 1) apply_welcome_phase(state.phase);
    // Takes the whole state, not just the phase, because ending also writes to the log and clears
    // marks.
    if (c.event == 2) note_session_end(state, "bye");
    EXPECT_EQ(state.phase, c.to);
  }
}

TEST(NoteSessionEnd, LogsTheFirstReasonOnlyAndClearsTheMarks) {
  SessionState state = new_session_state();
  EXPECT_TRUE(std::holds_alternative<phase::Connecting>(state.phase));
  // Gives the three fields values first, so that the checks below can tell clearing from never
  // having been set.
  state.activity_ended = std::pair<std::uint32_t, std::uint16_t>{1, 2};
  state.target_mark.kind = 2;
  state.activity_mirror.kind = 1;
  note_session_end(state, "Kicked: spam");
  EXPECT_EQ(state.phase, SessionPhase{phase::Ended{"Kicked: spam"}});
  ASSERT_EQ(state.log.lines.size(), 1u);
  EXPECT_EQ(state.log.lines[0], (LogLine{"Kicked: spam", std::nullopt, LogLineKind::Refusal}));
  EXPECT_FALSE(state.activity_ended.has_value());
  EXPECT_EQ(state.target_mark.kind, NO_MARK);
  EXPECT_EQ(state.activity_mirror.kind, NO_MARK);

  // Set again after the end to show that a second call returns without doing anything: the new
  // reason is dropped, no line is logged and this mark survives.
  state.target_mark.kind = 2;
  note_session_end(state, "Disconnected: gone");
  EXPECT_EQ(state.phase, SessionPhase{phase::Ended{"Kicked: spam"}});
  EXPECT_EQ(state.log.lines.size(), 1u);
  EXPECT_EQ(state.target_mark.kind, 2);  // nothing changes
}

// Each usable tick moves the smoothed interval a tenth of the way towards the measured seconds per
// tick, after that measurement has been held between 0.45 s and 1.33 times nominal.
TEST(MotionClock, SmoothsTheTickIntervalWithinItsBounds) {
  SessionState state = new_session_state();
  state.now = 3.0;
  apply_motion_clock(state, 100);
  // The first tick has nothing to be measured against, so it places the display tick at 98.92 and
  // leaves the interval at nominal.
  EXPECT_DOUBLE_EQ(state.display_tick, 100 - 1.08);
  EXPECT_EQ(state.smoothed_tick_interval, 0.6);
  EXPECT_EQ(state.tick_seen, 1u);

  const struct {
    const char* what;
    double later;  // seconds after the last tick
    std::uint64_t ticks;
    // Worked through: 0.3 s counts as 0.45 s and gives 0.585, while 2 s counts as 0.798 s and
    // gives 0.6198. Time is divided by the ticks passed, so 1.2 s over two ticks is 0.6 and
    // changes nothing.
    double smoothed;
  } cases[] = {
      {"0.3 s is held at 0.45 s", 0.3, 1, 0.6 + 0.1 * (0.45 - 0.6)},
      {"1.2 s over two ticks is nominal", 1.2, 2, 0.6},
      {"2 s is held at 1.33 times nominal", 2.0, 1, 0.6 + 0.1 * (1.33 * 0.6 - 0.6)},
      {"within 0.001 s nothing is measured", 0.0005, 1, 0.6},
      {"at the same moment", 0.0, 3, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row, so every measurement starts from tick 100 at 3.0 s.
    SessionState s = state;
    s.now += c.later;
    apply_motion_clock(s, 100 + c.ticks);
    EXPECT_DOUBLE_EQ(s.smoothed_tick_interval, c.smoothed);
    EXPECT_EQ(s.last_tick, 100 + c.ticks);
    EXPECT_EQ(s.last_tick_time, s.now);
    EXPECT_DOUBLE_EQ(s.display_tick, 100 - 1.08);  // only the first tick sets it
  }
  SCOPED_TRACE("a tick not above the last one moves only the last tick and its time");
  // One repeated tick and one that goes back. Neither gives an interval to measure, yet both
  // become the last tick, at 3.0 + 5.0 = 8.0 s.
  for (std::uint64_t tick : {100u, 90u}) {
    SessionState s = state;
    s.now += 5.0;
    apply_motion_clock(s, tick);
    EXPECT_EQ(s.smoothed_tick_interval, 0.6);
    EXPECT_EQ(s.last_tick, tick);
    EXPECT_EQ(s.last_tick_time, 8.0);
    EXPECT_DOUBLE_EQ(s.display_tick, 100 - 1.08);
  }
}

LogLine numbered_line(int n) { return LogLine{"line " + std::to_string(n), std::nullopt, LogLineKind::Information}; }

// The log drops its oldest line once it is full. A view scrolled back counts lines from the newest
// end, so each new line has to raise the count by one or the text would slide under the reader.
TEST(PushLogLine, KeepsTwoHundredLinesAndAScrolledViewInPlace) {
  ChatLog log;
  for (int n = 1; n <= 201; ++n) push_log_line(log, numbered_line(n));
  ASSERT_EQ(log.lines.size(), 200u);
  EXPECT_EQ(log.lines.front(), numbered_line(2));
  EXPECT_EQ(log.lines.back(), numbered_line(201));
  // A view at the newest line stays there and follows what arrives.
  EXPECT_EQ(log.scroll, 0u);

  // From 3 the count goes to 4. In the second row the log ends up with 11 lines and the count
  // stays at 10 instead of going to 11. A full log keeps its size, but the count still rises from
  // 5 to 6.
  const struct {
    const char* what;
    std::size_t held;
    std::uint64_t scroll;
    std::uint64_t after;
  } cases[] = {
      {"scrolled back by three", 10, 3, 4},
      {"scrolled to the oldest line", 10, 10, 10},
      {"a full log scrolled back", 200, 5, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChatLog scrolled;
    for (std::size_t n = 0; n < c.held; ++n) push_log_line(scrolled, numbered_line(static_cast<int>(n)));
    // Set after the filling, since every push would have moved it.
    scrolled.scroll = c.scroll;
    push_log_line(scrolled, numbered_line(999));
    EXPECT_EQ(scrolled.scroll, c.after);
  }
}

// Pins starting values that other code builds on, such as the 0.6 s interval the motion clock
// begins with and the 200 lines the log keeps.
TEST(NewSessionState, StartsAsTheRecordSays) {
  const SessionState s = new_session_state();
  EXPECT_EQ(s.nominal_tick_interval, 0.6);
  EXPECT_EQ(s.zoom, 25.0f);
  EXPECT_EQ(s.make_quantity_choice, 3);
  EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_EQ(s.log.limit, 200u);
  EXPECT_EQ(s.chat_input.limit, 256u);
  EXPECT_EQ(s.map_sketches.search_field.limit, 32u);
  EXPECT_TRUE(s.conversations.name.names_only);
  EXPECT_EQ(s.npc_timed_entries.span, 5u);
  EXPECT_EQ(s.npc_lines.span, 5u);
  EXPECT_FALSE(s.world.has_value());
  EXPECT_FALSE(s.pending_trade_offer.has_value());
  EXPECT_EQ(s.target_mark.kind, NO_MARK);
}

// A session whose world shows `level`, with the player at `player`.
void welcome(SessionState& state, const LevelSpec& level, Tile player) {
  WorldHeader header;
  header.players.push_back(HeaderPlayer{game::PlayerId{1, 1}, player});
  auto mirror = build_world_mirror(level, game::PlayerId{1, 1}, header, {}, {});
  // On failure ASSERT_TRUE leaves the function with a bare return, so this helper has to return
  // void.
  ASSERT_TRUE(mirror.has_value());
  state.world = std::move(*mirror);
  apply_welcome_phase(state.phase);
  // Comes last because the waiting sectors need the world set above to be stored in.
  store_waiting_sectors(state);
}

// Waiting sectors are copied into the world, never moved out, which is what makes the replay after
// each level change possible.
TEST(WaitingSectors, AreStoredAgainAtEveryWelcomeAndLevelChange) {
  SessionState state = new_session_state();
  const std::vector<SectorKey> early = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 7, 7}};
  for (SectorKey at : early) receive_sector(state, full_sector(at.x + at.level + 1, at));
  ASSERT_EQ(state.waiting_sectors.size(), 4u);
  // Kept to show that neither replay removes, reorders or alters the waiting list.
  const std::vector<game::Sector> copies = state.waiting_sectors;

  welcome(state, level_of(0, 0, 0), Tile{70, 30, 0});
  WorldMirror& world = *state.world;
  EXPECT_EQ(state.phase, SessionPhase{phase::Playing{}});
  EXPECT_TRUE(world.loaded_sectors.contains(SectorKey{0, 0, 0}));
  EXPECT_TRUE(world.loaded_sectors.contains(SectorKey{0, 1, 0}));
  EXPECT_EQ(world.loaded_sectors.size(), 2u);  // the others have no place on this level
  EXPECT_TRUE(sectors_loaded_around_player(world));
  EXPECT_EQ(state.waiting_sectors, copies);

  SCOPED_TRACE("after the welcome a sector is stored at once");
  receive_sector(state, full_sector(9, {0, 2, 0}));
  EXPECT_TRUE(world.loaded_sectors.contains(SectorKey{0, 2, 0}));
  // A sector stored at once does not join the waiting list, so it is not part of later replays.
  EXPECT_EQ(state.waiting_sectors.size(), 4u);

  SCOPED_TRACE("a new level drops the old level's sectors and stores the waiting ones again");
  ASSERT_TRUE(apply_level(world, level_of(1, 0, 0)));
  EXPECT_TRUE(world.loaded_sectors.empty());
  // The player is moved to the new level by hand. Its sectors are not stored yet, so the ground
  // around the player counts as not loaded until the replay below.
  world.header.players[0].tile = Tile{10, 10, 1};
  EXPECT_FALSE(sectors_loaded_around_player(world));
  store_waiting_sectors(state);
  EXPECT_EQ(world.loaded_sectors.size(), 1u);
  EXPECT_TRUE(world.loaded_sectors.contains(SectorKey{1, 0, 0}));
  EXPECT_TRUE(sectors_loaded_around_player(world));
  EXPECT_EQ(state.waiting_sectors, copies);

  SCOPED_TRACE("and back again");
  ASSERT_TRUE(apply_level(world, level_of(0, 0, 0)));
  store_waiting_sectors(state);
  // Two and not three: sector {0, 2, 0} came after the welcome, was dropped with the old level and
  // is not among the waiting ones.
  EXPECT_EQ(world.loaded_sectors.size(), 2u);
  EXPECT_EQ(state.phase, SessionPhase{phase::Playing{}});
}

// Storing a sector checks it against the node states in the world's header, and a mismatch ends
// the session.
TEST(WaitingSectors, TheFirstFailureEndsTheSessionAndStopsTheReplay) {
  SessionState state = new_session_state();
  for (SectorKey at : {SectorKey{0, 0, 0}, SectorKey{0, 1, 0}}) receive_sector(state, empty_sector(at));
  // The header reports a node state on the first sector, where no node stands.
  WorldHeader header;
  header.node_states.push_back(NodeStateItem{{}, 0, Tile{5, 5, 0}});
  auto mirror = build_world_mirror(level_of(0, 0, 0), {}, header, {}, {});
  ASSERT_TRUE(mirror.has_value());
  state.world = std::move(*mirror);
  store_waiting_sectors(state);
  EXPECT_EQ(state.phase, SessionPhase{phase::Ended{"the server runs other content"}});
  // The failing sector is already marked as loaded when the mismatch is found; the one after it is
  // never tried.
  EXPECT_TRUE(state.world->loaded_sectors.contains(SectorKey{0, 0, 0}));
  EXPECT_FALSE(state.world->loaded_sectors.contains(SectorKey{0, 1, 0}));
  EXPECT_EQ(state.waiting_sectors.size(), 2u);

  SCOPED_TRACE("a sector that arrives later fails alike");
  SessionState later = new_session_state();
  // The world is set without a welcome, so the phase is still Connecting. Having a world is enough
  // for the sector to be stored, and checked, on arrival.
  later.world = build_world_mirror(level_of(0, 0, 0), {}, header, {}, {}).value();
  receive_sector(later, empty_sector({0, 0, 0}));
  EXPECT_EQ(later.phase, SessionPhase{phase::Ended{"the server runs other content"}});
  ASSERT_EQ(later.log.lines.size(), 1u);
  EXPECT_EQ(later.log.lines[0].kind, LogLineKind::Refusal);
}

TEST(DropHeldUpdates, LetsGoOfTheListOfAnActiveHold) {
  HeldUpdates held;
  held.hold = HeldUpdates::Hold::Holding;
  // Creates an empty list, which is not the same as none: dropping must leave the optional without
  // a value, not just without elements.
  held.updates.emplace();
  drop_held_updates(held);
  EXPECT_FALSE(held.updates.has_value());
}

}  // namespace
}  // namespace dm::client
