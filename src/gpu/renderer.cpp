/*
 * Takes one frame from a shape list to pixels and keeps the size that frames are planned with. A
 * frame first asks the back end to begin, then hands over the texture requests, plans the passes
 * into the renderer's stored plan and renders from that plan; reading pixels back comes last. A
 * resize either replaces the stored size or leaves it and marks the window as past the limits.
 */
#include "gpu/renderer.hpp"

#include <utility>

#include "shapes/references.hpp"

namespace dm::gpu {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, AdapterFacts adapter, std::uint32_t width,
                   std::uint32_t height)
    : backend_(std::move(backend)), adapter_(std::move(adapter)), width_(width), height_(height) {}

Renderer::~Renderer() = default;

std::expected<void, ResizeError> resize_renderer(Renderer& r, std::uint32_t width, std::uint32_t height) {
  // The back end hears of a refused size too: it must not show frames of the
  // old size on a window past the card's limits.
  r.backend_->resize(width, height);
  auto refused = oversized_frame(true, width, height, r.max_texture_side());
  // Set on both outcomes, so the next size that fits clears the mark.
  r.past_limits_ = refused.has_value();
  if (refused) {
    return std::unexpected(ResizeError{ResizeError::Kind::LargerThanCard, std::move(refused->cause)});
  }
  r.width_ = width;
  r.height_ = height;
  return {};
}

FrameResult render_frame(Renderer& r, const shapes::ShapeList& list, std::vector<shapes::TextureRequest> requests,
                         bool capture) {
  RenderBackend& backend = *r.backend_;
  if (auto ready = backend.begin_frame(); !ready) {
    if (capture) return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, text(ready.error())});
    return std::optional<CapturedFrame>{};
  }
  // Handed over before the size checks, so a window with a zero side still passes on its creates,
  // updates and frees.
  backend.upload_textures(std::move(requests));
  if (r.width_ == 0 || r.height_ == 0) return std::optional<CapturedFrame>{};
  // A resize cannot store such a size, but the constructor takes its width and height unchecked.
  if (auto refused = oversized_frame(false, r.width_, r.height_, r.max_texture_side())) {
    if (capture) return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, refused->cause});
    return std::optional<CapturedFrame>{};
  }
  PlanFrame frame = backend.plan_frame(r.width_, r.height_);
  // Asked even of a list without references: its kept meshes are released.
  frame.keeps_meshes = backend.keep_meshes(list) && shapes::has_references(list);
  plan_passes(list, backend.texture_facts(), frame, r.planned_);
  auto drawn = backend.render(list, r.planned_, frame, capture);
  if (!drawn) return std::unexpected(std::move(drawn.error()));
  if (*drawn == Drawn::Nothing) return std::optional<CapturedFrame>{};
  auto pixels = backend.read_back();
  if (!pixels) return std::unexpected(std::move(pixels.error()));
  return std::optional<CapturedFrame>{std::move(*pixels)};
}

}  // namespace dm::gpu
