#pragma once
// A stand-in for the bank part of the current inventory view until the
// input pass's own lookup lands; delete this file then.
#include <optional>

#include "client/market/price.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// The bank tabs of the current inventory view; none without a view.
std::optional<BankView> current_bank_view(const SessionState& state);

}  // namespace dm::client
