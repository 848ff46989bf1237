#pragma once
// A stand-in for the bank part of the current inventory view until the
// context menu's own lands; delete this file then.
#include <optional>

#include "client/market/price.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// The tabs of the pending inventory view when one is kept, else of a
// freshly built one; none without a view. The loose item list stays empty.
std::optional<BankView> current_bank_view(const SessionState& state);

}  // namespace dm::client
