#pragma once
// The program icon: a letter monogram on a rounded tile, kept as a small
// vector path and rasterised with anti-aliasing at the size asked for.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dm::icon {

struct IconCommand {
  enum Tag : std::uint32_t { MoveTo = 0, LineTo = 1, QuadTo = 2, Close = 3 };
  Tag tag = MoveTo;
  std::array<float, 4> operands{};  // unused ones are 0
};

struct IconSegment {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const IconSegment&, const IconSegment&) = default;
};

// The built-in path in a 64 x 64 design box, y down.
std::span<const IconCommand> icon_path();

// The path as straight segments; quadratic curves become 12 pieces each.
std::vector<IconSegment> flatten_path(std::span<const IconCommand> path);

// The segments, in order, whose bounding box meets (x, y, w, h) widened by 3.
std::vector<IconSegment> segments_near_rect(std::span<const IconSegment> segments, float x, float y, float w,
                                            float h);

// size x size RGBA pixels, rows from the top (size at least 1).
std::vector<std::uint8_t> rasterise_icon(std::uint32_t size);

}  // namespace dm::icon
