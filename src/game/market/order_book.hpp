#pragma once
// What an order would cost or bring, walked over the mirrored order book.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dm::game {

// One order of a book side: best price first, in the order orders are taken.
struct BookOrder {
  std::uint64_t price = 0;
  std::uint64_t quantity = 0;
};

struct Fill {
  std::uint64_t price = 0;
  std::uint64_t count = 0;
  friend bool operator==(const Fill&, const Fill&) = default;
};

// Takes orders until `wanted` is met or the price passes `limit` (above it when
// buying, below it when selling); at most 100 orders are taken.
[[nodiscard]] std::vector<Fill> fill_from_order_book(bool buying, std::span<const BookOrder> side,
                                                     std::uint64_t wanted, std::uint64_t limit);

// Writes hundredths of a percent as a percentage: 150 gives "1.5%".
void format_basis_points(std::uint64_t value, std::string& out);
[[nodiscard]] std::string format_basis_points(std::uint64_t value);

}  // namespace dm::game
