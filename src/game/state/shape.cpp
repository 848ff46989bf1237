/*
 * Tells which cells of a footprint are filled under quarter turns, and walks the filled ones as
 * map tiles. A turned cell is mapped back to a row and column of the unturned shape, and one
 * helper reads that cell for text rows and discs alike. The walk keeps its place in the caller's
 * ShapeTiles between calls.
 */
#include "game/state/shape.hpp"

namespace dm::game {

namespace {

ShapeCell unrotated_cell(const Shape& shape, std::size_t row, std::size_t column) {
  if (shape.kind == ShapeKind::Rows) {
    if (row >= shape.rows.size() || column >= shape.rows[row].size()) return ShapeCell::Nothing;
    switch (shape.rows[row][column]) {
      case 'X': return ShapeCell::Solid;
      case 'o': return ShapeCell::Open;
      default: return ShapeCell::Nothing;
    }
  }
  const std::uint8_t s = shape.size;
  if (row >= s || column >= s) return ShapeCell::Nothing;
  // A disc cell is open when its centre lies within the radius. At size 4 a corner gives 4.5 > 4
  // and is nothing; at size 3 it gives 2 <= 2.25, so that disc fills its whole square.
  const float half = static_cast<float>(s) / 2.0f;
  const float dc = static_cast<float>(column) + 0.5f - half;
  const float dr = static_cast<float>(row) + 0.5f - half;
  return dc * dc + dr * dr <= half * half ? ShapeCell::Open : ShapeCell::Nothing;
}

}  // namespace

ShapeCell shape_cell_at(const Shape& shape, std::uint8_t rotation, std::uint16_t x, std::uint16_t y) {
  const std::size_t rows = shape.height();
  const std::size_t columns = shape.width();
  if (x >= rotated_width(shape, rotation) || y >= rotated_height(shape, rotation)) return ShapeCell::Nothing;
  switch (rotation & 3) {
    case 0: return unrotated_cell(shape, y, x);
    // One turn is clockwise with y downwards: the unturned top left cell shows at x = rows - 1, y
    // = 0. The bounds check above keeps the subtractions from wrapping.
    case 1: return unrotated_cell(shape, rows - 1 - x, y);
    case 2: return unrotated_cell(shape, rows - 1 - y, columns - 1 - x);
    default: return unrotated_cell(shape, x, columns - 1 - y);
  }
}

bool shape_covers_several_tiles(const Shape& shape) {
  const std::size_t rows = shape.height();
  const std::size_t columns = shape.width();
  bool found_one = false;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      if (!is_occupied(unrotated_cell(shape, r, c))) continue;
      if (found_one) return true;
      found_one = true;
    }
  }
  return false;
}

std::optional<Tile> next_shape_tile(ShapeTiles& it) {
  const std::size_t width = rotated_width(*it.shape, it.rotation);
  const std::size_t height = rotated_height(*it.shape, it.rotation);
  while (it.y < height && std::uint32_t{it.origin.y} + it.y <= 0xffff) {
    while (it.x < width) {
      // x moves on before the return below, so the next call starts at the following cell instead
      // of giving this tile again.
      const std::uint32_t x = it.x++;
      if (std::uint32_t{it.origin.x} + x > 0xffff) {
        it.x = static_cast<std::uint32_t>(width);
        break;
      }
      if (is_occupied(shape_cell_at(*it.shape, it.rotation, static_cast<std::uint16_t>(x),
                                    static_cast<std::uint16_t>(it.y))))
        return Tile{static_cast<std::uint16_t>(it.origin.x + x), static_cast<std::uint16_t>(it.origin.y + it.y),
                    it.origin.level};
    }
    it.x = 0;
    ++it.y;
  }
  return std::nullopt;
}

}  // namespace dm::game
