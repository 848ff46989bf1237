#pragma once
// The market order form and the amount prompt's calls that the frame makes, doing nothing until that pass is built.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/layout/screen_layout.hpp"
#include "client/layout/screen_ui.hpp"
#include "client/menu/context_menu.hpp"
#include "client/session/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

void submit_market_form(SessionState& state);
void type_into_amount_prompt(SessionState& state, std::span<const std::uint32_t> keys);

}  // namespace dm::client
