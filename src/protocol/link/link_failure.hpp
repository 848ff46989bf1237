#pragma once
// Why a message does not fit the session's link copies: a delta before its
// copy, an edit past the end of its list, a view step that breaks a rule.
// The session ends with it as a malformed message.
#include <string>

namespace dm::protocol {

struct LinkFailure {
  std::string detail;
  bool operator==(const LinkFailure&) const = default;
};

// The rule the message broke, as the player reads it.
[[nodiscard]] inline const std::string& text(const LinkFailure& failure) { return failure.detail; }

}  // namespace dm::protocol
