/*
 * Pins the icon rasteriser, the path flattener and the segment filter to known results. The raster
 * tests render whole images and compare chosen pixels through one lookup helper, so a mismatch is
 * reported by place and size. The geometry tests use small hand-made inputs whose expected counts
 * and order can be worked out on paper.
 */
#include "icon/icon.hpp"

#include <gtest/gtest.h>

namespace dm::icon {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Rows follow one another with four bytes a pixel: (32, 8) at size 64 starts at byte (8 * 64 + 32)
// * 4 = 2176. The indexing is unchecked, so x and y must be below size and the buffer must match
// it.
Rgba pixel(const std::vector<std::uint8_t>& icon, std::uint32_t size, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * size + x) * 4;
  return {icon[i], icon[i + 1], icon[i + 2], icon[i + 3]};
}

TEST(RasteriseIcon, PixelsOfBothSizes) {
  struct Case {
    std::uint32_t size, x, y;
    Rgba expected;
    const char* what;
  };
  const Case cases[] = {
      {64, 0, 0, {0, 0, 0, 0}, "outside the tile"},
      {64, 60, 60, {0, 0, 0, 0}, "outside the rounded corner"},
      {64, 32, 32, {139, 94, 50, 255}, "tile inside the counter"},
      {64, 3, 32, {23, 21, 15, 255}, "tile border"},
      {64, 32, 8, {185, 135, 76, 255}, "rim light"},
      {64, 21, 25, {242, 201, 76, 255}, "upper letter"},
      {64, 21, 30, {211, 154, 34, 255}, "lower letter"},
      {64, 22, 17, {255, 243, 192, 255}, "shine"},
      {32, 16, 16, {139, 94, 50, 255}, "tile"},
      {32, 1, 16, {23, 21, 15, 255}, "tile border"},
      {32, 16, 4, {185, 135, 76, 255}, "rim light"},
      {32, 11, 8, {253, 236, 173, 255}, "shine and letter mixed"},
  };
  const auto at32 = rasterise_icon(32);
  const auto at64 = rasterise_icon(64);
  ASSERT_EQ(at32.size(), 32u * 32 * 4);
  ASSERT_EQ(at64.size(), 64u * 64 * 4);
  for (const Case& c : cases) {
    // A size other than 32 reads the 64 image, so a case of a third size needs its own render
    // here.
    EXPECT_EQ(pixel(c.size == 32 ? at32 : at64, c.size, c.x, c.y), c.expected)
        << c.what << " at " << c.x << ", " << c.y << " of " << c.size;
  }
}

TEST(RasteriseIcon, OddSizesStillCoverTheBox) {
  // 40 pixels take 4 samples a side; the centre is tile inside the counter.
  for (std::uint32_t size : {1u, 40u, 100u}) {
    const auto icon = rasterise_icon(size);
    ASSERT_EQ(icon.size(), std::size_t{size} * size * 4);
    // At size 1 the only pixel is corner and centre at once, so its alpha is left open.
    if (size > 1) {
      EXPECT_EQ(pixel(icon, size, 0, 0)[3], 0) << size;
    }
  }
  const auto at40 = rasterise_icon(40);
  EXPECT_EQ(pixel(at40, 40, 20, 20), (Rgba{139, 94, 50, 255}));
}

TEST(FlattenPath, CurvesLinesAndClosing) {
  const std::array<IconCommand, 7> path{{
      {IconCommand::MoveTo, {1, 1, 0, 0}},
      {IconCommand::LineTo, {1, 1, 0, 0}},  // zero length, still added
      {IconCommand::LineTo, {5, 1, 0, 0}},
      {IconCommand::QuadTo, {9, 1, 9, 5}},
      {IconCommand::LineTo, {1, 1, 0, 0}},
      {IconCommand::Close, {}},  // already at the start: nothing added
      {IconCommand::Close, {}},
  }};
  const auto segments = flatten_path(path);
  // Index 0 is the zero-length line, 1 the line to (5, 1), 2 to 13 the curve in 12 pieces, 14 the
  // line back to (1, 1).
  ASSERT_EQ(segments.size(), 1u + 1 + 12 + 1);
  EXPECT_EQ(segments[0], (IconSegment{1, 1, 1, 1}));
  EXPECT_EQ(segments[2].x0, 5.0f);
  EXPECT_EQ(segments[13].x1, 9.0f);
  EXPECT_EQ(segments[13].y1, 5.0f);
  EXPECT_EQ(segments[14], (IconSegment{9, 5, 1, 1}));

  const auto icon = flatten_path(icon_path());
  // Two closed subpaths: 2 lines, 4 curves and the close of each.
  EXPECT_EQ(icon.size(), 2u * (2 + 4 * 12 + 1));
}

TEST(SegmentsNearRect, KeepsTouchingSegmentsInOrder) {
  const std::vector<IconSegment> segments{
      {0, 0, 1, 1},      // far left
      {13, 10, 20, 10},  // its left end touches x + w + 3 exactly
      {5, 5, 6, 6},      // inside
      {10, 16, 10, 20},  // its top touches y + h + 3 exactly
      {10, 17, 10, 20},  // just below
  };
  // The limits are 5 + 5 + 3 = 13 across and 5 + 8 + 3 = 16 down, so the segment starting at y 17
  // is dropped.
  const auto near = segments_near_rect(segments, 5, 5, 5, 8);
  EXPECT_EQ(near, (std::vector<IconSegment>{segments[1], segments[2], segments[3]}));
}

}  // namespace
}  // namespace dm::icon
