#include "shapes/textures.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/invariant.hpp"
#include "shapes/per_thread.hpp"

namespace dm::shapes {
namespace {

struct TextureSlots {
  TextureId counter = 0;
  std::vector<TextureRequest> queue;
  std::vector<std::pair<std::uint32_t, TextureId>> targets;  // (size, id), first asked first
};

TextureSlots& texture_slots() { return PerThread<TextureSlots>::get(); }

TextureId next_id() {
  TextureId& counter = texture_slots().counter;
  base::require(counter != UINT32_MAX, "texture ids last the run");
  return ++counter;
}

// A white texel of no coverage as a word in memory order, and where its
// alpha byte sits in that word.
constexpr bool LITTLE_END = std::endian::native == std::endian::little;
constexpr std::uint32_t WHITE_WORD = LITTLE_END ? 0x00FFFFFFu : 0xFFFFFF00u;
constexpr unsigned ALPHA_SHIFT = LITTLE_END ? 24 : 0;
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

bool empty_box(const CoverageBox& b) { return b.width == 0 || b.height == 0; }

}  // namespace

bool coverage_fits(const CoverageTexels& texels, std::uint32_t width, std::uint32_t height) {
  const std::size_t bytes = texels.coverage.size();
  for (const CoverageBox& b : texels.boxes) {
    if (empty_box(b)) continue;
    // 64 bits: a box near the u32 limit must not wrap back inside.
    if (std::uint64_t{b.x} + b.width > width || std::uint64_t{b.y} + b.height > height) return false;
    if (b.at > bytes || std::uint64_t{b.width} * b.height > bytes - b.at) return false;
  }
  return true;
}

bool expand_coverage(const CoverageTexels& texels, std::uint32_t width, std::uint32_t height,
                     std::span<std::uint8_t> out) {
  const std::uint64_t row_bytes = std::uint64_t{width} * 4;
  if (out.size() != row_bytes * height || !coverage_fits(texels, width, height)) return false;
  const std::vector<CoverageBox>& boxes = texels.boxes;

  // The boxes by top row: counted per row, then laid out in box order.
  std::vector<std::size_t> row_start(std::size_t{height} + 1, 0);
  std::size_t drawn = 0;
  for (const CoverageBox& b : boxes) {
    if (empty_box(b)) continue;
    ++row_start[std::size_t{b.y} + 1];
    ++drawn;
  }
  for (std::size_t r = 0; r < height; ++r) row_start[r + 1] += row_start[r];
  std::vector<std::size_t> by_top(drawn);
  {
    std::vector<std::size_t> fill(row_start.begin(), row_start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (!empty_box(boxes[i])) by_top[fill[boxes[i].y]++] = i;
    }
  }

  // Row by row from the top, so upload memory is written in order, a page
  // at a time.
  std::vector<std::size_t> active;
  std::size_t next = 0;
  std::uint8_t* row = out.data();
  for (std::size_t r = 0; r < height; ++r, row += row_bytes) {
    for (; next < row_start[r + 1]; ++next) active.push_back(by_top[next]);
    std::erase_if(active, [&](std::size_t i) { return std::size_t{boxes[i].y} + boxes[i].height <= r; });
    if (active.empty() && next == by_top.size()) {
      // No box below: the rest is zeros.
      std::memset(row, 0, static_cast<std::size_t>(row_bytes * (height - r)));
      break;
    }
    std::memset(row, 0, static_cast<std::size_t>(row_bytes));
    for (std::size_t i : active) {
      const CoverageBox& b = boxes[i];
      const std::uint8_t* cover = texels.coverage.data() + b.at + (r - b.y) * std::size_t{b.width};
      std::uint8_t* texel = row + std::size_t{b.x} * 4;
      for (std::size_t q = 0; q < b.width; ++q) {
        // White with the coverage in alpha: bytes 255, 255, 255, coverage
        // as one word, so the loop runs a vector at a time.
        const std::uint32_t word = WHITE_WORD | (std::uint32_t{cover[q]} << ALPHA_SHIFT);
        std::memcpy(texel + q * 4, &word, 4);
      }
    }
  }
  return true;
}

TextureId& texture_id_counter() { return texture_slots().counter; }
std::vector<TextureRequest>& texture_request_queue() { return texture_slots().queue; }

TextureId create_texture(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
  const std::uint64_t expected = std::uint64_t{width} * 4 * std::uint64_t{height};
  base::require(pixels.size() == expected, "a texture's pixels are width x height x 4 bytes");
  const TextureId id = next_id();
  CreateTexture request;
  request.pixels = std::move(pixels);
  request.id = id;
  request.width = width;
  request.height = height;
  request.sampler = 0;
  texture_slots().queue.emplace_back(std::move(request));
  return id;
}

TextureId create_coverage_texture(std::uint32_t width, std::uint32_t height, CoverageTexels texels) {
  base::require(coverage_fits(texels, width, height), "a texture's coverage lies inside it");
  const TextureId id = next_id();
  CreateTexture request;
  request.id = id;
  request.width = width;
  request.height = height;
  request.sampler = 0;
  request.coverage = std::move(texels);
  texture_slots().queue.emplace_back(std::move(request));
  return id;
}

void queue_texture_request(TextureRequest request) { texture_slots().queue.push_back(std::move(request)); }

std::vector<TextureRequest> take_texture_requests() { return std::exchange(texture_slots().queue, {}); }

TextureId offscreen_target_for_size(std::uint32_t size) {
  TextureSlots& s = texture_slots();
  for (const auto& [known, id] : s.targets) {
    if (known == size) return id;
  }
  const TextureId id = next_id();
  s.queue.emplace_back(CreateTarget{id, size});
  s.targets.emplace_back(size, id);
  return id;
}

}  // namespace dm::shapes
