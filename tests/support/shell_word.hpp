#pragma once
// Quoting for the shell, written once: a test that builds a command from a
// path quotes each path with it, so a space, `$` or quote in the checkout's
// folder reaches the command as it stands.
#include <string>

namespace dm::test {

// TEXT as one shell word, in single quotes.
inline std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace dm::test
