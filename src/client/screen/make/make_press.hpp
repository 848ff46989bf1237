#pragma once
// What a left press does on the make dialog: the dialog closed, a product
// or a quantity chosen, or a recipe the pack can make ordered, its walk to
// the station left to the frame to plan.
#include <cstdint>
#include <optional>

#include "client/screen/make/make_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

// The make dialog's chosen quantity as a count: 1, 5 or 10, or none for as
// many as possible.
[[nodiscard]] std::optional<std::uint32_t> make_count(std::uint8_t choice);

ClickOutcome click_make_dialog(SessionState& state, const MakeLayout& block, float x, float y);

}  // namespace dm::client
