/*
 * Lays out the Town Book's two lists as rectangles and heights, and draws nothing. Both functions
 * walk down from the panel's top already shifted by the scroll, so rows may lie outside the panel
 * and are still returned. The content heights leave the scroll out, so the same entries give the
 * same height at every scroll position.
 */
#include "client/widgets/book_rows.hpp"

#include <algorithm>

namespace dm::client {

SuggestionRows book_row_rects(const shapes::Rect& panel, std::span<const BookSuggestionLines> suggestions,
                              float scroll) {
  SuggestionRows out;
  out.rows.reserve(suggestions.size());
  const float x = panel.x, w = panel.w;
  float a = panel.y - scroll;
  float total = 0;
  for (const BookSuggestionLines& s : suggestions) {
    // Two wrapped lines give 18 * 2 + 70 = 106; the next row starts 8 below that.
    const float h = 18.0f * static_cast<float>(s.line_count) + 70;
    SuggestionRow row;
    row.number = s.number;
    row.row = {x, a, w, h};
    row.vote_bar = {x + w - 252, a + h - 52, 240, 8};
    row.signature = {x + 12, a + h - 38, w - 24, 26};
    if (!s.own) {
      row.votable = 1;
      row.for_button = {x + w - 158, a + h - 38, 56, 26};
      row.against_button = {x + w - 96, a + h - 38, 84, 26};
    }
    out.rows.push_back(row);
    a += h + 8;
    total += h + 8;
  }
  // The gap after the last row does not count; with no rows the sum would be -8, so it stops at 0.
  out.content_height = std::max(total - 8, 0.0f);
  return out;
}

BookListRows book_list_rows(const shapes::Rect& panel, std::span<const OwnBookEntry> own,
                            std::optional<std::uint32_t> pending_deletion, float scroll) {
  std::size_t waiting = 0, read = 0;
  for (const OwnBookEntry& s : own) (s.read ? read : waiting) += 1;
  BookListRows out;
  // Two waiting and three read entries give 24 + 60 = 84, then 90 + 28 more, 202 in all. These
  // numbers must match the offsets used for the rows below.
  float height = 24 + 30.0f * static_cast<float>(waiting);
  if (read > 0) height += 30.0f * static_cast<float>(read) + 28;
  out.content_height = height;
  const float x = panel.x;
  const float w = height > panel.h ? panel.w - 14 : panel.w;  // room for a scroll bar
  const float top = panel.y - scroll;

  out.rows.emplace_back(book_row::Header{true, {x, top + 4, w, 16}});
  float k = 0;
  for (const OwnBookEntry& s : own) {
    if (s.read) continue;
    const float y = top + 24 + 30 * k++;
    const shapes::Rect row{x, y, w, 26}, first{x + w - 130, y + 2, 60, 22}, second{x + w - 64, y + 2, 60, 22};
    // An empty pending_deletion equals no number. The answers take over the rectangles of edit and
    // remove, so "no" stands where "remove" was and a second press there does not confirm.
    if (pending_deletion == s.number) {
      out.rows.emplace_back(book_row::ConfirmDelete{s.number, row, first, second});
    } else {
      out.rows.emplace_back(book_row::Waiting{s.number, row, first, second});
    }
  }
  if (read == 0) return out;
  // The second section starts where the last waiting row's 30-unit step ends.
  const float o = top + 24 + 30.0f * static_cast<float>(waiting);
  out.rows.emplace_back(book_row::Header{false, {x, o + 8, w, 16}});
  k = 0;
  for (const OwnBookEntry& s : own) {
    if (!s.read) continue;
    const float y = o + 28 + 30 * k++;
    out.rows.emplace_back(book_row::Read{s.number, {x, y, w, 26}, {x + w - 120, y + 10, 110, 6}});
  }
  return out;
}

}  // namespace dm::client
