#pragma once
// The number fields the program fills and the player may type over: the
// order form's quantity and price, and the amount prompt's field.
#include <cstdint>

#include "client/session/session_state.hpp"

namespace dm::client {

// One key into such a field, honouring its pre-filled flag: the first typed
// amount replaces the program's number.
void type_into_prefilled(MarketTextField& field, std::uint32_t key);

}  // namespace dm::client
