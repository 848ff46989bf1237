#pragma once
// The market's typed keys: its search field, or the order form when one of
// its fields has the focus.
#include <cstdint>
#include <span>

#include "client/session/session_state.hpp"

namespace dm::client {

// How typing into the market ended.
enum class MarketTyping : std::uint8_t {
  SearchSubmitted = 0,
  SearchCancelled = 1,
  SubmitForm = 2,
  FormLeft = 3,  // the form lost the keyboard
  KeysOut = 4,
};

// The market list goes back to its top when the search changes.
MarketTyping type_into_two_fields(MarketSession& market, std::span<const std::uint32_t> keys);

}  // namespace dm::client
