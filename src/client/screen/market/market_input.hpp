#pragma once
// The market window's clicks other than its text fields: pages, the order
// form's side, quantity, price and duration, the submit, and the repricing
// and cancelling of the player's own orders. Everything asked of the server
// goes through the market queue, and only while the window is open.
#include <cstdint>
#include <optional>

#include "client/screen/market/market_layout.hpp"
#include "client/session/market/quotes.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// One click on the market window, as hit_market reports it; now is the
// wall clock in seconds, against which an order's reprice lock is read.
void handle_market_form_input(SessionState& state, const MarketHit& hit, std::uint64_t now);

// Opens the item page with a form filled for the side and quantity, its
// price from the live quote or the kept price history.
void fill_market_price(SessionState& state, const game::ItemDef* item, protocol::OrderSide side, std::uint64_t quantity);

// Sells what the bank holds of the item, else buys one.
void open_item_page(SessionState& state, const game::ItemDef* item);

void set_market_page(SessionState& state, MarketTab page);

MarketForm new_order_form(protocol::OrderSide side, const game::ItemDef* item, std::optional<std::uint64_t> price);

// A new side takes the given price in place of the typed one; the same side
// changes nothing.
void switch_order_side(MarketForm& form, protocol::OrderSide side, std::optional<std::uint64_t> price);

// The most the form may order: the bank's count to sell, or what the bank's
// coins pay for with the broker's fee; none without a form or a price.
std::optional<std::uint64_t> max_order_quantity(const SessionState& state);

// Sends the form's order unless its cost breakdown refuses it.
void submit_market_form(SessionState& state);

// Opens the price prompt for one of the player's open orders once its lock
// has run out.
void ask_new_price(SessionState& state, std::uint64_t order_id, std::uint64_t now);

}  // namespace dm::client
