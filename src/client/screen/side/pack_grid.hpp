#pragma once
// The pack's grid on the side panel's first tab: cells of 56 x 56, four to a
// row on a pitch of 60, the first 12 right of and 26 below the panel's
// corner; slot i in column i mod 4, row i div 4.
#include <cstdint>
#include <optional>

#include "client/widgets/screen_regions.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The first cell, in slot order, holding the point (edges included); none
// when the side panel shows another tab or there are no slots.
[[nodiscard]] std::optional<std::uint64_t> pack_slot_rects(const ScreenRegions& regions, float x, float y,
                                                           std::uint64_t slots);

// The same grid from a given corner, whatever the tab.
[[nodiscard]] std::optional<std::uint64_t> pack_grid_slot_at(shapes::Point corner, float x, float y,
                                                             std::uint64_t slots);

// Slot i's cell from the corner.
[[nodiscard]] shapes::Rect pack_cell(shapes::Point corner, std::uint64_t slot);

}  // namespace dm::client
