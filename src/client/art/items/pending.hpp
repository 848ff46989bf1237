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

// Charts, fish, garments, weapons, hides, drinks, shafts, bows, staffs,
// tomes, scrolls, wool.

void draw_item_chart(float x, float y, float scale, const ChartArt& chart);
void draw_item_fish(float x, float y, float scale, const FishArt& fish);
void draw_item_shrimp(float x, float y, float scale, Palette ramp, std::uint8_t sub_kind);
void draw_item_cooked_salmon(float x, float y, float scale);
void draw_item_cowhide(float x, float y, float scale);
void draw_item_badger_hide(float x, float y, float scale, Palette ramp);
void draw_item_barm(float x, float y, float scale);
void draw_item_first_pint(float x, float y, float scale);
// The blade's tip points along `angle` radians.
void draw_item_knife(float x, float y, float scale, float angle);
void draw_item_arrow_shafts(float x, float y, float scale);
void draw_item_arrowheads(float x, float y, float scale, Palette ramp);
void draw_item_sinew(float x, float y, float scale);
void draw_item_shortbow(float x, float y, float scale, Palette wood);
void draw_item_staff(float x, float y, float scale, Palette wood, Palette gem);
// kind: 0 primer, 1 tome.
void draw_item_tome(const ArtPlacement& pose, float line_scale, Palette cover, Palette gem, std::uint8_t kind);
void draw_item_spell_scroll(float x, float y, float scale, Palette spell, Palette seal);
void draw_item_return_scroll(float x, float y, float scale);
void draw_item_shard(float x, float y, float scale, Palette ramp);
void draw_item_wool(float x, float y, float scale);
void draw_item_parchment(float x, float y, float scale);

// A garment's ramp and its variant (1 trimmed).
struct GarmentLook {
  ColourRamp ramp;
  std::uint8_t variant = 0;
};
// sub_kind: 0 hat, 1 robe, 2 skirt, 3 gloves, 4 shoes.
void draw_item_garment(float x, float y, float scale, std::uint8_t sub_kind, const GarmentLook& garment);
// sub_kind: 0 dagger, 1 sword, 2 mace, 3 two-handed sword.
void draw_item_melee_weapon(float x, float y, float scale, std::uint8_t sub_kind, Palette ramp);

}  // namespace dm::client
