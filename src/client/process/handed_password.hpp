#pragma once
// The password handed to a program this one starts, and taken by this one
// from the program that started it: never on the command line, where every
// local user can read it, but in the environment of that one new process,
// which only its own user can read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

// The variable of the new process's environment that carries the password.
inline constexpr char PASSWORD_VARIABLE[] = "DUNMARSH_PASSWORD";
// Set ("1") by the program starting itself again alone: the password's words
// that read "…" stand for the handed password. A word never says so itself,
// since a user may type that mark as a password.
inline constexpr char PASSWORD_MARKS_VARIABLE[] = "DUNMARSH_PASSWORD_MARKED";

// The password a restarting program handed to this one through its
// environment, taken out of it (its bytes there overwritten) so that no
// program this one starts inherits it.
std::optional<std::string> take_handed_password();
// Whether the program that started this one marked the password's words
// (PASSWORD_MARKS_VARIABLE), taken out of the environment like the password.
bool take_password_marks();

// The words and environment a program is started with, made from this
// process's environment without a password of its own, the password for the
// new process alone and `setting` ("NAME=VALUE") in place of the variable it
// names; with `marked`, the note that the password's words reading "…" stand
// for it. The copies that may hold the password are wiped when done.
class StartWords {
 public:
  StartWords(std::vector<std::string> words, std::string_view password, std::string_view setting,
             bool marked = false);
  StartWords(const StartWords&) = delete;
  StartWords& operator=(const StartWords&) = delete;
  ~StartWords();

  char* const* argv() { return argv_.data(); }
  char* const* envp() { return envp_.data(); }

 private:
  std::vector<std::string> words_;
  std::string setting_, marks_, handed_;
  std::vector<char*> argv_, envp_;
};

}  // namespace dm::client
