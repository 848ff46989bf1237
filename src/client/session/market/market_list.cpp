/*
 * Selects the catalogue items for the market's browse list. Both list builders share one filter;
 * the first returns a fresh vector, the second a per-thread copy remade when the category or the
 * search text changes.
 */
#include "client/session/market/market_list.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/text/amount.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

// A category below this picks one skill's items; this one lists every item.
constexpr std::uint8_t ALL_CATEGORIES = 14;

}  // namespace

bool filter_market_items(const MarketSession& market, const game::ItemDef& item) {
  if (item.key == "coins" || item.bound) return false;
  if (market.category < ALL_CATEGORIES) {
    // The category indexes the skill table directly, which the test above keeps below 14.
    const auto& items = game::skill_def(game::all_skills[market.category]).items;
    if (std::find(items.begin(), items.end(), &item) == items.end()) return false;
  }
  return contains_ignoring_case(market.search.text, item.name);
}

std::vector<const game::ItemDef*> market_item_list(const MarketSession& market) {
  std::vector<const game::ItemDef*> out;
  for (const game::ItemDef* item : game::item_registry().defs) {
    if (filter_market_items(market, *item)) out.push_back(item);
  }
  return out;
}

const std::vector<const game::ItemDef*>& kept_market_item_list(const MarketSession& market) {
  struct Kept {
    // Without this flag, a first call whose category and search equal the defaults would return
    // the list before it was filled.
    bool made = false;
    std::uint8_t category = 0;
    std::string search;
    std::vector<const game::ItemDef*> items;
  };
  thread_local Kept kept;
  // Anything more the filter reads from the market must join this comparison, or the kept list
  // goes stale. The returned reference is rewritten in place by a later call with another key.
  if (kept.made && kept.category == market.category && kept.search == market.search.text) return kept.items;
  kept.items.clear();
  for (const game::ItemDef* item : game::item_registry().defs) {
    if (filter_market_items(market, *item)) kept.items.push_back(item);
  }
  kept.made = true;
  kept.category = market.category;
  kept.search = market.search.text;
  return kept.items;
}

}  // namespace dm::client
