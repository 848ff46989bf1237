#pragma once
// Wiping secrets (the password) out of memory once they are no longer needed.
#include <optional>
#include <string>

namespace dm::client {

// Zeroes every byte the text's buffer holds, also those past its length
// (a moved-from short text keeps its old bytes there), then empties it.
void wipe_text(std::string& text);
void wipe_text(std::optional<std::string>& text);

}  // namespace dm::client
