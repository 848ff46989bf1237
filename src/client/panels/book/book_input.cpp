/*
 * Accepts the town book's input and changes nothing: pages, text, caret, votes and deletions leave
 * the session as it was.
 */
#include "client/panels/book/book_input.hpp"

namespace dm::client {

void handle_book_input(SessionState&, const TownBookLayout&, float, float) {}
void type_into_book_editor(SessionState&, std::span<const std::uint32_t>) {}
void show_book_page(SessionState&, std::uint8_t) {}
void save_or_send_suggestion(SessionState&) {}
void change_suggestion(SessionState&, std::uint32_t) {}
void ask_delete_suggestion(SessionState&, std::uint32_t) {}
void delete_suggestion(SessionState&) {}
void vote_on_suggestion(SessionState&, std::uint32_t, std::uint8_t) {}
void place_book_caret(SessionState&, const shapes::Rect&, float, float) {}
// False for every state, so a caller that asks first finds sending unavailable.
bool book_can_send(const SessionState&) { return false; }

}  // namespace dm::client
