/*
 * Adds items to and takes them from whichever offer is open, and counts what it holds. Each public
 * function asks offer_rows first and turns to the sell panel only when there is no trade. A trade
 * is never edited here: a step is queued and the offer stays as it is. A sell offer is changed on
 * the spot, by copying its rows into lines, editing the copy and writing it back through
 * store_sell_rows.
 */
#include "client/screen/trade/offers.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "game/content/registry.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

namespace {

namespace ia = protocol::item_action;
namespace ts = protocol::trade_step;

constexpr std::uint8_t PERSON_SAYS_LINE = 5;

// Without a view of the pack this is an empty inventory, so every held count is 0 and nothing can
// be offered.
game::Inventory current_pack(const SessionState& state) {
  std::optional<InventoryView> view = current_view_copy(state);
  return view ? std::move(view->slots) : game::Inventory{};
}

// Adds up all piles of the item, since it may lie in several, and stops at the largest value
// instead of wrapping.
std::uint64_t count_in(const std::vector<game::ItemStack>& piles, const game::ItemDef* item) {
  std::uint64_t total = 0;
  for (const game::ItemStack& pile : piles)
    if (pile.item == item) total = base::saturating_add(total, pile.count);
  return total;
}

std::uint64_t count_in(const std::vector<NpcTradeRow>& rows, const game::ItemDef* item) {
  std::uint64_t total = 0;
  for (const NpcTradeRow& row : rows)
    if (row.item == item) total = base::saturating_add(total, row.count);
  return total;
}

// The trade's offered count of the item once the player's side is held to
// the pack: bound items drop out, counts go no higher than the pack's.
std::uint64_t clamped_offer(const SessionState& state, const protocol::TradeOffer& rows, const game::ItemDef& item) {
  if (item.bound) return 0;
  return std::min(count_in(rows.your_offer, &item), game::held_count(current_pack(state), item));
}

// The sell window's offer is kept twice, as drawn and as the item rules trim
// it; the drawn one leads and the other follows it.
void store_sell_rows(SessionState& state, const game::Offer& lines) {
  NpcTradePanel& panel = *state.npc_trade_panel;
  panel.rows.clear();
  for (const game::OfferLine& line : lines) panel.rows.push_back({line.item, line.count});
  if (state.sell_window) *state.sell_window = lines;
}

// Rows with no item or a zero count are dropped, so a later store_sell_rows removes them from the
// panel as well.
game::Offer sell_lines(const NpcTradePanel& panel) {
  game::Offer lines;
  for (const NpcTradeRow& row : panel.rows)
    if (row.item != nullptr && row.count > 0) lines.push_back({row.item, row.count});
  return lines;
}

void offer_to_trade(SessionState& state, const protocol::TradeOffer& rows, const game::ItemDef& item, std::uint64_t n) {
  if (item.bound) return;
  // Capping the offered count at the pack's first leaves the same room.
  const std::uint64_t available =
      base::saturating_sub(game::held_count(current_pack(state), item), count_in(rows.your_offer, &item));
  // With 10 in the pack and 4 offered, 6 are available. The minimum only decides whether a step is
  // queued at all; the step itself carries the n that was asked for.
  if (std::min(n, available) == 0 || !is_playing_in_world(state)) return;
  queue_item_action(state.item_actions, ia::TradeStep{ts::Offer{&item, n}});
}

void offer_to_buyer(SessionState& state, const game::ItemDef& item, std::uint64_t n) {
  const NpcTradePanel& panel = *state.npc_trade_panel;
  // The price test comes before the pack is looked at, so an item the buyer has no price for gets
  // the spoken refusal, even if it is bound. Without a buyer there is nobody to speak and nothing
  // is logged.
  if (panel.buyer == nullptr || !game::npc_price(*panel.buyer, item)) {
    if (panel.buyer != nullptr)
      push_log_line(state.log, LogLine{fmt::format("{}: {}", panel.buyer->name, panel.buyer->lines.no_use), {},
                                       PERSON_SAYS_LINE});
    return;
  }
  game::Offer lines = sell_lines(panel);
  // A bound item or nothing left to add is refused without a word.
  if (!game::add_to_offer(lines, current_pack(state), n, item)) return;
  store_sell_rows(state, lines);
}

}  // namespace

void offer_to_window(SessionState& state, const game::ItemDef* item, std::uint64_t count) {
  if (item == nullptr) return;
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) {
    offer_to_trade(state, *rows, *item, count);
  } else if (state.npc_trade_panel) {
    offer_to_buyer(state, *item, count);
  }
}

void take_from_window(SessionState& state, const game::ItemDef* item, std::uint64_t count) {
  if (item == nullptr) return;
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) {
    // An item that clamped_offer counts as 0, such as a bound one, queues no removal.
    if (clamped_offer(state, *rows, *item) > 0 && is_playing_in_world(state))
      queue_item_action(state.item_actions, ia::TradeStep{ts::RemoveOffer{item, count}});
  } else if (state.npc_trade_panel) {
    game::Offer lines = sell_lines(*state.npc_trade_panel);
    // Counts on an item having a single line, because each matching line is lowered by the full
    // count. Taking 8 from a line of 5 leaves 0, and the line is then erased so that no empty row
    // is stored.
    for (game::OfferLine& line : lines)
      if (line.item == item) line.count = base::saturating_sub(line.count, count);
    std::erase_if(lines, [](const game::OfferLine& line) { return line.count == 0; });
    store_sell_rows(state, lines);
  }
}

// The trade's count is held to what the pack has, while the sell window's is the plain sum of its
// rows.
std::uint64_t offered_count(const SessionState& state, const game::ItemDef* item) {
  if (item == nullptr) return 0;
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) return clamped_offer(state, *rows, *item);
  if (state.npc_trade_panel) return count_in(state.npc_trade_panel->rows, item);
  return 0;
}

}  // namespace dm::client
