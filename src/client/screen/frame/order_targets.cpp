/*
 * Turns an arrival target into a walk order and later into an open panel. act_toward_target checks
 * that the target is still in the world mirror, then opens it at once, or sends an order and may
 * record the target in pending_order_arrival. open_order_target looks everything up again by id,
 * since the world can change during the walk. The target's third and fourth words carry a pack
 * slot or an item index through the wait, so the panel can open already filled in.
 */
#include "client/screen/frame/order_targets.hpp"

#include <algorithm>
#include <utility>

#include "client/session/motion/trade_offers.hpp"
#include "client/session/market/quotes.hpp"
#include "client/screen/frame/session_orders.hpp"
#include "client/session/make_dialogs.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/closers.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/town_book.hpp"
#include "game/content/registry.hpp"
#include "game/quests.hpp"

namespace dm::client {

namespace {

namespace act = protocol::client_action;

// The pointer refers into the mirror's own list, so it must not be kept once that list changes.
const NpcEntry* npc_of(const WorldMirror& m, std::uint64_t id) {
  for (const NpcEntry& n : m.npcs)
    if (n.id == id) return &n;
  return nullptr;
}
const StationEntry* station_of(const WorldMirror& m, std::uint64_t id) {
  for (const StationEntry& s : m.stations)
    if (s.id == id) return &s;
  return nullptr;
}
bool serves(const game::NpcDef& def, game::NpcService s) {
  return std::find(def.services.begin(), def.services.end(), s) != def.services.end();
}

// Items travel in an arrival target by their registry index.
const game::ItemDef* item_of(std::uint64_t word) {
  // The range is checked before the cast, so a word above 65535 gives no item instead of being cut
  // down to the index of another one.
  if (word > 0xffffu) return nullptr;
  return game::item_by_index(static_cast<game::RegistryIndex>(word));
}

// Grave breaks out of the switch to the last return, so the function returns a value on every
// path.
protocol::ClientAction action_of(const ArrivalTarget& goal) {
  switch (goal.kind) {
    case ArrivalKind::Station: return act::UseStation{goal.id};
    case ArrivalKind::Person: return act::TradeNpc{goal.id};
    case ArrivalKind::Bank: return act::BankAt{goal.id};
    case ArrivalKind::Market: return act::MarketAt{goal.id};
    case ArrivalKind::Grave: break;
  }
  return act::OpenGrave{goal.id};
}

// A banker and a broker are walked to like any other person; only the action from action_of tells
// them apart.
game::OrderTarget target_of(const ArrivalTarget& goal) {
  switch (goal.kind) {
    case ArrivalKind::Station: return game::order_target::Station{goal.id};
    case ArrivalKind::Grave: return game::order_target::Grave{goal.id};
    case ArrivalKind::Person:
    case ArrivalKind::Bank:
    case ArrivalKind::Market: break;
  }
  return game::order_target::Person{goal.id};
}

void keep_pending(SessionState& state, const ArrivalTarget& goal) {
  PendingOrderArrival& p = state.pending_order_arrival;
  // Cleared first, so that nothing from an earlier order remains in fields not set below.
  p = PendingOrderArrival{};
  p.state = PendingOrderArrival::State::Waiting;
  p.target_kind = goal.kind;
  p.target_id = goal.id;
  // Both words are kept so that the panel can still be opened for the same slot or item on
  // arrival.
  p.words = {goal.third, goal.fourth};
}

void close_for_a_panel(SessionState& state) {
  close_open_dialog(state);
  state.amount_prompt = AmountPrompt{};
  state.selected_pack_slot.reset();
}

}  // namespace

// A null item and one without a registry index give the same word, so callers need no check of
// their own.
std::uint64_t arrival_item(const game::ItemDef* item) {
  if (item == nullptr) return NO_ARRIVAL_ITEM;
  const auto index = game::item_index_of(*item);
  return index ? std::uint64_t{*index} : NO_ARRIVAL_ITEM;
}

// Returns the message to send, or none when the target is gone, no path goal exists, the panel
// opened without an order, or walk_order gave nothing.
std::optional<protocol::ClientMessage> act_toward_target(SessionState& state, const ArrivalTarget& goal) {
  if (!is_playing_in_world(state)) return std::nullopt;
  const WorldMirror& m = *state.world;
  const NpcEntry* npc = nullptr;
  // These three kinds share the list of people, so one lookup by id serves them all.
  if (goal.kind == ArrivalKind::Person || goal.kind == ArrivalKind::Bank || goal.kind == ArrivalKind::Market) {
    npc = npc_of(m, goal.id);
    if (npc == nullptr) return std::nullopt;
  } else if (goal.kind == ArrivalKind::Station) {
    if (station_of(m, goal.id) == nullptr) return std::nullopt;
  } else if (goal.kind == ArrivalKind::Grave) {
    const auto& graves = m.header.graves;
    if (std::none_of(graves.begin(), graves.end(), [&](const GraveMark& g) { return g.id == goal.id; }))
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  const std::optional<game::PathGoal> path_goal = target_goal(state, target_of(goal));
  if (!path_goal) return std::nullopt;

  bool open_at_once = false;
  // Steps still pending would carry the player on, so standing at the goal counts only when none
  // are left.
  if (m.header.pending_steps.empty() && goal_reached_here(state, *path_goal)) {
    switch (goal.kind) {
      case ArrivalKind::Station:
        // An older pending arrival is dropped, or it could still open its own panel over this one.
        state.pending_order_arrival = PendingOrderArrival{};
        open_order_target(state, goal);
        return std::nullopt;
      case ArrivalKind::Person:
      case ArrivalKind::Bank:
        // A bank whose contents are not known yet is asked for first.
        if (goal.kind == ArrivalKind::Bank && !state.bank) {
          open_at_once = true;
          break;
        }
        open_order_target(state, goal);
        return std::nullopt;
      case ArrivalKind::Market:
        open_at_once = true;
        break;
      case ArrivalKind::Grave:
        // A grave opens without an order only if its contents are in the mirror; a mark in the
        // header is not enough. Otherwise OpenGrave is sent first.
        if (m.grave && m.grave->id == goal.id) {
          open_order_target(state, goal);
          return std::nullopt;
        }
        open_at_once = true;
        break;
    }
  }
  const protocol::ClientAction order = action_of(goal);
  std::optional<protocol::ClientMessage> sent = walk_order(state, order);
  if (!sent) return std::nullopt;
  const auto* act_message = std::get_if<protocol::client_message::Act>(&*sent);
  // walk_order may return a different message. Only when it carries this very order is the target
  // kept or opened; otherwise the pending arrival stays as it was.
  if (act_message != nullptr && act_message->action == order) {
    if (goal.kind == ArrivalKind::Market) wanted_quote_items(state);
    // For a player already at the target, only a market opens here, right after its order is made.
    // A bank without known contents and a grave still wait as pending, because their panels need
    // data that the order asks for.
    if (!open_at_once || goal.kind == ArrivalKind::Bank || goal.kind == ArrivalKind::Grave)
      keep_pending(state, goal);
    else
      open_order_target(state, goal);
  }
  return sent;
}

void open_order_target(SessionState& state, const ArrivalTarget& goal) {
  if (!state.world) return;
  const WorldMirror& m = *state.world;
  switch (goal.kind) {
    case ArrivalKind::Station: {
      if (!is_playing_in_world(state)) return;
      const StationEntry* station = station_of(m, goal.id);
      if (station == nullptr || station->station == nullptr) return;
      // A station of this use opens the town book and has no make dialog.
      if (station->station->opens == game::StationUse::Book) {
        close_open_dialog(state);
        open_town_book(state);
        return;
      }
      std::optional<InventoryView> made;
      const InventoryView* view = current_view(state, made);
      // Without an inventory view the dialog is built from an empty inventory.
      std::optional<MakeDialog> dialog = make_dialog_for_station(*station->station, goal.id, item_of(goal.third),
                                                                 view ? view->slots : game::Inventory{});
      // Checked before anything is closed, so a station that yields no dialog leaves the open one
      // in place.
      if (!dialog) return;
      close_open_dialog(state);
      state.make_dialog = std::move(*dialog);
      return;
    }
    case ArrivalKind::Person: {
      if (!is_playing_in_world(state)) return;
      const NpcEntry* npc = npc_of(m, goal.id);
      if (npc == nullptr || npc->npc == nullptr) return;
      close_trade_window(state);
      // A person who buys items gets the trade panel; one who buys nothing can only speak the
      // lines in closed.
      if (!npc->npc->buys.empty()) {
        game::Offer offer;
        if (const game::ItemDef* item = item_of(goal.fourth)) {
          std::optional<InventoryView> made;
          const InventoryView* view = current_view(state, made);
          // The pack may have changed during the walk. The offer is filled only if the slot still
          // holds the same item and this person has a price for it; otherwise the panel opens with
          // an empty offer.
          if (view && goal.third < view->slots.size() && view->slots[goal.third] &&
              view->slots[goal.third]->item == item && game::npc_price(*npc->npc, *item))
            (void)game::add_to_offer(offer, view->slots, ~std::uint64_t{0}, *item);
        }
        close_for_a_panel(state);
        state.npc_trade_panel = NpcTradePanel{std::move(offer), goal.id, npc->npc};
        return;
      }
      close_open_dialog(state);
      state.selected_pack_slot.reset();
      // The previous dialog is already closed here, so a person without lines leaves no dialog
      // open.
      if (npc->npc->closed.empty()) return;
      std::vector<game::DialoguePage> pages;
      for (std::string_view line : npc->npc->closed) pages.push_back(game::one_line_page(line));
      open_dialogue(state.open_dialog, std::move(pages), DialogueFollowUp{}, false, 0, goal.id);
      return;
    }
    case ArrivalKind::Bank:
    case ArrivalKind::Market: {
      if (!is_playing_in_world(state)) return;
      const NpcEntry* npc = npc_of(m, goal.id);
      if (npc == nullptr || npc->npc == nullptr) return;
      // The id only proves that the person exists, so the service is checked too: a bank order
      // never opens a panel at someone who does not serve as a banker.
      if (!serves(*npc->npc, goal.kind == ArrivalKind::Bank ? game::NpcService::Bank : game::NpcService::Market)) return;
      close_trade_window(state);
      close_for_a_panel(state);
      if (goal.kind == ArrivalKind::Bank) {
        state.bank_panel = BankPanel{};
      } else {
        MarketSession market;
        market.broker = goal.id;
        state.market_panel.session = std::move(market);
        // Comes after the session is stored, so the call sees the new market.
        wanted_quote_items(state);
      }
      return;
    }
    case ArrivalKind::Grave:
      // The contents in the mirror must belong to this grave; until they do, the call changes
      // nothing.
      if (!m.grave || m.grave->id != goal.id) return;
      close_open_dialog(state);
      state.open_grave = goal.id;
      return;
  }
}

}  // namespace dm::client
