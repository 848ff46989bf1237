/*
 * Words the status line: what the player is doing now, in a fixed order of precedence, and whether
 * it goes in the gold box. Everything is read from the session state, with names looked up by id
 * in the mirrored world; an id that is not found gives a general word such as "Someone". The
 * target mark's kind steers much of it: 1 is worded as gathering, 2 as station work, and 6 stands
 * for a player. The last overload does the work and the other two call it.
 */
#include "client/screen/log/status_line.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "client/art/text.hpp"
#include "client/session/duel_banner.hpp"
#include "client/session/quest_book.hpp"

namespace dm::client {

namespace {

const NpcEntry* npc_by_id(const WorldMirror& world, std::uint64_t id) {
  for (const NpcEntry& n : world.npcs)
    if (n.id == id) return &n;
  return nullptr;
}

// Accepts a null world, and falls back to "Someone" both for an unknown id and for an entry
// without a definition.
std::string_view npc_name(const WorldMirror* world, std::uint64_t id) {
  const NpcEntry* n = world ? npc_by_id(*world, id) : nullptr;
  return n && n->npc ? std::string_view(n->npc->name) : std::string_view("Someone");
}

// Writes the words over the text kept from the last frame, keeping its
// storage.
template <class... Args>
void say(std::string& text, fmt::format_string<Args...> format, Args&&... args) {
  text.clear();
  fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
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

// Goes from the vague to the exact: "Working" for an unknown station, "Walking to" it while steps
// remain, then the verb, with the product's name if it is known. The verb is stored without its
// ending, so "Cook" becomes "Cooking".
void station_status(const WorldMirror& world, std::uint64_t id, bool walking, std::string& text) {
  const StationEntry* s = station_by_id(world, id);
  if (!s || !s->station) return say(text, "Working");
  if (walking) return say(text, "Walking to {}", s->station->name);
  for (const HeaderPlayer& p : world.header.players) {
    if (p.name != world.header.own_name) continue;
    // The recipe must belong to this very station, or the line would name a product made
    // elsewhere. The first output stands for the recipe, so an empty list is ruled out before
    // front().
    if (p.recipe && p.recipe->station == s->station && !p.recipe->action.outputs.empty())
      return say(text, "{}ing {}", s->station->verb, p.recipe->action.outputs.front().item->name);
    break;
  }
  say(text, "{}ing", s->station->verb);
}

// The person who speaks the open dialogue's page: a key of the page may
// name another than the one spoken to. None when the player speaks it.
struct PageSpeaker {
  const game::NpcDef* person = nullptr;  // none when not found
};
// There are two kinds of nothing here: nullopt means no one is speaking and status_text goes on to
// other activities, while a null person still means a talk, shown as "Talking to Someone".
std::optional<PageSpeaker> page_speaker(const SessionState& state, const WorldMirror* world) {
  if (!state.open_dialog || state.open_dialog->mode == DialogueMode::Closed) return std::nullopt;
  const DialogueState& dialogue = *state.open_dialog;
  // A dialogue of no person is the player's own thought.
  if (dialogue.message) return std::nullopt;
  // The person named by the page comes before the dialogue's subject, who is looked up only
  // without one.
  if (const game::NpcDef* named = dialogue_speaker_override(dialogue)) return PageSpeaker{named};
  const NpcEntry* n = world ? npc_by_id(*world, dialogue.subject) : nullptr;
  return PageSpeaker{n ? n->npc : nullptr};
}

// What a walk without another target is heading for.
void walk_status(const SessionState& state, const WorldMirror* world, std::string& text) {
  // Only people, banks, markets and graves are named. The first three share a lookup, as their
  // target id is taken for a person's.
  const PendingOrderArrival& goal = state.pending_order_arrival;
  if (goal.state == PendingOrderArrival::State::None) return say(text, "Walking");
  if (goal.target_kind == ArrivalKind::Person || goal.target_kind == ArrivalKind::Bank ||
      goal.target_kind == ArrivalKind::Market)
    return say(text, "Walking to {}", npc_name(world, goal.target_id));
  if (goal.target_kind == ArrivalKind::Grave) return say(text, "Walking to your grave");
  say(text, "Walking");
}

}  // namespace

// Packs the index into the low 32 bits and the generation into the high ones: index 7 of
// generation 2 gives 8589934599. Two players who held the same index at different times therefore
// differ.
std::uint64_t player_target(PlayerId player) {
  return std::uint64_t{player.index} | (std::uint64_t{player.generation} << 32);
}

// What identifies a target depends on its kind: the tile for kind 0, the low 32 bits of the entity
// for kind 5, and the whole entity for the rest.
bool same_target(const TargetMarkState& a, const TargetMarkState& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == 0) return a.tile == b.tile;
  if (a.kind == 5) return static_cast<std::uint32_t>(a.entity) == static_cast<std::uint32_t>(b.entity);
  return a.entity == b.entity;
}

std::optional<PlayerId> followed_player(const SessionState& state) {
  if (!state.followed_player || !std::holds_alternative<session_phase::Playing>(state.phase) || !state.world)
    return std::nullopt;
  // The stored player alone is not enough: once the target mark points at something else, the
  // following counts as over. A result also guarantees that `state.world` is set, which
  // status_text relies on.
  if (state.target_mark.kind != 6 || state.target_mark.entity != player_target(*state.followed_player))
    return std::nullopt;
  return state.followed_player;
}

StatusText status_text(const SessionState& state) {
  StatusText status;
  status_text(state, status);
  return status;
}

void status_text(const SessionState& state, StatusText& out) {
  // An infinite width means that names are not shortened.
  status_text(state, out, std::numeric_limits<float>::infinity());
}

void status_text(const SessionState& state, StatusText& out, float shown_width) {
  // A name from the server as far as it can show, wherever in the line.
  const auto named = [shown_width](std::string_view name) {
    return std::isinf(shown_width) ? name : text_that_can_show(name, shown_width, STATUS_SIZE);
  };
  const WorldMirror* world = state.world ? &*state.world : nullptr;
  const bool walking = world && !world->header.pending_steps.empty();
  const TargetMarkState& target = state.target_mark;
  const std::optional<PageSpeaker> speaker = page_speaker(state, world);
  const game::Monster* fought = fought_monster(state);
  const std::optional<PlayerId> followed = followed_player(state);
  // The gold box marks dealing, talking, following, working and fighting.
  out.boxed = state.current_trade_offer || state.npc_trade_panel || state.bank_panel ||
              state.market_panel.session || speaker.has_value() || followed ||
              (world && (target.kind == 1 || target.kind == 2)) || fought != nullptr;
  std::string& text = out.text;

  // From here the first match wins: open trades, bank and market, then talk, duel, fight,
  // following, gathering, station work, walking and at last "Idle". Moving a branch changes what
  // shows when several hold at once.
  if (state.current_trade_offer) return say(text, "Trading with {}", named(state.current_trade_offer->name));
  if (state.npc_trade_panel)
    return say(text, "Trading with {}", state.npc_trade_panel->buyer ? state.npc_trade_panel->buyer->name
                                                                     : std::string_view("Someone"));
  if (state.bank_panel) return say(text, "Banking with {}", npc_name(world, state.bank_panel->banker));
  if (state.market_panel.session) return say(text, "Trading at the market");
  if (speaker) {
    if (speaker->person) return say(text, "{} {}", activity_word(speaker->person->verb), speaker->person->name);
    return say(text, "Talking to Someone");
  }
  if (state.duel_window && state.duel_window->timer) {
    const std::optional<DuelBanner> banner = duel_banner(state);
    // The tile is left blank because same_target compares only the entity for kind 6.
    const TargetMarkState opponent{6, Tile{}, player_target(state.duel_window->opponent)};
    // With a banner other than "Duel!" the duel is named whatever the target is. With "Duel!" or
    // no banner it is named only while the opponent is the target, so other activities can show.
    if ((banner && banner->text != "Duel!") || same_target(target, opponent))
      return say(text, "Duelling {}", named(state.duel_window->name));
  }
  if (fought) return walking ? say(text, "Walking to {}", fought->name) : say(text, "Fighting {}", fought->name);
  if (followed) {
    // The world can be read without a check, since followed_player gives nothing when there is
    // none. A player missing from the header becomes "someone".
    for (const HeaderPlayer& p : world->header.players)
      if (p.id == *followed) return say(text, "Following {}", named(p.name));
    return say(text, "Following someone");
  }
  if (world && target.kind == 1) {
    const NodeState* n = node_by_id(*world, target.entity);
    // An unknown node, or one without a definition, is called "Resource".
    const std::string_view name = n && n->node ? n->node->name : std::string_view("Resource");
    return walking ? say(text, "Walking to {}", name) : say(text, "Gathering {}", name);
  }
  if (world && target.kind == 2) return station_status(*world, target.entity, walking, text);
  if (walking) return walk_status(state, world, text);
  say(text, "Idle");
}

// Chosen to read well before a name, as in "Listening to" or "Searching". A verb not listed gives
// "Talking to", so a new one needs its own line here.
std::string_view activity_word(std::string_view verb) {
  if (verb == "Read") return "Reading";
  if (verb == "Listen") return "Listening to";
  if (verb == "Search") return "Searching";
  return "Talking to";
}

// Gives null when there is no fight or world, or when the monster is not among the header's. The
// pointer leads into the world's own list of kinds, so it is not to be kept once that list may
// change.
const game::Monster* fought_monster(const SessionState& state) {
  if (state.fights.fighting == 0 || !state.world) return nullptr;
  const WorldMirror& world = *state.world;
  for (const HeaderMonster& m : world.header.monsters)
    if (m.id == state.fights.fought_monster)
      return m.kind < world.monster_kinds.size() ? &world.monster_kinds[m.kind] : nullptr;
  return nullptr;
}

}  // namespace dm::client
