/*
 * Turns a left press on the grave window into an outcome. Only a press outside is left for others;
 * the title bar and the gaps between cells consume it without effect. Closing and taking all act
 * at once, while a single pile is returned as a choice.
 */
#include "client/screen/grave/grave_press.hpp"

#include <optional>
#include <vector>

#include "client/session/motion/item_moves.hpp"

namespace dm::client {

ClickOutcome click_grave(SessionState& state, const GraveLayout& grave, float x, float y) {
  using Tag = GraveHit::Tag;
  const GraveHit hit = hit_grave(grave, x, y);
  switch (hit.tag) {
    case Tag::Outside:
      return click_outcome::NotConsumed{};
    case Tag::Close:
      state.open_grave.reset();
      return click_outcome::Done{};
    case Tag::Item: {
      const std::optional<std::vector<game::ItemStack>> piles = grave_items(state);
      // A pile that has gone since the layout still consumes the press.
      if (!piles || hit.index >= piles->size()) return click_outcome::Done{};
      return click_outcome::Choose{menu_option::Take{(*piles)[hit.index].item, hit.index}};
    }
    case Tag::TakeAll:
      if (state.open_grave) use_pack_item(state, protocol::item_action::Take{protocol::take_choice::TakeAll{}});
      return click_outcome::Done{};
    case Tag::TitleBar:
    case Tag::Inside: break;
  }
  return click_outcome::Done{};
}

}  // namespace dm::client
