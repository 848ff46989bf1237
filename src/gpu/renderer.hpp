#pragma once
// The renderer: one back end behind the shared frame, from a shape list to
// pixels on the window or in a capture. Callers never name the back end.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gpu/backend.hpp"
#include "gpu/captured_frame.hpp"
#include "gpu/device.hpp"
#include "gpu/plan.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

// The adapter's facts, whichever back end drives it.
struct AdapterFacts {
  std::string name;
  std::uint32_t max_texture_side = 0;
};

// A new frame size refused.
struct ResizeError {
  enum class Kind : std::uint8_t {
    LargerThanCard,  // a side above the card's largest texture side; the detail is the start's text for it
  };
  Kind kind = Kind::LargerThanCard;
  std::string detail;
};

[[nodiscard]] inline const std::string& text(const ResizeError& error) { return error.detail; }

class Renderer {
 public:
  Renderer(std::unique_ptr<RenderBackend> backend, AdapterFacts adapter, std::uint32_t width, std::uint32_t height);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  const std::string& adapter_name() const { return adapter_.name; }
  std::uint32_t max_texture_side() const { return adapter_.max_texture_side; }
  std::string_view backend_label() const { return backend_->label(); }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  // The last frame's plan, batch slots and staged matrix bytes.
  const PlanResult& planned() const { return planned_; }
  // Whether the window is past the card's limits: its frames are skipped,
  // or drawn at the last size that fitted, and so are not held to the
  // display's pace by showing them.
  bool window_past_limits() const { return past_limits_ || backend_->window_past_limits(); }
  RenderBackend& backend() { return *backend_; }
  const RenderBackend& backend() const { return *backend_; }

 private:
  friend std::expected<std::optional<CapturedFrame>, GpuError> render_frame(Renderer&, const shapes::ShapeList&,
                                                                            std::vector<shapes::TextureRequest>, bool);
  friend std::expected<void, ResizeError> resize_renderer(Renderer&, std::uint32_t, std::uint32_t);

  std::unique_ptr<RenderBackend> backend_;
  AdapterFacts adapter_;
  std::uint32_t width_ = 0, height_ = 0;
  bool past_limits_ = false;  // the last resize was refused
  PlanResult planned_;
};

// Nothing (shown or skipped), the captured frame, or a failed read-back.
using FrameResult = std::expected<std::optional<CapturedFrame>, GpuError>;

[[nodiscard]] FrameResult render_frame(Renderer& renderer, const shapes::ShapeList& list,
                                       std::vector<shapes::TextureRequest> requests, bool capture);

// The new frame size after a resize; a side above the card's largest texture
// is refused and leaves the frame size as it was (a back end that cannot show
// such a window skips frames until it fits again).
[[nodiscard]] std::expected<void, ResizeError> resize_renderer(Renderer& renderer, std::uint32_t width,
                                                               std::uint32_t height);

}  // namespace dm::gpu

template <>
struct fmt::formatter<dm::gpu::ResizeError> : fmt::formatter<std::string_view> {
  auto format(const dm::gpu::ResizeError& error, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::gpu::text(error), ctx);
  }
};
