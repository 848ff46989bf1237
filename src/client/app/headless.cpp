#include <cstdio>
#include <thread>

#include <fmt/format.h>

#include "client/app/frame_timing.hpp"
#include "client/app/runs.hpp"
#include "client/art/glyphs.hpp"
#include "client/platform/desktop.hpp"
#include "client/platform/event_loop.hpp"
#include "client/shell/app.hpp"
#include "client/shell/cursor_slot.hpp"
#include "client/shell/secret.hpp"
#include "client/shell/window_size.hpp"
#include "gpu/device.hpp"
#include "gpu/passes.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {

namespace {

constexpr float FIRST_HEADLESS_FRAME_TIME = 0.016667f;
constexpr long long FRAME_NANOS = 16'667'000;

void print_error(std::string_view text) {
  std::fputs(fmt::format("error: {}\n", text).c_str(), stderr);
  std::fflush(stderr);
}

// The default size needs the desktop's metrics; without any video, the
// design size at scale 1.
ScreenMetrics metrics_if_any() {
  std::string error;
  if (!start_video(error)) return ScreenMetrics{};
  return screen_metrics();
}

}  // namespace

int run_headless() {
  std::vector<std::string> args = collect_args();
  const WindowPlacement size = window_size_for(args, metrics_if_any);
  for (std::string& arg : args) wipe_text(arg);
  const std::uint32_t w = size.width, h = size.height;
  shapes::set_screen_size(static_cast<float>(w), static_cast<float>(h));

  auto started = gpu::start_gpu_headless(w, h);
  if (!started) {
    print_error(started.error().text());
    std::fputs(fmt::format("{}\n", gpu::gpu_hint_line()).c_str(), stderr);
    return 1;
  }
  std::unique_ptr<gpu::Renderer> renderer = std::move(*started);
  texture_size_limit.store(clamp_texture_side(renderer->device->max_texture_side()), std::memory_order_release);

  std::optional<App> app = build_app();
  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> last;
  while (true) {
    const Clock::time_point now = Clock::now();
    const float frame_time = last ? seconds_between_f32(*last, now) : FIRST_HEADLESS_FRAME_TIME;
    last = now;
    FrameInput input;
    input.frame_time = frame_time;
    input.time = seconds_between(start, now);
    input.width = static_cast<float>(w);
    input.height = static_cast<float>(h);

    const FrameOutcome outcome = run_app_frame(*app, input);
    access_cursor_slot() = 0;  // nothing shows a cursor without a window
    if (const auto* quit = std::get_if<Quit>(&outcome)) return quit->code;

    shapes::ShapeList list = shapes::take_shape_list();
    gpu::FrameResult result = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
    shapes::recycle_shape_list(std::move(list));
    if (!result) {
      print_error(result.error().text());
      return 1;
    }
    if (const auto* capture = std::get_if<Capture>(&outcome)) {
      if (!result->has_value()) {
        print_error("the frame could not be captured");
        return 1;
      }
      return gpu::save_screenshot(capture->path, **result, capture->code);
    }
    const auto elapsed = nanos_between(now, Clock::now()).count();
    if (elapsed < 1'000'000'000 && elapsed <= FRAME_NANOS)
      std::this_thread::sleep_for(std::chrono::nanoseconds(FRAME_NANOS - elapsed));
  }
}

}  // namespace dm::client
