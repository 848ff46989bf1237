/*
 * Draws nothing, whatever the session or layout holds.
 */
#include "client/panels/book/book_drawing.hpp"

namespace dm::client {

void draw_town_book(const SessionState&, const ScreenLayout&, float, float) {}

}  // namespace dm::client
