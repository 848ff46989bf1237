/*
 * Runs whole app frames under SDL's dummy audio driver, or with none to be had, and checks when
 * the login music begins. Each test sets the driver in the environment before building the app,
 * then passes explicit frame times to run_app_frame, so results hang on the arguments and the
 * number of frames run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/shell/app.hpp"
#include "frame_fixture.hpp"

namespace dm::client {
namespace {

// Throws away what building the app prints to stderr. The capture has to end here, since gtest
// allows one stderr capture at a time and a test may start its own next.
App quiet_app(std::vector<std::string> args) {
  testing::internal::CaptureStderr();
  App app = build_app_from(std::move(args));
  testing::internal::GetCapturedStderr();
  return app;
}

TEST(LoginMusic, StartsOnTheSecondFrameOfTheLoginScreenOnly) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    std::vector<std::string> args;
    bool music_on_second_frame;
  };
  const std::vector<Case> cases = {
      {{}, true},
      {{"--screenshot", "x.png", "--frames", "9"}, false},
      {{"--gallery-country"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "login" : c.args[0]);
    App app = quiet_app(c.args);
    run_app_frame(app, frame_at(0));
    EXPECT_FALSE(app.music.has_value());  // never on the first frame
    EXPECT_EQ(app.audio.phase, AudioOutputState::Phase::NotOpened);
    run_app_frame(app, frame_at(1.0 / 60));
    EXPECT_EQ(app.music.has_value(), c.music_on_second_frame);
    run_app_frame(app, frame_at(2.0 / 60));
    EXPECT_EQ(app.music.has_value(), c.music_on_second_frame);
    if (app.music) {
      const auto& mixer = app.audio.output->mixer();
      EXPECT_EQ(mixer->voice_count(), 1u);  // not restarted on later frames
      EXPECT_TRUE(app.music->playing());
    }
  }
}

TEST(LoginMusic, WithoutADeviceOneWarningAndTheFramesGoOn) {
  ::setenv("SDL_AUDIODRIVER", "none", 1);
  App app = quiet_app({});
  testing::internal::CaptureStderr();
  // Ten frames against the single newline counted below: a warning repeated on each frame would
  // fail.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(run_app_frame(app, frame_at(i / 60.0)), FrameOutcome{Continue{}});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(err.starts_with("warning: no audio device (")) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(app.audio.phase, AudioOutputState::Phase::Unavailable);
}

}  // namespace
}  // namespace dm::client
