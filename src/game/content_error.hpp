#pragma once
// Why a piece of server-defined content (a monster, a quest record) failed its
// checks: the field that failed and what is wrong with it.
#include <string>
#include <string_view>

namespace dm::game {

struct ContentError {
  std::string field;    // "name", "body[3].by", "loot[0].max", ...
  std::string problem;  // "must be in snake_case", ...
  friend bool operator==(const ContentError&, const ContentError&) = default;
};

[[nodiscard]] inline ContentError content_error(std::string_view field, std::string_view problem) {
  return ContentError{std::string(field), std::string(problem)};
}

// The error for a record field the session does not accept.
[[nodiscard]] inline ContentError not_checked_error(std::string_view key) {
  return content_error(key, "was not checked");
}

}  // namespace dm::game
