/*
 * Brings one world update into the session in a fixed order. What must be compared with the old
 * state is read from the mirror first, then waiting values are installed, the new header is
 * stored, and the sectors and node states are brought in line with it. The later steps for motion,
 * fights, notices and marks read that refreshed mirror. Records and panels are checked near the
 * end, against the state the update has produced. Content the client does not know ends the
 * session partway through.
 */
#include "client/session/updates/world_update.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/session/motion/fights.hpp"
#include "client/session/motion/monster_motion.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/motion/player_motion.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/notices.hpp"
#include "client/session/talk_events.hpp"
#include "client/session/timed_openings.hpp"
#include "client/session/trade_window.hpp"
#include "client/session/updates/fight_events.hpp"
#include "client/session/updates/marks.hpp"

namespace dm::client {

namespace {

// Drops the item actions the server has taken up; the count of those still
// waiting wraps like the counts themselves.
void drop_taken_up(ItemActions& actions, std::uint32_t handled) {
  // Unsigned subtraction holds across the wrap: 2 queued and 4294967295 handled leaves 3 waiting.
  // If handled is ahead of queued, the result is huge and nothing is dropped.
  const std::uint32_t waiting = actions.queued - handled;
  while (actions.sent.size() > waiting) actions.sent.pop_front();
}

void install_waiting_values(SessionState& session, WorldMirror& mirror, std::uint64_t tick) {
  if (session.pending_pack) {
    mirror.pack = std::move(*session.pending_pack);
    session.pending_pack.reset();
  }
  if (session.pending_worn_items) {
    mirror.worn_items = *session.pending_worn_items;
    session.pending_worn_items.reset();
  }
  if (session.pending_ground) {
    mirror.ground_items = std::move(*session.pending_ground);
    session.pending_ground.reset();
  }
  if (session.pending_grave) {
    // Two optionals are nested: the outer one says that news has arrived, the inner one whether
    // there is a grave, so an empty inner value clears the mirror's grave. values[0] counts from
    // the installing tick: 100 at tick 500 expires at 600.
    std::optional<GraveRecord> grave = std::move(*session.pending_grave);
    session.pending_grave.reset();
    if (grave) grave->expiry_tick = tick + grave->values[0];
    mirror.grave = std::move(grave);
  }
  if (session.pending_trade_offer) {
    std::optional<protocol::TradeOffer> offer = std::move(*session.pending_trade_offer);
    session.pending_trade_offer.reset();
    receive_trade_offer(session, std::move(offer));
  }
  if (session.pending_bank) {
    session.bank = std::move(*session.pending_bank);
    session.pending_bank.reset();
  }
}

void place_roamers(WorldMirror& mirror) {
  std::vector<NpcEntry>& npcs = mirror.npcs;
  for (const RoamingNpc& r : mirror.header.roamers) {
    NpcEntry* entry = nullptr;
    if (npcs.size() == 1) {
      if (npcs.front().id == r.id) entry = &npcs.front();
    } else {
      // The binary search needs the mirror's people sorted by id; out of order, a roamer could be
      // missed and keep its old tile.
      const auto at = std::lower_bound(npcs.begin(), npcs.end(), r.id,
                                       [](const NpcEntry& n, std::uint64_t id) { return n.id < id; });
      if (at != npcs.end() && at->id == r.id) entry = &*at;
    }
    if (entry == nullptr || !entry->roams) continue;
    entry->tile_xy = pack_xy(r.tile);
    entry->level = r.tile.level;
  }
}

void forget_out_of_reach(WorldMirror& mirror) {
  const Tile at = mirror.header.own_tile;
  const SectorSpan columns = sector_window(at.x);
  const SectorSpan rows = sector_window(at.y);
  // Keys are gathered first so that forgetting a sector cannot disturb the walk over
  // loaded_sectors. A change of level puts the sectors of the old level out of reach at once.
  std::vector<SectorKey> gone;
  for (const SectorKey key : mirror.loaded_sectors) {
    if (key.level != at.level || key.x < columns.low || key.x > columns.high || key.y < rows.low || key.y > rows.high)
      gone.push_back(key);
  }
  for (const SectorKey key : gone) forget_sector(mirror, key);
}

void write_notices(SessionState& session, const WorldMirror& mirror, std::span<const game::WorldEvent> events) {
  log_update_events(session.log, mirror, events, remembered_players(session),
                    session.quest_book ? &*session.quest_book : nullptr);
}

void follow_activity(SessionState& session, const WorldHeader& header) {
  // While orders are still unhandled, the activity mirror is left as it was, so the next
  // comparison is with the last update that had caught up with the orders sent.
  if (header.orders_handled != session.fights.orders_sent) {
    session.activity_ended.reset();
    return;
  }
  const ActivityMirror& old = session.activity_mirror;
  if (old.kind == 0 && header.activity.kind == NO_ACTIVITY) {
    const auto& b = old.bytes;
    // The bytes are read lowest first: level bytes 2 and 1 give 2 + 256 = 258. They come from the
    // old mirror, so this must happen before it is overwritten below.
    const std::uint32_t xy = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                             std::uint32_t{b[3]} << 24;
    const auto level = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    session.activity_ended = std::pair{xy, level};
  } else {
    session.activity_ended.reset();
  }
  session.activity_mirror = ActivityMirror{header.activity.kind, header.activity.data};
}

template <class Map>
void expire_timed(Map& timed, double display) {
  for (auto it = timed.entries.begin(); it != timed.entries.end();) {
    std::erase_if(it->second, [&](const auto& entry) {
      // With a span of 5, an entry from tick 40 goes once the display tick reaches 45. A key whose
      // list becomes empty is erased with it.
      return display >= static_cast<double>(entry.first) + static_cast<double>(timed.span);
    });
    it = it->second.empty() ? timed.entries.erase(it) : std::next(it);
  }
}

void expire_records(SessionState& session, std::uint64_t tick) {
  // Texts are measured against the update's tick, not the display tick, and one whose stored tick
  // equals it stays.
  std::erase_if(session.said_texts, [&](const auto& e) { return e.second.second < tick; });
  expire_timed(session.npc_timed_entries, session.display_tick);
  expire_timed(session.npc_lines, session.display_tick);
  expire_fight_records(session.fights, session.display_tick, session.nominal_tick_interval);
  expire_update_marks(session);
}

void check_panels(SessionState& session) {
  if (session.selected_pack_slot) {
    const auto [slot, item] = *session.selected_pack_slot;
    const std::optional<InventoryView> view = current_view_copy(session);
    // The slot number alone is not enough: if another item now lies there, the selection would
    // silently pass to it.
    if (!view || slot >= view->slots.size() || !view->slots[slot] || view->slots[slot]->item != item)
      session.selected_pack_slot.reset();
  }
  if (session.open_grave) {
    const auto& grave = session.world ? session.world->grave : std::nullopt;
    if (!grave || grave->id != *session.open_grave) session.open_grave.reset();
  }
  if (const std::optional<BankView> bank = current_bank_view(session)) {
    if (session.npc_trade_panel) game::trim_to_held(session.npc_trade_panel->rows, bank->items);
    // If the bank now has fewer tabs, the open tab's index may lie past the end, so the panel
    // returns to the first tab, scrolled to the top.
    if (session.bank_panel && session.bank_panel->tab >= bank->tabs.size()) {
      session.bank_panel->tab = 0;
      session.bank_panel->scroll = 0.0f;
    }
  }
}

}  // namespace

SectorSpan sector_window(std::uint16_t coordinate) {
  // Both ends are clamped to the coordinate range before the division into sectors of 64 tiles.
  // Coordinate 3200 spans 2936 to 3464, sectors 45 to 54; coordinate 100 spans 0 to 364, sectors 0
  // to 5.
  const std::uint16_t low = coordinate > SECTOR_WINDOW ? static_cast<std::uint16_t>(coordinate - SECTOR_WINDOW) : 0;
  const std::uint16_t high =
      coordinate < 65535 - SECTOR_WINDOW ? static_cast<std::uint16_t>(coordinate + SECTOR_WINDOW) : 65535;
  return SectorSpan{static_cast<std::uint16_t>(low / 64), static_cast<std::uint16_t>(high / 64)};
}

void apply_world_update(SessionState& session, WorldHeader header, std::span<const game::WorldEvent> events) {
  if (!session.world) return;
  WorldMirror& mirror = *session.world;
  const std::uint64_t tick = header.tick;

  drop_taken_up(session.item_actions, header.item_actions_handled);
  // The snapshot must come before the waiting values are installed, and the previous steps before
  // the header is replaced, since both read the outgoing state.
  const FightSnapshot snapshot = take_fight_snapshot(mirror, events);
  install_waiting_values(session, mirror, tick);
  std::vector<CollectedFall> falls = collect_fight_events(session, events);
  const PreviousSteps previous = previous_steps(mirror.header);

  // Checked before the header is stored, so an unknown monster kind never reaches the mirror's
  // header. The waiting values are already installed by then.
  if (std::ranges::any_of(header.monsters,
                          [&](const HeaderMonster& m) { return m.kind >= mirror.monster_kinds.size(); })) {
    note_session_end(session, std::string(OTHER_CONTENT));
    return;
  }
  mirror.header = std::move(header);
  place_roamers(mirror);
  forget_out_of_reach(mirror);
  auto states = collect_node_states(mirror);
  if (!states) {
    note_session_end(session, std::string(OTHER_CONTENT));
    return;
  }
  mirror.node_states = std::move(*states);

  update_player_tracks(session, mirror, previous);
  record_fights(session, events, snapshot);
  update_monster_motion(session.fights, mirror);
  update_tracks(session.npc_motion, mirror);
  record_fight_events(session, std::move(falls), tick, mirror.current_level.level.level);
  update_opponent(session, events);
  write_notices(session, mirror, events);
  apply_motion_clock(session, tick);
  follow_activity(session, mirror.header);
  apply_talk_events(session, events, tick);
  apply_update_marks(session, events);
  expire_records(session, tick);
  check_panels(session);
  apply_trade_events(session, events);
  advance_orders(session);
}

}  // namespace dm::client
