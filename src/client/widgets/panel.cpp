/*
 * Draws the panel frame, the labelled box and the vote bar from filled shapes, each laid over the
 * one before. Nothing here keeps state: hover is worked out on each call from the pointer position
 * passed in. The frame and the labelled box return an x position, with which the caller can place
 * or limit what it draws next.
 */
#include "client/widgets/panel.hpp"

#include <algorithm>

#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

// The grip's leftmost dots reach to close.x - 23.4 (centre -22, radius 1.4), so a title ending
// here stays 6.6 clear of them. Moving the dots means changing this number too.
float panel_title_limit(const PanelFrame& frame) { return frame.close.x - 30; }

float draw_panel_frame(const PanelFrame& frame, const shapes::Colour& rim, bool with_rule, float rule_y,
                       float pointer_x, float pointer_y) {
  const shapes::Rect& r = frame.rect;
  shapes::fill_rounded_rect(r, 10, palette::with_alpha(rim, 0.6f));
  shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 9, palette::PANEL_BODY);
  draw_close_button(frame.close, pointer_x, pointer_y);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
      shapes::fill_circle(frame.close.x - 22 + 5.0f * i, frame.close.y + 8.5f + 5.0f * j, 1.4f, palette::DIM_TEXT);
  if (with_rule) shapes::fill_rect(r.x + 8, rule_y, r.w - 16, 1, palette::RULE);
  return panel_title_limit(frame);
}

float draw_labelled_box(const shapes::Rect& rect, std::string_view text, LabelMark mark, bool enabled,
                        float pointer_x, float pointer_y) {
  const bool hover = enabled && point_in_rect(rect, pointer_x, pointer_y);
  shapes::fill_rounded_rect(rect, 7, palette::RIM_DARK);
  shapes::fill_rounded_rect({rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, 6,
                            hover ? palette::FACE_HOVER : palette::FACE);
  const TextStyle style{enabled ? palette::LIGHT_TEXT : palette::DIM_TEXT, 14, true};
  const bool is_switch = mark == LabelMark::SwitchOff || mark == LabelMark::SwitchOn;
  // The mark's width plus a gap of 8: 22 + 8 for the switch, 10 + 8 for the stop square.
  const float m = is_switch ? 30.0f : mark == LabelMark::Stop ? 18.0f : 0.0f;
  const float t = std::min(text_width(text, 14, true), std::max(rect.w - 20 - m, 0.0f));
  // Centres mark and label as one block. In a box 120 wide with a stop mark and a label of 50, the
  // block is 68 wide and starts at 26, the label at 44, leaving 26 free on both sides.
  const float gx = rect.x + rect.w / 2 - (m + t) / 2;
  const float cy = rect.y + rect.h / 2;
  if (is_switch) {
    const bool on = mark == LabelMark::SwitchOn;
    shapes::fill_rounded_rect({gx, cy - 6, 22, 12}, 6, on ? palette::SWITCH_ON : palette::PANEL_BODY);
    shapes::fill_circle(on ? gx + 16 : gx + 6, cy, 4.5f, on ? palette::GOLD : palette::PALE_TEXT);
  } else if (mark == LabelMark::Stop) {
    shapes::fill_rounded_rect({gx, cy - 5, 10, 10}, 2, enabled ? palette::STOP : palette::DIM_TEXT);
  }
  return draw_text_in_box({gx + m, rect.y, t, rect.h}, text, style, TextAlign::Left);
}

void draw_vote_bar(const shapes::Rect& rect, std::uint32_t first, std::uint32_t second) {
  const float r = rect.h / 2;
  // Added in 64 bits, since two large 32-bit counts could wrap. The zero case must return before
  // the division below.
  const std::uint64_t total = std::uint64_t{first} + second;
  if (total == 0) {
    shapes::fill_rounded_rect(rect, r, palette::RULE);
    return;
  }
  shapes::fill_rounded_rect(rect, r, palette::VOTE_AGAINST);
  const float fill = static_cast<float>(first) * rect.w / static_cast<float>(total);
  // Once the share reaches the rounded right end the whole bar turns green, even with some votes
  // against: at width 100 and height 10 that is from 95 on.
  if (fill >= rect.w - r) {
    shapes::fill_rounded_rect(rect, r, palette::VOTE_FOR);
  } else if (fill > 0) {
    shapes::fill_rounded_rect({rect.x, rect.y, std::max(fill, 2 * r), rect.h}, r, palette::VOTE_FOR);
    // Squares off the green part's right end.
    shapes::fill_rect(rect.x + r, rect.y, fill - r, rect.h, palette::VOTE_FOR);
  }
}

}  // namespace dm::client
