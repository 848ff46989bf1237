/*
 * Turns short keys and direction numbers into what the sheet galleries draw: items, monsters, worn
 * equipment and angles. Dressing goes through the item lookup, so a mistyped key stops the program
 * there too.
 */
#include "client/gallery/sheet_frame.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/gallery/screen.hpp"
#include "client/art/text.hpp"
#include "game/content/gallery_monsters.hpp"
#include "game/content/registry.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

// The index wraps, so 8 is north again. Angles run from -pi to pi: NW gives -3 pi/4 here, while
// its table row says 5 pi/4.
float creature_facing(std::size_t direction) {
  const CompassRow& row = COMPASS[direction % COMPASS.size()];
  return std::atan2(static_cast<float>(row.dy), static_cast<float>(row.dx));
}

void draw_sheet_title(std::string_view text, float x, float baseline, float width, std::uint16_t size) {
  draw_gallery_text(x, baseline, width, text, size, true);
}

const game::ItemDef& sheet_item(std::string_view key) {
  const game::ItemDef* item = game::item_by_key(key);
  base::require(item != nullptr, "a gallery item is in the item table");
  return *item;
}

const game::MonsterDef& sheet_monster(std::string_view key) { return game::gallery_monster(key); }

game::Equipment dressed(std::initializer_list<std::string_view> keys) {
  game::Equipment worn;
  for (std::string_view key : keys) {
    const game::ItemDef& item = sheet_item(key);
    // An item that cannot be worn is passed over without an error.
    if (item.equip == nullptr) continue;
    game::wear_into_free_slot(worn, static_cast<std::size_t>(item.equip->part), item);
  }
  return worn;
}

}  // namespace dm::client
