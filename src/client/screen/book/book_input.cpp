/*
 * Turns presses and typed keys into changes of the Town Book's state and into requests appended to
 * book.actions. A press goes from handle_book_input through the frame and the tabs to the handler
 * of the open page, which lays the rows out again from the block and the scroll offset and tests
 * the point against them. The text being written lives in the draft, while book.changing tells
 * whether it is a new suggestion or a change of a waiting one. A request to suggest or change sets
 * book.pending, and book_can_send refuses another until that is Idle again.
 */
#include "client/screen/book/book_input.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "client/art/text.hpp"
#include "client/input/frame_input.hpp"
#include "client/session/town_book.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/book_rows.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/editor.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {
namespace {

namespace ba = protocol::book_action;

// The drawing passes 13 to draw_text_editor as well; measuring at another size here would put the
// caret beside the wrong character.
constexpr std::uint16_t EDITOR_TEXT_SIZE = 13;
constexpr float EDITOR_LINE = 18;

// The character of the line nearest the offset from the line's start.
std::uint64_t nearest_in_line(std::u32string_view line, float offset) {
  // Index 0, before the first character, is the starting guess, and a tie keeps the earlier index.
  // With prefix widths 0, 8 and 15 and an offset of 10 the distances are 10, 2 and 5, so the
  // result is 1. An offset past the line's end gives line.size().
  std::size_t best = 0;
  float best_distance = std::abs(offset);
  for (std::size_t k = 1; k <= line.size(); ++k) {
    const float distance = std::abs(text_width(chars_to_string(line.substr(0, k)), EDITOR_TEXT_SIZE, false) - offset);
    if (distance < best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return best;
}

// State 0 means still waiting: it counts against WAITING_SUGGESTION_LIMIT, and change_suggestion
// accepts no other.
std::size_t waiting_count(const TownBook& book) {
  return static_cast<std::size_t>(std::ranges::count(book.own, 0u, &OwnSuggestion::state));
}

void press_write_page(SessionState& state, const TownBookLayout& block, float x, float y) {
  TownBook& book = *state.town_book.book;
  if (point_in_rect(block.editor, x, y)) {
    place_book_caret(state, block.editor, x, y);
    return;
  }
  if (point_in_rect(block.signing, x, y)) {
    state.town_book.sign = !state.town_book.sign;
    return;
  }
  if (point_in_rect(block.send, x, y)) {
    save_or_send_suggestion(state);
    return;
  }
  if (book.changing && point_in_rect(block.cancel, x, y)) {
    // Dropping the number turns the editor back to new suggestions. Pending must go to Idle with
    // it, as book_can_send refuses in any other state.
    book.changing.reset();
    book.pending = BookRequestState::Idle;
    clear_text_entry(state.town_book.draft);
    return;
  }
  if (!point_in_rect(block.lower_list, x, y)) return;
  // Built from the same entries, mark and scroll as in draw_own_rows, so a press meets the rows
  // where they are drawn.
  const BookListRows rows = book_list_rows(block.lower_list, book_own_entries(book), book.marked, book.own_scroll);
  for (const BookListRow& row : rows.rows) {
    if (const auto* waiting = std::get_if<book_row::Waiting>(&row)) {
      // This row shows "Editing" in place of its two buttons, so a press there must not reach
      // them.
      if (book.changing == waiting->number) continue;
      if (point_in_rect(waiting->edit, x, y)) return change_suggestion(state, waiting->number);
      if (point_in_rect(waiting->remove, x, y)) return ask_delete_suggestion(state, waiting->number);
    } else if (const auto* question = std::get_if<book_row::ConfirmDelete>(&row)) {
      if (point_in_rect(question->yes, x, y)) return delete_suggestion(state);
      if (point_in_rect(question->no, x, y)) {
        book.marked.reset();
        return;
      }
    }
  }
}

void press_list_page(SessionState& state, const TownBookLayout& block, float x, float y) {
  const TownBook& book = *state.town_book.book;
  const SuggestionRows rows = book_row_rects(block.list, book_suggestion_entries(book), book.list_scroll);
  for (const SuggestionRow& row : rows.rows) {
    if (!point_in_rect(row.row, x, y)) continue;
    // A row with votable 0 is drawn with "Yours" instead of the vote buttons.
    if (row.votable == 0) return;
    if (point_in_rect(row.for_button, x, y)) return vote_on_suggestion(state, row.number, OwnVote::For);
    if (point_in_rect(row.against_button, x, y)) return vote_on_suggestion(state, row.number, OwnVote::Against);
    return;
  }
}

}  // namespace

std::vector<OwnBookEntry> book_own_entries(const TownBook& book) {
  std::vector<OwnBookEntry> out;
  out.reserve(book.own.size());
  for (const OwnSuggestion& own : book.own) out.push_back({own.id, own.state != 0});
  return out;
}

std::vector<BookSuggestionLines> book_suggestion_entries(const TownBook& book) {
  std::vector<BookSuggestionLines> out;
  // The wrapped lines are a list of their own, matched to the suggestions by index; the shorter
  // one sets the count so that neither is read past its end.
  const std::size_t n = std::min(book.suggestions.size(), book.suggestion_lines.size());
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    out.push_back({book.suggestion_lines[i].size(), book.suggestions[i].own, book.suggestions[i].id});
  return out;
}

bool book_can_send(const SessionState& state) {
  if (!state.town_book.book) return false;
  const TownBook& book = *state.town_book.book;
  if (book.pending != BookRequestState::Idle) return false;
  if (!protocol::check_long_text(state.town_book.draft.text)) return false;
  // A change replaces a suggestion that is already counted, so only a new one has to fit under the
  // limit.
  return book.changing.has_value() || waiting_count(book) < WAITING_SUGGESTION_LIMIT;
}

void save_or_send_suggestion(SessionState& state) {
  if (!book_can_send(state)) return;
  TownBook& book = *state.town_book.book;
  // Dereferenced without a test because book_can_send has just put the same text through the same
  // check.
  std::string text = *protocol::check_long_text(state.town_book.draft.text);
  const std::uint8_t sign = state.town_book.sign ? 1 : 0;
  if (book.changing) {
    book.actions.emplace_back(ba::Change{*book.changing, std::move(text), sign});
    // The draft is left as it is; the pending state is what keeps a second press from queueing the
    // same text again.
    book.pending = BookRequestState::Change;
    book.pending_id = *book.changing;
  } else {
    book.actions.emplace_back(ba::Suggest{std::move(text), sign});
    book.pending = BookRequestState::New;
  }
}

void change_suggestion(SessionState& state, std::uint32_t number) {
  if (!state.town_book.book) return;
  TownBook& book = *state.town_book.book;
  const auto own = std::ranges::find(book.own, number, &OwnSuggestion::id);
  // The number may have left the list or been read since the row was drawn, and only a waiting
  // suggestion can be changed.
  if (own == book.own.end() || own->state != 0) return;
  TextEntry& editor = state.town_book.draft;
  clear_text_entry(editor);
  // Typed in as keys, so the editor's own rule and limit hold for it too.
  const std::u32string chars = collect_chars(own->text);
  for (const char32_t c : chars) edit_text_entry(editor, static_cast<std::uint32_t>(c));
  state.town_book.sign = own->extra != 0;
  // From here on save_or_send_suggestion queues a Change for this number instead of a new
  // suggestion.
  book.changing = number;
  book.marked.reset();
  book.added = false;
}

void ask_delete_suggestion(SessionState& state, std::uint32_t number) {
  if (state.town_book.book) state.town_book.book->marked = number;
}

void delete_suggestion(SessionState& state) {
  if (!state.town_book.book) return;
  TownBook& book = *state.town_book.book;
  if (!book.marked) return;
  // Takes the number and closes the question in one step, so a second call finds no mark and
  // queues nothing.
  const std::uint32_t number = *std::exchange(book.marked, std::nullopt);
  // Were the deleted suggestion left in the editor, "Save" would queue a change for a number that
  // is already being deleted.
  if (book.changing == number) {
    book.changing.reset();
    book.pending = BookRequestState::Idle;
    clear_text_entry(state.town_book.draft);
  }
  book.actions.emplace_back(ba::Delete{number});
}

void vote_on_suggestion(SessionState& state, std::uint32_t number, OwnVote vote) {
  if (!state.town_book.book) return;
  TownBook& book = *state.town_book.book;
  const auto found = std::ranges::find(book.suggestions, number, &Suggestion::id);
  if (found == book.suggestions.end() || found->own) return;
  // With For already given, pressing For again yields None, while pressing Against yields Against
  // directly, with no withdrawal in between.
  const OwnVote next = found->own_vote == vote ? OwnVote::None : vote;
  // Set at once, so the button shows the new choice without waiting for an answer; the vote totals
  // are not touched here.
  found->own_vote = next;
  // The wire carries a withdrawal as no vote.
  book.actions.emplace_back(
      ba::Vote{number, next == OwnVote::None ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(next))});
}

void show_book_page(SessionState& state, std::uint8_t page) {
  if (!state.town_book.book) return;
  state.town_book.write_page = page;
  state.town_book.book->marked.reset();
}

void place_book_caret(SessionState& state, const shapes::Rect& editor, float x, float y) {
  TextEntry& field = state.town_book.draft;
  const std::u32string chars = collect_chars(field.text);
  // The width leaves 10 on each side, and the left 10 is taken off again when the press is
  // measured along its line.
  const EditorLines lines = wrap_editor_text(field.text, EDITOR_TEXT_SIZE, editor.w - 20);
  // An editor 102 high shows (102 - 12) / 18 = 5 lines; a very low one still counts as one.
  const auto shown = static_cast<std::size_t>(std::max(1.0f, std::floor((editor.h - 12) / EDITOR_LINE)));
  std::size_t caret_line = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].first <= field.caret) caret_line = i;
  const std::size_t first = caret_line + 1 > shown ? caret_line + 1 - shown : 0;
  const std::size_t last = std::min(first + shown, lines.size()) - 1;
  const float below = std::max(0.0f, y - editor.y - 6);
  // A press under the text lands on the last shown line, and one in the top margin of 6 on the
  // first.
  const std::size_t line = std::min(first + static_cast<std::size_t>(std::floor(below / EDITOR_LINE)), last);
  const auto [start, end] = lines[line];
  const std::u32string_view text(chars);
  const std::uint64_t at = start + nearest_in_line(text.substr(start, end - start), x - editor.x - 10);
  field.caret = std::min<std::uint64_t>(at, chars.size());
}

void handle_book_input(SessionState& state, const TownBookLayout& block, float x, float y) {
  if (!state.town_book.book) return;
  if (!over_panel(block.frame, x, y)) return;
  if (on_close_button(block.frame, x, y)) {
    // Closing goes through flush_book_draft, as the cancel key does, so both ways out treat the
    // draft alike.
    flush_book_draft(state.town_book);
    return;
  }
  if (on_title_bar(block.frame, x, y)) return;
  if (point_in_rect(block.suggestions_tab, x, y)) return show_book_page(state, 0);
  if (point_in_rect(block.write_tab, x, y)) return show_book_page(state, 1);
  if (state.town_book.write_page) press_write_page(state, block, x, y);
  else press_list_page(state, block, x, y);
}

void type_into_book_editor(SessionState& state, std::span<const std::uint32_t> keys) {
  if (!state.town_book.book || !state.town_book.write_page) return;
  for (const std::uint32_t key : keys) {
    // Neither key sends the text or moves to another field here.
    if (key == KEY_SUBMIT || key == KEY_SWITCH) continue;
    if (key == KEY_CANCEL) {
      flush_book_draft(state.town_book);
      // The keys that follow in the same frame are dropped.
      return;
    }
    edit_text_entry(state.town_book.draft, key);
    // Typing again takes the thank-you line off the Write page.
    state.town_book.book->added = false;
  }
}

}  // namespace dm::client
