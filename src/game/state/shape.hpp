#pragma once
// Footprints of stations, decor pieces and people, read under quarter turns.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/state/map.hpp"

namespace dm::game {

// A footprint: rows of cells, first to last ('X' a solid cell, 'o' an open
// one, anything else nothing; every row as long as the first), or a round
// disc `size` tiles across whose cells are open.
enum class ShapeKind : std::uint8_t { Rows, Disc };

struct Shape {
  ShapeKind kind = ShapeKind::Rows;
  std::span<const std::string_view> rows;  // Rows only
  std::uint8_t size = 0;                   // Disc only

  static constexpr Shape of_rows(std::span<const std::string_view> rows) { return Shape{ShapeKind::Rows, rows, 0}; }
  static constexpr Shape disc(std::uint8_t size) { return Shape{ShapeKind::Disc, {}, size}; }

  // The unrotated footprint's width (columns) and height (rows).
  constexpr std::size_t width() const {
    if (kind == ShapeKind::Disc) return size;
    return rows.empty() ? 0 : rows.front().size();
  }
  constexpr std::size_t height() const { return kind == ShapeKind::Disc ? size : rows.size(); }
};

enum class ShapeCell : std::uint8_t { Solid = 0, Open = 1, Nothing = 2 };

constexpr bool is_occupied(ShapeCell cell) { return cell != ShapeCell::Nothing; }

// The rotated footprint's size; odd rotations swap width and height.
// A rotation counts in quarter turns and is taken modulo 4.
constexpr std::size_t rotated_width(const Shape& s, std::uint8_t rotation) {
  return (rotation & 1) ? s.height() : s.width();
}
constexpr std::size_t rotated_height(const Shape& s, std::uint8_t rotation) {
  return (rotation & 1) ? s.width() : s.height();
}

// The cell at column x, row y of the rotated footprint; nothing outside it.
ShapeCell shape_cell_at(const Shape& shape, std::uint8_t rotation, std::uint16_t x, std::uint16_t y);

// Whether two or more cells of the shape are occupied.
bool shape_covers_several_tiles(const Shape& shape);

// The occupied tiles of a shape whose rotated corner lies on `origin`, row by
// row; cells past the map's last tile coordinate are skipped.
struct ShapeTiles {
  const Shape* shape = nullptr;
  std::uint8_t rotation = 0;
  Tile origin;
  std::uint32_t x = 0;
  std::uint32_t y = 0;

  ShapeTiles(const Shape& s, std::uint8_t rot, Tile o) : shape(&s), rotation(rot), origin(o) {}
};

std::optional<Tile> next_shape_tile(ShapeTiles& tiles);

// Calls visit(tile, cell) for each occupied cell, in next_shape_tile's order
// and with its skipping: one pass with each cell read once, for the walks
// over the thousands of cells a sector holds.
template <class Visit>
void for_each_shape_tile(const Shape& shape, std::uint8_t rotation, Tile origin, Visit visit) {
  const std::size_t width = rotated_width(shape, rotation);
  const std::size_t height = rotated_height(shape, rotation);
  for (std::uint32_t y = 0; y < height && std::uint32_t{origin.y} + y <= 0xffff; ++y)
    for (std::uint32_t x = 0; x < width && std::uint32_t{origin.x} + x <= 0xffff; ++x) {
      const ShapeCell cell = shape_cell_at(shape, rotation, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
      if (is_occupied(cell))
        visit(Tile{static_cast<std::uint16_t>(origin.x + x), static_cast<std::uint16_t>(origin.y + y), origin.level}, cell);
    }
}

}  // namespace dm::game
