/*
 * Draws a worn slot's placeholder item, then a veil in the background's colour over it, so the
 * picture shows only faintly.
 */
#include "client/screen/side/equipment_placeholders.hpp"

#include "client/art/items/item_art.hpp"
#include "game/content/registry.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

void draw_skill_icon_box(std::uint8_t slot, const shapes::Rect& rect, const shapes::Colour& background) {
  // A slot past the table, or a key without an item, gets the veil alone.
  if (slot < PLACEHOLDER_ITEMS.size()) {
    if (const game::ItemDef* item = game::item_by_key(PLACEHOLDER_ITEMS[slot]))
      draw_item_art(item_art_of(*item), rect.x + rect.w / 2, rect.y + rect.h / 2 + rect.w / 28, rect.w);
  }
  shapes::Colour veil = background;
  veil.a = 0.8f;
  shapes::fill_rounded_rect({rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, 6, veil);
}

}  // namespace dm::client
