/*
 * Takes what the session thread sent and either applies it to the state or holds it back during a
 * pause. A level change, or a world update with a Climbed or Broke event, starts a pause and
 * becomes the first held update; those that follow queue behind it in order of arrival. The pause,
 * its queue and its release tick live in state.held_updates. Outside a pause an update goes
 * straight to apply_link_update.
 */
#include "client/screen/frame/inbox.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <span>
#include <utility>
#include <variant>

#include "client/session/motion/fights.hpp"
#include "client/session/updates/link_update.hpp"

namespace dm::client {
namespace {

// Ticks after the fight event that the held updates wait for.
constexpr double FIGHT_PAUSE_TICKS = 3.5;

// Goes by the event's type alone, whatever it carries; an empty list gives false.
template <class Event>
bool has_event(std::span<const game::WorldEvent> events) {
  return std::ranges::any_of(events, [](const game::WorldEvent& e) { return std::holds_alternative<Event>(e); });
}

// Climbing a padlocked trapdoor that is not yet open rattles it.
void count_trapdoor_sounds(SessionState& state, std::span<const game::WorldEvent> events) {
  // The caller has to make sure there is a world.
  const WorldMirror& world = *state.world;
  for (const game::WorldEvent& event : events) {
    const auto* climbed = std::get_if<game::world_event::Climbed>(&event);
    if (climbed == nullptr) continue;
    // The binary search relies on the passages being sorted by id. For an unknown id it stops at
    // the next higher one or at the end, hence both checks below.
    const auto it = std::ranges::lower_bound(world.passages, climbed->passage, {}, &PassageEntry::id);
    if (it == world.passages.end() || it->id != climbed->passage || it->passage == nullptr) continue;
    if (it->passage->key == "padlocked_trapdoor" && !it->flag) state.trapdoor_sounds_due += 1;
  }
}

// Expects a queue to exist already. World updates are looked into for a death and for their tick,
// but every update ends up in the queue.
void hold_back(SessionState& state, protocol::ServerEvent update) {
  if (auto* boxed = std::get_if<protocol::Box<protocol::WorldUpdate>>(&update)) {
    const protocol::WorldUpdate& world_update = **boxed;
    const std::span<const game::WorldEvent> events = world_update.events;
    std::vector<CollectedFall> falls;
    if (events_match(game::world_event::YouDied{}, events)) falls = collect_fight_events(state, events);
    // Read before the update is moved into the queue.
    const std::uint64_t tick = world_update.view.tick;
    // The clock takes the tick at once, though the update itself still waits.
    apply_motion_clock(state, tick);
    if (state.world && !falls.empty()) {
      // The falls are recorded on the level of the world now shown, as the held update has not
      // been applied.
      record_fight_events(state, std::move(falls), tick, state.world->current_level.level.level);
      state.held_updates.hold = HeldUpdates::Hold::HoldingUntil;
      // A fight event at tick 100 sets the release to 103.5; a later one during the same pause
      // sets it anew.
      state.held_updates.release_tick = static_cast<double>(tick) + FIGHT_PAUSE_TICKS;
    }
  }
  state.held_updates.updates->push_back(std::move(update));
}

}  // namespace

std::vector<protocol::InboxItem> drain_session_inbox(SessionInbox& inbox) { return inbox.drain(); }

void apply_inbox_item(SessionState& state, protocol::InboxItem item) {
  // A disconnect is handled even during a pause and does not join the queue.
  if (auto* end = std::get_if<protocol::InboxItem::Disconnected>(&item.value)) {
    note_session_end(state, fmt::format("Disconnected: {}", end->reason));
    return;
  }
  std::unique_ptr<protocol::ServerEvent> boxed = std::move(std::get<protocol::InboxItem::Update>(item.value).update);
  if (!boxed) return;
  protocol::ServerEvent& update = *boxed;
  const auto* boxed_update = std::get_if<protocol::Box<protocol::WorldUpdate>>(&update);
  const protocol::WorldUpdate* world_update = boxed_update != nullptr ? &**boxed_update : nullptr;
  // Counted on arrival, so held updates count too, and against the passages as they stood before
  // this update.
  if (state.world && world_update != nullptr) count_trapdoor_sounds(state, world_update->events);

  HeldUpdates& held = state.held_updates;
  const bool running = held.hold != HeldUpdates::Hold::NotHolding && held.updates.has_value();
  if (running) return hold_back(state, std::move(update));

  const bool starts_pause =
      std::holds_alternative<protocol::LevelChange>(update) ||
      (world_update != nullptr && (has_event<game::world_event::Climbed>(world_update->events) ||
                                   has_event<game::world_event::Broke>(world_update->events)));
  // Without a world there is nothing to keep on show, so the update is applied at once.
  if (starts_pause && state.world) {
    // Clears what an earlier pause left, so that the new queue begins with this update.
    drop_held_updates(held);
    held.hold = HeldUpdates::Hold::Holding;
    held.updates.emplace();
    held.updates->push_back(std::move(update));
    held.hold_time = state.now;
    return;
  }
  apply_link_update(state, std::move(update));
}

void discard_inbox_items(std::vector<protocol::InboxItem>& items) { items.clear(); }

}  // namespace dm::client
