#pragma once
// What a market order costs or brings before it is sent, and whether it may
// be sent at all; the best known price of an item; the count of an item in
// the bank. Recomputed every frame from the session; nothing is kept.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/order_form.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// One line of a breakdown, in coins, and how its amount is shown.
enum class CostLineKind : std::uint8_t { Plain = 0, Subtracted = 1, Added = 2 };
struct CostLine {
  std::string label;
  std::uint64_t amount = 0;
  CostLineKind kind = CostLineKind::Plain;
  friend bool operator==(const CostLine&, const CostLine&) = default;
};

// Tags 0 to 15 are the market refusals by their numbering; 16 the form's
// order was just sent and the form is unchanged; 17 ready to send.
inline constexpr std::uint32_t VERDICT_PLACED = 16;
inline constexpr std::uint32_t VERDICT_READY = 17;
struct OrderVerdict {
  std::uint32_t tag = VERDICT_READY;
  std::uint32_t detail = 0;  // with tag 5: the order limit
  friend bool operator==(const OrderVerdict&, const OrderVerdict&) = default;
};

// The verdict as the order form and the price editor show it: "Order placed",
// or the refusal's text with its first letter capitalised.
std::string verdict_text(const OrderVerdict& verdict);

struct CostBreakdown {
  std::vector<CostLine> lines;
  std::string heading;  // the confirm button's text
  OrderVerdict verdict;
  std::string_view final_label;  // "You pay" or "You get"
  std::uint64_t final_amount = 0;
};

// The player's means as the checks see them.
struct OrderResources {
  std::uint64_t items_held = 0;
  std::uint64_t coins_held = 0;
  std::uint32_t open_orders = 0;
  std::uint32_t order_limit = 5;
};

// The broker's rate in basis points for an order of that many days.
std::uint64_t broker_fee_rate(std::uint32_t days);

// The most open orders the player's trading level allows: the level from 6
// on, else 5.
std::uint32_t order_limit(const SessionState& state);

// A new order of the form against the book (the form item's quote, or an
// empty one).
CostBreakdown market_cost_lines(const MarketForm& form, const MarketQuote& book, const OrderResources& means);

// The open market's order form; none while the market or the form is absent.
std::optional<CostBreakdown> order_form_cost_lines(const SessionState& state, const std::optional<BankView>& bank);

// A new price for one open order through the amount picker; none unless the
// picker sets a price and its order is still open.
std::optional<CostBreakdown> order_cost_lines(const SessionState& state, const std::optional<BankView>& bank);

// The loose items of the kind, and the first pile of it in the tabs.
std::uint64_t count_in_bank(const std::optional<BankView>& bank, const game::ItemDef& item);
// The same over a pack and bank tabs read in place.
std::uint64_t count_in_bank(const game::Inventory& items, const BankTabs& tabs, const game::ItemDef& item);

const PriceHistory* price_history_of(const SessionState& state, std::string_view key);

// The best known price of the item for a buyer or a seller.
std::optional<std::uint64_t> market_quote(const SessionState& state, const game::ItemDef& item, bool buying);

}  // namespace dm::client
