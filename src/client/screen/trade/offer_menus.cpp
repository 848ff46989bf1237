// The context menu's options over the sell and trade windows: the rows of
// the player's own offer, and the counterpart's items to examine.
#include <span>
#include <vector>

#include "client/screen/trade/trade_steps.hpp"
#include "client/session/motion/trade_offers.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;

// A pile of the player's own trade or sell offer; coins are examined by the
// pile's count.
std::vector<MenuOption> own_offer_options(const game::ItemDef* item, std::uint64_t count) {
  if (item == nullptr) return {};
  std::vector<MenuOption> options;
  for (std::uint8_t choice = 0; choice < 4; ++choice) options.push_back(mo::RemoveOffer{item, choice});
  options.push_back(mo::RemoveOfferX{item});
  options.push_back(mo::Examine{item_examine(item, count)});
  options.push_back(mo::Cancel{});
  return options;
}

}  // namespace

std::vector<MenuOption> SellWindowSteps::menu(const PanelPointAt& at, const SellLayout& window) {
  if (!at.state.npc_trade_panel) return {};
  const SellHit hit = hit_sell_window(window, at.p.x, at.p.y);
  if (hit.tag != SellHit::Tag::Row) return {};
  const std::vector<PricedPile> rows = sell_prices(*at.state.npc_trade_panel);
  if (hit.index < rows.size()) return own_offer_options(rows[hit.index].item, rows[hit.index].count);
  return {};
}

// Nothing while a sell window is open, which leaves the turn to the panels
// behind.
std::vector<MenuOption> TradeWindowSteps::menu(const PanelPointAt& at, const TradeLayout& window) {
  const SessionState& state = at.state;
  if (state.npc_trade_panel) return {};
  const std::optional<protocol::TradeOffer> rows = offer_rows(state);
  if (!rows) return {};
  const TradeHit hit = hit_trade_window(window, at.p.x, at.p.y);
  if (hit.tag == TradeHit::Tag::TheirItem) {
    std::vector<OfferChange> changes;
    std::span<const game::ItemStack> previous;
    if (state.trade_window) {
      changes = offer_changes(state.trade_window->changes);
      previous = state.trade_window->previous;
    }
    const std::vector<OfferLine> lines = offer_lines(*rows, changes, previous);
    if (hit.index < lines.size() && lines[hit.index].item != nullptr)
      return {mo::Examine{item_examine(lines[hit.index].item, lines[hit.index].count)}, mo::Cancel{}};
  } else if (hit.tag == TradeHit::Tag::MyItem && hit.index < rows->your_offer.size()) {
    const game::ItemStack& pile = rows->your_offer[hit.index];
    return own_offer_options(pile.item, pile.count);
  }
  return {};
}

}  // namespace dm::client
