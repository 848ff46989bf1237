/*
 * Draws flat marks on the ground from lists of tiles, items and nodes. Each function stands alone,
 * converts tiles to screen positions through the view and draws back to front, shadow or halo
 * first. Sizes are fractions of a tile or, where divided by 48, units that equal one screen unit
 * at a tile size of 48.
 */
#include "client/art/world/ground_marks.hpp"

#include <array>
#include <cmath>

#include "client/art/hash.hpp"
#include "client/art/items/item_art.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour ITEM_SHADOW{0.0f, 0.0f, 0.0f, 0.28f};
constexpr Colour DOT_HALO{0.0901961f, 0.0823529f, 0.0588235f, 0.35f};
constexpr Colour DOT{0.949020f, 0.788235f, 0.298039f, 0.9f};
constexpr Colour TILE_FILL{0.949020f, 0.788235f, 0.298039f, 0.22f};
constexpr Colour TILE_OUTLINE{0.949020f, 0.788235f, 0.298039f, 0.75f};
constexpr Colour SHACKLE{0.913725f, 0.886275f, 0.839216f, 1.0f};
constexpr Colour RIM{0.0901961f, 0.0823529f, 0.0588235f, 1.0f};
constexpr Colour BODY{0.850980f, 0.313725f, 0.247059f, 1.0f};

shapes::Rect tile_rect(const SceneView& view, const game::Tile& tile) {
  const float x = tile_left(view, tile.x), y = tile_top(view, tile.y);
  // The far edges are the near edges of the next tile, so neighbouring rectangles meet. The wide
  // type lets tile 65535 have a next one.
  return {x, y, tile_left(view, std::int64_t{tile.x} + 1) - x, tile_top(view, std::int64_t{tile.y} + 1) - y};
}

}  // namespace

// The index must lie within the items. The place depends on list order: when the first item of a
// tile goes, the next one takes the fixed place.
Point ground_item_offset(std::span<const SceneGroundItem> items, std::size_t index) {
  const SceneGroundItem& item = items[index];
  for (std::size_t i = 0; i < index; ++i) {
    if (items[i].tile == item.tile) {
      const std::uint32_t seed = item.seed * 0x165667B1u;
      // A hash fraction between 0 and 1 is centred on 0 and scaled to at most 0.22 tiles either
      // way; 0.75 gives 0.11.
      return {(hash_fraction(seed, 0x1F956830u) - 0.5f) * 0.44f, (hash_fraction(seed, 0x75932FB1u) - 0.5f) * 0.44f};
    }
  }
  return {0.14f, 0.18f};
}

void draw_ground_items(std::span<const SceneGroundItem> items, const SceneView& view) {
  const float t = view.tile_size;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const SceneGroundItem& item = items[i];
    const Point d = ground_item_offset(items, i);
    const float cx = column_centre_x(view, item.tile.x) + d.x * t;
    const float cy = row_centre_y(view, item.tile.y) + d.y * t;
    // The shadow is drawn even when the item's definition is null.
    shapes::fill_ellipse(cx + 0.04f * t, cy + 0.15f * t, 0.26f * t, 0.09f * t, ITEM_SHADOW);
    if (item.item != nullptr) draw_item(*item.item, item.count, cx, cy, 0.8f * t);
  }
}

void draw_path_dots(std::span<const game::Tile> path, const SceneView& view) {
  const float s = view.tile_size / 48.0f;
  for (const game::Tile& tile : path) {
    const float cx = column_centre_x(view, tile.x), cy = row_centre_y(view, tile.y);
    shapes::fill_circle(cx, cy, 4.5f * s, DOT_HALO);
    // The smaller dot covers the middle of the halo and leaves a ring 1.3 s wide.
    shapes::fill_circle(cx, cy, 3.2f * s, DOT);
  }
}

void draw_highlighted_tiles(std::span<const game::Tile> tiles, const SceneView& view) {
  const float s = view.tile_size / 48.0f;
  for (const game::Tile& tile : tiles) {
    const shapes::Rect r = tile_rect(view, tile);
    shapes::fill_rect(r.x, r.y, r.w, r.h, TILE_FILL);
    // A radius of 0 squares the corners of any tile wider than two units.
    const std::array<Point, 21> outline = shapes::rounded_outline({r.x + 1.0f, r.y + 1.0f, r.w - 2.0f, r.h - 2.0f}, 0.0f);
    shapes::stroke_polyline(outline, 1.5f * s, TILE_OUTLINE);
  }
}

void draw_padlocks(std::span<const SceneNode> nodes, const SceneView& view) {
  const float t = view.tile_size, s = t / 48.0f;
  for (const SceneNode& node : nodes) {
    if (!node.locked || node.depleted) continue;
    const Point p{column_centre_x(view, node.tile.x) + 0.3f * t, row_centre_y(view, node.tile.y) - 0.3f * t};
    std::array<Point, 9> shackle;
    const float r = 3.2f * s, sy = p.y - 3.04f * s;
    for (std::size_t i = 0; i < shackle.size(); ++i) {
      // Nine points in steps of an eighth of pi run from pi to 2 pi. Screen y grows downward, so
      // this half circle bulges upward, with i = 4 at its top.
      const float a = 3.14159265f + static_cast<float>(i) * 0.39269908f;
      shackle[i] = {p.x + r * std::cos(a), sy + r * std::sin(a)};
    }
    shapes::stroke_polyline(shackle, 2.0f * s, SHACKLE);
    // The body is drawn after the shackle and starts 0.96 s above the shackle's ends, so it hides
    // them.
    shapes::fill_rounded_rect({p.x - 6.0f * s, p.y - 4.0f * s, 12.0f * s, 10.0f * s}, 2.5f * s, RIM);
    // Inset by s on every side, which leaves the larger rectangle showing as a border.
    shapes::fill_rounded_rect({p.x - 5.0f * s, p.y - 3.0f * s, 10.0f * s, 8.0f * s}, 2.0f * s, BODY);
    shapes::fill_circle(p.x, p.y + 0.5f * s, 1.2f * s, RIM);
  }
}

}  // namespace dm::client
