/*
 * Checks two things: that texture and target calls hand out ids and leave matching requests in a
 * queue, and that coverage bytes expand into the right RGBA image. The queue tests make calls,
 * then drain the queue once and read the requests in call order. The expansion tests build one set
 * of random pictures in two forms, run a reference composer on one and expand_coverage on the
 * other, and compare the bytes. The last tests feed boxes or buffers that do not fit and expect a
 * refusal.
 */
#include "shapes/textures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

namespace dm::shapes {
namespace {

// Ids and queues are per thread; each test runs on a thread of its own so
// it starts from counter 0 and an empty queue.
template <class F>
void on_fresh_thread(F body) {
  // Joining before returning keeps whatever the body captures alive while it runs. A failed ASSERT
  // in the body leaves only the body, not the calling test.
  std::thread t(body);
  t.join();
}

TEST(Textures, IdsComeFromOneCounterSharedWithTargets) {
  on_fresh_thread([] {
    EXPECT_EQ(create_texture(1, 1, std::vector<std::uint8_t>(4)), 1u);
    EXPECT_EQ(offscreen_target_for_size(256), 2u);
    // Asking for the same size again returns id 2 and uses up no number, so the next texture gets
    // 3.
    EXPECT_EQ(offscreen_target_for_size(256), 2u);
    EXPECT_EQ(create_texture(2, 1, std::vector<std::uint8_t>(8)), 3u);
    EXPECT_EQ(offscreen_target_for_size(512), 4u);

    std::vector<TextureRequest> requests = take_texture_requests();
    ASSERT_EQ(requests.size(), 4u);  // one CreateTarget for the two asks of 256
    const auto* first = std::get_if<CreateTexture>(&requests[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1u);
    EXPECT_EQ(first->sampler, 0);
    const auto* target = std::get_if<CreateTarget>(&requests[1]);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->id, 2u);
    EXPECT_EQ(target->size, 256u);
    const auto* third = std::get_if<CreateTexture>(&requests[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->width, 2u);
    EXPECT_EQ(third->pixels.size(), 8u);
    // std::get throws if the variant holds another alternative, so this also checks the request's
    // kind.
    EXPECT_EQ(std::get<CreateTarget>(requests[3]).size, 512u);

    EXPECT_TRUE(take_texture_requests().empty());
    queue_texture_request(FreeTexture{1});
    requests = take_texture_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::get<FreeTexture>(requests[0]).id, 1u);
  });
}

TEST(Textures, PixelsMoveIntoTheRequestWithoutACopy) {
  on_fresh_thread([] {
    std::vector<std::uint8_t> pixels(64 * 64 * 4, 9);
    // Taken before the move. Moving a vector hands over its buffer, so an equal address at the end
    // shows that no step copied the pixels.
    const std::uint8_t* storage = pixels.data();
    create_texture(64, 64, std::move(pixels));
    std::vector<TextureRequest> requests = take_texture_requests();
    EXPECT_EQ(std::get<CreateTexture>(requests[0]).pixels.data(), storage);
  });
}

TEST(Textures, CoverageMovesIntoTheRequestWithoutACopy) {
  on_fresh_thread([] {
    CoverageTexels texels;
    texels.coverage.assign(64, 7);
    // The box is 8 by 8 at column 1, row 2, and its rows start at coverage byte 0, so it uses
    // exactly the 64 bytes.
    texels.boxes.push_back({1, 2, 8, 8, 0});
    const std::uint8_t* storage = texels.coverage.data();
    EXPECT_EQ(create_coverage_texture(16, 16, std::move(texels)), 1u);
    std::vector<TextureRequest> requests = take_texture_requests();
    ASSERT_EQ(requests.size(), 1u);
    const CreateTexture& q = std::get<CreateTexture>(requests[0]);
    EXPECT_TRUE(q.pixels.empty());
    EXPECT_EQ(q.coverage.coverage.data(), storage);
    EXPECT_EQ(q.coverage.boxes.size(), 1u);
    EXPECT_EQ(q.width, 16u);
    EXPECT_EQ(q.sampler, 0);
  });
}

TEST(TexturesDeathTest, WrongPixelLengthStops) {
  // 2 x 2 x 4 is 16 bytes, so 15 is one short. EXPECT_EXIT runs the call in a child process, so
  // the exit does not end the test run.
  EXPECT_EXIT(create_texture(2, 2, std::vector<std::uint8_t>(15)), ::testing::ExitedWithCode(1),
              "error: a texture's pixels are width x height x 4 bytes");
}

TEST(TexturesDeathTest, CoverageOutsideTheTextureStops) {
  CoverageTexels texels;
  texels.coverage.assign(16, 1);
  // 13 + 4 = 17 passes the 16 columns, while the 16 coverage bytes suffice for 4 by 4, so only the
  // position is wrong.
  texels.boxes.push_back({13, 0, 4, 4, 0});
  EXPECT_EXIT(create_coverage_texture(16, 16, std::move(texels)), ::testing::ExitedWithCode(1),
              "error: a texture's coverage lies inside it");
}

// The glyph atlas's image as it was built before the renderer expanded
// coverage: the old code, kept as it was but for its inputs (each picture's
// place and where its coverage starts).
namespace old_atlas {

struct Entry {
  std::size_t coverage = 0;
};
struct Measured {
  std::vector<Entry> entries;
  std::vector<std::uint8_t> coverage;
};
struct Placement {
  float x = 0, y = 0, width = 0, height = 0;
};
struct Packing {
  std::vector<Placement> placements;
  std::uint32_t width = 0, height = 0;
};

constexpr bool LITTLE_END = std::endian::native == std::endian::little;
// In memory a texel is 255, 255, 255, coverage on either byte order. Coverage 9 makes the word
// 0x09FFFFFF on a little-endian machine, stored as FF FF FF 09.
constexpr std::uint32_t WHITE_WORD = LITTLE_END ? 0x00FFFFFFu : 0xFFFFFF00u;
constexpr unsigned ALPHA_SHIFT = LITTLE_END ? 24 : 0;

// Sorts the pictures by top row with a counting sort, then sweeps down the image holding the
// pictures that cross the current row. Entry e belongs to placement e, and nothing here checks
// bounds, so each picture must lie inside the image.
std::vector<std::uint8_t> compose_image(const Measured& measured, const Packing& packing) {
  const std::size_t width = packing.width, height = packing.height;
  const std::size_t row_bytes = width * 4;
  std::vector<std::uint32_t> row_start(height + 1, 0);
  std::size_t pictures = 0;
  for (std::size_t e = 0; e < measured.entries.size(); ++e) {
    const Placement& p = packing.placements[e];
    const std::size_t w = static_cast<std::size_t>(p.width), h = static_cast<std::size_t>(p.height);
    if (w == 0 || h == 0) continue;
    // Counting one slot late lets the running sum turn row_start[r] into the position of the first
    // picture whose top is r. Tops 0, 0 and 2 in three rows count as 0, 2, 0, 1 and sum to 0, 2,
    // 2, 3.
    ++row_start[static_cast<std::size_t>(p.y) + 1];
    ++pictures;
  }
  for (std::size_t r = 0; r < height; ++r) row_start[r + 1] += row_start[r];
  std::vector<std::uint32_t> by_top(pictures);
  {
    // A separate copy serves as write cursors, because the sweep below still needs row_start
    // unchanged.
    std::vector<std::uint32_t> fill(row_start.begin(), row_start.end() - 1);
    for (std::size_t e = 0; e < measured.entries.size(); ++e) {
      const Placement& p = packing.placements[e];
      // Must skip the same pictures as the counting pass, or the cursors would run past by_top.
      // With whole-number sizes the two tests agree.
      if (p.width == 0 || p.height == 0) continue;
      by_top[fill[static_cast<std::size_t>(p.y)]++] = static_cast<std::uint32_t>(e);
    }
  }
  std::vector<std::uint8_t> image;
  image.reserve(row_bytes * height);
  std::vector<std::uint32_t> active;
  std::size_t next = 0;
  for (std::size_t r = 0; r < height; ++r) {
    for (; next < row_start[r + 1]; ++next) active.push_back(by_top[next]);
    // A picture with top 5 and height 3 is drawn in rows 5, 6 and 7 and dropped at row 8.
    std::erase_if(active, [&](std::uint32_t e) {
      const Placement& p = packing.placements[e];
      return static_cast<std::size_t>(p.y) + static_cast<std::size_t>(p.height) <= r;
    });
    // No picture is active or still to come, so the remaining rows are left to the final resize,
    // which zeroes them.
    if (active.empty() && next == by_top.size()) break;
    image.resize(image.size() + row_bytes, 0);
    std::uint8_t* row = image.data() + r * row_bytes;
    for (std::uint32_t e : active) {
      const Placement& p = packing.placements[e];
      const std::size_t w = static_cast<std::size_t>(p.width);
      // Coverage rows are packed without padding, w bytes each. For a 3-wide picture with top 5,
      // row 7 starts 6 bytes after its first byte.
      const std::uint8_t* cover = &measured.coverage[measured.entries[e].coverage + (r - static_cast<std::size_t>(p.y)) * w];
      std::uint8_t* texel = row + static_cast<std::size_t>(p.x) * 4;
      for (std::size_t q = 0; q < w; ++q) {
        const std::uint32_t word = WHITE_WORD | (std::uint32_t{cover[q]} << ALPHA_SHIFT);
        std::memcpy(texel + q * 4, &word, 4);
      }
    }
  }
  image.resize(row_bytes * height, 0);
  return image;
}

}  // namespace old_atlas

// A glyph set: pictures of random sizes (some empty, like a space) packed
// in rows two texels apart, with random coverage, both as the old code's
// input and as coverage texels.
struct GlyphSet {
  old_atlas::Measured measured;
  old_atlas::Packing packing;
  CoverageTexels texels;
};

// Fills rows from left to right, leaving two texels at the edges and four between neighbours. The
// count is an upper limit, since packing stops at the first picture that does not fit below. A
// picture moved to a new row is not checked for width again, so largest + 4 must not exceed width.
GlyphSet glyph_set(std::uint32_t seed, std::size_t count, std::uint32_t largest, std::uint32_t width,
                   std::uint32_t height) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::uint32_t> side(1, largest);
  std::uniform_int_distribution<int> byte(0, 255);
  GlyphSet set;
  set.packing.width = width;
  set.packing.height = height;
  std::uint32_t x = 2, y = 2, row_height = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Every seventh picture gets height 0. It keeps an entry and a placement, so those stay paired
    // by index, but gets no box.
    const std::uint32_t w = side(random), h = i % 7 == 6 ? 0 : side(random);
    if (x + w + 2 > width) {
      x = 2;
      y += row_height + 4;
      row_height = 0;
    }
    if (y + h + 2 > height) break;
    const std::size_t at = set.measured.coverage.size();
    for (std::uint32_t n = 0; n < w * h; ++n) set.measured.coverage.push_back(static_cast<std::uint8_t>(byte(random)));
    set.measured.entries.push_back({at});
    set.packing.placements.push_back({float(x), float(y), float(w), float(h)});
    if (w > 0 && h > 0) set.texels.boxes.push_back({x, y, w, h, at});
    x += w + 4;
    row_height = std::max(row_height, h);
  }
  set.texels.coverage = set.measured.coverage;
  return set;
}

std::vector<std::uint8_t> expanded(const CoverageTexels& texels, std::uint32_t width, std::uint32_t height) {
  // The filler is neither 0 nor 255, so a background or colour byte that expansion leaves
  // unwritten shows up in the comparison.
  std::vector<std::uint8_t> out(std::size_t{width} * height * 4, 0xAB);
  EXPECT_TRUE(expand_coverage(texels, width, height, out));
  return out;
}

// Sets like the atlases (many small pictures, the image's lower part
// empty), a full one, a lone picture and one in the last row and column.
TEST(CoverageTexels, ExpansionIsTheOldAtlasImageByteForByte) {
  struct Case {
    std::uint32_t seed;
    std::size_t count;
    std::uint32_t largest, width, height;
  };
  const Case cases[] = {{1, 2000, 40, 1024, 1024}, {2, 2000, 60, 1024, 1024}, {3, 400, 12, 256, 64},
                        {4, 100000, 9, 128, 128},  {5, 1, 5, 16, 8},          {6, 60, 30, 256, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    const GlyphSet set = glyph_set(c.seed, c.count, c.largest, c.width, c.height);
    // Guards against comparing two blank images. In the 16 by 8 case a height of 5 would not fit,
    // as 2 + 5 + 2 = 9, and the set would be empty.
    ASSERT_FALSE(set.texels.boxes.empty());
    EXPECT_TRUE(expanded(set.texels, c.width, c.height) == old_atlas::compose_image(set.measured, set.packing));
  }
  // Pictures flush with the last row and column, and one filling the image.
  GlyphSet corner;
  // The first picture ends at column 13 + 3 = 16 and row 5 + 3 = 8, the image's exact limits. The
  // second takes its two bytes from offset 9, right after the first one's nine.
  corner.packing = {{{13, 5, 3, 3}, {0, 0, 2, 1}}, 16, 8};
  corner.measured.entries = {{0}, {9}};
  corner.measured.coverage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251};
  corner.texels = {corner.measured.coverage, {{13, 5, 3, 3, 0}, {0, 0, 2, 1, 9}}};
  const std::vector<std::uint8_t> image = expanded(corner.texels, 16, 8);
  EXPECT_TRUE(image == old_atlas::compose_image(corner.measured, corner.packing));
  // The last texel is number 127, at byte 508, and its alpha is the ninth coverage byte of the 3
  // by 3 picture, which is 9.
  const std::uint8_t* last = &image[(7 * 16 + 15) * 4];
  EXPECT_EQ((std::array{last[0], last[1], last[2], last[3]}), (std::array<std::uint8_t, 4>{255, 255, 255, 9}));
  const CoverageTexels whole{std::vector<std::uint8_t>(6, 77), {{0, 0, 3, 2, 0}}};
  const std::vector<std::uint8_t> full = expanded(whole, 3, 2);
  for (std::size_t i = 0; i < full.size(); ++i) ASSERT_EQ(full[i], i % 4 == 3 ? 77 : 255) << i;
}

TEST(CoverageTexels, WithoutPicturesEveryByteIsZero) {
  EXPECT_TRUE(expanded(CoverageTexels{}, 64, 32) == std::vector<std::uint8_t>(64 * 32 * 4, 0));
  // Empty boxes write nothing wherever they are.
  const CoverageTexels spaces{{}, {{3, 3, 0, 5, 0}, {70, 1, 4, 0, 99}}};
  EXPECT_TRUE(coverage_fits(spaces, 8, 8));
  EXPECT_TRUE(expanded(spaces, 8, 8) == std::vector<std::uint8_t>(8 * 8 * 4, 0));
  std::vector<std::uint8_t> none;
  EXPECT_TRUE(expand_coverage(CoverageTexels{}, 0, 0, none));
}

// Coverage that would be read or written out of bounds is refused, and
// nothing of the image is written.
TEST(CoverageTexels, BoxesOrRowsOutsideAreRefusedWithNothingWritten) {
  constexpr std::uint32_t MAX = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    const char* what;
    CoverageBox box;
    std::size_t coverage_bytes;
    std::size_t out_bytes;  // of a 16 x 8 image: 512
  };
  // In the wrapping cases, 2 + MAX and MAX + 2 both come to 1 in 32 bits, which would pass a limit
  // of 16 or 8, so the bounds must be tested without that wrap. In the coverage case, 16 bytes
  // read from offset 1 end at 17.
  const Case cases[] = {
      {"one column past the right edge", {13, 0, 4, 2, 0}, 8, 512},
      {"one row past the bottom", {0, 5, 2, 4, 0}, 8, 512},
      {"left edge past the image", {16, 0, 1, 1, 0}, 4, 512},
      {"a width that wraps 32 bits", {2, 0, MAX, 1, 0}, 64, 512},
      {"a top that wraps 32 bits", {0, MAX, 1, 2, 0}, 4, 512},
      {"rows past the coverage", {0, 0, 4, 4, 1}, 16, 512},
      {"rows starting past the coverage", {0, 0, 1, 1, 17}, 16, 512},
      {"an image one byte short", {0, 0, 1, 1, 0}, 4, 511},
      {"an image one byte long", {0, 0, 1, 1, 0}, 4, 513},
  };
  for (const Case& c : cases) {
    // A valid box comes first, so expansion must check every box and the output length before it
    // writes; otherwise the first box would already have changed the filler.
    const CoverageTexels texels{std::vector<std::uint8_t>(c.coverage_bytes, 200), {{1, 1, 2, 2, 0}, c.box}};
    std::vector<std::uint8_t> out(c.out_bytes, 0xAB);
    EXPECT_FALSE(expand_coverage(texels, 16, 8, out)) << c.what;
    EXPECT_EQ(std::count(out.begin(), out.end(), 0xAB), static_cast<std::ptrdiff_t>(c.out_bytes)) << c.what;
    // coverage_fits is not given the output buffer, so the cases of 511 and 513 bytes cannot be
    // put to it.
    if (c.out_bytes == 512) {
      EXPECT_FALSE(coverage_fits(texels, 16, 8)) << c.what;
    }
  }
}

}  // namespace
}  // namespace dm::shapes
