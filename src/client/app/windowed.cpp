/*
 * Runs the client in a desktop window: one Shell holds the run's state, and the event loop passes
 * each event to a handler that changes it. The first resume opens the window and starts the GPU,
 * whose result is picked up on that resume or on a later AboutToWait; until then there is no app
 * or renderer and redraws do nothing. Afterwards input events gather in the accumulator, and a
 * redraw turns them into one app frame, draws it and acts on its outcome. Handlers end the run
 * through stop, which leaves the exit code for run_windowed.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "client/app/frame_tail.hpp"
#include "client/app/frame_timing.hpp"
#include "client/app/runs.hpp"
#include "client/art/glyphs.hpp"
#include "client/platform/desktop.hpp"
#include "client/platform/display_loss.hpp"
#include "client/platform/event_loop.hpp"
#include "client/platform/sdl_input.hpp"
#include "client/shell/app.hpp"
#include "client/input/cursor_slot.hpp"
#include "client/shell/frame_stats.hpp"
#include "client/shell/secret.hpp"
#include "client/shell/window_size.hpp"
#include "gpu/device.hpp"
#include "gpu/renderer.hpp"
#include "gpu/window.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

namespace {

// Everything the windowed run owns, from the first resume to the end.
struct Shell {
  std::optional<App> app;
  std::optional<FrameStats> frame_stats;
  InputAccumulator input;
  std::unique_ptr<gpu::Renderer> renderer;
  Clock::time_point start = Clock::now();
  // Empty until the first frame is drawn; that frame has no earlier one to measure from and takes
  // 1/60 s.
  std::optional<Clock::time_point> last_frame;
  std::shared_ptr<gpu::PendingGpu> pending_gpu = std::make_shared<gpu::PendingGpu>();
  std::shared_ptr<gpu::Window> window;
  std::uint32_t width = 0, height = 0;
  bool first_resume = true;
  // True until the first GPU result is taken, which is how finish_gpu_start tells it from a second
  // one.
  bool app_pending = true;
  std::uint8_t cursor_shown = 0;
  std::uint8_t exit_code = 0;
  SdlInputTranslator translator;
};

// Drops the app at once, so a redraw that still arrives returns at its first check. The code is
// cut to its low 8 bits: 257 leaves as 1.
void stop(Shell& shell, EventLoop& loop, int code) {
  shell.exit_code = static_cast<std::uint8_t>(code);
  shell.app.reset();
  loop.exit();
}

// An event loop that did not start, or whose display went from under it.
void report_loop_failure(std::string_view reason) {
  print_error(fmt::format("the window's event loop failed: {}", reason));
}

void request_redraw(Shell& shell, EventLoop& loop) {
  if (shell.window) loop.request_redraw();
}

// Takes the GPU start's result, if there is one; true when the run must stop.
bool finish_gpu_start(Shell& shell, EventLoop& loop) {
  gpu::PendingGpu::Value value = shell.pending_gpu->take();
  if (auto* failed = std::get_if<gpu::PendingGpu::Failed>(&value)) {
    stop(shell, loop, report_gpu_start_failure(failed->text));
    return true;
  }
  auto* ready = std::get_if<gpu::PendingGpu::Ready>(&value);
  if (!ready) return false;
  // Stored before build_app runs, so that code reading the limit while the app is built finds this
  // card's value.
  texture_size_limit.store(clamp_texture_side(ready->renderer->max_texture_side()), std::memory_order_release);
  if (!shell.app_pending) {
    stop(shell, loop, 1);  // a second GPU result: the first one is in use
    return true;
  }
  shell.app_pending = false;
  shell.app = build_app();
  shell.renderer = std::move(ready->renderer);
  // App time counts from here rather than from the opening of the window, so the GPU's start does
  // not show in it.
  shell.start = Clock::now();
  request_redraw(shell, loop);
  return false;
}

void on_resume(Shell& shell, EventLoop& loop) {
  if (shell.window) return;
  // The window is set once and not cleared, so a later resume without one means that the first
  // attempt failed.
  if (!shell.first_resume) {
    stop(shell, loop, 1);
    return;
  }
  shell.first_resume = false;
  std::vector<std::string> args = collect_args();
  const WindowPlacement placement = window_size_for(args, [] { return screen_metrics(); });
  for (std::string& arg : args) wipe_text(arg);
  gpu::WindowSettings settings{placement.title, placement.width, placement.height, placement.position,
                               placement.resizable, placement.perf};
  auto opened = gpu::open_window(settings);
  if (!opened) {
    print_error(gpu::text(opened.error()));
    stop(shell, loop, 1);
    return;
  }
  shell.window = std::move(*opened);
  std::tie(shell.width, shell.height) = shell.window->inner_size();
  shapes::set_screen_size(static_cast<float>(shell.width), static_cast<float>(shell.height));
  if (settings.perf) shell.frame_stats.emplace();
  gpu::start_gpu(shell.window, shell.width, shell.height, shell.pending_gpu);
  finish_gpu_start(shell, loop);
}

// SDL keeps a minimised window's size; the frames treat it as 0 x 0.
void on_resized(Shell& shell, bool minimised) {
  if (minimised)
    shell.width = shell.height = 0;
  else
    std::tie(shell.width, shell.height) = shell.window->inner_size();
  if (shell.renderer) {
    if (auto resized = gpu::resize_renderer(*shell.renderer, shell.width, shell.height); !resized)
      std::fputs(fmt::format("warning: {}\n", resized.error()).c_str(), stderr);
  }
  if (shell.width == 0 || shell.height == 0) return;
  shapes::set_screen_size(static_cast<float>(shell.width), static_cast<float>(shell.height));
}

void apply_cursor_request(Shell& shell) {
  // Reading the slot also empties it, so a request lasts for one frame: with shape 2 shown and
  // nothing asked since, k is 0 and the shape goes back to 0.
  std::uint8_t& slot = access_cursor_slot();
  const std::uint8_t k = slot;
  slot = 0;
  if (k == shell.cursor_shown) return;
  set_cursor_shape(k);
  shell.cursor_shown = k;
}

void on_redraw(Shell& shell, EventLoop& loop) {
  if (!shell.app || !shell.renderer || !shell.window) return;
  if (shell.width == 0 || shell.height == 0) {
    // AboutToWait keeps asking for redraws, so without this pause a minimised window would spin
    // the loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));  // minimised
    return;
  }
  // The hold at the end counts from now0, so the frame's own work is part of the refresh period:
  // of 16 ms with 5 ms of work, 11 ms are left to wait.
  const Clock::time_point now0 = Clock::now();
  const float frame_time = shell.last_frame ? seconds_between_f32(*shell.last_frame, now0) : 1.0f / 60.0f;
  shell.last_frame = now0;
  const double time = seconds_between(shell.start, now0);
  const FrameInput input = take_frame_input(shell.input, time, frame_time, static_cast<float>(shell.width),
                                            static_cast<float>(shell.height));
  const FrameOutcome outcome = run_app_frame(*shell.app, input);
  const Clock::time_point t1 = Clock::now();
  if (const auto* quit = std::get_if<Quit>(&outcome)) {
    stop(shell, loop, quit->code);
    return;
  }
  const auto* capture = std::get_if<Capture>(&outcome);

  gpu::FrameResult result = draw_frame(*shell.renderer, capture != nullptr);
  const Clock::time_point t2 = Clock::now();
  if (shell.frame_stats) {
    const std::string lines =
        report_frame_statistics(*shell.frame_stats, shell.renderer->adapter_name(), shell.renderer->backend_label(),
                                time, nanos_between(now0, t1), nanos_between(t1, t2));
    if (!lines.empty()) {
      std::fputs(lines.c_str(), stdout);
      std::fflush(stdout);
    }
  }
  apply_cursor_request(shell);
  if (const auto code = finish_frame(result, capture)) {
    stop(shell, loop, *code);
    return;
  }
  // A window past the card's limits shows nothing that would wait for the
  // display: the next frame waits for it here, or for the window's next event.
  if (shell.renderer->window_past_limits()) loop.hold_redraw_until(now0 + shell.window->refresh_period());
}

void handle_window_event(Shell& shell, EventLoop& loop, const LoopEvent& event) {
  if (std::holds_alternative<Resumed>(event)) {
    on_resume(shell, loop);
    return;
  }
  if (std::holds_alternative<AboutToWait>(event)) {
    std::vector<InputEvent> pending;
    shell.translator.flush(pending);
    for (const InputEvent& e : pending) apply_input_event(shell.input, e);
    if (finish_gpu_start(shell, loop)) return;
    request_redraw(shell, loop);
    return;
  }
  if (std::holds_alternative<RedrawRequested>(event)) {
    on_redraw(shell, loop);
    return;
  }
  const SDL_Event& sdl = std::get<SDL_Event>(event);
  // A quit can come from the loss of the display itself; that ends the run as a failure with code
  // 1, while an ordinary quit goes on to the translator below.
  if (sdl.type == SDL_QUIT && shell.window) {
    if (const auto lost = lost_display(shell.window->sdl())) {
      report_loop_failure(*lost);
      stop(shell, loop, 1);
      return;
    }
  }
  if (sdl.type == SDL_WINDOWEVENT && shell.window) {
    switch (sdl.window.event) {
      // Restoring needs its own case: minimising set the size to 0 x 0, and a window that returns
      // at its old size need not report a size change.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
        on_resized(shell, false);
        loop.end_hold();
        break;
      case SDL_WINDOWEVENT_MINIMIZED: on_resized(shell, true); break;
      default: break;
    }
  }
  std::vector<InputEvent> events;
  shell.translator.translate(sdl, events);
  for (const InputEvent& e : events) apply_input_event(shell.input, e);
}

}  // namespace

int run_windowed() {
  Shell shell;
  std::string error;
  if (!start_video(error)) {
    report_loop_failure(error);
    return 1;
  }
  report_lost_x_display(report_loop_failure);
  // SDL can start on a driver without a screen, such as its dummy driver, so a good start does not
  // prove that a window can be seen.
  if (!video_shows_windows()) {
    print_error("there is no display to show the window on (--screenshot FILE renders without one)");
    return 1;
  }
  EventLoop loop;
  loop.run([&](EventLoop& l, const LoopEvent& event) { handle_window_event(shell, l, event); });
  const int code = shell.exit_code;
  return code;
}

}  // namespace dm::client
