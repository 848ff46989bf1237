#pragma once
// What the typing tests share: typed text as key codes, and a session
// playing in an empty world.
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/session/session_state.hpp"

namespace dm::client::testing_typing {

// Typed text as key codes, with the named keys spliced in.
inline std::vector<std::uint32_t> keys(std::initializer_list<std::variant<const char*, std::uint32_t>> parts) {
  std::vector<std::uint32_t> out;
  for (const auto& part : parts) {
    if (const auto* text = std::get_if<const char*>(&part)) {
      for (const char* c = *text; *c != 0; ++c) out.push_back(static_cast<unsigned char>(*c));
    } else {
      out.push_back(std::get<std::uint32_t>(part));
    }
  }
  return out;
}

inline SessionState playing() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  return state;
}

}  // namespace dm::client::testing_typing
