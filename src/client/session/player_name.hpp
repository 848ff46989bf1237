#pragma once
// A player's name held inline, as the friends list, the conversations and
// the log lines about a player key it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm::client {

inline constexpr std::size_t PLAYER_NAME_BYTES = 12;

struct PlayerName {
  std::array<char, PLAYER_NAME_BYTES> bytes{};  // zero-padded
  std::uint8_t length = 0;                      // 0..12
  friend bool operator==(const PlayerName&, const PlayerName&) = default;
};

// The name when it follows the name rule (1 to 12 bytes, each an ASCII
// letter, digit or underscore); a name from the server that breaks it is
// skipped by whoever asked.
[[nodiscard]] std::optional<PlayerName> player_name(std::string_view name);

// The name's bytes as they are held.
[[nodiscard]] std::string_view name_bytes(const PlayerName& name);

// The name as text: its bytes, or an empty text when they are not UTF-8.
[[nodiscard]] std::string player_name_text(const PlayerName& name);

// Whether the name's text equals the text, ignoring ASCII case.
[[nodiscard]] bool name_matches(const PlayerName& name, std::string_view text);

// A friend's state as the server reports it; the friends panel groups by it.
enum class FriendState : std::uint8_t { Online = 0, Offline = 1, Pending = 2 };

struct Friend {
  FriendState state = FriendState::Online;
  PlayerName name;
  friend bool operator==(const Friend&, const Friend&) = default;
};

}  // namespace dm::client
