#pragma once
// Stand-in until the game screen's input lands its own: the bank part of the
// current inventory view.
#include <optional>

#include "client/session/session_state.hpp"

namespace dm::client {

struct BankView {
  game::Inventory items;  // the pack as the bank window shows it
  BankTabs tabs;
};

// None without a world.
[[nodiscard]] std::optional<BankView> current_bank_view(const SessionState& session);

}  // namespace dm::client
