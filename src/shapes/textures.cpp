#include "shapes/textures.hpp"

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

}  // namespace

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
