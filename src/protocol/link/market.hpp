#pragma once
// The market copies moved on by their deltas: a price history by its list
// edits, one side of the book by the lines kept at its two ends.
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/messages/list_edits.hpp"
#include "protocol/messages/market_answer.hpp"
#include "protocol/messages/server_records.hpp"

namespace dm::protocol {

// The market history after `edits`: inserted days count from `day_base`
// (modulo 2^64); a change adds to the next day's totals.
[[nodiscard]] std::expected<std::vector<PriceDay>, std::string_view> apply_list_edits(
    std::int64_t day_base, std::span<const PriceDay> history, std::vector<ListEdit> edits);

// One side of the book after `delta`: `front` old lines, the new lines, then
// `back` old lines; or "book lines past the end of the book".
[[nodiscard]] std::expected<std::vector<BookLine>, std::string_view> apply_book_delta(
    BookSideDelta delta, std::span<const BookLine> lines);

inline constexpr std::string_view BOOK_PAST_END = "book lines past the end of the book";

}  // namespace dm::protocol
