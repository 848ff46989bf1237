// The context menu's options over the grave window: a pile to take or
// examine.
#include "client/screen/grave/grave_steps.hpp"

namespace dm::client {

std::vector<MenuOption> GraveSteps::menu(const PanelPointAt& at, const GraveLayout& grave) {
  namespace mo = menu_option;
  const GraveHit hit = hit_grave(grave, at.p.x, at.p.y);
  if (hit.tag != GraveHit::Tag::Item) return {};
  const std::optional<std::vector<game::ItemStack>> items = grave_items(at.state);
  if (!items || hit.index >= items->size()) return {};
  const game::ItemStack& pile = (*items)[hit.index];
  if (pile.item == nullptr) return {};
  return {mo::Take{pile.item, hit.index}, mo::Examine{item_examine(pile.item, pile.count)}, mo::Cancel{}};
}

}  // namespace dm::client
