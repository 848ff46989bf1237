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

namespace dm::client {

struct PlayerName {
  std::array<char, 12> bytes{};  // zero-padded
  std::uint8_t length = 0;       // at most 12
  friend bool operator==(const PlayerName&, const PlayerName&) = default;
};

// The first 12 bytes of the text.
PlayerName player_name(std::string_view text);

// The name's bytes as text; empty when they are not UTF-8.
std::string_view player_name_view(const PlayerName& name);
std::string player_name_text(const PlayerName& name);

// Whether the first sorts strictly before the second: ASCII letters
// compared without case, then the shorter first.
bool cmp_player_names(const PlayerName& a, const PlayerName& b);

enum class FriendState : std::uint8_t { Online = 0, Offline = 1, Pending = 2 };

struct Friend {
  FriendState state = FriendState::Online;
  PlayerName name;
  friend bool operator==(const Friend&, const Friend&) = default;
};

// Sorts by name in place, keeping the list order of names that compare equal.
void sort_player_names(std::span<Friend> friends);

}  // namespace dm::client

template <>
struct fmt::formatter<dm::client::PlayerName> : fmt::formatter<std::string_view> {
  auto format(const dm::client::PlayerName& name, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::client::player_name_view(name), ctx);
  }
};
