#pragma once
// Caps labels: small headings upper-cased, bold, each letter set alone with
// 1.2 units between letters, cut with "…" where the box ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/art/text.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What a label shows in a box `width` wide: its caps whole, or the longest
// start that fits with "…" after it, its trailing white space dropped
// (nothing where "…" alone does not fit); and the shown width.
struct CapsLabel {
  std::string shown;
  float width = 0;
};
CapsLabel fit_caps_label(std::string_view text, std::uint16_t size, float width);

// Draws the label in the box; returns the rounded x plus the shown width.
float draw_text_fitted(const shapes::Rect& box, std::string_view text, std::uint16_t size,
                       const shapes::Colour& colour, TextAlign align);

// The letters' bold widths, each measured alone, plus 1.2 per gap. The text
// is already upper-cased and folded.
float fitted_text_width(std::string_view text, std::uint16_t size);

// What the whole label would take: upper-cased, folded, then measured.
float folded_text_width(std::string_view text, std::uint16_t size);

}  // namespace dm::client
