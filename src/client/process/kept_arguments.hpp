#pragma once
// The arguments the program was given and the password it keeps for the
// App and for a program it starts: the one copy of the password, in
// guarded memory.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

// Keeps the arguments the program was given (after its name) for a restart,
// and the password the restart hands over. `password_words` are the
// positions of the password's values and `hidden_words` those of the other
// words the program entry masked as possibly secret: both are wiped here and
// kept empty, and a restart never passes the hidden ones on. The password is
// the one copy the process keeps: in guarded memory, which core dumps leave
// out, until the next keep or `forget_kept_password`; it is taken, and wiped
// where it was before the kept copy is closed.
void keep_process_arguments(std::vector<std::string> arguments, std::vector<std::size_t> password_words,
                            std::vector<std::size_t> hidden_words = {},
                            std::optional<std::string>&& password = std::nullopt);

// The arguments of the running process after the program name: those kept at
// start (their secret words empty), else the system's copy exactly as it
// handed them; none when the system cannot tell.
std::optional<std::vector<std::string>> process_arguments();

// A copy of the kept password, for the caller to wipe; none when none is kept.
std::optional<std::string> kept_password();
// Hands the kept password to `use` where it is kept, its memory open to
// reading only for the call, so that no copy is made; false when none is kept.
bool read_kept_password(const std::function<void(std::string_view)>& use);
// Wipes and frees the kept password; at exit.
void forget_kept_password();

// The kernel's copy of the command line, the program's name first. Started
// through the loader, the loader's own words come before the program's.
std::optional<std::vector<std::string>> system_words();

// What a program this one starts is handed of what is kept: the kept
// arguments without the words masked as possibly secret, and the kept
// password (left empty when none). False when nothing is kept.
bool pass_on_kept(std::vector<std::string>& arguments, std::string& password);

}  // namespace dm::client
