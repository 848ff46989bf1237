/*
 * Builds a session with the book open and finds the rectangles that tests press or look at. The
 * block and row helpers work them out afresh from the session on each call, so a rectangle kept
 * from before a change may no longer be current.
 */
#pragma once
// An open Town Book laid out on a 1280 x 720 screen: two suggestions to
// read (the second the player's own), two own suggestions (one waiting, one
// read).
#include <string>

#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "client/session/town_book.hpp"
#include "client/widgets/book_rows.hpp"

namespace dm::client::testing_book {

inline constexpr std::uint32_t OTHERS = 7;
inline constexpr std::uint32_t MINE = 8;
inline constexpr std::uint32_t WAITING = 21;
inline constexpr std::uint32_t READ = 22;

inline const std::string WAITING_TEXT = "Put a second well by the smithy, please.";

inline SessionState open_book() {
  SessionState s = new_session_state();
  open_town_book(s);
  // Drops what opening has queued, so that a test's expected list holds only its own requests.
  s.town_book.actions.clear();
  TownBook& b = *s.town_book.book;
  b.suggestions = {
      Suggestion{"More benches on the square for the evening.", std::string("Ann"), {3, 1}, OTHERS, OwnVote::None, false},
      Suggestion{"A ferry over the marsh.", std::nullopt, {0, 0}, MINE, OwnVote::None, true}};
  // One entry per suggestion, in the same order: suggestion_row reads both lists with one index.
  b.suggestion_lines = {{"More benches on the square for the evening."}, {"A ferry over the marsh."}};
  b.own = {OwnSuggestion{WAITING_TEXT, 0, {}, WAITING, 1}, OwnSuggestion{"Lamps by the gate.", 2, {4, 4}, READ, 0}};
  return s;
}

inline TownBookLayout book_block(const SessionState& s) {
  // The book must be open, as the block is dereferenced unchecked.
  return *layout_screen(s, screen_regions(1280, 720, SideTab::Inventory), PanelPlaces{}, {0, 0, 1280, 720}).block<PanelKind::TownBook>();
}

inline shapes::Point centre(const shapes::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The list page's row of a suggestion.
inline SuggestionRow suggestion_row(const SessionState& s, std::uint32_t number) {
  const TownBook& b = *s.town_book.book;
  std::vector<BookSuggestionLines> entries;
  for (std::size_t i = 0; i < b.suggestions.size(); ++i)
    entries.push_back({b.suggestion_lines[i].size(), b.suggestions[i].own, b.suggestions[i].id});
  for (const SuggestionRow& row : book_row_rects(book_block(s).list, entries, b.list_scroll).rows)
    if (row.number == number) return row;
  // An unknown number gives a default row, not a failure.
  return {};
}

// The lower list's rows.
inline BookListRows own_rows(const SessionState& s) {
  const TownBook& b = *s.town_book.book;
  std::vector<OwnBookEntry> entries;
  // Any state but 0 counts as read.
  for (const OwnSuggestion& o : b.own) entries.push_back({o.id, o.state != 0});
  return book_list_rows(book_block(s).lower_list, entries, b.marked, b.own_scroll);
}

}  // namespace dm::client::testing_book
