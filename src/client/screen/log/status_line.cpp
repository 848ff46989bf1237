#include "client/screen/log/status_line.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/session/duel_banner.hpp"
#include "client/session/quest_book.hpp"

namespace dm::client {

namespace {

const NpcEntry* npc_by_id(const WorldMirror& world, std::uint64_t id) {
  for (const NpcEntry& n : world.npcs)
    if (n.id == id) return &n;
  return nullptr;
}

std::string npc_name(const WorldMirror* world, std::uint64_t id) {
  const NpcEntry* n = world ? npc_by_id(*world, id) : nullptr;
  return n && n->npc ? std::string(n->npc->name) : std::string("Someone");
}

const StationEntry* station_by_id(const WorldMirror& world, std::uint64_t id) {
  for (const StationEntry& s : world.stations)
    if (s.id == id) return &s;
  return nullptr;
}

const NodeState* node_by_id(const WorldMirror& world, std::uint64_t id) {
  for (const NodeState& n : world.node_states)
    if (n.reference == id) return &n;
  return nullptr;
}

std::string station_status(const WorldMirror& world, std::uint64_t id, bool walking) {
  const StationEntry* s = station_by_id(world, id);
  if (!s || !s->station) return "Working";
  if (walking) return fmt::format("Walking to {}", s->station->name);
  const std::string verb = fmt::format("{}ing", s->station->verb);
  for (const HeaderPlayer& p : world.header.players) {
    if (p.name != world.header.own_name) continue;
    if (p.recipe && p.recipe->station == s->station && !p.recipe->action.outputs.empty())
      return fmt::format("{} {}", verb, p.recipe->action.outputs.front().item->name);
    break;
  }
  return verb;
}

// The person who speaks the open dialogue's page: a key of the page may
// name another than the one spoken to. None when the player speaks it.
struct PageSpeaker {
  const game::NpcDef* person = nullptr;  // none when not found
};
std::optional<PageSpeaker> page_speaker(const SessionState& state, const WorldMirror* world) {
  if (!state.open_dialog || state.open_dialog->mode == DIALOGUE_CLOSED) return std::nullopt;
  const DialogueState& dialogue = *state.open_dialog;
  // A dialogue of no person is the player's own thought.
  if (dialogue.message) return std::nullopt;
  if (const game::NpcDef* named = dialogue_speaker_override(dialogue)) return PageSpeaker{named};
  const NpcEntry* n = world ? npc_by_id(*world, dialogue.subject) : nullptr;
  return PageSpeaker{n ? n->npc : nullptr};
}

// What a walk without another target is heading for.
std::string walk_status(const SessionState& state, const WorldMirror* world) {
  const PendingOrderArrival& goal = state.pending_order_arrival;
  if (goal.state == PendingOrderArrival::State::None) return "Walking";
  if (goal.target_kind == ArrivalKind::Person || goal.target_kind == ArrivalKind::Bank ||
      goal.target_kind == ArrivalKind::Market)
    return fmt::format("Walking to {}", npc_name(world, goal.target_id));
  if (goal.target_kind == ArrivalKind::Grave) return "Walking to your grave";
  return "Walking";
}

}  // namespace

std::uint64_t player_target(PlayerId player) {
  return std::uint64_t{player.index} | (std::uint64_t{player.generation} << 32);
}

bool same_target(const TargetMarkState& a, const TargetMarkState& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == 0) return a.tile == b.tile;
  if (a.kind == 5) return static_cast<std::uint32_t>(a.entity) == static_cast<std::uint32_t>(b.entity);
  return a.entity == b.entity;
}

std::optional<PlayerId> followed_player(const SessionState& state) {
  if (!state.followed_player || !std::holds_alternative<session_phase::Playing>(state.phase) || !state.world)
    return std::nullopt;
  if (state.target_mark.kind != 6 || state.target_mark.entity != player_target(*state.followed_player))
    return std::nullopt;
  return state.followed_player;
}

StatusText status_text(const SessionState& state) {
  const WorldMirror* world = state.world ? &*state.world : nullptr;
  const bool walking = world && !world->header.pending_steps.empty();
  const TargetMarkState& target = state.target_mark;
  const std::optional<PageSpeaker> speaker = page_speaker(state, world);
  const game::Monster* fought = fought_monster(state);
  const std::optional<PlayerId> followed = followed_player(state);
  // The gold box marks dealing, talking, following, working and fighting.
  const bool boxed = state.current_trade_offer || state.npc_trade_panel || state.bank_panel ||
                     state.market_panel.session || speaker.has_value() || followed ||
                     (world && (target.kind == 1 || target.kind == 2)) || fought != nullptr;
  auto said = [&](std::string text) { return StatusText{std::move(text), boxed}; };

  if (state.current_trade_offer) return said(fmt::format("Trading with {}", state.current_trade_offer->name));
  if (state.npc_trade_panel)
    return said(fmt::format("Trading with {}", state.npc_trade_panel->buyer ? state.npc_trade_panel->buyer->name
                                                                           : std::string_view("Someone")));
  if (state.bank_panel) return said(fmt::format("Banking with {}", npc_name(world, state.bank_panel->banker)));
  if (state.market_panel.session) return said("Trading at the market");
  if (speaker) {
    if (speaker->person) return said(fmt::format("{} {}", activity_word(speaker->person->verb), speaker->person->name));
    return said("Talking to Someone");
  }
  if (state.duel_window && state.duel_window->timer) {
    const std::optional<DuelBanner> banner = duel_banner(state);
    const TargetMarkState opponent{6, Tile{}, player_target(state.duel_window->opponent)};
    if ((banner && banner->text != "Duel!") || same_target(target, opponent))
      return said(fmt::format("Duelling {}", state.duel_window->name));
  }
  if (fought) return said(walking ? fmt::format("Walking to {}", fought->name) : fmt::format("Fighting {}", fought->name));
  if (followed) {
    for (const HeaderPlayer& p : world->header.players)
      if (p.id == *followed) return said(fmt::format("Following {}", p.name));
    return said("Following someone");
  }
  if (world && target.kind == 1) {
    const NodeState* n = node_by_id(*world, target.entity);
    const std::string_view name = n && n->node ? n->node->name : std::string_view("Resource");
    return said(walking ? fmt::format("Walking to {}", name) : fmt::format("Gathering {}", name));
  }
  if (world && target.kind == 2) return said(station_status(*world, target.entity, walking));
  return said(walking ? walk_status(state, world) : "Idle");
}

std::string_view activity_word(std::string_view verb) {
  if (verb == "Read") return "Reading";
  if (verb == "Listen") return "Listening to";
  if (verb == "Search") return "Searching";
  return "Talking to";
}

const game::Monster* fought_monster(const SessionState& state) {
  if (state.fights.fighting == 0 || !state.world) return nullptr;
  const WorldMirror& world = *state.world;
  for (const HeaderMonster& m : world.header.monsters)
    if (m.id == state.fights.fought_monster)
      return m.kind < world.monster_kinds.size() ? &world.monster_kinds[m.kind] : nullptr;
  return nullptr;
}

}  // namespace dm::client
