/*
 * Turns a slot number into its cell and a point back into a slot by testing those same cells in
 * order, so layout and hit test cannot drift apart.
 */
#include "client/screen/side/pack_grid.hpp"

#include "client/widgets/button.hpp"

namespace dm::client {

shapes::Rect pack_cell(shapes::Point corner, std::uint64_t slot) {
  // Slot 5 is in column 1, row 1, so its cell starts 72 right of and 86 below the corner.
  return {corner.x + 12 + static_cast<float>(slot % 4) * 60, corner.y + 26 + static_cast<float>(slot / 4) * 60, 56,
          56};
}

std::optional<std::uint64_t> pack_grid_slot_at(shapes::Point corner, float x, float y, std::uint64_t slots) {
  for (std::uint64_t i = 0; i < slots; ++i)
    if (point_in_rect(pack_cell(corner, i), x, y)) return i;
  return std::nullopt;
}

std::optional<std::uint64_t> pack_slot_rects(const ScreenRegions& regions, float x, float y, std::uint64_t slots) {
  if (regions.side_tab != SideTab::Inventory) return std::nullopt;
  return pack_grid_slot_at({regions.side_panel.x, regions.side_panel.y}, x, y, slots);
}

}  // namespace dm::client
