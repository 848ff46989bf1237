/*
 * Maps tiles to the screen for one frame and maps the pointer back to a tile. frame_scene_view
 * splits the drawn position into an origin that is a multiple of 64 and an offset on the screen,
 * and tile_at_pointer undoes that with the same fields. A change to the formula in one has to be
 * matched in the other.
 */
#include "client/screen/frame/world_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dm::client {
namespace {

constexpr float MIN_ZOOM = 12.5f;
constexpr float MAX_ZOOM = 47.0f;
constexpr float MIN_TILE_PIXELS = 21.0f;
constexpr std::uint32_t FIRST_TILE_LIMIT = 1024;

// Rounds down to a multiple of 64, so 130.5 gives 128. The negated test sends NaN, zero and
// negatives to 0, and the top is held to what 16 bits can carry.
std::uint16_t origin_of(float p) {
  const float o = std::floor(p / 64.0f) * 64.0f;
  if (!(o > 0.0f)) return 0;
  return o >= 65535.0f ? std::uint16_t{65535} : static_cast<std::uint16_t>(o);
}

// As u32, with NaN and negatives 0 and anything past the range its top.
std::uint32_t as_u32(float v) {
  if (!(v > 0.0f)) return 0;
  // The bound is the largest float below 2^32, so the cast after it stays in range.
  if (v > 4'294'967'040.0f) return 0xffffffffu;
  return static_cast<std::uint32_t>(v);
}

// A sector is 64 tiles wide. Sector 1023 starts at 65472, while 1024 would start at 65536, past 16
// bits, so it is held to 65535.
std::uint32_t first_tile(std::uint16_t sector) { return sector >= FIRST_TILE_LIMIT ? 65535u : sector * 64u; }

}  // namespace

SceneView frame_scene_view(shapes::Rect viewport, float zoom, float scale, float px, float py,
                           const game::MapLevel& level) {
  const float z = std::min(std::max(zoom, MIN_ZOOM), MAX_ZOOM);
  // Sizes are rounded up in physical pixels and then divided by the scale, so a tile covers whole
  // pixels. With a larger side of 1000, scale 1.5 and zoom 28, 53.57 becomes 54 pixels, or 36
  // units.
  const float by_zoom = std::ceil(scale * std::max(viewport.w, viewport.h) / z);
  const float least = std::ceil(scale * MIN_TILE_PIXELS);
  // A NaN first value gives the least size.
  const float t = (by_zoom > least ? by_zoom : least) / scale;
  SceneView view;
  view.viewport = viewport;
  view.tile_size = t;
  view.origin_x = origin_of(px);
  view.origin_y = origin_of(py);
  // The added 0.5 puts the tile's middle, not its corner, at the viewport's centre. For a viewport
  // 800 wide at x 0, px 130, origin 128 and tile size 40, the offset is 300, and tile 130 spans
  // 380 to 420.
  view.offset_x = viewport.x + viewport.w / 2.0f - (px - static_cast<float>(view.origin_x) + 0.5f) * t;
  view.offset_y = viewport.y + viewport.h / 2.0f - (py - static_cast<float>(view.origin_y) + 0.5f) * t;
  view.level = level.level;
  view.sector_x = level.origin_sector_x;
  view.sector_y = level.origin_sector_y;
  view.level_width = level.width;
  view.level_height = level.height;
  return view;
}

std::optional<game::Tile> tile_at_pointer(const SceneView& view, float x, float y) {
  const shapes::Rect& r = view.viewport;
  // Written as a negated test so that a NaN coordinate is refused too.
  if (!(x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h)) return std::nullopt;
  const float fa = std::floor((x - view.offset_x) / view.tile_size) + static_cast<float>(view.origin_x);
  const float fb = std::floor((y - view.offset_y) / view.tile_size) + static_cast<float>(view.origin_y);
  if (!(fa >= 0.0f) || !(fb >= 0.0f)) return std::nullopt;
  const std::uint32_t a = as_u32(fa);
  const std::uint32_t b = as_u32(fb);
  const std::uint32_t first_x = first_tile(view.sector_x);
  const std::uint32_t first_y = first_tile(view.sector_y);
  // The first tile is inside and the end is not: a level 64 wide from sector 3 takes tiles 192 to
  // 255.
  if (a < first_x || a >= first_x + view.level_width || b < first_y || b >= first_y + view.level_height)
    return std::nullopt;
  return game::Tile{static_cast<std::uint16_t>(std::min(a, 65535u)), static_cast<std::uint16_t>(std::min(b, 65535u)),
              view.level};
}

}  // namespace dm::client
