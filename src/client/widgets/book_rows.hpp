#pragma once
// Row geometry of the Town Book's two lists, shared by the drawing and the
// input pass so a click lands on what is drawn.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// What the vote list reads of one suggestion open to vote.
struct BookSuggestionLines {
  std::size_t line_count = 0;  // its wrapped lines
  bool own = false;
  std::uint32_t number = 0;
};

struct SuggestionRow {
  std::uint32_t votable = 0;  // 1: For and Against buttons; 0: the player's own
  shapes::Rect for_button, against_button;
  std::uint32_t number = 0;
  shapes::Rect row, vote_bar, signature;
};

struct SuggestionRows {
  std::vector<SuggestionRow> rows;
  float content_height = 0;
};

SuggestionRows book_row_rects(const shapes::Rect& panel, std::span<const BookSuggestionLines> suggestions,
                              float scroll);

// The player's own suggestions as the lower list reads them.
struct OwnBookEntry {
  std::uint32_t number = 0;
  bool read = false;  // false while it waits for the book's keeper
};

namespace book_row {
struct Header {
  bool waiting = false;
  shapes::Rect box;
};
struct Waiting {
  std::uint32_t number = 0;
  shapes::Rect row, edit, remove;
};
// A waiting suggestion whose deletion is being confirmed: the buttons answer.
struct ConfirmDelete {
  std::uint32_t number = 0;
  shapes::Rect row, yes, no;
};
struct Read {
  std::uint32_t number = 0;
  shapes::Rect row, vote_bar;
};
}  // namespace book_row
using BookListRow = std::variant<book_row::Header, book_row::Waiting, book_row::ConfirmDelete, book_row::Read>;

struct BookListRows {
  std::vector<BookListRow> rows;
  float content_height = 0;
};

BookListRows book_list_rows(const shapes::Rect& panel, std::span<const OwnBookEntry> own,
                            std::optional<std::uint32_t> pending_deletion, float scroll);

}  // namespace dm::client
