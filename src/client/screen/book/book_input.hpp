#pragma once
// The open Town Book's input: a left press on its parts and the keys typed
// on its Write page. Its requests collect in the window's own list.
#include <cstdint>
#include <span>
#include <vector>

#include "client/screen/book/book_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/book_rows.hpp"

namespace dm::client {

// A left press on the open Town Book at (x, y).
void handle_book_input(SessionState& state, const TownBookLayout& block, float x, float y);

// The frame's typed keys while the Write page is open.
void type_into_book_editor(SessionState& state, std::span<const std::uint32_t> keys);

// 0 the list page, 1 the Write page; the delete question closes.
void show_book_page(SessionState& state, std::uint8_t page);

// "Send" or "Save": the new suggestion or the change, when the text and the
// book's state allow it.
void save_or_send_suggestion(SessionState& state);

// Starts changing the player's waiting suggestion of that number.
void change_suggestion(SessionState& state, std::uint32_t number);

// Asks whether to delete the player's waiting suggestion of that number.
void ask_delete_suggestion(SessionState& state, std::uint32_t number);

// The delete question's "Delete".
void delete_suggestion(SessionState& state);

// A press on "For" (0) or "Against" (1): the vote, or its withdrawal when it
// was the vote already given.
void vote_on_suggestion(SessionState& state, std::uint32_t number, OwnVote vote);

// The editor's caret from a press at (x, y) in the editor's box.
void place_book_caret(SessionState& state, const shapes::Rect& editor, float x, float y);

// The suggestions and the player's own as the two lists lay them out.
[[nodiscard]] std::vector<BookSuggestionLines> book_suggestion_entries(const TownBook& book);
[[nodiscard]] std::vector<OwnBookEntry> book_own_entries(const TownBook& book);

// "Send"/"Save" would do something now.
[[nodiscard]] bool book_can_send(const SessionState& state);

}  // namespace dm::client
