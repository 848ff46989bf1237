/*
 * Draws the open Town Book: the frame, title and tabs, then the list page or the Write page as
 * write_page says. Both pages take their rows from the layout functions that the input uses, with
 * the same entries and scroll offsets, so buttons are drawn where presses are tested. Rows wholly
 * outside their list are skipped, and ClipScope cuts those that are partly inside. The pointer
 * position serves only for the look of the parts under it; presses are handled elsewhere.
 */
#include "client/screen/book/draw_book.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/screen/book/book_input.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/book_rows.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/editor.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using palette::bytes;

constexpr shapes::Colour CARD_INSIDE{0.1292f, 0.1437f, 0.1688f, 1};

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view trim_end_spaces(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Restores the clip area it found when it goes.
class ClipScope {
 public:
  // The old area is read before the new one is set, since members are initialised ahead of the
  // constructor's body. Scopes must therefore end in the reverse of the order they began.
  explicit ClipScope(const shapes::Rect& area) : kept_(shapes::clip_rect_slot()) { shapes::set_clip_rect({1, area}); }
  ~ClipScope() { shapes::set_clip_rect(kept_); }
  // A copy would restore the old area a second time, possibly in the middle of another scope.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  shapes::ClipRect kept_;
};

// Rows that merely touch an edge do not count: one ending exactly at the area's top is skipped.
bool reaches(const shapes::Rect& row, const shapes::Rect& area) {
  return row.y + row.h > area.y && row.y < area.y + area.h;
}

// The suggestion lines of a card at `top` whose line boxes reach the area,
// with one more either side: [first, end).
std::pair<std::size_t, std::size_t> lines_in(const shapes::Rect& area, float top, std::size_t count) {
  // Text begins 12 below the card's top, at 18 a line. The quotient is negative when the card
  // starts below `y`, and a plain cast of that to an unsigned type would be undefined.
  const auto line_at = [&](float y) {
    return std::min(count, base::saturate_cast<std::size_t>(std::floor((y - (top + 12)) / 18)));
  };
  const std::size_t first = line_at(area.y);
  return {first == 0 ? 0 : first - 1, std::min(count, line_at(area.y + area.h) + 2)};
}

void draw_scroll_bar(const shapes::Rect& track, float visible, float content, float scroll) {
  // Besides hiding a bar that is not needed, this keeps both divisors below above zero.
  if (content <= visible || content <= 0) return;
  shapes::fill_rounded_rect(track, 3, palette::FIELD_RIM);
  shapes::fill_rounded_rect({track.x + 1, track.y + 1, track.w - 2, track.h - 2}, 2, palette::PANEL_BODY);
  shapes::fill_rect(track.x + 3, track.y + 1, track.w - 6, 2, palette::SHADOW_STRIP);
  // The thumb takes the share of the track that the visible part takes of the content. With a
  // track and view of 398 and content of 796 it is 199 long, and a scroll of 199, half the way,
  // puts it 99.5 down. The clamp keeps it on the track when the offset is out of range.
  const float thumb = track.h * visible / content;
  const float at = track.y + (track.h - thumb) * std::clamp(scroll / (content - visible), 0.0f, 1.0f);
  shapes::fill_rounded_rect({track.x, at, track.w, thumb}, 3, palette::RULE);
}

void draw_list_page(const TownBook& book, const TownBookLayout& b, float px, float py) {
  const SuggestionRows rows = book_row_rects(b.list, book_suggestion_entries(book), book.list_scroll);
  {
    const ClipScope clip(b.list);
    for (std::size_t i = 0; i < std::min(book.suggestions.size(), rows.rows.size()); ++i) {
      // Row, suggestion and wrapped lines are matched by index alone, so the three lists must keep
      // the same order.
      const SuggestionRow& row = rows.rows[i];
      if (!reaches(row.row, b.list)) continue;
      const Suggestion& s = book.suggestions[i];
      const shapes::Rect& c = row.row;
      // Two fills make the border: the second is inset by 1 and leaves a rim of the first showing.
      shapes::fill_rounded_rect(c, 8, palette::RULE);
      shapes::fill_rounded_rect({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, 7, CARD_INSIDE);
      const std::vector<std::string>& lines = book.suggestion_lines[i];
      // A card taller than the list draws only the lines in the list: a long
      // suggestion costs a frame what its shown lines cost.
      const auto [first, end] = c.h > b.list.h ? lines_in(b.list, c.y, lines.size())
                                                : std::pair<std::size_t, std::size_t>{0, lines.size()};
      for (std::size_t k = first; k < end; ++k) {
        const float baseline = c.y + 12 + 18 * static_cast<float>(k + 1) - 5;
        draw_text_in_box(measure_text_line(c.x + 12, baseline, c.w - 24, 13, false), trim_end_spaces(lines[k]),
                         {palette::LIGHT_TEXT, 13, false}, TextAlign::Left);
      }
      const float sign_baseline = row.signature.y + row.signature.h / 2 + 4;
      if (s.signer) {
        draw_text_in_box(measure_text_line(c.x + 12, sign_baseline, 150, 12, true), *s.signer, {palette::OTHER_PLAYER_NAME, 12, true},
                         TextAlign::Left);
      } else {
        draw_text_in_box(measure_text_line(c.x + 12, sign_baseline, 150, 12, false), "Unsigned",
                         {palette::DIM_TEXT, 12, false}, TextAlign::Left);
      }
      draw_vote_bar(row.vote_bar, s.votes[0], s.votes[1]);
      // The player's own suggestion has no vote buttons, and press_list_page ignores presses on it
      // by the same test.
      if (row.votable == 0) {
        const shapes::Rect area{row.vote_bar.x, row.signature.y, row.vote_bar.w, row.signature.h};
        draw_text_in_box(area, "Yours", {palette::PALE_TEXT, 12, false}, TextAlign::Right);
      } else {
        draw_outline_button(row.for_button, "For", s.own_vote == OwnVote::For, px, py, 12);
        draw_outline_button(row.against_button, "Against", s.own_vote == OwnVote::Against, px, py, 12);
      }
    }
  }
  // Drawn after the clip scope has ended, because the bar stands to the right of the list and
  // would be cut away.
  draw_scroll_bar(b.list_scroll_bar, b.list.h, rows.content_height, book.list_scroll);
}

// Gives null for a number that is not among the player's own, so callers test the result before
// reading it.
const OwnSuggestion* own_of(const TownBook& book, std::uint32_t number) {
  const auto found = std::ranges::find(book.own, number, &OwnSuggestion::id);
  return found == book.own.end() ? nullptr : &*found;
}

// An own suggestion's text as its one row keeps it, made when first shown.
std::string_view own_row_text(const OwnSuggestion& own) {
  // The kept row is used again as long as cut_at accepts it for this text's length; otherwise the
  // whole text is kept anew as row 0. The view returned points into the suggestion's own row.
  if (!own.row.cut_at(0, own.text.size())) own.row.keep(std::span(&own.text, 1), 0, own.text.size());
  return own.row[0];
}

// `right` is the x where the text has to stop, not a width. A stop left of the text's start gives
// a width of 0 instead of a negative one.
void draw_row_text(const shapes::Rect& row, float right, std::string_view text, const TextStyle& style) {
  const float baseline = row.y + row.h / 2 + 4;
  draw_text_in_box(measure_text_line(row.x + 10, baseline, std::max(right - (row.x + 10), 0.0f), style.size, style.bold),
                   text, style, TextAlign::Left);
}

void draw_own_rows(const TownBook& book, const TownBookLayout& b, float px, float py) {
  // Counted over the whole list rather than the rows in view, so the header's figure does not
  // change with scrolling.
  const std::size_t waiting = static_cast<std::size_t>(std::ranges::count(book.own, 0u, &OwnSuggestion::state));
  // The marked number is passed in so that the layout can put the delete question among the rows.
  const BookListRows rows = book_list_rows(b.lower_list, book_own_entries(book), book.marked, book.own_scroll);
  {
    const ClipScope clip(b.lower_list);
    for (const BookListRow& row : rows.rows) {
      if (const auto* header = std::get_if<book_row::Header>(&row)) {
        if (!reaches(header->box, b.lower_list)) continue;
        draw_text_fitted(header->box, header->waiting ? "WAITING" : "READ", 11, palette::PALE_TEXT, TextAlign::Left);
        if (header->waiting)
          draw_text_in_box(header->box, fmt::format("{} / {}", waiting, WAITING_SUGGESTION_LIMIT),
                           {palette::DIM_TEXT, 12, false}, TextAlign::Right);
      } else if (const auto* w = std::get_if<book_row::Waiting>(&row)) {
        if (!reaches(w->row, b.lower_list)) continue;
        const OwnSuggestion* own = own_of(book, w->number);
        const bool editing = book.changing == w->number;
        shapes::fill_rounded_rect(w->row, 6, CARD_INSIDE);
        if (editing) {
          // The gold shows only as a rim 1 wide, since the next fill covers the middle again.
          shapes::fill_rounded_rect(w->row, 6, palette::with_alpha(palette::GOLD, 0.8f));
          shapes::fill_rounded_rect({w->row.x + 1, w->row.y + 1, w->row.w - 2, w->row.h - 2}, 5, CARD_INSIDE);
        }
        // The row is still drawn without its text if the suggestion is not found.
        if (own != nullptr) draw_row_text(w->row, w->edit.x - 10, own_row_text(*own), {palette::LIGHT_TEXT, 13, false});
        if (editing) {
          // The word takes the room of both buttons and ends 6 short of where "Delete" would.
          // press_write_page skips the buttons of this row to match.
          const float right = w->remove.x + w->remove.w - 6;
          draw_text_in_box({w->edit.x, w->row.y, right - w->edit.x, w->row.h}, "Editing", {palette::GOLD, 12, true},
                           TextAlign::Right);
        } else {
          draw_flat_button(w->edit, "Edit", true, px, py, 12);
          draw_flat_button(w->remove, "Delete", true, px, py, 12);
        }
      } else if (const auto* q = std::get_if<book_row::ConfirmDelete>(&row)) {
        if (!reaches(q->row, b.lower_list)) continue;
        shapes::fill_rounded_rect(q->row, 6, palette::RAISED_ROW);
        draw_row_text(q->row, q->yes.x - 10, "Delete this suggestion?", {palette::LIGHT_TEXT, 13, true});
        // Put together by hand rather than with draw_flat_button, so that the word can have the
        // STOP colour; the hover look then has to be chosen here too.
        shapes::fill_rounded_rect(q->yes, 6, palette::RIM_DARK);
        const bool over = point_in_rect(q->yes, px, py);
        shapes::fill_rounded_rect({q->yes.x + 1, q->yes.y + 1, q->yes.w - 2, q->yes.h - 2}, 5,
                                  over ? palette::FACE_HOVER : palette::FACE);
        draw_text_in_box(q->yes, "Delete", {palette::STOP, 12, true}, TextAlign::Centre);
        draw_flat_button(q->no, "Cancel", true, px, py, 12);
      } else if (const auto* r = std::get_if<book_row::Read>(&row)) {
        if (!reaches(r->row, b.lower_list)) continue;
        const OwnSuggestion* own = own_of(book, r->number);
        shapes::fill_rounded_rect(r->row, 6, CARD_INSIDE);
        if (own != nullptr) draw_row_text(r->row, r->vote_bar.x - 30, own_row_text(*own), {palette::PALE_TEXT, 13, false});
        // Only state 2 shows its votes; any other state in a read row gets the word "Read", and so
        // does a suggestion that is not found.
        if (own != nullptr && own->state == 2) {
          draw_vote_bar(r->vote_bar, own->votes[0], own->votes[1]);
        } else {
          draw_text_in_box({r->vote_bar.x, r->row.y, r->vote_bar.w, r->row.h}, "Read", {palette::DIM_TEXT, 12, false},
                           TextAlign::Right);
        }
      }
    }
  }
  // The block has no bar for the lower list, so this one borrows the x and width of the list
  // page's bar and takes its height from the lower list.
  const shapes::Rect track{b.list_scroll_bar.x, b.lower_list.y, b.list_scroll_bar.w, b.lower_list.h};
  draw_scroll_bar(track, b.lower_list.h, rows.content_height, book.own_scroll);
}

void draw_write_page(const SessionState& state, const TownBook& book, const TownBookLayout& b, float px, float py) {
  const TextEntry& editor = state.town_book.draft;
  const bool changing = book.changing.has_value();
  draw_text_fitted(b.editor_heading, changing ? "CHANGING YOUR SUGGESTION" : "YOUR SUGGESTION", 11, palette::PALE_TEXT,
                   TextAlign::Left);
  const std::uint64_t count = character_count(editor.text);
  // A text that has been started but has fewer than 20 characters gets its count in the STOP
  // colour: 5 is marked, while 0 and 20 are dim.
  const bool short_text = count >= 1 && count <= 19;
  draw_text_in_box(b.editor_note, fmt::format("{} / {}", count, BOOK_TEXT_LIMIT),
                   {short_text ? palette::STOP : palette::DIM_TEXT, 12, false}, TextAlign::Right);
  draw_text_editor(b.editor, editor.text, editor.caret, true, "What would you add, change or mend in Dunmarsh?", 13);
  draw_labelled_box(b.signing, "Sign with my name",
                    state.town_book.sign ? LabelMark::SwitchOn : LabelMark::SwitchOff, true, px, py);
  if (changing) draw_flat_button(b.cancel, "Cancel", true, px, py, 14);
  // save_or_send_suggestion begins with the same test, so the button looks enabled exactly when a
  // press would queue something.
  draw_button(b.send, changing ? "Save" : "Send", book_can_send(state), px, py, 16);
  // The thanks and the usual note share one line; typing or starting a change brings the note
  // back.
  if (book.added) {
    draw_text_in_box(b.lower_heading, "Thank you! Your suggestion is in the Town Book.", {palette::GOLD, 13, true},
                     TextAlign::Left);
  } else {
    draw_text_in_box(b.lower_heading, "Everyone may read it if it is chosen.", {palette::DIM_TEXT, 12, false},
                     TextAlign::Left);
  }
  shapes::fill_rect(b.frame.rect.x + 8, b.divider_y, b.frame.rect.w - 16, 1, palette::RULE);
  draw_own_rows(book, b, px, py);
}

}  // namespace

void draw_town_book(const SessionState& state, const std::optional<TownBookLayout>& block, float pointer_x, float pointer_y) {
  if (!state.town_book.book || !block) return;
  const TownBook& book = *state.town_book.book;
  const TownBookLayout& b = *block;
  const shapes::Rect& panel = b.frame.rect;
  // The frame returns how far right the title may reach, and the title's width is measured from
  // there, never below 0.
  const float limit = draw_panel_frame(b.frame, palette::GOLD, true, panel.y + 92, pointer_x, pointer_y);
  draw_text_in_box(measure_text_line(panel.x + 16, panel.y + 28, std::max(limit - (panel.x + 16), 0.0f), 16, true),
                   "The Town Book", {palette::LIGHT_TEXT, 16, true}, TextAlign::Left);
  const bool writing = state.town_book.write_page;
  draw_outline_button(b.suggestions_tab, "Suggestions", !writing, pointer_x, pointer_y, 13);
  draw_outline_button(b.write_tab, "Write", writing, pointer_x, pointer_y, 13);
  if (writing) draw_write_page(state, book, b, pointer_x, pointer_y);
  else draw_list_page(book, b, pointer_x, pointer_y);
}

}  // namespace dm::client
