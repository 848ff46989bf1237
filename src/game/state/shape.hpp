#pragma once
// Footprints of stations, decor pieces and people, read under quarter turns.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "game/state/map.hpp"

namespace dm::game {

struct Shape {
  // Rows of the footprint, first to last: 'X' a solid cell, 'o' an open one,
  // anything else nothing. Every row is as long as the first.
  struct Rows {
    std::span<const std::string_view> rows;
  };
  // A round footprint `size` tiles across; its cells are open.
  struct Disc {
    std::uint8_t size = 0;
  };

  std::variant<Rows, Disc> form;

  constexpr Shape(Rows rows) : form(rows) {}
  constexpr Shape(Disc disc) : form(disc) {}

  // The unrotated footprint's width (columns) and height (rows).
  constexpr std::size_t width() const {
    if (const Rows* r = std::get_if<Rows>(&form)) return r->rows.empty() ? 0 : r->rows.front().size();
    return std::get<Disc>(form).size;
  }
  constexpr std::size_t height() const {
    if (const Rows* r = std::get_if<Rows>(&form)) return r->rows.size();
    return std::get<Disc>(form).size;
  }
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

}  // namespace dm::game
