/*
 * Works out what an open trade, merchant window or bank adds to the pack's cells and tooltips.
 * Offered amounts are gathered as stacks and then spread over the slots by game::covered_counts,
 * so a count can be read by slot index. The counts look at a player trade before the merchant's
 * window, while the tooltip lines look at the merchant first and put the bank's line last.
 */
#include "client/screen/side/pack_hints.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/session/motion/trade_offers.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {

namespace {

using palette::bytes;

// Each item's total once, in the order first met.
void add_total(std::vector<game::ItemStack>& totals, const game::ItemDef* item, std::uint64_t count) {
  // Items are matched by the address of their definition, and a sum too large for the count stays
  // at its maximum instead of wrapping.
  for (game::ItemStack& t : totals)
    if (t.item == item) {
      t.count = base::saturating_add(t.count, count);
      return;
    }
  totals.push_back({item, count});
}

std::vector<std::uint64_t> spread(std::vector<game::ItemStack> totals, const game::Inventory& pack) {
  std::vector<game::ItemStack> slots;
  slots.reserve(pack.size());
  // An empty slot still adds an entry, a null item with count 0, so that entry i keeps meaning
  // pack slot i.
  for (const auto& slot : pack) slots.push_back(slot ? *slot : game::ItemStack{nullptr, 0});
  return game::covered_counts(totals, slots);
}

const game::NpcDef* merchant(const SessionState& state) {
  return state.npc_trade_panel ? state.npc_trade_panel->buyer : nullptr;
}

}  // namespace

std::vector<std::uint64_t> offered_counts(const SessionState& state, const game::Inventory& pack) {
  if (const std::optional<protocol::TradeOffer> rows = offer_rows(state)) {
    std::vector<game::ItemStack> totals;
    // Bound items and piles without an item are left out of the totals.
    for (const game::ItemStack& pile : rows->your_offer)
      if (pile.item && !pile.item->bound) add_total(totals, pile.item, pile.count);
    // An offer of 50 with only 30 in the pack counts as 30; this has to follow the merging, since
    // the limit applies to the item's whole total.
    for (game::ItemStack& t : totals) t.count = std::min(t.count, game::held_count(pack, *t.item));
    return spread(std::move(totals), pack);
  }
  if (state.npc_trade_panel) {
    std::vector<game::ItemStack> piles;
    for (const game::OfferLine& row : state.npc_trade_panel->rows)
      if (row.item) piles.push_back({row.item, row.count});
    return spread(std::move(piles), pack);
  }
  // Empty is not the same as a zero for each slot, so test for it before indexing by slot.
  return {};
}

std::optional<std::string_view> deposit_word(const SessionState& state) {
  if (!state.bank_panel || state.current_trade_offer || state.npc_trade_panel) return std::nullopt;
  static constexpr std::array<std::string_view, 5> WORDS = {"1", "5", "10", "X", "all"};
  // The setting's numeric value is the index, so its enumerators must stay in the order of these
  // words.
  return WORDS[static_cast<std::size_t>(state.bank_click_amount)];
}

std::vector<TooltipLine> pack_window_lines(const SessionState& state, const game::ItemDef& item, std::uint64_t count,
                                           std::uint64_t offered) {
  std::vector<TooltipLine> lines;
  if (const game::NpcDef* buyer = merchant(state)) {
    if (std::optional<TooltipLine> price = sell_price_text(*buyer, item)) {
      lines.push_back(std::move(*price));
      lines.push_back({"Click: add to the offer", palette::PALE_TEXT});
    } else {
      lines.push_back({fmt::format("{} doesn't buy this", buyer->name), palette::PALE_TEXT});
    }
  } else if (state.current_trade_offer) {
    if (offered == 0) {
      lines.push_back({"Click: offer all \u00b7 Right-click: more", palette::PALE_TEXT});
    } else {
      // Coins are recognised by being the one catalog definition, not by key or name.
      const std::string amount = &item == &game::items::coins ? coins_text(offered) : format_thousands(offered);
      lines.push_back({fmt::format("{} offered", amount), palette::GOLD});
      if (offered < count) lines.push_back({"Click: offer the rest \u00b7 Right-click: more", palette::PALE_TEXT});
    }
  }
  if (const std::optional<std::string_view> word = deposit_word(state))
    lines.push_back({fmt::format("Click: deposit {} \u00b7 Right-click: more", *word), palette::DIM_TEXT});
  return lines;
}

}  // namespace dm::client
