#include "client/platform/event_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

// The order of one turn and the continuous redraw the shell relies on: a
// redraw asked for in about-to-wait runs in the next turn without waiting
// for an event (with nothing queued, a wait would never end).
TEST(EventLoop, RedrawsAskedForInAboutToWaitRunWithoutWaiting) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  ASSERT_TRUE(start_video(error)) << error;
  std::vector<char> seen;
  EventLoop loop;
  loop.run([&](EventLoop& l, const LoopEvent& event) {
    if (std::holds_alternative<Resumed>(event)) {
      seen.push_back('S');
      l.request_redraw();
    } else if (std::holds_alternative<RedrawRequested>(event)) {
      seen.push_back('R');
      if (std::count(seen.begin(), seen.end(), 'R') == 3) l.exit();
    } else if (std::holds_alternative<AboutToWait>(event)) {
      seen.push_back('W');
      l.request_redraw();
    }
  });
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "SRWRWR");
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A held redraw, as a window past the card's limits asks for: events are
// handled meanwhile and the redraw runs once the hold is over, or at once
// when an event ends the hold (the window's resize).
TEST(EventLoop, AHeldRedrawRunsWhenItsHoldEndsOrIsEnded) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  ASSERT_TRUE(start_video(error)) << error;
  struct Case {
    const char* name;
    std::chrono::milliseconds hold;
    bool event_ends_hold;
    const char* seen;
  };
  const Case cases[] = {
      {"held to its end", std::chrono::milliseconds(100), false, "SEWR"},
      // Held for a minute: waiting it out would show as an about-to-wait.
      {"ended by an event", std::chrono::milliseconds(60'000), true, "SER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string seen;
    const auto start = std::chrono::steady_clock::now();
    auto redrawn = start;
    EventLoop loop;
    loop.run([&](EventLoop& l, const LoopEvent& event) {
      if (std::holds_alternative<Resumed>(event)) {
        seen += 'S';
        l.request_redraw();
        l.hold_redraw_until(start + c.hold);
        SDL_Event user{};
        user.type = SDL_USEREVENT;
        SDL_PushEvent(&user);
      } else if (const auto* sdl = std::get_if<SDL_Event>(&event); sdl && sdl->type == SDL_USEREVENT) {
        seen += 'E';
        if (c.event_ends_hold) l.end_hold();
      } else if (std::holds_alternative<RedrawRequested>(event)) {
        seen += 'R';
        redrawn = std::chrono::steady_clock::now();
        l.exit();
      } else if (std::holds_alternative<AboutToWait>(event)) {
        seen += 'W';
        l.request_redraw();
      }
    });
    // A wait may end a little early and take another turn to the hold's end.
    seen.erase(std::unique(seen.begin(), seen.end(), [](char a, char b) { return a == 'W' && b == 'W'; }),
               seen.end());
    EXPECT_EQ(seen, c.seen);
    if (!c.event_ends_hold) {
      EXPECT_GE(redrawn, start + c.hold);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace dm::client
