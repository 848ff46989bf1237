/*
 * Builds a new price history or book side from an old copy and a delta, handing back the broken
 * rule's text when the delta does not fit. Both functions only read the old list through a span,
 * so the caller's copy stays whole on failure.
 */
#include "protocol/link/market.hpp"

#include <utility>

namespace dm::protocol {

std::expected<std::vector<PriceDay>, std::string_view> apply_list_edits(std::int64_t day_base,
                                                                        std::span<const PriceDay> history,
                                                                        std::vector<ListEdit> edits) {
  // A signed base becomes unsigned so that the sum wraps by rule: base -3 with sent day 10 gives
  // day 7.
  const auto base = static_cast<std::uint64_t>(day_base);
  return apply_edits<PriceDay, HistoryDay, HistoryChange>(
      history, std::move(edits),
      [base](HistoryDay&& sent) -> std::expected<PriceDay, std::string_view> {
        return PriceDay{static_cast<std::uint64_t>(sent.day) + base, sent.traded, sent.lowest, sent.highest,
                        sent.value};
      },
      [](PriceDay day, HistoryChange&& c) -> std::expected<PriceDay, std::string_view> {
        // Totals grow by the sent amounts, while a lowest or highest replaces the old one when
        // present.
        day.traded += c.add_traded;
        day.value += c.add_value;
        if (c.lowest) day.lowest = *c.lowest;
        if (c.highest) day.highest = *c.highest;
        return day;
      });
}

std::expected<std::vector<BookLine>, std::string_view> apply_book_delta(BookSideDelta delta,
                                                                        std::span<const BookLine> lines) {
  // front + back is compared without forming a sum that could wrap.
  if (delta.front > lines.size() || delta.back > lines.size() - delta.front) {
    return std::unexpected(BOOK_PAST_END);
  }
  const auto front = static_cast<std::size_t>(delta.front);
  const auto back = static_cast<std::size_t>(delta.back);
  std::vector<BookLine> out;
  out.reserve(front + delta.lines.size() + back);
  // With old lines A B C D, front 1, back 2 and one new line X, this gives A X C D.
  out.insert(out.end(), lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(front));
  out.insert(out.end(), delta.lines.begin(), delta.lines.end());
  out.insert(out.end(), lines.end() - static_cast<std::ptrdiff_t>(back), lines.end());
  return out;
}

}  // namespace dm::protocol
