/*
 * Renders the shapes a frame left behind and turns the result into a choice between going on and
 * an exit code. finish_frame takes what draw_frame returned and tests the render error first, so a
 * failed frame ends the run even when no capture was asked for. Failures are told on standard
 * error, the saved path on standard output.
 */
#include "client/app/frame_tail.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "client/platform/write_signals.hpp"
#include "gpu/device.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {

void print_error(std::string_view text) {
  std::fputs(fmt::format("error: {}\n", text).c_str(), stderr);
  std::fflush(stderr);
}

int report_gpu_start_failure(std::string_view text) {
  print_error(text);
  std::fputs(fmt::format("{}\n", gpu::gpu_hint_line()).c_str(), stderr);
  return 1;
}

gpu::FrameResult draw_frame(gpu::Renderer& renderer, bool capture) {
  shapes::ShapeList list = shapes::take_shape_list();
  gpu::FrameResult result = gpu::render_frame(renderer, list, shapes::take_texture_requests(), capture);
  // Given back only after render_frame has returned, since rendering reads the list.
  shapes::recycle_shape_list(std::move(list));
  return result;
}

std::optional<int> finish_frame(gpu::FrameResult& result, const Capture* capture) {
  if (!result) {
    print_error(gpu::text(result.error()));
    return 1;
  }
  if (!capture) return std::nullopt;
  // A render can succeed and still hold no image; the double dereference below needs both layers
  // filled.
  if (!result->has_value()) {
    print_error("the frame could not be captured");
    return 1;
  }
  std::expected<void, gpu::ScreenshotError> saved;
  {
    // The inner block ends this object's life as soon as the save returns, before any message is
    // printed.
    const EndWaitsForWrite end_waits;
    saved = gpu::save_screenshot(capture->path, **result);
  }
  if (!saved) {
    print_error(gpu::text(saved.error()));
    return 1;
  }
  std::fputs(fmt::format("screenshot saved to {}\n", capture->path).c_str(), stdout);
  std::fflush(stdout);
  return capture->code;
}

}  // namespace dm::client
