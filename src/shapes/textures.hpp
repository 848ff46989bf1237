#pragma once
// Textures and square render targets asked for by id. Drawing code gets the
// id at once; the renderer carries out the queued requests before it draws
// the frame's list, so a texture is usable in the frame that asked for it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

// One picture of coverage: a box of the image and where its rows (width
// bytes each, top first) start in the coverage bytes.
struct CoverageBox {
  std::uint32_t x = 0, y = 0;
  std::uint32_t width = 0, height = 0;
  std::size_t at = 0;
};

// Texels given as pictures of coverage: inside a box white with the
// coverage in alpha (255, 255, 255, c), zero bytes everywhere else. A
// quarter of the RGBA8 image or less, and only the renderer ever writes
// that image, straight into its upload memory. Boxes are not meant to
// overlap; where they do, one of them shows.
struct CoverageTexels {
  std::vector<std::uint8_t> coverage;
  std::vector<CoverageBox> boxes;
};

// With pixels: RGBA8 texels, rows top to bottom, exactly width × height × 4
// bytes. Without: the coverage's texels (no boxes: all zero bytes).
struct CreateTexture {
  std::vector<std::uint8_t> pixels;
  TextureId id = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t sampler = 0;  // 0 linear filtering, 1 nearest texel
  CoverageTexels coverage;
};

// Whether every box lies inside a width × height image and every box's rows
// inside the coverage bytes.
bool coverage_fits(const CoverageTexels& texels, std::uint32_t width, std::uint32_t height);

// Writes the RGBA8 image of the coverage, rows from the top, into `out`:
// every byte once, in order. False, with nothing written, when `out` is not
// width × height × 4 bytes or the coverage does not fit.
[[nodiscard]] bool expand_coverage(const CoverageTexels& texels, std::uint32_t width, std::uint32_t height,
                                   std::span<std::uint8_t> out);

// A size × size target that can be drawn into and drawn from.
struct CreateTarget {
  TextureId id = 0;
  std::uint32_t size = 0;
};

// Replaces the whole picture of an existing texture of the same size.
struct UpdateTexture {
  std::vector<std::uint8_t> pixels;
  TextureId id = 0;
};

// An unknown id is ignored by the renderer.
struct FreeTexture {
  TextureId id = 0;
};

using TextureRequest = std::variant<CreateTexture, CreateTarget, UpdateTexture, FreeTexture>;

// The last id handed out on this thread (0 before the first).
TextureId& texture_id_counter();
std::vector<TextureRequest>& texture_request_queue();

// Queues a linear-filtered texture; a pixel buffer of the wrong length stops
// the program.
TextureId create_texture(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels);
// Queues a linear-filtered texture of coverage; coverage that does not fit
// stops the program.
TextureId create_coverage_texture(std::uint32_t width, std::uint32_t height, CoverageTexels texels);
void queue_texture_request(TextureRequest request);
// Everything queued since the last call, in order; the queue is left empty.
std::vector<TextureRequest> take_texture_requests();
// The thread's render target of that size, created on first use.
TextureId offscreen_target_for_size(std::uint32_t size);

}  // namespace dm::shapes
