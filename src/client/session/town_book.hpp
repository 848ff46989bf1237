#pragma once
// The Town Book's window opening and closing: what it keeps of the editor
// while closed, and the requests that leave when it closes.
#include "client/session/session_state.hpp"

namespace dm::client {

// A fresh window on the list page, its editor and sign choice from what was
// kept, and the book asked for.
void open_town_book(SessionState& state);

// Closes the window, keeping its draft (none while a change was being
// written) and its sign choice; its own requests are queued, then the close.
void flush_book_draft(TownBookState& town_book);

}  // namespace dm::client
