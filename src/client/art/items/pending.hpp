#pragma once
// Item drawers whose pictures are not drawn yet. Each has its final
// signature and, for now, draws the placeholder disc at its centre, so the
// dispatcher reaches every tag already. A drawer that gets its picture
// moves from here into a header of its own (with the record types it
// takes) and leaves pending.cpp; the dispatcher then includes that header.
#include <array>
#include <cstdint>

#include "client/art/items/item_art.hpp"
#include "client/art/pictures.hpp"

namespace dm::client {

// Armour, creature drops, quest items, fishing tools, coin heap and chest.

// piece: 0 kiteshield, 1 full helm, 2 platebody, 3 platelegs or chaps,
// 4 gauntlets, 5 boots, 6 cowl, 7 leather body, 8 vambraces.
void draw_item_armour(float x, float y, float scale, std::uint8_t piece, std::uint8_t variant, Palette ramp);
// kind: 0 grumble hide .. 7 mossbuck haunch; variant 0 raw, 1 cooked.
void draw_item_creature_drop(float x, float y, float scale, std::uint8_t kind, std::uint8_t variant);
void draw_item_gallery_key(float x, float y, float scale);
void draw_item_case_file(float x, float y, float scale);
void draw_item_page_five(float x, float y, float scale);
void draw_item_stamped_gravel(float x, float y, float scale);
void draw_item_noise_notice(float x, float y, float scale);
void draw_item_first_pebble(float x, float y, float scale);
void draw_item_watcher_bead(float x, float y, float scale);
void draw_item_undated_stone(float x, float y, float scale);
void draw_item_sigil_rubbing(float x, float y, float scale);
void draw_item_fishing_net(float x, float y, float scale);
void draw_item_fishing_rod(float x, float y, float scale);

// One ring of a coin heap: radii in design units, its coins, and whether
// one more coin sits at its centre.
struct CoinRing {
  float rx = 0, ry = 0;
  std::uint32_t count = 0;
  std::uint8_t centre = 0;
};
void draw_coin_heap(float x, float y, float scale, const std::array<CoinRing, 3>& rings, float size,
                    std::uint32_t seed);
void draw_treasure_chest(float x, float y, float scale);

}  // namespace dm::client
