#pragma once
// What each back end does for the renderer: its textures, the frame it is
// given drawn by the shared pass plan, and the pixels read back. The plan,
// the texture checks and the order of a frame are the renderer's, the same
// for every back end; destroying the back end releases everything it made.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "gpu/captured_frame.hpp"
#include "gpu/device.hpp"
#include "gpu/plan.hpp"
#include "gpu/texture_requests.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

// What a drawn frame left: nothing to read (not drawn, or shown on the
// window), or pixels waiting to be read back.
enum class Drawn : std::uint8_t { Nothing, Readable };

class RenderBackend {
 public:
  RenderBackend() = default;
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;
  virtual ~RenderBackend() = default;

  // The back end's name in the "--perf" adapter line.
  virtual std::string_view label() const = 0;
  // Before the frame's texture requests: waits until the last frame no
  // longer uses what they may change. The error text fails a capture.
  [[nodiscard]] virtual std::expected<void, DeviceFailure> begin_frame() = 0;
  // Carries out the requests, refusals with their "gpu: ..." lines.
  virtual void upload_textures(std::vector<shapes::TextureRequest> requests) = 0;
  // What exists, for the plan and the request checks.
  virtual const TextureFactsTable& texture_facts() const = 0;
  // Before each frame's plan: holds the meshes the list's reference runs
  // draw in the back end's kept storage, uploading new ones, and releases
  // those it no longer draws. False when this frame's references are to be
  // drawn from copies instead.
  [[nodiscard]] virtual bool keep_meshes(const shapes::ShapeList&) { return false; }
  // The frame of `width` x `height` as the plan sees it on this back end.
  virtual PlanFrame plan_frame(std::uint32_t width, std::uint32_t height) const = 0;
  // Draws the planned frame. A failure is an error when the frame is to be
  // read back (`capture`), else the frame is just not shown.
  [[nodiscard]] virtual std::expected<Drawn, GpuError> render(const shapes::ShapeList& list, const PlanResult& planned,
                                                              const PlanFrame& frame, bool capture) = 0;
  // The pixels of the frame `render` left readable.
  [[nodiscard]] virtual std::expected<CapturedFrame, GpuError> read_back() = 0;
  // The window's new size, also one the renderer refuses for a side past
  // the card's largest. A zero side stops showing until the next resize; a
  // back end that cannot show a window past its limits stops there too.
  virtual void resize(std::uint32_t width, std::uint32_t height) = 0;
  // Whether the window's present size is past what the card can show, so
  // that frames are skipped until it is resized.
  virtual bool window_past_limits() const { return false; }
};

// A frame that could not be drawn, as `render` reports it.
[[nodiscard]] inline std::expected<Drawn, GpuError> not_drawn(bool capture, std::string text) {
  if (capture) return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, std::move(text)});
  return Drawn::Nothing;
}

}  // namespace dm::gpu
