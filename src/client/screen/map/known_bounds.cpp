/*
 * Folds the known cells of one level into the smallest tile rectangle that holds them, or nothing
 * when there are none.
 */
#include "client/screen/map/known_bounds.hpp"

#include <algorithm>
#include <cstdint>

namespace dm::client {

std::optional<shapes::Rect> known_map_bounds(const MapSketches& sketches, game::Level level) {
  bool any = false;
  std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& [sector, summary] : sketches.summaries) {
    if (sector.level != level) continue;
    for (std::uint8_t c = 0; c < SECTOR_CELLS; ++c) {
      // Either mark makes a cell known: a non-zero byte or its bit in the flags.
      if (summary.cell_bytes[c] == 0 && ((summary.cell_flags >> c) & 1u) == 0) continue;
      // Cells run row by row, four across. In the sector at x 2, cell 6 starts at tile 2 * 64 + 2
      // * 16 = 160 and lies 16 tiles down.
      const std::uint32_t x = std::uint32_t{sector.x} * 64 + (c % 4) * 16u;
      const std::uint32_t y = std::uint32_t{sector.y} * 64 + (c / 4) * 16u;
      if (!any) {
        x0 = x1 = x;
        y0 = y1 = y;
        any = true;
      }
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (!any) return std::nullopt;
  // x1 and y1 are the origins of the furthest cells, so 16 more tiles take in their far edges.
  return shapes::Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 16 - x0),
                      static_cast<float>(y1 + 16 - y0)};
}

}  // namespace dm::client
