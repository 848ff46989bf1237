/*
 * Gives a whole group of item drawers a body that passes position and scale on to the shared
 * placeholder. No state is kept between calls, and everything else a caller supplies is ignored,
 * so different pieces, kinds or heaps look alike at the same place and scale.
 */
#include "client/art/items/pending.hpp"

namespace dm::client {

// The unnamed parameters keep the signature equal to the declaration without unused-parameter
// warnings; piece, variant and ramp have no effect on the result.
void draw_item_armour(float x, float y, float scale, std::uint8_t, std::uint8_t, Palette) {
  draw_item_placeholder(x, y, scale);
}
void draw_item_creature_drop(float x, float y, float scale, std::uint8_t, std::uint8_t) {
  draw_item_placeholder(x, y, scale);
}
void draw_item_gallery_key(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_case_file(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_page_five(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_stamped_gravel(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_noise_notice(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_first_pebble(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_watcher_bead(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_undated_stone(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_sigil_rubbing(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_fishing_net(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_fishing_rod(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
// Rings, size and seed are ignored, so even a heap with no coins shows the placeholder.
void draw_coin_heap(float x, float y, float scale, const std::array<CoinRing, 3>&, float, std::uint32_t) {
  draw_item_placeholder(x, y, scale);
}
void draw_treasure_chest(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }

}  // namespace dm::client
