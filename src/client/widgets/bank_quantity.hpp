#pragma once
// The bank's quantity choice read in one place: the count a click moves.
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "client/widgets/menu_option.hpp"

namespace dm::client {

// 1, 5, 10 or all of it; none for Asked, where the amount prompt asks.
[[nodiscard]] constexpr std::optional<std::uint64_t> bank_quantity_count(BankQuantity quantity) {
  switch (quantity) {
    case BankQuantity::One: return 1;
    case BankQuantity::Five: return 5;
    case BankQuantity::Ten: return 10;
    case BankQuantity::Asked: return std::nullopt;
    case BankQuantity::All: return ALL_OF_IT;
  }
  return std::nullopt;
}

}  // namespace dm::client
