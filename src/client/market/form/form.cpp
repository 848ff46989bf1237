/*
 * Gives the market form's operations empty results: neither the session nor a form passed in
 * changes, and no request is queued.
 */
#include "client/market/form/form.hpp"

namespace dm::client {

void handle_market_form_input(SessionState&, const MarketHit&, std::uint64_t) {}
// False tells the caller that nothing was queued; the request, taken by value, is dropped.
bool queue_market_request(SessionState&, protocol::MarketRequest) { return false; }
void watch_item(SessionState&, const game::ItemDef*) {}
void fill_market_price(SessionState&, const game::ItemDef*, std::uint8_t, std::uint64_t) {}
void open_item_page(SessionState&, const game::ItemDef*) {}
void set_market_page(SessionState&, std::uint8_t) {}
MarketForm new_order_form(std::uint8_t, const game::ItemDef*, std::optional<std::uint64_t>) { return {}; }
void switch_order_side(MarketForm&, std::uint8_t, std::optional<std::uint64_t>) {}
// None rather than 0, so a caller has to test it before reading a quantity.
std::optional<std::uint64_t> max_order_quantity(const SessionState&) { return std::nullopt; }
void submit_market_form(SessionState&) {}
void ask_new_price(SessionState&, std::uint64_t, std::uint64_t) {}

}  // namespace dm::client
