#pragma once
// Player names held inline, their case-blind order and their text. Valid
// names are 1 to 12 ASCII letters, digits or underscores; bytes that are not
// UTF-8 read as an empty name.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "client/session/player_name.hpp"

namespace dm::client {

// The name's bytes as text; empty when they are not UTF-8.
std::string_view player_name_view(const PlayerName& name);

// Whether the first sorts strictly before the second: ASCII letters
// compared without case, then the shorter first.
bool cmp_player_names(const PlayerName& a, const PlayerName& b);

// Sorts by name in place, keeping the list order of names that compare equal.
void sort_player_names(std::span<Friend> friends);

}  // namespace dm::client

template <>
struct fmt::formatter<dm::client::PlayerName> : fmt::formatter<std::string_view> {
  auto format(const dm::client::PlayerName& name, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::client::player_name_view(name), ctx);
  }
};
