#pragma once
// A small event loop over SDL's queue with the three events SDL lacks:
// resume (once, when the loop starts), redraw-requested (after a batch of
// events, when a redraw was asked for) and about-to-wait (last in every turn).
#include <SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace dm::client {

struct Resumed {};
struct AboutToWait {};
struct RedrawRequested {};
using LoopEvent = std::variant<Resumed, AboutToWait, RedrawRequested, SDL_Event>;

class EventLoop {
 public:
  void request_redraw() { redraw_ = true; }
  // Holds the next redraw until `until`, handling events meanwhile; asking
  // for a redraw again keeps the hold, end_hold lets it go at once.
  void hold_redraw_until(std::chrono::steady_clock::time_point until) { hold_ = until; }
  void end_hold() { hold_.reset(); }
  void exit() { exit_ = true; }
  bool exiting() const { return exit_; }

  // Runs until the handler asks to exit. Waits for SDL's next event when no
  // redraw is asked for, and until the hold's end when one is held.
  void run(const std::function<void(EventLoop&, const LoopEvent&)>& handler);

 private:
  bool redraw_ = false;
  bool exit_ = false;
  std::optional<std::chrono::steady_clock::time_point> hold_;
};

// Starts SDL's video (and events); the error text of SDL otherwise.
bool start_video(std::string& error);

// Whether the video driver SDL chose shows windows to anyone. With no
// display SDL falls back to its offscreen or dummy driver, whose windows no
// one sees; those count only when the user's own SDL_VIDEODRIVER names them.
bool video_shows_windows();

}  // namespace dm::client
