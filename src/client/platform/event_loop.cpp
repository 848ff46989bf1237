#include "client/platform/event_loop.hpp"

namespace dm::client {

bool start_video(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void EventLoop::run(const std::function<void(EventLoop&, const LoopEvent&)>& handler) {
  handler(*this, Resumed{});
  while (!exit_) {
    SDL_Event event;
    bool have = redraw_ ? SDL_PollEvent(&event) != 0 : SDL_WaitEvent(&event) != 0;
    while (have && !exit_) {
      handler(*this, event);
      have = SDL_PollEvent(&event) != 0;
    }
    if (exit_) break;
    if (redraw_) {
      redraw_ = false;
      handler(*this, RedrawRequested{});
      if (exit_) break;
    }
    // A redraw asked for here keeps the next turn from waiting.
    handler(*this, AboutToWait{});
  }
}

}  // namespace dm::client
