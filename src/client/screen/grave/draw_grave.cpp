/*
 * Paints the grave window and words its remaining time. The piles are read from the session while
 * the geometry comes from the layout, and cells and hover go through grave_cell and hit_grave, so
 * what lights up is what a press would hit.
 */
#include "client/screen/grave/draw_grave.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/pictures.hpp"
#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/satchel_glyph.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

// Remaining ticks times the tick interval, rounded up, so the clock reaches 0:00 only at the
// expiry. With expiry 1000, display tick 849.5 and an interval of 0.6, 90.3 seconds becomes 91 and
// reads 1:31. A passed expiry is held at zero, and an expiry tick of 0 counts as unknown.
std::string grave_time_text(const SessionState& state) {
  std::uint64_t seconds = 0;
  if (state.world && state.world->grave && state.world->grave->expiry_tick != 0) {
    const double ticks = std::max(static_cast<double>(state.world->grave->expiry_tick) - state.display_tick, 0.0);
    seconds = base::saturate_cast<std::uint64_t>(std::ceil(ticks * state.nominal_tick_interval));
  }
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void draw_grave_window(const SessionState& state, const GraveLayout& grave, shapes::Point p,
                       std::optional<std::uint64_t> menu_pile) {
  const std::optional<std::vector<game::ItemStack>> piles = grave_items(state);
  // No value means the window is closed. An empty list still draws the frame and the button.
  if (!piles) return;
  const shapes::Rect& w = grave.frame.rect;
  const float limit = draw_panel_frame(grave.frame, palette::GOLD, true, w.y + 46, p.x, p.y);
  // The title gives way first when room is short: its width is cut to end 16 before the limit, and
  // never goes below zero. The time then starts 10 after it and gets what is left.
  const float title_w = std::min(text_width("Grave", 16, true) + 1, std::max(limit - w.x - 16, 0.0f));
  draw_text_in_box(measure_text_line(w.x + 16, w.y + 28, title_w, 16, true), "Grave", TextStyle{palette::LIGHT_TEXT, 16, true},
                   TextAlign::Left);
  const float tx = w.x + 16 + title_w + 10;
  draw_text_in_box(measure_text_line(tx, w.y + 28, std::max(limit - tx, 0.0f), 13, false), grave_time_text(state),
                   TextStyle{palette::PALE_TEXT, 13, false}, TextAlign::Left);
  const GraveHit hit = hit_grave(grave, p.x, p.y);
  for (std::size_t i = 0; i < piles->size(); ++i) {
    // The hit index and the menu's pile index both count cells in pile order, so they compare
    // directly with i. An empty `menu_pile` matches no cell.
    const bool hovered = hit.tag == GraveHit::Tag::Item && hit.index == i;
    const game::ItemStack& pile = (*piles)[i];
    draw_item_chip(grave_cell(grave, i), pile.item, pile.count, hovered || menu_pile == i);
  }
  const shapes::Rect& b = grave.take_all;
  shapes::fill_rect(w.x + 8, b.y - 8, w.w - 16, 1, palette::RULE);
  shapes::fill_rounded_rect(b, 8, palette::RIM_DARK);
  // The face is inset by 1 with a radius smaller by 1, which leaves an even rim of the darker fill
  // around it.
  shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 7, point_in_rect(b, p.x, p.y) ? palette::FACE_HOVER : palette::FACE);
  draw_button_glyph(b.x + b.w / 2, b.y + b.h / 2, 27);
  // A downward arrow: the small polygon's radius of 1.3 is half the shaft's width and rounds its
  // top end, and the triangle forms the head.
  shapes::draw_line(b.x + 32, b.y + 4, b.x + 32, b.y + 13, 2.6f, palette::GOLD);
  shapes::fill_regular_polygon(b.x + 32, b.y + 4, 8, 1.3f, palette::GOLD);
  shapes::fill_triangle(b.x + 27, b.y + 11, b.x + 37, b.y + 11, b.x + 32, b.y + 17, palette::GOLD);
}

}  // namespace dm::client
