#pragma once
// The nine quest items' pictures, in fixed colours, and the two pieces
// several of them share: a sheet of paper and a carved mountain sign.
#include <span>

#include "client/art/pictures.hpp"

namespace dm::client {

// Paper, dark to light: sheets take the third colour, card the second.
inline constexpr ColourRamp PAPER_RAMP{rgb(138, 106, 58), rgb(230, 210, 164), rgb(244, 230, 196), rgb(255, 250, 240)};

// Centred on (x, y) in design units of `scale` pixels.
void draw_item_gallery_key(float x, float y, float scale);
void draw_item_case_file(float x, float y, float scale);
void draw_item_page_five(float x, float y, float scale);
void draw_item_stamped_gravel(float x, float y, float scale);
void draw_item_noise_notice(float x, float y, float scale);
void draw_item_first_pebble(float x, float y, float scale);
void draw_item_watcher_bead(float x, float y, float scale);
void draw_item_undated_stone(float x, float y, float scale);
void draw_item_sigil_rubbing(float x, float y, float scale);

// The placed corners outlined 2.8 × w wide in ink, then filled with the
// ramp's third colour over it.
void draw_paper_sheet(const ArtPlacement& placement, float w, std::span<const shapes::Point> corners, Palette ramp);

// A mountain on a base line with two eyes, `h` design units tall, its
// strokes `w` pixels wide.
void draw_sigil_mark(const ArtPlacement& placement, float h, float w, const shapes::Colour& colour);

}  // namespace dm::client
