/*
 * Judges, call by call, whether the scene a scripted run asked for is there. observe() first turns
 * passing sights in the session state into marks that stay in ScriptProgress. pending_list() then
 * pairs each action option with whether it was asked for and whether it is done, partly from those
 * marks and partly from the panels open right now. The first entry asked for but not done becomes
 * the pending option. Once none is left, a latch skips the list, and the tick count and the chosen
 * moment are checked in turn.
 */
#include "client/shell/script_progress.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "client/session/motion/roamers.hpp"
#include "client/session/quest_book.hpp"

namespace dm::client {
namespace {

constexpr std::uint16_t GATHERING = 1;

// A dialogue that is present but in mode Closed counts as not open.
bool dialogue_open(const SessionState& state) {
  return state.open_dialog && state.open_dialog->mode != DialogueMode::Closed;
}

// No tick recorded means not reached. With tick 40 and after 0.5, this turns true once the display
// tick is 40.5.
bool reached(const std::optional<std::uint64_t>& tick, double display_tick, double after = 0.0) {
  return tick && display_tick >= static_cast<double>(*tick) + after;
}

// The followed player as the mirror lists him.
const HeaderPlayer* followed(const SessionState& state) {
  if (!state.world || !state.followed_player) return nullptr;
  const auto& players = state.world->header.players;
  const auto at = std::ranges::find(players, *state.followed_player, &HeaderPlayer::id);
  return at == players.end() ? nullptr : &*at;
}

// Marks are only set here, never cleared, so a dialogue or trade that closes again before the list
// gets to it still counts.
void observe(ScriptProgress& script, const SessionState& state) {
  if (dialogue_open(state)) script.dialogue_seen = true;
  if (state.trade_window || state.current_trade_offer) script.trade_seen = true;
  if (reached(state.fights.death_tick, state.display_tick)) script.attack_seen = true;
  if (!state.world) return;
  const WorldHeader& header = state.world->header;
  // A fight counts only with no steps pending and while the opponent's id is still among the
  // listed monsters. A death reached on the display, above, counts without either.
  if (state.fights.opponent && state.fights.fighting == 1 && header.pending_steps.empty()) {
    const std::uint32_t id = state.fights.opponent->first;
    if (std::ranges::any_of(header.monsters, [&](const HeaderMonster& m) { return m.id == id; }))
      script.attack_seen = true;
  }
  // Steps count only once the walk was sent; movement before that must not pass for it.
  if (!header.pending_steps.empty() && script.walk_sent) script.walk_moved = true;
  if (header.activity.kind == GATHERING && header.pending_steps.empty()) script.gather_seen = true;
  if (!is_playing(state)) return;
  if (const HeaderPlayer* other = followed(state)) {
    const Tile t = other->tile;
    // The record is replaced only when the followed player's tile changes, so its tick tells since
    // when he has been seen standing there. follow_done() measures its wait from it.
    if (!script.follow_target || script.follow_target->x != t.x || script.follow_target->y != t.y ||
        script.follow_target->level != t.level)
      script.follow_target = FollowTarget{t.x, t.y, t.level, header.tick};
  }
}

// The dialogue has nothing left for "--choose", "--pages" or "--answer" to do.
bool dialogue_finished(const ScriptProgress& script, const ScriptedActions& actions, const SessionState& state) {
  // No open dialogue counts as finished. That also holds before one has opened, which is why the
  // "--choose" entry checks the number of choices made as well.
  if (!dialogue_open(state)) return true;
  const DialogueState& dialogue = *state.open_dialog;
  // While a page is shown, all choices must be used up, and a page with answers also waits for an
  // asked answer not yet given. Past the last page only the number of pages turned matters.
  if (dialogue.page < dialogue.pages.size()) {
    const bool question = std::holds_alternative<dialogue_view::WithAnswers>(dialogue_page(dialogue));
    const bool waits_for_answer = question && actions.answer && !script.done.answer;
    return script.choices_made >= actions.choose.size() && !waits_for_answer;
  }
  return script.pages_turned >= actions.pages;
}

// Done when the own player stands still on the same level exactly one tile away, diagonals
// included, and at least three ticks after the other's tile last changed. With the target at 10,10
// since tick 50, standing at 11,9 is enough from tick 53; sharing his tile is not.
bool follow_done(const ScriptProgress& script, const SessionState& state) {
  const HeaderPlayer* other = followed(state);
  if (!is_playing(state) || other == nullptr || !script.follow_target) return false;
  const WorldHeader& header = state.world->header;
  const FollowTarget& target = *script.follow_target;
  const int dx = std::abs(static_cast<int>(header.own_tile.x) - static_cast<int>(target.x));
  const int dy = std::abs(static_cast<int>(header.own_tile.y) - static_cast<int>(target.y));
  return header.pending_steps.empty() && header.own_tile.level == target.level && std::max(dx, dy) == 1 &&
         header.tick >= target.tick + 3;
}

// The picked index is checked against the tile list before it is used, so a pick beyond the list's
// end just reads as not shown.
bool make_bar_shown(const ScriptedActions& actions, const SessionState& state) {
  if (!state.make_dialog) return false;
  const MakeDialog& dialog = *state.make_dialog;
  return dialog.picked && dialog.picked_tile < dialog.tiles.size() &&
         dialog.tiles[dialog.picked_tile] == actions.make_bar;
}

// One row of the waiting list. The option text is a view of a string literal, so it outlives the
// list.
struct Pending {
  std::string_view option;
  bool asked = false;
  bool done = false;
};

// The asked actions in the order they are waited for.
std::vector<Pending> pending_list(const ScriptProgress& script, const Options& options, const SessionState& state) {
  const ScriptedActions& a = options.actions;
  const ScriptProgress::Done& d = script.done;
  const WorldMirror* world = state.world ? &*state.world : nullptr;
  // Standing on the asked tile is enough, and so is having moved and come to rest elsewhere: a
  // walk that ends short of its goal does not hold the run up for ever.
  const bool walk_there = world && world->header.pending_steps.empty() && a.walk &&
                          ((world->header.own_tile.x == a.walk->first && world->header.own_tile.y == a.walk->second) ||
                           script.walk_moved);
  const bool market_open = state.market_panel.session.has_value();
  const bool finished = dialogue_finished(script, a, state);
  // True while the quest sheet on show belongs to a quest with an open step; "--open-quest" keeps
  // waiting as long as it is.
  const bool quest_shown_open = state.quest_book && state.open_quest_sheet &&
                                quest_has_open_step(*state.quest_book, *state.open_quest_sheet);
  // Row order decides which option is named when several are unfinished. Every row's state is
  // worked out even if its option was not asked for, so each must guard its own optionals, as
  // "--climb" does for the world and the starting level.
  return {
      {"--drop", a.drop.has_value(), d.drop},
      {"--walk", a.walk.has_value(), walk_there},
      {"--gather", a.gather.has_value(), script.gather_seen},
      {"--make", a.make != nullptr, script.make_done},
      {"--wear", !a.wear.empty(), script.worn >= a.wear.size()},
      {"--eat", a.eat, d.eat},
      {"--grave", a.grave, state.open_grave.has_value()},
      {"--climb", a.climb, script.climb_from && world && *script.climb_from != world->header.own_tile.level},
      {"--attack", a.attack.has_value(), script.attack_seen},
      {"--say", a.say.has_value(), d.say},
      {"--open-make", a.open_make != nullptr, state.make_dialog.has_value()},
      {"--make-bar", a.make_bar != nullptr, make_bar_shown(a, state)},
      // "--trade" goes to a person who buys things: what it opens is his sell window.
      {"--trade", a.trade, state.npc_trade_panel.has_value()},
      {"--bank", a.bank, state.bank_panel.has_value()},
      {"--spoils", a.spoils, state.bank_panel && state.bank_panel->loot_view},
      {"--search", a.search.has_value(), d.search},
      {"--wheel", a.wheel.has_value(), d.wheel},
      {"--trade-with", a.trade_with || a.trade_back, script.trade_seen},
      {"--offer", !a.offer.empty(), d.offer},
      {"--sell", a.sell, d.sell},
      {"--pick", a.pick != nullptr, d.pick},
      {"--right-click", a.right_click, d.right_click},
      {"--drag", a.drag.has_value(), d.drag},
      {"--market", a.market, market_open},
      {"--market-item", a.market_item != nullptr, d.market_item},
      {"--chart", a.chart.has_value(), d.chart},
      {"--market-tab", a.market_tab.has_value(), d.market_tab},
      {"--modify", a.modify.has_value(), d.modify},
      {"--market-slot", a.market_slot.has_value(), d.market_slot},
      {"--order", a.order.has_value(), d.order},
      {"--talk", a.talk != nullptr, script.dialogue_seen},
      {"--choose", !a.choose.empty(), finished && script.choices_made >= a.choose.size()},
      {"--pages", a.pages != 0, finished},
      {"--answer", a.answer.has_value(), d.answer},
      {"--open-quest", options.open_quest.has_value(), d.open_quest && !quest_shown_open},
      {"--message", a.message.has_value(), d.message},
      {"--follow", a.follow.has_value(), follow_done(script, state)},
      {"--mute", a.mute || a.unmute, d.mute},
  };
}

// These conditions are read live, and the speech can be gone a few frames later; the caller
// therefore remembers a hit.
bool moment_holds(Moment moment, const SessionState& state) {
  const FightMirror& fights = state.fights;
  switch (moment) {
    case Moment::Death: return reached(fights.death_tick, state.display_tick);
    case Moment::Meal: return reached(fights.last_meal_tick, state.display_tick);
    // The shot counts only half a tick after its own tick.
    case Moment::Shot: return reached(fights.last_shot_tick, state.display_tick, 0.5);
    case Moment::Said: {
      const std::vector<game::Roamer> roamers = collect_roamers(state);
      return std::ranges::any_of(roamers, [](const game::Roamer& r) {
        return r.kind == game::PersonKind::OwnPlayer && r.chat.has_value();
      });
    }
  }
  // Reached only for a value that no case names.
  return false;
}

}  // namespace

// Must be called on successive frames with the same ScriptProgress, since brief events are caught
// only if a call sees them.
bool scripted_scene_ready(ScriptProgress& script, const Options& options, const SessionState& state) {
  observe(script, state);
  if (!script.all_done) {
    script.pending_option.clear();
    for (const Pending& p : pending_list(script, options, state)) {
      if (p.asked && !p.done) {
        script.pending_option = std::string(p.option);
        return false;
      }
    }
    // From here on the list is not consulted again, so a panel that closes during the waits below
    // cannot undo the finished actions.
    script.all_done = true;
  }
  // Even with a skip of 0 this waits for a world to exist, and it names "--skip" meanwhile.
  if (!state.world || state.world->header.tick < options.skip) {
    script.pending_option = "--skip";
    return false;
  }
  if (!options.actions.after || script.moment_seen) return true;
  if (moment_holds(*options.actions.after, state)) {
    script.moment_seen = true;
    return true;
  }
  script.pending_option = "--after";
  return false;
}

}  // namespace dm::client
