/*
 * Gives each thread its own writable cursor byte, starting at 0.
 */
#include "client/input/cursor_slot.hpp"

namespace dm::client {

std::uint8_t& access_cursor_slot() {
  thread_local std::uint8_t slot = 0;
  return slot;
}

}  // namespace dm::client
