#include "client/art/items/pending.hpp"

namespace dm::client {

void draw_item_chart(float x, float y, float scale, const ChartArt&) { draw_item_placeholder(x, y, scale); }
void draw_item_fish(float x, float y, float scale, const FishArt&) { draw_item_placeholder(x, y, scale); }
void draw_item_shrimp(float x, float y, float scale, Palette, std::uint8_t) { draw_item_placeholder(x, y, scale); }
void draw_item_cooked_salmon(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_cowhide(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_badger_hide(float x, float y, float scale, Palette) { draw_item_placeholder(x, y, scale); }
void draw_item_barm(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_first_pint(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_knife(float x, float y, float scale, float) { draw_item_placeholder(x, y, scale); }
void draw_item_arrow_shafts(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_arrowheads(float x, float y, float scale, Palette) { draw_item_placeholder(x, y, scale); }
void draw_item_sinew(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_shortbow(float x, float y, float scale, Palette) { draw_item_placeholder(x, y, scale); }
void draw_item_staff(float x, float y, float scale, Palette, Palette) { draw_item_placeholder(x, y, scale); }
void draw_item_tome(const ArtPlacement& pose, float, Palette, Palette, std::uint8_t) {
  draw_item_placeholder(pose.x, pose.y, pose.scale);
}
void draw_item_spell_scroll(float x, float y, float scale, Palette, Palette) { draw_item_placeholder(x, y, scale); }
void draw_item_return_scroll(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_shard(float x, float y, float scale, Palette) { draw_item_placeholder(x, y, scale); }
void draw_item_wool(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_parchment(float x, float y, float scale) { draw_item_placeholder(x, y, scale); }
void draw_item_garment(float x, float y, float scale, std::uint8_t, const GarmentLook&) {
  draw_item_placeholder(x, y, scale);
}
void draw_item_melee_weapon(float x, float y, float scale, std::uint8_t, Palette) {
  draw_item_placeholder(x, y, scale);
}

}  // namespace dm::client
