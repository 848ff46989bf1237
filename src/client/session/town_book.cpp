#include "client/session/town_book.hpp"

namespace dm::client {

void open_town_book(SessionState&) {}

void flush_book_draft(TownBookState&) {}

}  // namespace dm::client
