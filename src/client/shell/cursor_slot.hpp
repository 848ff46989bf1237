#pragma once
// The pointer shape a frame's drawing asks for: 0 the standard arrow, 1 the
// four-way move shape, 2 the pointing hand. The shell applies it after the
// frame and sets it back to 0.
#include <cstdint>

namespace dm::client {

std::uint8_t& access_cursor_slot();

}  // namespace dm::client
