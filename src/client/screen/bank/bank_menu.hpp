#pragma once
// The context menu's options over the bank: a pile's withdrawals, its
// wearing where it is worn, and its Examine.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/screen/bank/bank_layout.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

[[nodiscard]] std::vector<MenuOption> bank_pile_options(const game::ItemDef* item, std::uint64_t count);

// The pile at a block and place of the bank's shown blocks.
[[nodiscard]] std::optional<game::ItemStack> bank_pile_at(const SessionState& state, std::uint64_t tab,
                                                          std::uint64_t index);

// The options of the pile under the point; none elsewhere on the bank.
[[nodiscard]] std::vector<MenuOption> bank_menu(const PanelPointAt& at, const BankLayout& bank);

}  // namespace dm::client
