/*
 * Opens the Town Book with a fresh book and a queued request for it, and on closing moves its
 * waiting requests to the session's queue.
 */
#include "client/session/town_book.hpp"

#include <utility>

namespace dm::client {

void open_town_book(SessionState& state) {
  TownBookState& town_book = state.town_book;
  town_book.book.emplace();
  town_book.write_page = false;
  town_book.actions.emplace_back(std::in_place_type<protocol::book_action::AskBook>);
}

void flush_book_draft(TownBookState& town_book) {
  if (!town_book.book) return;
  TownBook book = std::move(*town_book.book);
  town_book.book.reset();
  town_book.write_page = false;
  // A change's text belongs to the suggestion, not to the next new one.
  if (book.changing) {
    town_book.draft.text.clear();
    town_book.draft.caret = 0;
  }
  // The panel's own requests go ahead of CloseBook, so they are queued while the book still counts
  // as open.
  for (protocol::BookAction& action : book.actions) town_book.actions.push_back(std::move(action));
  town_book.actions.emplace_back(std::in_place_type<protocol::book_action::CloseBook>);
}

}  // namespace dm::client
