#pragma once
// What the status line says of the player.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/session/session_state.hpp"
#include "game/monsters.hpp"

namespace dm::client {

// "Reading", "Listening to", "Searching", else "Talking to".
[[nodiscard]] std::string_view activity_word(std::string_view verb);

// The monster the player fights, when it is still listed.
[[nodiscard]] const game::Monster* fought_monster(const SessionState& state);

// Whether two order targets are the same: by kind, the tile or the key.
[[nodiscard]] bool same_target(const TargetMarkState& a, const TargetMarkState& b);

// A player as an order target's key: index, then generation above it.
[[nodiscard]] std::uint64_t player_target(PlayerId player);

// The player followed, while the order target still is that player.
[[nodiscard]] std::optional<PlayerId> followed_player(const SessionState& state);

// The status line's words for what the player is doing; `boxed` asks for
// the gold label (dealing, talking, following, working, fighting).
struct StatusText {
  std::string text;
  bool boxed = false;
  friend bool operator==(const StatusText&, const StatusText&) = default;
};
[[nodiscard]] StatusText status_text(const SessionState& state);
// The same written over `out`, whose text keeps its storage: the status bar
// keeps one from frame to frame.
void status_text(const SessionState& state, StatusText& out);
// The same with every name from the server cut to the start of it that can
// show in a line of `shown_width` units at the status line's size: what
// the cut leaves out lies past the line's end.
inline constexpr std::uint16_t STATUS_SIZE = 13;
void status_text(const SessionState& state, StatusText& out, float shown_width);

}  // namespace dm::client
