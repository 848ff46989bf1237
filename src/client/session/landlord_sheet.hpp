#pragma once
// Whether the Landlord's sheet the session holds still shows the commission
// in hand.
#include "client/session/session_state.hpp"

namespace dm::client {

// True for a commission to visit a place whose sheet is missing or was made
// for another tile; an item commission, or none, needs no sheet.
[[nodiscard]] bool sheet_out_of_date(const SessionState& state);

}  // namespace dm::client
