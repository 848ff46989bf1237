#pragma once
// The hints the inventory view draws on the pack: the count of each pile an
// open trade or sell window already holds, the deposit word while the bank
// is open, and the lines those windows add to a pile's tooltip. Worked out
// once a frame before the cells are drawn.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

// One count per pack slot; empty while no trade or sell window is open.
[[nodiscard]] std::vector<std::uint64_t> offered_counts(const SessionState& state, const game::Inventory& pack);

// "1", "5", "10", "X" or "all" while the bank is open and no trade or sell
// window is.
[[nodiscard]] std::optional<std::string_view> deposit_word(const SessionState& state);

// The tooltip lines the open windows add for a pile of `count` with
// `offered` of it in the offer.
[[nodiscard]] std::vector<TooltipLine> pack_window_lines(const SessionState& state, const game::ItemDef& item,
                                                         std::uint64_t count, std::uint64_t offered);

}  // namespace dm::client
