/*
 * Checks how an App comes out of its command line and how run_app_frame then carries it from frame
 * to frame. The building tests read the mode, form fields, warnings and password copies straight
 * after build_app_from, before a frame has run. The frame tests hand in made-up clock times and
 * compare the returned outcome, Continue, Quit or Capture, with the shape list that the frame
 * filled. Recorded arguments, the password variable and the shape list belong to the whole
 * process, so tests that change the first two put them back, and a list is read before another
 * frame is run.
 */
#include "client/shell/app.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"
#include "client/update/restart.hpp"
#include "client/widgets/palette.hpp"
#include "frame_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

using Args = std::vector<std::string>;

// Builds an App with its warnings kept out of the test's output. GoogleTest allows one stderr
// capture at a time, so a test that wants to read the warnings calls build_app_from itself.
App app_with(Args args) {
  testing::internal::CaptureStderr();
  App app = build_app_from(std::move(args));
  testing::internal::GetCapturedStderr();
  return app;
}

TEST(BuildApp, FirstModeFollowsTheGalleryFlagsInOrder) {
  struct Case {
    Args args;
    // Index of the expected alternative in the mode variant.
    std::size_t mode;
  };
  // Where two gallery flags are given, the lower index wins whatever their order on the command
  // line: "--gallery-fauna" (6) comes before "--gallery-town" (3), and mode 3 is chosen.
  const Case cases[] = {
      {{}, 0},  // the login screen; the game (1) is never a first mode
      {{"--gallery-wardrobe", "--gallery"}, 2},
      {{"--gallery-fauna", "--gallery-town"}, 3},
      {{"--gallery-country"}, 4},
      {{"--gallery-bodies", "--gallery-fauna"}, 5},
      {{"--gallery-fauna"}, 6},
      {{"--gallery-wardrobe"}, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(first_mode(parse_options(c.args).options, false).index(), c.mode);
}

TEST(BuildApp, WarningsGoToStandardErrorAndTheFontTimeToStandardOutput) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // "--attack" is the last word and so has no value, which is why its warning ends in an empty
  // monster name. The exact comparison below also shows that the unreadable frame count "x" gets
  // no warning and that the password is not printed.
  App app = build_app_from({"--perf", "--frames", "x", "--password", "pw1", "--bogus", "--attack"});
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "warning: unknown argument --bogus\nwarning: unknown monster \n");
  EXPECT_TRUE(out.starts_with("fonts cached in ")) << out;
  EXPECT_TRUE(out.ends_with(" ms\n")) << out;
  // No point anywhere in the line means the time is given in whole milliseconds.
  EXPECT_EQ(out.find('.'), std::string::npos) << out;
  EXPECT_EQ(app.frame_counter, 0u);
  EXPECT_FALSE(app.frame_seen);
}

TEST(BuildApp, LoginScreenTakesTheNameAndAFixedPlayerCount) {
  struct Case {
    Args args;
    std::string name_field;
    std::string password_field;
    // True when the focus is on the password field, which happens once a usable name is given.
    bool focus;
    std::optional<std::string> message;
    std::optional<std::uint32_t> players;
  };
  // Each byte that is no UTF-8 counts as one character of its own: "ab" and four such bytes make
  // six stars, "pw" and three make five. The name " " is empty after filtering, so no login is
  // sent: the form keeps the typed password and says why.
  const Case cases[] = {
      {{}, "", "", false, std::nullopt, std::nullopt},
      {{"--name", "abcdefghijklm"}, "abcdefghijkl", "", true, std::nullopt, std::nullopt},
      {{"--name", "Ann Lee"}, "AnnLee", "", true, std::nullopt, std::nullopt},
      // Without a screenshot an update check runs, so no log-in is tried at
      // once: the given password serves no other, and the player types it
      // into the empty field that has the focus.
      {{"--name", "ann", "--password", "pw"}, "ann", "", true, std::nullopt, std::nullopt},
      // A login sent at once leaves the form only the password's stars.
      {{"--screenshot", "a.png", "--name", "ann", "--password", "pw"}, "ann", "**", true, std::nullopt, std::nullopt},
      {{"--screenshot", "a.png", "--name", " ", "--password", "pw"}, "", "pw", false,
       "usernames are 1 to 12 letters, digits or underscores", std::nullopt},
      {{"--players-online", "0"}, "", "", false, std::nullopt, 0u},
      // Bytes that are no character type U+FFFD: never an edit key (F4 90 80 80 would read as backspace).
      {{"--screenshot", "a.png", "--name", "ann", "--password", "ab\xf4\x90\x80\x80"}, "ann", "******", true,
       std::nullopt, std::nullopt},
      {{"--screenshot", "a.png", "--name", "ann", "--password", "pw\xed\xa0\x80"}, "ann", "*****", true,
       std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    App app = app_with(c.args);
    const auto* login = std::get_if<LoginMode>(&app.mode);
    // Stops the test here if the mode is another one, since the checks below read through this
    // pointer.
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->screen.inputs.name_field.text, c.name_field);
    EXPECT_EQ(login->screen.inputs.password_field.text, c.password_field);
    EXPECT_EQ(login->screen.inputs.focus, c.focus);
    EXPECT_EQ(login->screen.inputs.message, c.message);
    EXPECT_EQ(login->screen.players_online, c.players);
    // Sending the login moves the password out of the options; in the other cases it may still be
    // there.
    if (login->screen.pending) {
      EXPECT_EQ(app.options.password, std::nullopt) << "a login sent keeps no copy";
    }
    // Straight after building, a status exists just where the player count was fixed, and its stop
    // flag is already raised.
    EXPECT_EQ(login->screen.status.has_value(), c.players.has_value());
    if (c.players) {
      EXPECT_TRUE(login->screen.status_stop && login->screen.status_stop->load());
    }
  }
}

// The fields' filters and limits stay; a name or password they change is
// said once, the password never shown.
TEST(BuildApp, AGivenNameOrPasswordThatTheFormChangesIsWarnedAbout) {
  const std::string name_changed =
      "--name is taken as \"AnnLee\": a name keeps only its first 12 letters, digits and underscores";
  const std::string password_changed =
      "--password is not taken as given: the password keeps only its first 64 printable characters, and bytes that "
      "are no UTF-8 are replaced";
  const std::string long_password(131'071, 'k');
  struct Case {
    Args args;
    std::vector<std::string> warnings;
  };
  // The name's warning comes before the password's when both are changed. An accented letter is
  // printable and passes in a password, but not in a name; a tab is dropped from a password.
  const Case cases[] = {
      {{"--name", "Ann", "--password", "secret 12 \u00e9"}, {}},
      {{"--name", "Ann Lee"}, {name_changed}},
      {{"--name", "AnnLee\u00e9"}, {name_changed}},
      {{"--name", "abcdefghijklm"},
       {"--name is taken as \"abcdefghijkl\": a name keeps only its first 12 letters, digits and underscores"}},
      {{"--name", "Ann", "--password", long_password}, {password_changed}},
      {{"--password", "Hunter2\xff"}, {password_changed}},
      {{"--password", "Hunter2\ttab"}, {password_changed}},
      {{"--name", "Ann Lee", "--password", "Hunter2\x85"}, {name_changed, password_changed}},
  };
  for (const Case& c : cases) {
    // Every case has an option's value at index 1; the cut keeps the trace short.
    SCOPED_TRACE(c.args[1].substr(0, 20));
    const std::vector<std::string> warnings = login_filter_warnings(parse_options(c.args).options);
    EXPECT_EQ(warnings, c.warnings);
    // The name's warning quotes the filtered name, while the password's must not quote even a part
    // of what was given.
    for (const std::string& w : warnings) EXPECT_EQ(w.find("Hunter2"), std::string::npos) << w;
  }

  // Printed with the command line's own warnings.
  testing::internal::CaptureStderr();
  App app = build_app_from({"--name", "Ann Lee", "--bogus", "--players-online", "0", "--screenshot", "a.png"});
  // The full text fixes the order too: the parser's warnings first, then those of the form's
  // filters.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: unknown argument --bogus\nwarning: " + name_changed + "\n");
  EXPECT_EQ(std::get<LoginMode>(app.mode).screen.inputs.name_field.text, "AnnLee") << "the filter stays";
}

// The password may stay off the command line: given in the environment,
// it logs in at once as "--password" would.
TEST(BuildApp, APasswordFromTheEnvironmentLogsInAsTheOptionWould) {
  ASSERT_EQ(::setenv(PASSWORD_VARIABLE, "Hunter2Secret", 1), 0);
  std::string words[] = {"dunmarsh", "--players-online", "0", "--screenshot", "a.png", "--name", "ann"};
  std::vector<char*> argv;
  // Taken by reference, because argv must point into the strings of `words` and not into copies
  // that end with each turn of the loop.
  for (std::string& w : words) argv.push_back(w.data());
  // As in main, a null pointer ends argv and is not part of the count passed on.
  argv.push_back(nullptr);
  record_process_args(static_cast<int>(std::size(words)), argv.data());
  App app = app_with(collect_args());
  const LoginScreen& screen = std::get<LoginMode>(app.mode).screen;
  EXPECT_TRUE(screen.pending.has_value());
  EXPECT_EQ(screen.inputs.password_field.text, "*************");
  drop_app_mode(app.mode);

  // The variable is not set again here, so this second round shows that the first one used it up.
  record_process_args(static_cast<int>(std::size(words)), argv.data());
  App again = app_with(collect_args());
  const LoginScreen& later = std::get<LoginMode>(again.mode).screen;
  EXPECT_FALSE(later.pending.has_value()) << "taken once, at start";
  EXPECT_EQ(later.inputs.password_field.text, "");
  // Leaves a bare program name as the recorded command line, so that tests run later in this
  // process do not see this one's words.
  std::string name = "dunmarsh";
  char* none[] = {name.data(), nullptr};
  record_process_args(1, none);
}

// Once the login is sent, the password is nowhere but in its one guarded
// copy, which a restart hands on: not in the recorded or the kept
// arguments, not on a restart's command line, not in the Options, not in
// the form, not in the system's copy of the command line.
TEST(BuildApp, ALoginSentLeavesThePasswordOnlyInItsGuardedCopy) {
  const std::string secret = "Hunter2Secret";
  struct Case {
    std::string name;
    Args given;
    bool from_environment;
    bool at_once;  // else the player types the password and presses Enter once the check has ended
  };
  // The last case gives the secret twice, once as the option's value and once as a loose word, and
  // both have to be gone in the end.
  const Case cases[] = {
      {"at once, from the command line", {"--screenshot", "a.png", "--name", "ann", "--password", secret}, false, true},
      {"at once, from the environment", {"--screenshot", "a.png", "--name", "ann"}, true, true},
      {"by Enter, from the command line", {"--name", "ann", "--password", secret, "pw", secret}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.from_environment) {
      // Set anew for the case that needs it, as the variable serves one start.
      ASSERT_EQ(::setenv(PASSWORD_VARIABLE, secret.c_str(), 1), 0);
    }
    std::vector<std::string> words = {"dunmarsh"};
    words.insert(words.end(), c.given.begin(), c.given.end());
    // `words` is complete before pointers into it are taken; adding to it afterwards could move
    // the strings and leave argv dangling.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    record_process_args(static_cast<int>(words.size()), argv.data());
    App app = app_with(collect_args());
    if (!c.at_once) {
      // No screenshot was asked for, so a check is running, and the form takes no keys until it
      // has ended. Dropping it puts the App where the player can type; the focus is already on the
      // password field because a name was given.
      app.update.reset();
      FrameInput input = frame_at(0);
      for (const char c : secret) {
        const std::string typed(1, c);
        input.strokes.push_back(KeyStroke{typed, KeyLabel::of_text(typed), false, true, KeyId::Other});
      }
      // Enter follows the letters in the same frame, so strokes have to be handled in order for
      // the whole password to be sent.
      input.strokes.push_back(KeyStroke{std::nullopt, KeyLabel::of_named(NamedKey::Enter), false, true, KeyId::Enter});
      EXPECT_EQ(run_app_frame(app, input), FrameOutcome{Continue{}});
    }
    const LoginScreen& screen = std::get<LoginMode>(app.mode).screen;
    ASSERT_TRUE(screen.pending.has_value()) << "the login is sent";

    EXPECT_EQ(app.options.password, std::nullopt);
    EXPECT_EQ(screen.inputs.password_field.text, std::string(secret.size(), '*'));
    const auto restart = restart_command();
    ASSERT_TRUE(restart.has_value());
    // `words` plays the system's copy of the command line: argv points into it, so the secret has
    // to be overwritten in place there.
    for (const Args& list : {collect_args(), process_arguments().value_or(Args{}), restart->arguments, words})
      for (const std::string& word : list) EXPECT_EQ(word.find("Hunter2"), std::string::npos) << word;
    EXPECT_EQ(given_password(), secret) << "the guarded copy";
    EXPECT_EQ(restart->password, secret) << "which a restart hands on";
    drop_app_mode(app.mode);
  }
  ::unsetenv(PASSWORD_VARIABLE);
  std::string name = "dunmarsh";
  char* none[] = {name.data(), nullptr};
  record_process_args(1, none);
}

TEST(AppFrame, CloseRequestQuitsBeforeTheModeRuns) {
  // With "--frames 0" the first frame would capture, so this also shows that closing wins over a
  // due screenshot.
  App app = app_with({"--screenshot", "x.png", "--frames", "0"});
  FrameInput input = frame_at(0.5);
  input.close_requested = true;
  EXPECT_EQ(run_app_frame(app, input), FrameOutcome{Quit{0}});
  const shapes::ShapeList& list = shapes::shape_list();
  // The target is set before the close request is looked at; a mode that had run would have added
  // at least its clear.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].tag, shapes::TAG_SET_TARGET);
  EXPECT_EQ(app.frame_counter, 0u);
  EXPECT_FALSE(app.frame_seen);
}

TEST(AppFrame, FramePointsTheListAtTheLogicalScreenAndDrawsTheMode) {
  App app = app_with({});
  FrameInput input = frame_at(0.0);
  // One and a half times the design size: 1920 / 1.5 = 1280 and 1080 / 1.5 = 720, the logical size
  // expected below.
  input.width = 1920;
  input.height = 1080;
  EXPECT_EQ(run_app_frame(app, input), FrameOutcome{Continue{}});
  const shapes::ShapeList& list = shapes::shape_list();
  ASSERT_GE(list.commands.size(), 2u);
  ASSERT_EQ(list.commands[0].tag, shapes::TAG_SET_TARGET);
  const shapes::SetTarget& target = list.commands[0].set_target;
  EXPECT_EQ(target.kind, 0u);
  EXPECT_FLOAT_EQ(target.w, 1280.0f);
  EXPECT_FLOAT_EQ(target.h, 720.0f);
  ASSERT_EQ(list.commands[1].tag, shapes::TAG_CLEAR_TARGET);
  EXPECT_FLOAT_EQ(list.commands[1].clear.b, 0.07f);
  EXPECT_TRUE(app.frame_seen);
}

TEST(AppFrame, ScreenshotCapturesAfterItsFramesOrTimesOut) {
  struct Case {
    Args args;
    std::vector<double> times;  // one frame each
    std::size_t capture_at;     // index of the frame that captures; past the end: none
    std::uint8_t code;
  };
  // "--frames 3" captures on the third frame, index 2. The gallery's second frame is at 100 s,
  // past the time-out, yet gives code 0 because its count is reached. Without "--screenshot" a
  // frame count alone captures nothing.
  const Case cases[] = {
      {{"--screenshot", "a.png", "--frames", "0"}, {0.0, 0.1}, 0, 0},
      {{"--screenshot", "a.png", "--frames", "3"}, {0.0, 0.1, 0.2, 0.3}, 2, 0},
      {{"--screenshot", "a.png", "--gallery", "--frames", "2"}, {0.0, 100.0}, 1, 0},
      {{"--frames", "1"}, {0.0, 0.1, 0.2}, 3, 0},
  };
  for (const Case& c : cases) {
    App app = app_with(c.args);
    // Starts past the last index, which stands for no capture.
    std::size_t captured = c.times.size();
    FrameOutcome outcome;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      outcome = run_app_frame(app, frame_at(c.times[i]));
      if (std::holds_alternative<Capture>(outcome)) {
        captured = i;
        break;
      }
    }
    EXPECT_EQ(captured, c.capture_at) << c.args.back();
    if (const auto* capture = std::get_if<Capture>(&outcome)) {
      EXPECT_EQ(capture->path, "a.png");
      EXPECT_EQ(capture->code, c.code);
    }
  }
}

TEST(AppFrame, AScreenshotThatNeverCountsTimesOutAfterNinetySeconds) {
  App app = app_with({"--screenshot", "a.png"});
  // A session that never reaches the game: nothing ever arrives in its inbox.
  auto inbox = base::make_channel<protocol::InboxItem>();
  // The unused end of each channel stays in these locals, so neither channel loses its other side
  // while the frames run.
  auto requests = base::make_channel<protocol::ClientMessage>();
  std::get<LoginMode>(app.mode).screen.pending.emplace(
      LiveSession{new_session_state(), std::move(inbox.second), std::move(requests.first)});
  // The limit is measured on the frame clock from zero, not from the first frame: this first frame
  // at 89 s goes on, and the next, 1.5 s later, is over 90.
  EXPECT_EQ(run_app_frame(app, frame_at(89.0)), FrameOutcome{Continue{}});
  testing::internal::CaptureStderr();
  const FrameOutcome outcome = run_app_frame(app, frame_at(90.5));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: after 90 s, the screenshot still waits for the game\n");
  // A time-out still takes the picture, but with code 2 in place of 0.
  EXPECT_EQ(outcome, (FrameOutcome{Capture{"a.png", 2}}));
}

TEST(GalleryFrame, AScreenshotCountsTimeInFramesElseTheClockRuns) {
  App shot = app_with({"--gallery-fauna", "--screenshot", "f.png"});
  FrameOutcome outcome;
  for (std::uint32_t i = 0; i < 10; ++i) {
    const FrameInput input = frame_at(100.0 + 7.3 * i);  // a clock that has nothing to do with it
    // Read before the frame runs, since running it moves the frame counter on: the first frame is
    // drawn at 0, the second at 1/60 s.
    EXPECT_FLOAT_EQ(gallery_time(shot, input), static_cast<float>(i) / 60.0f) << i;
    outcome = run_app_frame(shot, input);
    // Without "--frames" the tenth frame captures, so the nine before it must go on.
    if (i < 9) {
      EXPECT_EQ(outcome, FrameOutcome{Continue{}}) << i;
    }
  }
  EXPECT_EQ(outcome, (FrameOutcome{Capture{"f.png", 0}}));  // the tenth, drawn at 9/60 s

  App live = app_with({"--gallery-town"});
  for (const double t : {0.0, 2.25, 5000.5}) {
    EXPECT_FLOAT_EQ(gallery_time(live, frame_at(t)), static_cast<float>(t));
    EXPECT_EQ(run_app_frame(live, frame_at(t)), FrameOutcome{Continue{}});
  }
  // Frames are counted here as well, though the gallery's time comes from the clock.
  EXPECT_EQ(live.frame_counter, 3u);
}

TEST(GalleryFrame, EachGalleryClearsAndKeepsItsTitleAtTheLeftEdge) {
  // The title is found by this colour, as vertices carry no other sign of what they belong to.
  const shapes::Colour text = palette::bytes(235, 231, 220);
  for (const char* flag : {"--gallery", "--gallery-town", "--gallery-country", "--gallery-bodies", "--gallery-fauna",
                           "--gallery-wardrobe"}) {
    SCOPED_TRACE(flag);
    App app = app_with({flag});
    const std::size_t mode = app.mode.index();
    // 500 pixels at the smallest scale: 1000 logical units, narrower than any gallery's view.
    FrameInput input = frame_at(1.0);
    input.width = 500;
    EXPECT_EQ(run_app_frame(app, input), FrameOutcome{Continue{}});
    EXPECT_EQ(app.mode.index(), mode);  // a gallery never switches
    const shapes::ShapeList& list = shapes::shape_list();
    ASSERT_GE(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[1].tag, shapes::TAG_CLEAR_TARGET);
    // Vertices hold their colour as bytes, so the wanted colour is converted the same way and
    // compared exactly.
    const auto rgba = shapes::to_rgba8(text);
    // If no vertex has the colour this stays infinite, and the upper bound below fails instead of
    // passing on an empty search.
    float left = std::numeric_limits<float>::infinity();
    for (const shapes::ShapeVertex& v : list.vertices)
      if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == rgba) left = std::min(left, v.x);
    EXPECT_GE(left, 15.0f);
    EXPECT_LT(left, 20.0f);
  }
}

}  // namespace
}  // namespace dm::client
