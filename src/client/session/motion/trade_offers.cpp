/*
 * Edits and reads the offers of two windows. For a trade with another player, changes go out as
 * queued steps and offer_rows replays the sent ones over the server's record; for a buying person,
 * the panel's rows are rewritten on the spot. The entry points that add, remove or count ask
 * offer_rows first and turn to the panel only when it gives nothing. The rest prepares lines for
 * display: the partner's offer with its changes, and the prices and whole units a buyer pays for.
 */
#include "client/session/motion/trade_offers.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/trade_window.hpp"
#include "game/content/registry.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

namespace {

namespace ia = protocol::item_action;
namespace ts = protocol::trade_step;


// Without an inventory view the pack is empty, so offers are measured against no items.
game::Inventory current_pack(const SessionState& state) {
  std::optional<InventoryView> view = current_view_copy(state);
  return view ? std::move(view->slots) : game::Inventory{};
}

// Sums the piles of one item; the total stops at the largest value instead of wrapping round to a
// small count.
std::uint64_t count_in(const std::vector<game::ItemStack>& piles, const game::ItemDef* item) {
  std::uint64_t total = 0;
  for (const game::ItemStack& pile : piles)
    if (pile.item == item) total = base::saturating_add(total, pile.count);
  return total;
}

std::uint64_t count_in(const game::Offer& rows, const game::ItemDef* item) {
  std::uint64_t total = 0;
  for (const game::OfferLine& row : rows)
    if (row.item == item) total = base::saturating_add(total, row.count);
  return total;
}

// The trade's offered count of the item once the player's side is held to
// the pack: bound items drop out, counts go no higher than the pack's.
std::uint64_t clamped_offer(const SessionState& state, const protocol::TradeOffer& rows, const game::ItemDef& item) {
  if (item.bound) return 0;
  return std::min(count_in(rows.your_offer, &item), game::held_count(current_pack(state), item));
}

// Leaves out rows without an item or with a zero count, so edits start from usable lines.
game::Offer sell_lines(const NpcTradePanel& panel) {
  game::Offer lines;
  for (const game::OfferLine& row : panel.rows)
    if (row.item != nullptr && row.count > 0) lines.push_back(row);
  return lines;
}

void offer_to_trade(SessionState& state, const protocol::TradeOffer& rows, const game::ItemDef& item, std::uint64_t n) {
  if (item.bound) return;
  // Capping the offered count at the pack's first leaves the same room.
  const std::uint64_t available =
      base::saturating_sub(game::held_count(current_pack(state), item), count_in(rows.your_offer, &item));
  if (std::min(n, available) == 0 || !is_playing_in_world(state)) return;
  // The step carries the full n; `available` only decides whether it is worth sending. With 10
  // held, 7 offered and n 5, room for 3 remains and the step still says 5.
  queue_item_action(state.item_actions, ia::TradeStep{ts::Offer{&item, n}});
}

// The caller must have checked that npc_trade_panel is set, as it is dereferenced at once.
void offer_to_buyer(SessionState& state, const game::ItemDef& item, std::uint64_t n) {
  const NpcTradePanel& panel = *state.npc_trade_panel;
  if (panel.buyer == nullptr || !game::npc_price(*panel.buyer, item)) {
    if (panel.buyer != nullptr)
      push_log_line(state.log, LogLine{fmt::format("{}: {}", panel.buyer->name, panel.buyer->lines.no_use), {},
                                       LogLineKind::PersonSays});
    return;
  }
  // Works on a copy, so a refused addition leaves the panel's rows as they were.
  game::Offer lines = sell_lines(panel);
  // A bound item or nothing left to add is refused without a word.
  if (!game::add_to_offer(lines, current_pack(state), n, item)) return;
  state.npc_trade_panel->rows = std::move(lines);
}

// My offer limited to what the pack holds, bound items left out, equal
// items merged.
game::Offer clipped_offer(const std::vector<game::ItemStack>& mine, const game::Inventory& pack) {
  game::Offer clipped;
  for (const game::ItemStack& pile : mine) {
    if (pile.item == nullptr || pile.item->bound) continue;
    auto line = std::find_if(clipped.begin(), clipped.end(), [&](const game::OfferLine& l) { return l.item == pile.item; });
    // `held` covers the whole pack, so what earlier piles of the item took is subtracted first.
    // With 5 held, piles of 3 and 4 give 3, then 2, merged into one line of 5.
    const std::uint64_t held = game::held_count(pack, *pile.item);
    const std::uint64_t already = line == clipped.end() ? 0 : line->count;
    const std::uint64_t take = std::min(pile.count, base::saturating_sub(held, already));
    if (take == 0) continue;
    if (line == clipped.end())
      clipped.push_back({pile.item, take});
    else
      line->count = base::saturating_add(line->count, take);
  }
  return clipped;
}

}  // namespace

void offer_to_window(SessionState& state, const game::ItemDef* item, std::uint64_t count) {
  if (item == nullptr) return;
  // Uses the replayed rows, not the server's record alone, so steps already sent count towards
  // what is offered.
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) {
    offer_to_trade(state, *rows, *item, count);
  } else if (state.npc_trade_panel) {
    offer_to_buyer(state, *item, count);
  }
}

void take_from_window(SessionState& state, const game::ItemDef* item, std::uint64_t count) {
  if (item == nullptr) return;
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) {
    // Sends nothing when none of the item is effectively offered. The count is not capped here;
    // the replay in offer_rows limits it to the line.
    if (clamped_offer(state, *rows, *item) > 0 && is_playing_in_world(state))
      queue_item_action(state.item_actions, ia::TradeStep{ts::RemoveOffer{item, count}});
  } else if (state.npc_trade_panel) {
    game::Offer lines = sell_lines(*state.npc_trade_panel);
    // Taking more than a row holds empties it: 5 from a row of 3 leaves 0, and the row is then
    // dropped.
    for (game::OfferLine& line : lines)
      if (line.item == item) line.count = base::saturating_sub(line.count, count);
    std::erase_if(lines, [](const game::OfferLine& line) { return line.count == 0; });
    state.npc_trade_panel->rows = std::move(lines);
  }
}

void close_trade_window(SessionState& state) {
  // With no trade open or about to open, no Close step is queued. Otherwise the local state is
  // cleared even when the player is not in the world to send it.
  if (!state.current_trade_offer && !state.trade_window && !state.pending_trade_opening.due) return;
  state.current_trade_offer.reset();
  release_trade_window(state);
  if (is_playing_in_world(state)) queue_item_action(state.item_actions, ia::TradeStep{protocol::trade_step::Close{}});
}

void close_duel_window(SessionState& state) {
  // A window whose timer is set stays open, and no step is sent.
  if (!state.duel_window || state.duel_window->timer) return;
  state.duel_window.reset();
  if (is_playing_in_world(state)) queue_item_action(state.item_actions, ia::DuelStep{protocol::duel_step::Close{}});
}

std::uint64_t offered_count(const SessionState& state, const game::ItemDef* item) {
  if (item == nullptr) return 0;
  // The trade's count is held to the pack, while the panel's rows below are summed as they stand.
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) return clamped_offer(state, *rows, *item);
  if (state.npc_trade_panel) return count_in(state.npc_trade_panel->rows, item);
  return 0;
}

// Replays the sent trade steps in order over a copy of the server's offer, so each step sees the
// result of those before it.
std::optional<protocol::TradeOffer> offer_rows(const SessionState& state) {
  if (!state.current_trade_offer) return std::nullopt;
  const protocol::TradeOffer& server = *state.current_trade_offer;
  protocol::TradeOffer copy{server.counterpart,    {},
                            server.your_offer,     server.their_offer,
                            server.you_accepted,   server.they_accepted,
                            server.trade_number,   server.their_free_slots};
  game::Inventory pack;
  if (std::optional<InventoryView> view = current_view_copy(state)) pack = std::move(view->slots);

  for (const protocol::ItemAction& action : state.item_actions.sent) {
    const auto* queued = std::get_if<protocol::item_action::TradeStep>(&action);
    if (queued == nullptr) continue;
    // The clipped rows are stored only if the step changes something; otherwise the server's rows
    // stay as they are. That is why clamped_offer applies the pack's limit again for its callers.
    game::Offer clipped = clipped_offer(copy.your_offer, pack);
    bool changed = false;
    if (const auto* add = std::get_if<protocol::trade_step::Offer>(&queued->step)) {
      changed = add->item != nullptr && game::add_to_offer(clipped, pack, add->count, *add->item).has_value();
    } else if (const auto* remove = std::get_if<protocol::trade_step::RemoveOffer>(&queued->step)) {
      auto line = std::find_if(clipped.begin(), clipped.end(),
                               [&](const game::OfferLine& l) { return l.item == remove->item; });
      if (line != clipped.end()) {
        // Removal stops at what the line holds: asking 10 from a line of 4 takes 4 and erases the
        // line.
        const std::uint64_t taken = std::min(remove->count, line->count);
        line->count -= taken;
        if (line->count == 0) clipped.erase(line);
        changed = taken > 0;
      }
    } else if (const auto* accept = std::get_if<protocol::trade_step::Accept>(&queued->step)) {
      // An accept counts only for the revision reached so far in the replay. If the record is at 4
      // and an offer changes it, an accept of 5 counts and one of 4 does not.
      if (accept->trade_number == copy.trade_number) copy.you_accepted = true;
    }
    // An accept also ends here, as `changed` stays false; otherwise the resets below would clear
    // the flag it just set.
    if (!changed) continue;
    copy.your_offer.clear();
    for (const game::OfferLine& line : clipped) copy.your_offer.push_back({line.item, line.count});
    copy.trade_number += 1;  // wraps as the revision's u32 does
    // A change to the rows withdraws both acceptances, so the player's must be given again by a
    // later step.
    copy.you_accepted = false;
    copy.they_accepted = false;
  }
  return copy;
}

std::vector<OfferChange> offer_changes(std::span<const TradeChange> changes) {
  std::vector<OfferChange> out;
  out.reserve(changes.size());
  for (const TradeChange& c : changes) {
    // Tags other than Removed are shown as Changed.
    const OfferChange::Tag tag =
        c.tag == TradeChange::Tag::Removed ? OfferChange::Tag::TakenOut : OfferChange::Tag::Changed;
    out.push_back({tag, c.item, c.count});
  }
  return out;
}

std::vector<OfferLine> offer_lines(const protocol::TradeOffer& offer, std::span<const OfferChange> changes,
                                   std::span<const game::ItemStack> previous) {
  std::vector<OfferLine> lines;
  lines.reserve(offer.their_offer.size());
  for (const game::ItemStack& pile : offer.their_offer) {
    OfferLine line{pile.item, pile.count};
    for (const OfferChange& c : changes) {
      if (c.tag == OfferChange::Tag::None || c.item != pile.item) continue;
      line.change = c.tag;
      line.change_count = c.count;
      break;
    }
    lines.push_back(line);
  }
  // Each item taken out goes back at its place in the previous order.
  struct TakenOut {
    std::size_t position;
    OfferLine line;
  };
  std::vector<TakenOut> taken;
  for (const OfferChange& c : changes) {
    if (c.tag != OfferChange::Tag::TakenOut) continue;
    auto was = std::find_if(previous.begin(), previous.end(), [&](const game::ItemStack& p) { return p.item == c.item; });
    // An item not found in the previous offer gets the largest position, which sorts it last and
    // places it at the end.
    const std::size_t position = was == previous.end() ? std::numeric_limits<std::size_t>::max()
                                                       : static_cast<std::size_t>(was - previous.begin());
    taken.push_back({position, {c.item, c.count, OfferChange::Tag::TakenOut, c.count}});
  }
  // Insertion must go from the lowest place up, so that earlier lines push later ones to their old
  // places. Before: A, B, C; now only C. A goes in at 0, B at 1, giving A, B, C; starting with B
  // would end in A, C, B. Equal positions keep the order of the changes.
  std::stable_sort(taken.begin(), taken.end(), [](const TakenOut& a, const TakenOut& b) { return a.position < b.position; });
  for (const TakenOut& t : taken) {
    const std::size_t at = std::min(t.position, lines.size());
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), t.line);
  }
  return lines;
}

std::vector<PricedPile> sell_prices(const NpcTradePanel& offer) {
  std::vector<PricedPile> rows;
  rows.reserve(offer.rows.size());
  for (const game::OfferLine& pile : offer.rows) {
    std::uint64_t price = 0;
    // Integer division pays for whole units only: 7 pieces at 5 coins per 3 make 2 units, so 10
    // coins. An unpriced row stays with price 0, which keeps the result in step with the panel's
    // rows.
    if (const auto p = usable_price(offer.buyer, pile.item)) price = base::saturating_mul(p->coins, pile.count / p->per);
    rows.push_back({pile.item, pile.count, price});
  }
  return rows;
}

std::vector<game::ItemStack> sellable_piles(const NpcTradePanel& offer) {
  std::vector<game::ItemStack> piles;
  for (const game::OfferLine& row : offer.rows) {
    if (row.item == nullptr) continue;
    const auto p = usable_price(offer.buyer, row.item);
    // The remainder is what the price cannot cover: 7 pieces per 3 leave 1 unsold and 6 kept.
    // Without a usable price the whole count is unsold and the pile drops out.
    const std::uint64_t unsold = p ? row.count % p->per : row.count;
    const std::uint64_t kept = base::saturating_sub(row.count, unsold);
    if (kept > 0) piles.push_back({row.item, kept});
  }
  return piles;
}

std::optional<game::Price> usable_price(const game::NpcDef* buyer, const game::ItemDef* item) {
  if (buyer == nullptr || item == nullptr) return std::nullopt;
  std::optional<game::Price> price = game::npc_price(*buyer, *item);
  // sell_prices and sellable_piles divide by `per` with no test of their own and rely on this one.
  if (!price || price->per == 0) return std::nullopt;
  return price;
}

}  // namespace dm::client
