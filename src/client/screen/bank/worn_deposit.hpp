#pragma once
// A worn item put into the bank: from its menu, its slot's click or a drag
// onto the bank.
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"

namespace dm::client {

// Deposits the item worn at `part` into `tab`, or without a tab into the
// shown tab (tab 0 while the bank search narrows it). Nothing without the
// bank window or with nothing worn there.
void deposit_from_slot(SessionState& state, std::uint8_t part, std::optional<std::uint64_t> tab);

}  // namespace dm::client
