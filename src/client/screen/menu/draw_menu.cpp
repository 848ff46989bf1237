/*
 * Measures, hit-tests and paints the right-click menu, and compares texts without regard to ASCII
 * case. Painting and hit-testing both take their rows from menu_row_box, so the highlighted row is
 * the one hovered_menu_row reports. Within a row, menu_entry_boxes places the pieces from left to
 * right and draw_context_menu lays each one out again in its box to get the pen position. Nothing
 * is kept between calls: the caller passes the box, the rows and the pointer each time.
 */
#include "client/screen/menu/draw_menu.hpp"

#include <array>
#include <cstring>

#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

constexpr float MENU_ROWS_TOP = 24.0f;
constexpr float MENU_ROW_HEIGHT = 22.0f;
constexpr float MENU_ROW_INSET = 4.0f;


// Indexed by the numeric value of ColourClass, so the order here must follow that enum's.
constexpr std::array<shapes::Colour, 8> CLASS_COLOURS{{
    {0.964706f, 0.839216f, 0.419608f, 1.0f},
    {1.0f, 0.603922f, 0.235294f, 1.0f},
    {1.0f, 0.360784f, 0.290196f, 1.0f},
    {0.498039f, 0.847059f, 0.901961f, 1.0f},
    {0.964706f, 0.839216f, 0.419608f, 1.0f},
    {0.941176f, 0.639216f, 0.360784f, 1.0f},
    {0.498039f, 0.847059f, 0.901961f, 1.0f},
    {0.937255f, 0.815686f, 0.968627f, 1.0f},
}};

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool block_equal(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// The pieces up to the end mark.
std::span<const MenuPiece> until_end(std::span<const MenuPiece> pieces) {
  // The result is a view into the caller's pieces, without the end mark; with no mark it covers
  // them all.
  std::size_t n = 0;
  while (n < pieces.size() && pieces[n].colour_class != ColourClass::ListEnd) ++n;
  return pieces.first(n);
}

}  // namespace

shapes::Colour menu_piece_colour(ColourClass colour_class) {
  const auto index = static_cast<std::size_t>(colour_class);
  // A class past the table's end gets the light text colour instead of reading out of bounds.
  if (index < CLASS_COLOURS.size()) return CLASS_COLOURS[index];
  return palette::LIGHT_TEXT;
}

std::vector<shapes::Rect> menu_entry_boxes(std::span<const MenuPiece> pieces, bool bold, float left, float right,
                                           float baseline) {
  std::vector<shapes::Rect> boxes;
  float x = left;
  for (const MenuPiece& piece : until_end(pieces)) {
    // Each box reaches to the same right edge, so a later piece gets only the width the earlier
    // ones left over.
    const shapes::Rect box = measure_text_line(x, baseline, right - x, 14, bold);
    boxes.push_back(box);
    const TextLayout laid = layout_text_in_box(box, piece.text, 14, bold, TextAlign::Left);
    x = laid.x + laid.width;
  }
  return boxes;
}

shapes::Rect menu_row_box(const shapes::Rect& box, std::size_t row) {
  return {box.x + MENU_ROW_INSET, box.y + MENU_ROWS_TOP + MENU_ROW_HEIGHT * static_cast<float>(row),
          box.w - 2 * MENU_ROW_INSET, MENU_ROW_HEIGHT};
}

// Three rows give 22 * 3 + 24 + 6 = 96; the last 6 is the space below the rows.
float menu_box_height(std::size_t rows) { return MENU_ROW_HEIGHT * static_cast<float>(rows) + MENU_ROWS_TOP + 6.0f; }

std::optional<std::size_t> hovered_menu_row(const shapes::Rect& box, std::size_t rows, float x, float y) {
  if (x < box.x + MENU_ROW_INSET || x > box.x + box.w - MENU_ROW_INSET) return std::nullopt;
  for (std::size_t i = 0; i < rows; ++i) {
    const shapes::Rect row = menu_row_box(box, i);
    // Both ends are inclusive, so at y = box.y + 46 rows 0 and 1 both match and the loop returns
    // row 0.
    if (row.y <= y && y <= row.y + row.h) return i;
  }
  return std::nullopt;
}

void draw_context_menu(const shapes::Rect& box, std::span<const std::vector<MenuPiece>> rows, float pointer_x,
                       float pointer_y) {
  const float x = box.x, y = box.y, w = box.w, h = box.h;
  // The gold rectangle is one unit larger on every side and is painted first, so the body drawn
  // over it leaves a thin border.
  shapes::fill_rounded_rect({x - 1, y - 1, w + 2, h + 2}, 6, palette::with_alpha(palette::GOLD, 0.7f));
  shapes::fill_rounded_rect(box, 5, palette::POPUP_BODY);
  draw_text_fitted(measure_text_line(x + 10, y + 16, w - 20, 11, true), "Choose option", 11, palette::PALE_TEXT,
                   TextAlign::Left);
  shapes::fill_rect(x + 6, y + 21, w - 12, 1, palette::RULE);
  const std::optional<std::size_t> hovered = hovered_menu_row(box, rows.size(), pointer_x, pointer_y);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const shapes::Rect row = menu_row_box(box, i);
    // An empty optional compares unequal to every index, so no row is lit when the pointer is
    // outside.
    if (hovered == i)
      shapes::fill_rounded_rect({row.x, row.y + 1, row.w, row.h - 2}, 4, palette::with_alpha(palette::GOLD, 0.18f));
    const std::span<const MenuPiece> pieces = until_end(rows[i]);
    // The size 14 and the non-bold face must be the same here and in the layout below, or pieces
    // would overlap or leave gaps. There is one box for each piece, so boxes[k] exists for every
    // k.
    const std::vector<shapes::Rect> boxes = menu_entry_boxes(pieces, false, x + 10, x + w - 10, row.y + 16);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const TextLayout laid = layout_text_in_box(boxes[k], pieces[k].text, 14, false, TextAlign::Left);
      draw_text_at(laid.text.view(), laid.pen_x, laid.baseline, 14, false, menu_piece_colour(pieces[k].colour_class));
    }
  }
}

bool eq_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t n = a.size();
  // Short texts byte by byte: the overlapping last block needs 16 bytes.
  if (n < 16) return block_equal(a.data(), b.data(), n);
  std::size_t at = 0;
  for (; at + 16 <= n; at += 16)
    if (!block_equal(a.data() + at, b.data() + at, 16)) return false;
  // The tail is compared as the last 16 bytes, overlapping bytes already found equal. For n = 20
  // the loop covers 0 to 15 and this covers 4 to 19; for n = 32 the loop covers everything and
  // this is skipped.
  if (at != n && !block_equal(a.data() + n - 16, b.data() + n - 16, 16)) return false;
  return true;
}

}  // namespace dm::client
