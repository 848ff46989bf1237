#pragma once
// A small event loop over SDL's queue with the three events SDL lacks:
// resume (once, when the loop starts), about-to-wait (after each batch of
// events) and redraw-requested (once per batch while a redraw is asked for).
#include <SDL.h>

#include <functional>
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
  void exit() { exit_ = true; }
  bool exiting() const { return exit_; }

  // Runs until the handler asks to exit. Waits for SDL's next event only
  // when no redraw is asked for.
  void run(const std::function<void(EventLoop&, const LoopEvent&)>& handler);

 private:
  bool redraw_ = false;
  bool exit_ = false;
};

// Starts SDL's video (and events); the error text of SDL otherwise.
bool start_video(std::string& error);

}  // namespace dm::client
