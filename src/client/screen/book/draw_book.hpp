#pragma once
// The Town Book's window drawn: the list page with its vote bars, or the
// Write page with the editor and the player's own suggestions.
#include <optional>

#include "client/screen/book/book_layout.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

void draw_town_book(const SessionState& state, const std::optional<TownBookLayout>& block, float pointer_x, float pointer_y);

}  // namespace dm::client
