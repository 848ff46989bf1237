/*
 * Runs the app without a window: fixes the size once, starts the GPU, then repeats input, app
 * frame, drawing and finishing until a step gives an exit code. Frames are drawn with capture on,
 * but a file is written only when the outcome is a Capture.
 */
#include <thread>

#include "client/app/frame_tail.hpp"
#include "client/app/frame_timing.hpp"
#include "client/app/runs.hpp"
#include "client/art/glyphs.hpp"
#include "client/platform/desktop.hpp"
#include "client/platform/event_loop.hpp"
#include "client/shell/app.hpp"
#include "client/input/cursor_slot.hpp"
#include "client/shell/secret.hpp"
#include "client/shell/window_size.hpp"
#include "gpu/device.hpp"
#include "gpu/renderer.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

namespace {

constexpr float FIRST_HEADLESS_FRAME_TIME = 0.016667f;
constexpr long long FRAME_NANOS = 16'667'000;

// The default size needs the desktop's metrics; without any video, the
// design size at scale 1.
ScreenMetrics metrics_if_any() {
  std::string error;
  // The error text is dropped: having no video is an expected case here, and the run goes on.
  if (!start_video(error)) return ScreenMetrics{};
  return screen_metrics();
}

}  // namespace

int run_headless() {
  std::vector<std::string> args = collect_args();
  const WindowPlacement size = window_size_for(args, metrics_if_any);
  // The size is the last thing read from these copies, so they are wiped before the long-running
  // part starts.
  for (std::string& arg : args) wipe_text(arg);
  const std::uint32_t w = size.width, h = size.height;
  shapes::set_screen_size(static_cast<float>(w), static_cast<float>(h));

  auto started = gpu::start_gpu_headless(w, h);
  if (!started) return report_gpu_start_failure(gpu::text(started.error()));
  std::unique_ptr<gpu::Renderer> renderer = std::move(*started);
  // Stored before the app is built and the first frame runs, so both can rely on it: a side of
  // 8192 is held to 4096.
  texture_size_limit.store(clamp_texture_side(renderer->max_texture_side()), std::memory_order_release);

  std::optional<App> app = build_app();
  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> last;
  while (true) {
    const Clock::time_point now = Clock::now();
    // The first pass has no earlier instant to measure from, so it gets a sixtieth of a second;
    // later ones get the real gap, sleep included.
    const float frame_time = last ? seconds_between_f32(*last, now) : FIRST_HEADLESS_FRAME_TIME;
    last = now;
    FrameInput input;
    input.frame_time = frame_time;
    input.time = seconds_between(start, now);
    input.width = static_cast<float>(w);
    input.height = static_cast<float>(h);

    const FrameOutcome outcome = run_app_frame(*app, input);
    access_cursor_slot() = 0;  // nothing shows a cursor without a window
    // Tested before drawing, so the shapes of a quitting frame are not rendered.
    if (const auto* quit = std::get_if<Quit>(&outcome)) return quit->code;

    gpu::FrameResult result = draw_frame(*renderer, true);
    // The pointer is null for an outcome other than Capture, and the loop then goes on unless the
    // render failed.
    if (const auto code = finish_frame(result, std::get_if<Capture>(&outcome))) return *code;
    const auto elapsed = nanos_between(now, Clock::now()).count();
    // Sleeps for what is left of the frame: 5 ms of work leaves 11.667 ms. A frame that ran over
    // starts the next at once, so the difference is never negative.
    if (elapsed < 1'000'000'000 && elapsed <= FRAME_NANOS)
      std::this_thread::sleep_for(std::chrono::nanoseconds(FRAME_NANOS - elapsed));
  }
}

}  // namespace dm::client
