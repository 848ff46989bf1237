/*
 * Builds make dialogs from lists of recipes. A long list first gets material tiles, gathered from
 * the recipes' first inputs; then the used item or the pack's contents may choose a tile. A short
 * list has no tiles and is narrowed by the used item instead. Items are compared by address
 * throughout, so the pointers must refer to the shared definitions, not to copies.
 */
#include "client/session/make_dialogs.hpp"

#include <algorithm>

#include "client/session/station_recipes.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

// Any tier of the recipe's tool kind counts as taken, not just one particular tier.
bool takes(const game::RecipeDef& recipe, const game::ItemDef* item) {
  const auto& inputs = recipe.action.inputs;
  if (std::any_of(inputs.begin(), inputs.end(), [&](const game::ItemStack& s) { return s.item == item; })) return true;
  if (const game::ToolKind* tool = recipe.action.tool)
    return std::any_of(tool->tiers.begin(), tool->tiers.end(), [&](const game::ToolDef& t) { return t.item == item; });
  return false;
}

std::optional<std::uint64_t> index_in(const std::vector<const game::ItemDef*>& list, const game::ItemDef* item) {
  auto at = std::find(list.begin(), list.end(), item);
  if (at == list.end()) return std::nullopt;
  return static_cast<std::uint64_t>(at - list.begin());
}

void choose(MakeDialog& dialog, std::uint64_t material) {
  dialog.picked = true;
  dialog.picked_tile = material;
}

}  // namespace

MakeDialog new_make_dialog(std::optional<std::uint64_t> station, std::string title,
                           std::vector<const game::RecipeDef*> recipes) {
  MakeDialog dialog;
  // With 12 recipes the tiles stay empty; with 13 they are gathered here, before the list is moved
  // into the dialog. If no recipe has inputs, the tiles stay empty even for a long list.
  if (recipes.size() >= MATERIALS_FROM) {
    for (const game::RecipeDef* r : recipes) {
      if (r->action.inputs.empty()) continue;
      const game::ItemDef* first = r->action.inputs.front().item;
      if (std::find(dialog.tiles.begin(), dialog.tiles.end(), first) == dialog.tiles.end()) dialog.tiles.push_back(first);
    }
    // Items without a registry place go first; the sort keeps recipe order among equals.
    std::stable_sort(dialog.tiles.begin(), dialog.tiles.end(), [](const game::ItemDef* a, const game::ItemDef* b) {
      const auto ia = game::item_index_of(*a);
      const auto ib = game::item_index_of(*b);
      // Two items without a place compare as equal, which keeps the ordering valid for the sort.
      if (!ia || !ib) return !ia && ib;
      return *ia < *ib;
    });
  }
  dialog.tiles_in_use = dialog.tiles.empty() ? 0 : 1;
  dialog.recipes = std::move(recipes);
  dialog.station = station;
  dialog.title = std::move(title);
  return dialog;
}

std::optional<MakeDialog> make_options_for_use(const game::ItemDef& a, const game::ItemDef& b) {
  std::vector<const game::RecipeDef*> found;
  for (const game::SkillDef* skill : game::skill_table())
    for (const game::RecipeDef* r : skill->recipes)
      if (r->station == nullptr && takes(*r, &a) && takes(*r, &b)) found.push_back(r);
  if (found.empty()) return std::nullopt;
  return new_make_dialog(std::nullopt, "Make", std::move(found));
}

std::optional<MakeDialog> make_dialog_from_recipes(const game::StationDef& station, std::uint64_t id,
                                                   std::vector<const game::RecipeDef*> recipes,
                                                   const game::ItemDef* used, const game::Inventory& pack) {
  MakeDialog dialog = new_make_dialog(id, std::string(station.name), std::move(recipes));
  if (!dialog.tiles.empty()) {
    if (used != nullptr) {
      // A used item that is itself a material wins over the search below, which would accept a
      // tile that merely shares a recipe with it.
      if (auto i = index_in(dialog.tiles, used)) {
        choose(dialog, *i);
        return dialog;
      }
      // The used item is no tile here, but may be a later input or a tool. The first tile in
      // sorted order that leads a recipe taking it is chosen.
      for (std::uint64_t i = 0; i < dialog.tiles.size(); ++i) {
        const bool picks = std::any_of(dialog.recipes.begin(), dialog.recipes.end(), [&](const game::RecipeDef* r) {
          return !r->action.inputs.empty() && r->action.inputs.front().item == dialog.tiles[i] && takes(*r, used);
        });
        if (picks) {
          choose(dialog, i);
          return dialog;
        }
      }
    }
    // Also reached when the used item led to no tile. One held material is chosen; with none or
    // several held, the choice stays open.
    std::optional<std::uint64_t> held;
    std::size_t held_kinds = 0;
    for (std::uint64_t i = 0; i < dialog.tiles.size(); ++i) {
      if (game::held_count(pack, *dialog.tiles[i]) > 0) {
        held = i;
        ++held_kinds;
      }
    }
    if (held_kinds == 1) choose(dialog, *held);
    return dialog;
  }
  if (used != nullptr) {
    // Recipes are filtered only in a dialog without tiles; one with tiles keeps its full list.
    std::erase_if(dialog.recipes, [&](const game::RecipeDef* r) { return !takes(*r, used); });
    if (dialog.recipes.empty()) return std::nullopt;
  }
  return dialog;
}

std::optional<MakeDialog> make_dialog_for_station(const game::StationDef& station, std::uint64_t id,
                                                  const game::ItemDef* used, const game::Inventory& pack) {
  return make_dialog_from_recipes(station, id, collect_skill_entries(station), used, pack);
}

}  // namespace dm::client
