/*
 * Sizes the grave window and tells what lies under a point, for its drawing, presses, tooltip and
 * menu. lay_out_grave fixes the cell count from the piles, hit_grave turns a point into a tag and
 * cell index, and grave_items reads the piles afresh. The list can therefore differ from the one
 * laid out, which is why users of the index check it against the new size.
 */
#include "client/screen/grave/grave.hpp"

#include "client/session/motion/inventory_view.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/item_tooltip.hpp"

namespace dm::client {
namespace {

using GraveTag = GraveHit::Tag;
namespace colour = tooltip_colour;

GraveLayout grave_block(const PanelSpace& s, std::uint64_t n) {
  const float w = 444;
  // Rows are rounded up with at least one: no piles give height 164 and 9 piles give 216. The
  // width of 444 is two margins of 16, seven steps of 52 and a last cell of 48.
  const float h = 52 * static_cast<float>(std::max<std::uint64_t>((n + 7) / 8, 1)) + 112;
  const shapes::Point p = place_panel(s, PanelKind::Grave, w, h, centred(s.world, 222, 212));
  GraveLayout b;
  b.frame = frame_at(s, p, w, h, 38);
  b.take_all = {p.x + 384, p.y + h - 48, 44, 38};
  b.cells = n;
  return b;
}

}  // namespace

std::optional<GraveLayout> lay_out_grave(const PanelSpace& s, const SessionState& state) {
  const std::optional<std::vector<game::ItemStack>> piles = grave_items(state);
  if (!piles) return std::nullopt;
  return grave_block(s, piles->size());
}

// Cell 10 is column 2 of row 1, so it lies 120 right of and 106 below the window's corner.
shapes::Rect grave_cell(const GraveLayout& layout, std::uint64_t i) {
  const shapes::Rect& inner = layout.frame.rect;
  return {inner.x + 16 + static_cast<float>(i % 8) * 52, inner.y + 54 + static_cast<float>(i / 8) * 52, 48, 48};
}

// The first match wins where areas overlap, so the close button goes before the title bar. The
// gaps of 4 between cells give Inside, and a default GraveHit means Outside.
GraveHit hit_grave(const GraveLayout& layout, float x, float y) {
  const PanelFrame& f = layout.frame;
  if (!over_panel(f, x, y)) return {};
  if (on_close_button(f, x, y)) return {GraveTag::Close};
  if (on_title_bar(f, x, y)) return {GraveTag::TitleBar};
  if (point_in_rect(layout.take_all, x, y)) return {GraveTag::TakeAll};
  for (std::uint64_t i = 0; i < layout.cells; ++i)
    if (point_in_rect(grave_cell(layout, i), x, y)) return {GraveTag::Item, i};
  return {GraveTag::Inside};
}

std::optional<std::vector<game::ItemStack>> grave_items(const SessionState& state) {
  if (!state.open_grave) return std::nullopt;
  std::optional<InventoryView> view = current_view_copy(state);
  // An open grave without a view gives an empty list, not none, so the window stays laid out.
  if (!view) return std::vector<game::ItemStack>{};
  return std::move(view->grave);
}

std::vector<TooltipLine> grave_tooltip_lines(const GraveLayout& layout, const SessionState& state, float x, float y) {
  const GraveHit hit = hit_grave(layout, x, y);
  if (hit.tag == GraveTag::TakeAll) return {{"Take all", colour::WHITE}};
  if (hit.tag != GraveTag::Item) return {};
  const auto piles = grave_items(state);
  // The pile under the cell may have gone since the layout was made, in which case there is no
  // tooltip.
  if (!piles || hit.index >= piles->size()) return {};
  const game::ItemStack& pile = (*piles)[hit.index];
  if (pile.item == nullptr) return {};
  return item_tooltip_lines(*pile.item, pile.count);
}

void grave_tooltip(const GraveLayout& layout, const SessionState& state, float x, float y) {
  std::vector<TooltipLine> lines = grave_tooltip_lines(layout, state, x, y);
  if (lines.empty()) return;
  draw_tooltip(lines, x, y);
  drop_tooltip(lines);
}

}  // namespace dm::client
