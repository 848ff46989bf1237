#pragma once
// The bank hall: the teller's booth under its arch, a counter with ledger
// and bell, a heap of gold, a strongbox, a candelabra, a standard, a rug
// and two stone steps.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_bank_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// A box (x0, y0)-(x1, y1) in tiles from the origin tile's corner (x, y).
struct CounterBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A counter half a tile tall seen from the front: its top is the box raised
// by half a tile. The booth's panels carry gold bosses and a gold trim.
void draw_counter_body(float x, float y, float tile, const CounterBox& box, bool booth);
// The arch's posts stand on the segment's two ends (tiles from (x, y)).
void draw_booth_arch(float x, float y, float tile, float sx0, float sy0, float sx1, float sy1);
void draw_booth_wares(float x, float y, float tile, const CounterBox& box);
// The half below the centre when `lower`, else the half above, in brass.
void fill_brass_half_ellipse(float cx, float cy, float rx, float ry, bool lower);
void draw_strongbox(float x, float y, float tile);

}  // namespace dm::client
