/*
 * Walks one side of the book from its best price, gathering what each price level would give
 * towards the wanted amount, and writes basis points as short percentages.
 */
#include "game/market/order_book.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace dm::game {

namespace {
// The server takes no more orders than this for one request.
constexpr std::size_t MAX_TAKEN_ORDERS = 100;
}  // namespace

std::vector<Fill> fill_from_order_book(bool buying, std::span<const BookOrder> side,
                                       std::uint64_t wanted, std::uint64_t limit) {
  std::vector<Fill> fills;
  std::size_t taken = 0;
  for (const BookOrder& order : side) {
    if (wanted == 0) break;
    if (buying ? order.price > limit : order.price < limit) break;
    // An empty order is passed over before the count, so it uses up none of the 100.
    if (order.quantity == 0) continue;
    if (taken == MAX_TAKEN_ORDERS) break;
    ++taken;
    std::uint64_t take = std::min(order.quantity, wanted);
    wanted -= take;
    // Neighbouring orders at one price share a fill: wanting 10 from 3 and 4 at 100 and 9 at 101
    // gives 7 at 100 and 3 at 101.
    if (!fills.empty() && fills.back().price == order.price) {
      fills.back().count += take;  // both parts are below the wanted total
    } else {
      fills.push_back({order.price, take});
    }
  }
  return fills;
}

void format_basis_points(std::uint64_t value, std::string& out) {
  // Two digits keep the leading zero, so 5 becomes "0.05%"; 1000 loses both zeros and the point.
  std::string rest = fmt::format("{:02}", value % 100);
  while (!rest.empty() && rest.back() == '0') rest.pop_back();
  if (rest.empty()) {
    fmt::format_to(std::back_inserter(out), "{}%", value / 100);
  } else {
    fmt::format_to(std::back_inserter(out), "{}.{}%", value / 100, rest);
  }
}

std::string format_basis_points(std::uint64_t value) {
  std::string out;
  format_basis_points(value, out);
  return out;
}

}  // namespace dm::game
