/*
 * Moves the session between phases and applies what arrives to its log, clock and world. Sectors
 * that come before the world exists wait in a list, and go through the same apply step once it
 * does. One that fails to apply ends the session.
 */
#include "client/session/session_state.hpp"

#include <algorithm>

#include "client/session/mirror/levels.hpp"
#include "client/text/still_runs.hpp"

namespace dm::client {

void apply_place_in_line(SessionPhase& phase, std::uint32_t place) {
  if (std::holds_alternative<session_phase::Connecting>(phase) ||
      std::holds_alternative<session_phase::WaitingInLine>(phase))
    phase = session_phase::WaitingInLine{place};
}

void apply_welcome_phase(SessionPhase& phase) { phase = session_phase::Playing{}; }

void push_log_line(ChatLog& log, LogLine line) {
  const std::uint64_t held = log.lines.size();
  // With a limit of zero the loop below would pop from an empty deque.
  if (log.limit == 0) return;
  while (log.lines.size() >= log.limit) log.lines.pop_front();
  log.lines.push_back(std::move(line));
  // A log scrolled back by 3 goes to 4, so the same lines stay in view; the cap is the count
  // before dropping.
  if (log.scroll != 0) log.scroll = std::min(log.scroll + 1, held);
}

void drop_held_updates(HeldUpdates& held) {
  if (held.hold != HeldUpdates::Hold::NotHolding) held.updates.reset();
}

FightMirror new_fight_mirror() { return FightMirror{}; }
NpcMotion new_session_maps() { return NpcMotion{}; }

SessionState new_session_state() {
  SessionState state;
  state.fights = new_fight_mirror();
  state.map_sketches = new_map_sketches();
  state.npc_motion = new_session_maps();
  return state;
}

void note_session_end(SessionState& state, std::string reason) {
  if (std::holds_alternative<session_phase::Ended>(state.phase)) return;
  // The log keeps the reason as it came; only the phase's text is cut.
  push_log_line(state.log, LogLine{reason, std::nullopt, LogLineKind::Refusal});
  state.phase = session_phase::Ended{without_still_runs(reason)};
  state.activity_ended.reset();
  state.target_mark = TargetMarkState{};
  state.pending_target_mark = TargetMarkState{};
  state.activity_mirror = ActivityMirror{};
}

void apply_motion_clock(SessionState& state, std::uint64_t tick) {
  if (state.tick_seen != 0 && tick > state.last_tick) {
    const double d = state.now - state.last_tick_time;
    if (d > 0.001) {
      const double nominal = state.nominal_tick_interval;
      // Averages over skipped ticks: 1.2 s for two ticks gives 0.6. At a nominal 0.6 the clamp
      // allows 0.45 to 0.798, so one late update shifts the pace little.
      const double m = std::clamp(d / static_cast<double>(tick - state.last_tick), 0.75 * nominal, 1.33 * nominal);
      state.smoothed_tick_interval = state.smoothed_tick_interval + 0.1 * (m - state.smoothed_tick_interval);
    }
  }
  // Must run before tick_seen is set; a first tick of 100 starts the display at 98.92.
  if (state.tick_seen == 0) state.display_tick = static_cast<double>(tick) - 1.0 - 0.08;
  state.tick_seen = 1;
  state.last_tick = tick;
  state.last_tick_time = state.now;
}

void receive_sector(SessionState& state, game::Sector sector) {
  if (!state.world) {
    state.waiting_sectors.push_back(std::move(sector));
    return;
  }
  if (!apply_sector(*state.world, std::move(sector))) note_session_end(state, std::string(OTHER_CONTENT));
}

void store_waiting_sectors(SessionState& state) {
  // Without a world the list stays untouched for a later call.
  if (!state.world) return;
  for (const game::Sector& waiting : state.waiting_sectors) {
    if (!apply_sector(*state.world, take_pending_sector(waiting))) {
      note_session_end(state, std::string(OTHER_CONTENT));
      return;
    }
  }
}

}  // namespace dm::client
