/*
 * Connects the Town Book to the steps that panels share. lay_out gives no block while the book is
 * closed; otherwise it places the window and derives the rectangle of each part from its corner.
 * The other steps receive that block and pass presses, drawing and typed keys on to the book's
 * input and drawing code, while the wheel is handled here.
 */
#include "client/screen/book/book_steps.hpp"

#include "client/screen/book/book_input.hpp"
#include "client/screen/book/draw_book.hpp"
#include "client/widgets/book_rows.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/wheel.hpp"

namespace dm::client {
namespace {

constexpr float BOOK_OWN_STEP = 30;
constexpr float BOOK_LIST_STEP = 40;

void scroll_town_book(TownBook& book, bool write_page, const TownBookLayout& block, const WheelFrame& f) {
  if (write_page) {
    if (!point_in_rect(block.lower_list, f.x, f.y)) return;
    // The rows are laid out only for their full height: what exceeds the list's own height is how
    // far it can scroll. Content of 288 in the 188 high list leaves 100.
    const BookListRows rows = book_list_rows(block.lower_list, book_own_entries(book), book.marked, book.own_scroll);
    scroll_down_list(f, book.own_wheel_remainder, book.own_scroll, rows.content_height - block.lower_list.h,
                     BOOK_OWN_STEP);
    return;
  }
  if (!point_in_rect(block.list, f.x, f.y)) return;
  const SuggestionRows rows = book_row_rects(block.list, book_suggestion_entries(book), book.list_scroll);
  scroll_down_list(f, book.list_wheel_remainder, book.list_scroll, rows.content_height - block.list.h, BOOK_LIST_STEP);
}

}  // namespace

std::optional<TownBookLayout> TownBookSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  if (!state.town_book.book) return std::nullopt;
  // The spot handed over centres the window, 300 being half its width, 12 below the top of the
  // world area.
  const shapes::Point p =
      place_panel(s, PanelKind::TownBook, 600, 512, {s.world.x + s.world.w / 2 - 300, s.world.y + 12});
  TownBookLayout b;
  b.frame = frame_at(s, p, 600, 512, 44);
  b.suggestions_tab = {p.x + 16, p.y + 56, 116, 28};
  b.write_tab = {p.x + 137, p.y + 56, 76, 28};
  // The list shares its place with the editor parts, as only one page shows at a time. Both lists
  // end at 500, 12 above the window's bottom: 102 + 398 and 312 + 188.
  b.list = {p.x + 16, p.y + 102, 554, 398};
  b.list_scroll_bar = {p.x + 578, p.y + 102, 6, 398};
  b.editor_heading = {p.x + 16, p.y + 102, 448, 18};
  b.editor_note = {p.x + 464, p.y + 102, 120, 18};
  b.editor = {p.x + 16, p.y + 124, 568, 102};
  b.signing = {p.x + 16, p.y + 238, 196, 32};
  b.send = {p.x + 464, p.y + 238, 120, 32};
  b.cancel = {p.x + 360, p.y + 238, 96, 32};
  b.lower_heading = {p.x + 16, p.y + 278, 568, 20};
  b.lower_list = {p.x + 16, p.y + 312, 568, 188};
  b.divider_y = p.y + 306;
  return b;
}

ClickOutcome TownBookSteps::press(const PanelPressAt& at, const TownBookLayout& book) {
  handle_book_input(at.state, book, at.p.x, at.p.y);
  return click_outcome::Done{};
}

void TownBookSteps::draw(const PanelDrawing& d, const TownBookLayout& book) {
  draw_town_book(d.state, book, d.seen.x, d.seen.y);
}

void TownBookSteps::wheel(const PanelWheel& w, const TownBookLayout& book) {
  TownBookState& window = w.state.town_book;
  // A wheel turn that is marked as covered must not scroll the book.
  if (w.f.turned && window.book && !w.f.covered)
    scroll_town_book(*window.book, window.write_page, book, w.f);
}

// Only the Write page's editor takes typing.
bool TownBookSteps::takes_keys(const SessionState& state) {
  return state.town_book.book && state.town_book.write_page;
}

void TownBookSteps::typed_keys(const PanelKeys& k) { type_into_book_editor(k.state, k.keys); }

}  // namespace dm::client
