#pragma once
// The program starting itself again in the same process, its libraries
// bound, and the clean-up of what the first start hands the second.
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

// Replaces this process with its own program, started as this one was (by
// its file, or through the same loader with the loader's own words), with
// `arguments` in place of those after the program's name (as many, none of
// them secret) and `setting` ("NAME=VALUE") in the environment in place of
// NAME's own; the kept password, if any, is handed over as a restart hands
// it, with the note that its words reading "…" stand for it. Through
// the loader the program is named to it by an open handle on its file, so
// that a file renamed or removed meanwhile still starts, with the program's
// own name as it was given. Returns only when the system refused, with its
// error number, or when this process cannot tell how it was started, with 0.
[[nodiscard]] int start_again(const std::vector<std::string>& arguments, std::string_view setting);

// Closes the handle on the program's own file that a start through the
// loader named it by (see start_again): the file is loaded by then, and no
// program this one starts is to hold it.
void close_inherited_program_handles();

}  // namespace dm::client
