/*
 * Turns a press on the make dialog into a change of the session or an order to make a recipe. The
 * hit test names what lies under the point, and the matching case edits the dialog, stores the
 * quantity or looks up the card's recipe. Only a card whose recipe passes tally_items returns
 * Walk; a point outside returns NotConsumed and the rest return Done. The block may be older than
 * the state, so the cases check that the dialog and the index still exist.
 */
#include "client/screen/make/make_press.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "client/screen/make/make_check.hpp"
#include "client/session/motion/inventory_view.hpp"

namespace dm::client {

std::optional<std::uint32_t> make_count(std::uint8_t choice) {
  constexpr std::array<std::uint32_t, 4> COUNTS{1, 5, 10, 0};
  // Choices past 3 count as the last one, whose 0 stands for no fixed count: 2 gives 10, while 3
  // and 9 give none.
  const std::uint32_t n = COUNTS[std::min<std::size_t>(choice, 3)];
  if (n == 0) return std::nullopt;
  return n;
}

ClickOutcome click_make_dialog(SessionState& state, const MakeLayout& block, float x, float y) {
  const MakeHit hit = hit_make_dialog(block, x, y);
  switch (hit.tag) {
    case MakeHitTag::Outside:
      return click_outcome::NotConsumed{};
    case MakeHitTag::Close:
      state.make_dialog.reset();
      return click_outcome::Done{};
    case MakeHitTag::Button:
      if (state.make_dialog) {
        state.make_dialog->picked = false;
        // The next tile's list then starts from its top.
        state.make_dialog->scroll = 0;
      }
      return click_outcome::Done{};
    case MakeHitTag::Quantity:
      // Kept on the session and not in the dialog, so closing the dialog does not lose it.
      state.make_quantity_choice = std::min<std::uint8_t>(hit.small_index, 3);
      return click_outcome::Done{};
    case MakeHitTag::Tile:
      if (state.make_dialog && hit.index < state.make_dialog->tiles.size()) {
        state.make_dialog->picked = true;
        state.make_dialog->picked_tile = hit.index;
        state.make_dialog->scroll = 0;
      }
      return click_outcome::Done{};
    case MakeHitTag::Card:
    case MakeHitTag::Input: {
      if (!state.make_dialog) return click_outcome::Done{};
      const MakeDialog& dialog = *state.make_dialog;
      std::vector<const game::RecipeDef*> shown;
      // Rebuilds the list the cards were numbered from. With tiles in use but none picked it stays
      // empty, and the index test below ends the press.
      if (dialog.tiles_in_use != 0) {
        if (dialog.picked) shown = recipes_for_product(dialog, dialog.picked_tile);
      } else {
        shown = dialog.recipes;
      }
      if (hit.index >= shown.size() || shown[hit.index] == nullptr) return click_outcome::Done{};
      const game::RecipeDef* recipe = shown[hit.index];
      if (std::ranges::find(dialog.recipes, recipe) == dialog.recipes.end()) return click_outcome::Done{};
      if (!is_playing_in_world(state)) return click_outcome::Done{};
      const std::optional<InventoryView> view = current_view_copy(state);
      // Replays a single make whatever the quantity: with 10 chosen and materials for 3, the order
      // still goes out asking for 10.
      if (!view || !tally_items(player_skill_xp(state), *recipe, view->slots, view->worn)) return click_outcome::Done{};
      return click_outcome::Walk{
          protocol::client_action::MakeRecipe{recipe, dialog.station, make_count(state.make_quantity_choice)}};
    }
    case MakeHitTag::TitleBar:
    case MakeHitTag::Inside: break;
  }
  return click_outcome::Done{};
}

}  // namespace dm::client
