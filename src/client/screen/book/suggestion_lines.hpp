#pragma once
// A suggestion's text cut into the lines the Town Book's list shows, as the
// editor measures them; the frame hands it down to the session, which keeps
// the lines beside the suggestions.
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

[[nodiscard]] std::vector<std::string> wrap_suggestion(std::string_view text, float size, float width);

}  // namespace dm::client
