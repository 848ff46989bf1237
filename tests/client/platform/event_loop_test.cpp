#include "client/platform/event_loop.hpp"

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

}  // namespace
}  // namespace dm::client
