#pragma once
// What the order form's price needs from the session: the best price a live
// quote gives, and the number fields the program fills. A quote the server
// sends fills a form still waiting for it, so these stand with the session.
#include <cstdint>
#include <optional>
#include <span>

#include "client/session/session_state.hpp"
#include "game/market/history.hpp"

namespace dm::client {

// The top of the book on the side the trader looks at, else the other
// side, else the average of the latest traded day.
std::optional<std::uint64_t> best_book_price(const MarketQuote& book, bool buying);

// The average price of the traded day with the greatest day number (the
// later one on a tie), to the nearest coin and at least 1.
std::optional<std::uint64_t> latest_day_average(std::span<const game::HistoryDay> days);

// Writes the number's digits as a pre-filled value, the caret at its end.
void set_amount_text(MarketTextField& field, std::uint64_t n);

// The live quote of the form's item reached a form waiting for one: the
// wait ends, and a price the player has not touched becomes the quote's.
void take_awaited_quote(MarketSession& market, const MarketQuote& quote);

}  // namespace dm::client
