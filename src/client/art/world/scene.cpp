#include "client/art/world/scene.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"

namespace dm::client {
namespace {

struct AxisRange {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  std::uint16_t level_first = 0;
};

// NaN (a zero or broken tile size) holds at the lower bound.
float clamp_between(float v, float low, float high) { return std::isnan(v) ? low : std::min(high, std::max(low, v)); }

AxisRange axis_range(float start, float length, float offset, float tile, std::uint16_t origin, std::uint16_t sector,
                     std::uint16_t extent) {
  const std::uint16_t first_tile = game::sector_to_tile(sector);
  const float x0 = static_cast<float>(first_tile);
  const float x1 = static_cast<float>(std::uint32_t{first_tile} + extent);
  const float o = static_cast<float>(origin);
  const float end = clamp_between(std::ceil((start + length - offset) / tile) + o + 1.0f, x0, x1);
  const float first = clamp_between(std::floor((start - offset) / tile) + o - 1.0f, x0, end);
  return {base::saturate_cast<std::uint32_t>(first), base::saturate_cast<std::uint32_t>(end), first_tile};
}

}  // namespace

TileRange visible_tile_range(const SceneView& view) {
  const shapes::Rect& vp = view.viewport;
  const AxisRange cols =
      axis_range(vp.x, vp.w, view.offset_x, view.tile_size, view.origin_x, view.sector_x, view.level_width);
  const AxisRange rows =
      axis_range(vp.y, vp.h, view.offset_y, view.tile_size, view.origin_y, view.sector_y, view.level_height);
  return {cols.first, cols.end, rows.first, rows.end, view.level, cols.level_first, rows.level_first};
}

}  // namespace dm::client
