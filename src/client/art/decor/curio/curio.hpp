#pragma once
// The curio shop's pieces: shelf, display table, tall clock, rugs in a
// basket, junk heap, sheeted chair, hanging sign and portraits, and the
// vase, glass dome and tag several of them share.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Kinds 0..7 of the curio shop, drawn unturned about the bottom centre of
// the (turned) footprint; any other kind draws nothing.
void draw_curio_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// Three shades of one colour family.
struct CurioFamily {
  shapes::Colour dark, main, lit;
};

// A vase standing on (x, y); scale a fraction of the tile.
void draw_curio_vase(float x, float y, float scale, const CurioFamily& family, float tile);
// A glass dome whose rim stands on (x, y); half_width and height in pixels.
void draw_glass_dome(float x, float y, float half_width, float height, float tile);
// A tag hanging from the pin at (x, y).
void draw_hanging_tag(float x, float y, float scale, float tile);

}  // namespace dm::client
