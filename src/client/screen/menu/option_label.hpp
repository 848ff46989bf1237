#pragma once
// How an option reads: its label (a verb, a name and, for a use on
// something, a second name), the colour class of each name, the rows of a
// menu and the text pieces a row is drawn from.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/context_menu.hpp"

namespace dm::client {

// A piece of a row's text; it borrows its text from the label it was made of.
struct TextPiece {
  std::string_view text;
  ColourClass colour = ColourClass::Plain;
  friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

// The player's combat level from the mirror's experience entries.
[[nodiscard]] std::uint8_t combat_level(const WorldMirror& mirror);

// The size labels are drawn at, or larger.
inline constexpr std::uint16_t LABEL_SIZE = 14;
// Wider, in logical units, than any screen a frame is drawn on (a window
// of at most 32768 pixels at a scale of at least 1/2): what a label kept
// while the screen may change, as an open menu's, is cut to.
inline constexpr float WIDEST_SCREEN = 65536.0f;

// The label of an option, its targets looked up in the mirror; a target the
// mirror no longer lists gets a default name. A player's name is cut past
// what a line of `reach` units shows of it, so that a long name costs what
// shows; the label measures and draws in such a line as the whole would.
[[nodiscard]] OptionLabel option_label(const WorldMirror& mirror, const MenuOption& option,
                                       float reach = std::numeric_limits<float>::infinity());
[[nodiscard]] OptionLabel player_option_label(const PlayerName& name, std::string_view verb);
// The name and class of what an Examine names; monsters are coloured by
// their level against the player's combat level.
[[nodiscard]] OptionLabel target_label(std::uint8_t combat, std::string_view verb, const ExamineTarget& target);

// The rows of an open menu, their names cut at WIDEST_SCREEN.
[[nodiscard]] std::vector<MenuEntry> options_to_rows(const WorldMirror& mirror, const std::vector<MenuOption>& options);

// The verb, then " " and the name, then " → " and the second text.
[[nodiscard]] std::vector<TextPiece> menu_entry_pieces(const OptionLabel& label);

// The rows of the menu of a log line: a friend option for a named player's
// line, the answer to a trade or duel request; none for anything else.
[[nodiscard]] std::vector<MenuEntry> player_menu_rows(const LogLine& line, const std::vector<Friend>& friends,
                                                      std::string_view own_name);

// The option a friends list suggests for a name: none for the player's own
// name, Message for a listed friend who is not pending, AddFriend for one
// not listed.
[[nodiscard]] std::optional<MenuOption> friend_option_for(const PlayerName& name, const std::vector<Friend>& friends,
                                                          std::string_view own_name);

}  // namespace dm::client
