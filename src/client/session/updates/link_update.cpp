/*
 * Takes the server's events one at a time and applies them to the session through a single
 * visitor, `apply_link_update`. A welcome builds the new world in local values and replaces the
 * old one after all of it was accepted, then clears what belonged to the former world. World
 * updates have their view turned into a header by the same function the welcome uses, and are then
 * passed on with their events. Pack, worn items, bank and trade offers are parked in pending
 * fields. Content that cannot be used ends the session through `note_session_end`.
 */
#include "client/session/updates/link_update.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "client/session/mirror/activity.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/sketches.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/closers.hpp"
#include "client/session/first_quest.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/social.hpp"
#include "client/session/updates/link_answers.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/monsters.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {
namespace {

// The shared way out when a monster definition, the mirror, a level or a waiting sector is not
// accepted.
void end_with_other_content(SessionState& state) { note_session_end(state, std::string(OTHER_CONTENT)); }

// Stores a copy of every waiting sector into `mirror`, oldest first; false at
// the first that cannot be stored. The waiting list stays as it was.
bool replay_waiting_sectors(const std::vector<game::Sector>& waiting, WorldMirror& mirror) {
  // Sectors stored before a failure remain in `mirror`. The welcome passes a local mirror, so
  // there they vanish with it; a level change passes the live world, where they stay.
  for (const game::Sector& sector : waiting)
    if (!apply_sector(mirror, take_pending_sector(sector))) return false;
  return true;
}

// A track with one stop, holding the given tick and tile, so a player in a new world stands still
// instead of gliding in from an old place. `count` has to agree with the stops filled in.
Track standing_track(std::uint64_t tick, Tile tile) {
  Track track;
  track.stops[0] = TrackStop{0, Tile{}, tick, 0.0f, tile};
  track.count = 1;
  return track;
}

// Everything that belongs to one world goes with it; what belongs to the
// player and the program (log, friends, the Town Book, the waiting sectors,
// the inventory view, ...) stays.
void reset_per_world_state(SessionState& state, QuestBook book) {
  // Runs once the new world is known to be good. A new field of the session that refers to one
  // world's ids, tiles or requests needs a line here, or it will carry over into the next world.
  state.player_facing.clear();
  state.facing_hints.clear();
  state.npc_facing.clear();
  state.npc_timed_entries.entries.clear();
  state.npc_lines.entries.clear();
  state.player_work = {};

  // Both lists and the count are reset together, so that they agree on there being no item action
  // under way.
  state.item_actions.sent.clear();
  state.item_actions.to_send.clear();
  state.item_actions.queued = 0;
  state.world_update_marks.item_marks.clear();
  state.world_update_marks.xp_stacks.clear();
  state.selected_pack_slot.reset();

  state.pending_order_arrival = PendingOrderArrival{};
  state.make_dialog.reset();
  state.npc_trade_panel.reset();
  state.amount_prompt = AmountPrompt{};
  state.moderation.mute_dialog_open = false;

  state.trade_window.reset();
  state.current_trade_offer.reset();
  state.pending_trade_offer.reset();
  state.pending_grave.reset();
  state.pending_trade_opening = PendingTradeOpening{};
  state.trade_partner.name.reset();
  state.bank_panel.reset();
  state.open_grave.reset();
  state.bank.reset();
  state.loot_chest.clear();
  // Parked values must go as well, or the new world's first update could install a bank, a pack or
  // a ground list sent for the old one.
  state.pending_bank.reset();
  state.pending_pack.reset();
  state.pending_worn_items.reset();
  state.pending_ground.reset();

  state.fights = new_fight_mirror();

  state.market_panel.session.reset();
  state.wanted_quote_items.reset();
  state.quote.reset();
  state.price_histories.clear();
  state.market_listings.clear();
  state.my_orders.clear();
  // A flag left here would be taken by the first page of the new world and shift the pairing of
  // the pages after it.
  state.my_orders_page_requests.clear();
  state.more_of_my_orders = false;
  state.market_requests.clear();

  // Installed before the map is dealt with below, because `mind_the_paces_done` has to judge by
  // the new book.
  state.quest_book = std::move(book);
  state.open_dialog.reset();
  state.open_quest_sheet.reset();
  state.quest_search.scroll = 0.0f;
  state.quest_asks.clear();
  state.quest_banner.reset();

  // A map that was sketching asks for sketches again from the new world, so
  // long as the new quest book lets the map show.
  const bool was_sketching = state.map_sketches.sketching;
  // This wipes the old sketching flag, which is why it was read beforehand.
  state.map_sketches = new_map_sketches();
  // The last condition avoids a second request when the fresh sketches already start out
  // sketching.
  if (was_sketching && mind_the_paces_done(state) && !state.map_sketches.sketching) {
    state.map_sketches.sketching = true;
    state.map_sketches.map_requests.emplace_back(protocol::round_order::RoundsOn{});
  }
}

// Steps that can fail come first and work on local values, so a welcome that is not accepted
// leaves the old world, tracks and quest book in place. From the log line onwards there is no
// early return.
void apply_welcome(SessionState& state, protocol::Welcome welcome) {
  QuestBook book = check_quest_defs(welcome.quests, std::move(welcome.quest_list));
  std::vector<game::Monster> kinds;
  kinds.reserve(welcome.monsters.size());
  for (const game::MonsterDef& def : welcome.monsters) {
    // One definition that does not validate rejects the whole welcome; leaving it out would shift
    // the kinds after it in the list.
    auto kind = game::validate_monster_def(def);
    if (!kind) return end_with_other_content(state);
    kinds.push_back(std::move(*kind));
  }
  // Copied, not moved, since the mirror takes the original vector below.
  book.monster_kinds = kinds;

  WorldHeader header = header_from_view(std::move(welcome.view));
  // The tick, the players' tiles and the name are taken out now because the header is moved into
  // the mirror below.
  const std::uint64_t tick = header.tick;
  std::vector<std::pair<PlayerId, Tile>> standing;
  standing.reserve(header.players.size());
  for (const HeaderPlayer& p : header.players) standing.emplace_back(p.id, p.tile);
  const game::FigureName name = header.own_name;

  auto mirror = build_world_mirror(LevelSpec{welcome.level, welcome.level_flag},
                                   welcome.player, std::move(header), std::move(welcome.pack), std::move(kinds));
  if (!mirror) return end_with_other_content(state);
  mirror->worn_items = welcome.worn;
  // The sectors that arrived earlier are copied into the new mirror before it is shown. The
  // waiting list itself is kept and is used again at a level change.
  if (!replay_waiting_sectors(state.waiting_sectors, *mirror)) return end_with_other_content(state);

  push_log_line(state.log,
                LogLine{fmt::format("Welcome, {}! Click a tile to walk, a tree or a rock to gather it, someone to talk "
                                    "to them.",
                                    name),
                        std::nullopt, LogLineKind::Information});
  // Replaces the whole map, so players of the former world leave no tracks behind.
  state.player_tracks = {};
  for (const auto& [id, tile] : standing) state.player_tracks.insert_or_assign(id, standing_track(tick, tile));
  // Updates still held back belong to the former world and must not be played into the new one.
  // Holding is switched off along with them.
  drop_held_updates(state.held_updates);
  state.held_updates.hold = HeldUpdates::Hold::NotHolding;
  reset_per_world_state(state, std::move(book));
  apply_motion_clock(state, tick);
  state.world = std::move(*mirror);
  state.npc_motion = new_session_maps();
  // Needs the world installed two lines up, and fresh maps to fill.
  update_tracks(state.npc_motion, *state.world);
  apply_welcome_phase(state.phase);
}

void apply_level_change(SessionState& state, const protocol::LevelChange& change) {
  // Before a welcome there is no world to change, so the event is ignored.
  if (!state.world) return;
  // A refused level or sector ends the session; the level already shown and
  // the sectors stored before the failure stay.
  if (!apply_level(*state.world, LevelSpec{change.level, change.level_flag}) ||
      !replay_waiting_sectors(state.waiting_sectors, *state.world))
    return end_with_other_content(state);
  const game::Level level = state.world->current_level.level.level;
  // Fallen figures remember their level; those on the new level are kept and the others are
  // dropped.
  std::erase_if(state.fights.fallen_figures, [level](const FallenFigure& f) { return f.level != level; });
  close_open_dialog(state);
  // The waiting order, the target marks and the activity refer to the level just left, so they are
  // cleared here without waiting for the next world update.
  state.pending_order_arrival = PendingOrderArrival{};
  state.activity_ended.reset();
  state.target_mark = TargetMarkState{};
  state.pending_target_mark = TargetMarkState{};
  state.activity_mirror = ActivityMirror{};
}

// The bytes are decoded before the session is touched. A sector that cannot be read ends the
// session with the reason, since the map would otherwise have a hole.
void apply_sector_bytes(SessionState& state, const protocol::SectorData& data) {
  auto sector = game::read_sector(data.bytes);
  if (!sector) return note_session_end(state, fmt::format("the server sent a broken sector: {}", text(sector.error())));
  receive_sector(state, std::move(*sector));
}

// The bubble over a speaker shows 80 characters and "…" for any more: of
// what was said the session keeps one character more than that, all the
// bubble needs to know the rest is there, so no frame copies the rest.
constexpr std::size_t SAID_KEPT = 81;

// Counts characters, not bytes, and so cuts between two characters. One hundred two-byte letters
// are cut after 81 of them, at byte 162; a shorter text is kept whole.
std::string said_over_head(std::string_view said) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < SAID_KEPT && at < said.size(); ++n) base::next_utf8_lossy(said, at);
  return std::string(said.substr(0, at));
}

void apply_chat_line(SessionState& state, protocol::ChatLine line) {
  const bool global = line.scope == protocol::ChatScope::Global;
  std::string shown = global ? fmt::format("[Global] {}: {}", line.name, line.text)
                             : fmt::format("{}: {}", line.name, line.text);
  push_log_line(state.log, LogLine{std::move(shown), line.name, LogLineKind::Chat, line.scope});
  // Global lines go to the log alone and get no bubble. The text is stored with the header's tick
  // plus 5, so one heard at tick 100 carries 105, and a newer line by the same speaker replaces
  // it.
  if (!global && state.world)
    state.said_texts.insert_or_assign(line.speaker, std::pair{said_over_head(line.text), state.world->header.tick + 5});
}

}  // namespace

// Shared by the welcome and the world update, so both see a view in the same form. The view is
// taken by value and its names, skills and path are moved out instead of copied.
WorldHeader header_from_view(protocol::View view) {
  WorldHeader header;
  header.tick = view.tick;
  header.own_name = std::move(view.name);
  header.own_tile = view.position;
  header.skills = std::move(view.xp);
  header.pending_steps = std::move(view.path);
  header.activity = activity_of_focus(view.focus);
  header.players.reserve(view.players.size());
  for (protocol::ViewPlayer& p : view.players) {
    HeaderPlayer player;
    player.id = p.id;
    player.tile = p.place;
    player.name = std::move(p.name);
    player.worn = p.worn;
    header.players.push_back(std::move(player));
  }
  header.monsters.reserve(view.monsters.size());
  for (const protocol::ViewMonster& m : view.monsters)
    header.monsters.push_back(HeaderMonster{m.id, m.kind, m.place, m.value, m.trail, m.facing});
  header.roamers.reserve(view.walkers.size());
  // The mask keeps the lowest three bits, so the facing is within 0 to 7 whatever was sent: 9
  // becomes 1.
  for (const protocol::ViewWalker& w : view.walkers)
    header.roamers.push_back(RoamingNpc{w.id, w.place, static_cast<std::uint8_t>(w.facing & 7), w.flag});
  // Roamers end up in order of id, and equal ids keep the view's order. Players, monsters and
  // graves stay in the order they were sent.
  std::ranges::stable_sort(header.roamers, {}, &RoamingNpc::id);
  // The view's named marks are the graves in sight, each named after the
  // player whose belongings it holds.
  header.graves.reserve(view.labels.size());
  for (protocol::ViewLabel& l : view.labels) header.graves.push_back(GraveMark{l.id, std::move(l.text), l.place});
  return header;
}

void apply_link_update(SessionState& state, protocol::ServerEvent update) {
  namespace p = protocol;
  // The visitor has no catch-all, so a new kind of event does not compile until it gets a case,
  // even an empty one. Cases that take a plain reference move the contents out of `update`, which
  // is this function's own copy.
  std::visit(
      base::overloaded{
          [&](p::Box<p::Welcome>& welcome) { apply_welcome(state, std::move(*welcome)); },
          [&](const p::LevelChange& change) { apply_level_change(state, change); },
          [&](const p::SectorData& data) { apply_sector_bytes(state, data); },
          [&](const p::ForgetSector& forget) {
            // Without a world there is no stored sector to drop.
            if (!state.world) return;
            forget_sector(*state.world, forget.sector);
            mark_sector_present(state.world->loaded_sectors, forget.sector);
          },
          [&](const p::LoginRefused& refused) {
            const p::LoginRefusal& refusal = refused.refusal;
            // Another protocol version or other content: an update may mend it.
            const bool version = std::holds_alternative<p::LoginRefusal::OldProtocol>(refusal.value) ||
                                 std::holds_alternative<p::LoginRefusal::OtherContent>(refusal.value);
            // Assigned for both outcomes, so a refusal for another reason clears a flag left by an
            // earlier one.
            state.refused_for_version = version;
            note_session_end(state, fmt::format("Refused: {}", p::text(refusal)));
          },
          [&](const p::PlaceInLine& line) { apply_place_in_line(state.phase, line.place); },
          [&](const p::ActionRefused& refused) { apply_order_failed(state, refused); },
          [&](const p::ItemActionRefused& refused) { apply_item_action_refused(state, refused); },
          [&](p::TradeWindow& window) { state.pending_trade_offer.emplace(std::move(window.offer)); },
          [&](p::PackSlots& pack) { state.pending_pack = std::move(pack.slots); },
          [&](const p::WornItems& worn) { state.pending_worn_items = worn.worn; },
          [&](p::BankTabs& bank) { state.pending_bank = std::move(bank.tabs); },
          [&](p::MarketAnswer& answer) { apply_market_answer(state, std::move(answer)); },
          [&](p::Box<p::WorldUpdate>& world_update) {
            state.map_sketches.world_update_seen = true;
            // Moving the view out does not disturb the events, which are a separate member of the
            // same update.
            apply_world_update(state, header_from_view(std::move(world_update->view)), world_update->events);
          },
          [&](p::Chat& chat) { apply_chat_line(state, std::move(chat.line)); },
          [](const p::Number&) {},  // nothing the client keeps
          [&](const p::Kicked& kicked) { note_session_end(state, fmt::format("Kicked: {}", kicked.reason)); },
          [&](p::Grave& grave) { apply_grave(state, std::move(grave.contents)); },
          [&](const p::GroundItems& ground) { apply_ground(state, ground.items); },
          [&](p::Quests& quests) { apply_quest_states(state, std::move(quests.entries)); },
          [&](const p::Friends& friends) { apply_friends(state, friends.notice); },
          [&](const p::ModerationNotice& moderation) { apply_moderation(state, moderation.news); },
          [&](const p::Ban& ban) { note_session_end(state, fmt::format("You have been banned: {}", ban.reason)); },
          [&](p::Duel& duel) { apply_duel_window(state, std::move(duel.state)); },
          [&](p::LootChest& chest) { state.loot_chest = std::move(chest.items); },
          [&](p::Dialogues& dialogues) {
            // Dialogue records that arrive before the first quest book are dropped, as there is no
            // progress to apply them to.
            if (state.quest_book) apply_quest_progress(*state.quest_book, std::move(dialogues.records));
          },
          [&](const p::TownBook& book) { apply_town_book_answer(state, book.news); },
          [&](p::SketchUpdate& sketches) { apply_map_sketches(state.map_sketches, std::move(sketches.news)); },
          [&](p::CommissionUpdate& commission) { apply_commission_news(state, std::move(commission.news)); },
      },
      static_cast<p::ServerEventValue&>(update));
}

}  // namespace dm::client
