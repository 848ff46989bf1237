#pragma once
// The failure of a check of content that the server defines: the field or
// key that failed and what is wrong with it.
#include <string>
#include <string_view>

namespace dm::game {

struct ContentError {
  std::string field;
  std::string problem;

  bool operator==(const ContentError&) const = default;
};

// Both texts are copied.
inline ContentError content_error(std::string_view field, std::string_view problem) {
  return ContentError{std::string(field), std::string(problem)};
}

}  // namespace dm::game
