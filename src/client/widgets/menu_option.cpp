/*
 * Chooses what Examine describes for a pile, recognising coins by pointer.
 */
#include "client/widgets/menu_option.hpp"

#include "game/content/registry.hpp"

namespace dm::client {

ExamineTarget item_examine(const game::ItemDef* item, std::uint64_t count) {
  static const game::ItemDef* const COINS = game::item_by_key("coins");
  // Without the null test, a null item would match a failed coins lookup.
  if (item != nullptr && item == COINS) return examine_target::Coins{count};
  return examine_target::Item{item};
}

}  // namespace dm::client
