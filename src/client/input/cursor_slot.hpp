#pragma once
// The pointer shape a frame's drawing asks for. The shell applies it after
// the frame and sets it back to Default, so a frame that asks nothing shows
// the arrow.
#include <cstdint>

namespace dm::client {

enum class CursorShape : std::uint8_t { Default = 0, Move = 1, Pointer = 2 };

// This thread's slot, holding a CursorShape's value.
std::uint8_t& access_cursor_slot();

}  // namespace dm::client
