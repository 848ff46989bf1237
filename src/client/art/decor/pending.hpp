#pragma once
// The drawers the decor dispatcher hands pieces to that are not written yet:
// each has its final name and arguments and draws nothing until its own
// module replaces it here.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "client/art/decor/dormeur_palettes.hpp"
#include "client/art/pictures.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// Town categories, each given what the dispatcher works out for it first.
void draw_walls_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
// (hang_x, hang_y) the point a hung sign hangs from; tx the tile's x.
void draw_signs_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                      float hang_x, float hang_y, float tx);
// (cx, cy) the centre of the origin tile.
void draw_archery_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                        float cx, float cy);
void draw_mine_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                     std::uint32_t seed);
void draw_street_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                       std::uint32_t seed);

// Outlying categories.
void draw_harbour_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
void draw_farm_decor(DecorKind kind, game::Shape shape, std::uint8_t rotation, float x, float y, float tile,
                     float time);
void draw_foothills_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
void draw_curio_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
void draw_study_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
void draw_wallow_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// The Dormeur house (style 2) or cottage (style 1) over w × h tiles from (x, y).
void draw_dormeur_house(float x, float y, float w, float h, float tile, std::uint32_t seed, float time,
                        std::uint8_t style, const DormeurPalette& palette);
void draw_force_crystal(float x, float y, float half_width, float half_height, float glow_radius);

}  // namespace dm::client
