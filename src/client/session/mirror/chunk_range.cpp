#include "client/session/mirror/chunk_range.hpp"

#include <algorithm>

#include "game/state/shape.hpp"

namespace dm::client {

bool footprint_overlaps(const game::PlacedDecor& piece, std::uint16_t x0, std::uint16_t y0, std::uint16_t x1,
                        std::uint16_t y1) {
  if (piece.decor == nullptr) return false;
  const game::Shape& shape = piece.decor->shape;
  const std::uint64_t w = std::max<std::size_t>(game::rotated_width(shape, piece.rotation), 1);
  const std::uint64_t h = std::max<std::size_t>(game::rotated_height(shape, piece.rotation), 1);
  // Summed wide: a piece at the map's last column still reaches it.
  const std::uint64_t x = piece.tile.x, y = piece.tile.y;
  return x <= x1 && y <= y1 && x + w > x0 && y + h > y0;
}

}  // namespace dm::client
