#pragma once
// Textures and square render targets asked for by id. Drawing code gets the
// id at once; the renderer carries out the queued requests before it draws
// the frame's list, so a texture is usable in the frame that asked for it.
#include <cstdint>
#include <variant>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

// RGBA8 texels, rows top to bottom, exactly width × height × 4 bytes.
struct CreateTexture {
  std::vector<std::uint8_t> pixels;
  TextureId id = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t sampler = 0;  // 0 linear filtering, 1 nearest texel
};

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
void queue_texture_request(TextureRequest request);
// Everything queued since the last call, in order; the queue is left empty.
std::vector<TextureRequest> take_texture_requests();
// The thread's render target of that size, created on first use.
TextureId offscreen_target_for_size(std::uint32_t size);

}  // namespace dm::shapes
