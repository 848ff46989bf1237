#pragma once
// The market: four stalls in their colours, the broker's desk, the hand
// cart, the bunting pole, a barrel, a crate and sacks. Only the bunting
// moves with time; the barrel and crate shift by their tile's noise.
#include <array>
#include <cstdint>
#include <span>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void draw_market_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// Two ramps dark to light: the stall's colour (0-3) and its stripe (4-7).
using StallPalette = std::array<shapes::Colour, 8>;
// The palette of stall kind 0 to 3 (red, blue, green, ochre).
const StallPalette& stall_palette(std::uint8_t kind);

// A stall is modelled 3 tiles along its front and 2 deep, then turned into
// the footprint whose corner is (x, y).
struct StallPlacement {
  float x = 0, y = 0, tile = 0;
  std::uint8_t rotation = 0;
};

void draw_market_stall(const StallPalette& palette, std::uint8_t kind, std::uint8_t rotation, float x, float y,
                       float tile);
void draw_stall_posts(const StallPlacement& at, std::span<const float> lx, float ly, float height);
void draw_stall_awning(const StallPlacement& at, const StallPalette& palette);
// Model points and a drop, all in tiles: (lx, ly, z).
struct StallEdge {
  float lx0, ly0, z0, lx1, ly1, z1;
};
struct StallDrop {
  float dlx, dly, dz;
};
// Flaps along the edge, ramps alternating every `stripe` (at least 1) flaps.
void draw_stall_valance(const StallPlacement& at, const StallPalette& palette, const StallEdge& edge,
                        const StallDrop& drop, unsigned stripe);
void draw_stall_counter(const StallPlacement& at, const StallPalette& palette);
void draw_stall_goods(const StallPlacement& at, std::uint8_t kind);

void draw_broker_desk_front(bool back, float x, float y, float tile);
void draw_broker_desk_side(bool mirrored, float x, float y, float tile);
// (ux, uy) the unit direction of the book's long axis.
void draw_open_ledger(float cx, float cy, float ux, float uy, float tile);
void draw_balance_scales(float x, float y, float tile, float scale);

void draw_hand_cart(bool mirrored, float x, float y, float tile);
// The side view's two shafts, starting `s` pixels along the cart.
void draw_cart_shafts(float x, float y, float tile, bool mirrored, float s);
// (x, y) the sack's bottom middle; w and h its size in pixels.
void draw_sack(float x, float y, float w, float h, float tile, bool frilled);

// The tile noise of the barrel and crate, in [0, 1).
float market_tile_noise(const game::Tile& tile, std::uint32_t salt);

}  // namespace dm::client
