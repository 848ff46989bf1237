#pragma once
// The rules typed texts are held to, the same the server applies, so that a
// bad text is refused before it is sent.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/messages/login_refusal.hpp"

namespace dm::protocol {

inline constexpr std::size_t MAX_SHORT_TEXT_CHARS = 256;
inline constexpr std::size_t MIN_LONG_TEXT_CHARS = 20;
inline constexpr std::size_t MAX_LONG_TEXT_CHARS = 1'000;

// A chat line, whisper or other one-line text: the trimmed copy, or nothing.
[[nodiscard]] std::optional<std::string> check_short_text(std::string_view text);
// A Town Book suggestion: the trimmed copy, or nothing.
[[nodiscard]] std::optional<std::string> check_long_text(std::string_view text);
// Nothing when the name is acceptable (not trimmed), else BadUsername.
[[nodiscard]] std::optional<LoginRefusal> check_username(std::string_view name);

}  // namespace dm::protocol
