// The login screen's network side against the scripted test server: the
// update check's progress and endings, and the players-online poll.
#include "client/shell/login_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "client/process/kept_arguments.hpp"
#include "client/shell/session_script.hpp"
#include "client/shell/update_fixture.hpp"
#include "client/widgets/palette.hpp"
#include "frame_fixture.hpp"
#include "protocol/message_bytes.hpp"
#include "protocol/wire/frame.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/list.hpp"
#include "support/release_fixture.hpp"
#include "support/test_server.hpp"

namespace dm::client {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Args = std::vector<std::string>;

constexpr std::uint64_t NEWER = 20261224093000;

LoginScreen& login_of(App& app) { return std::get<LoginMode>(app.mode).screen; }

// The login screen as a window shows it once its check is past, named Ann
// and pointed at `server`, which trusts `cert_file`.
App login_screen_app(const test::TestServer& server, const fs::path& cert_file) {
  Options options = parse_options(Args{"--server", server.address(), "--server-name", "localhost", "--cert",
                                       cert_file.string(), "--name", "Ann", "--players-online", "3"})
                        .options;
  AppMode mode = new_login_screen(options, false);
  return App{std::move(options), {}, std::nullopt, {}, std::nullopt, std::move(mode), 0, false};
}

// Frames about 2 ms apart until `done` holds after one, at most `limit`
// (generous: a loaded machine is slow to connect).
FrameOutcome run_until(App& app, const std::function<bool(App&, const FrameOutcome&)>& done,
                       std::chrono::milliseconds limit = 60s) {
  const auto start = std::chrono::steady_clock::now();
  FrameOutcome outcome;
  while (std::chrono::steady_clock::now() - start < limit) {
    const double time = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome = run_app_frame(app, frame_at(time));
    if (done(app, outcome)) break;
    std::this_thread::sleep_for(2ms);
  }
  return outcome;
}

TEST(LoginFrame, TheFormTakesKeysOnlyOnceTheCheckHasEnded) {
  namespace progress = net::update_progress;
  struct Case {
    std::string name;
    std::optional<net::UpdateProgress> sent;
    LoginDisplay::State state;
    std::string name_field;  // after "a" is typed
  };
  const std::vector<Case> cases = {
      {"nothing arrived yet", std::nullopt, LoginDisplay::State::Checking, ""},
      {"downloading", progress::Downloading{NEWER, 5, 10}, LoginDisplay::State::Downloading, ""},
      {"installing", progress::Installing{NEWER}, LoginDisplay::State::Installing, ""},
      {"nothing to install", progress::NoUpdate{}, LoginDisplay::State::Ready, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options options = parse_options(Args{"--players-online", "3"}).options;
    auto [sender, receiver] = base::make_channel<net::UpdateProgress>();
    if (c.sent) sender.send(*c.sent);
    AppMode mode = new_login_screen(options, true);
    App app{std::move(options), {}, UpdateRun{std::move(receiver), net::update_progress::Checking{}, "dunmarsh"}, {},
            std::nullopt, std::move(mode), 0, false};
    FrameInput input = frame_at(0);
    input.strokes.push_back(KeyStroke{"a", KeyLabel::of_text("a"), false, true, KeyId::KeyA});
    EXPECT_EQ(run_app_frame(app, input), FrameOutcome{Continue{}});
    EXPECT_EQ(update_display(app.update).state, c.state);
    EXPECT_EQ(login_of(app).inputs.name_field.text, c.name_field);
    EXPECT_FALSE(shapes::shape_list().vertices.empty()) << "drawn in every state";
    if (c.state == LoginDisplay::State::Downloading) {
      EXPECT_EQ(status_text(update_display(app.update), app.options.server), "Updating to 2026-12-24 09:30... 50%");
    }
  }
}

// With a check running, the given name is in its field and the focus on the
// empty password field, while the check runs and after it ends, whatever
// the ending says: the given password serves only a login at once.
TEST(LoginFrame, AGivenPasswordWaitsForThePlayerWhileACheckRuns) {
  namespace progress = net::update_progress;
  struct Case {
    net::UpdateProgress ending;
    std::optional<std::string> message;
  };
  const Case cases[] = {{progress::NoUpdate{}, std::nullopt},
                        {progress::Failed{"Update failed: no answer"}, "Update failed: no answer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending.index());
    Options options = parse_options(Args{"--players-online", "3", "--name", "Ann", "--password", "secret12"}).options;
    auto [sender, receiver] = base::make_channel<net::UpdateProgress>();
    AppMode mode = new_login_screen(options, true);
    App app{std::move(options), {}, UpdateRun{std::move(receiver), progress::Checking{}, "dunmarsh"}, {},
            std::nullopt, std::move(mode), 0, false};
    EXPECT_EQ(run_app_frame(app, frame_at(0)), FrameOutcome{Continue{}});
    EXPECT_EQ(login_of(app).inputs.password_field.text, "") << "while the check runs";
    sender.send(c.ending);
    EXPECT_EQ(run_app_frame(app, frame_at(0.1)), FrameOutcome{Continue{}});
    const LoginInputs& inputs = login_of(app).inputs;
    EXPECT_FALSE(app.update.has_value());
    EXPECT_FALSE(login_of(app).pending.has_value()) << "the player logs in himself";
    EXPECT_EQ(inputs.message, c.message);
    EXPECT_EQ(inputs.name_field.text, "Ann");
    EXPECT_EQ(inputs.password_field.text, "");
    EXPECT_EQ(inputs.password_field.caret, 0u);
    EXPECT_TRUE(inputs.focus) << "on the password field";
  }
}

// A frame whose strokes type `letters`, then Enter when `enter` is set.
FrameInput typing_at(double time, std::string_view letters, bool enter = false) {
  FrameInput input = frame_at(time);
  for (char c : letters) input.strokes.push_back(KeyStroke{std::string(1, c), KeyLabel::of_text(std::string(1, c)), false, true});
  if (enter) input.strokes.push_back(KeyStroke{std::nullopt, KeyLabel::of_named(NamedKey::Enter), false, true, KeyId::Enter});
  return input;
}

// The frame in which Enter starts a session already shows it connecting;
// keys typed while it is pending, also in the frame in which it ends, are
// dropped; the frame after takes them again.
TEST(LoginFrame, ASessionShowsInTheFrameItStartsAndHoldsTheKeysTillItHasEnded) {
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  const test::Bytes refused = protocol::testing::event(4).u(2);  // wrong username or password
  test::ServerScript script;
  script.session = {test::step::Receive{2}, test::step::Send{{*protocol::write_frame(refused)}}, test::step::AwaitEnd{}};
  test::TestServer server(script, cert);
  App app = login_screen_app(server, dir.write("cert.der", cert.der));
  using shapes::testing::vertices_in;
  // The status line's and labels' pale text as a screen in `state` draws it now.
  const auto pale_text_of = [&](LoginDisplay::State state) {
    shapes::clear_shape_list(shapes::shape_list());
    draw_login_screen({{state}, &login_of(app).inputs, 3u, app.options.server, 0, 0});
    return vertices_in(palette::PALE_TEXT);
  };

  EXPECT_EQ(run_app_frame(app, frame_at(0)), FrameOutcome{Continue{}});
  EXPECT_EQ(run_app_frame(app, typing_at(0.02, "pw", true)), FrameOutcome{Continue{}});
  ASSERT_TRUE(login_of(app).pending.has_value()) << "Enter started the session";
  const std::size_t pale = vertices_in(palette::PALE_TEXT);
  EXPECT_GT(vertices_in(palette::GOLD_DISABLED), 0u) << "the Log in button is drawn disabled";
  EXPECT_EQ(pale, pale_text_of(LoginDisplay::State::Connecting)) << "the frame shows \"Connecting to {}...\"";
  EXPECT_NE(pale, pale_text_of(LoginDisplay::State::Ready));
  EXPECT_EQ(login_of(app).inputs.password_field.text, "**");

  // Each frame types an x until the refusal has ended the session.
  const auto start = std::chrono::steady_clock::now();
  double time = 0.04;
  while (login_of(app).pending && std::chrono::steady_clock::now() - start < 20s) {
    EXPECT_EQ(run_app_frame(app, typing_at(time, "x")), FrameOutcome{Continue{}});
    time += 0.02;
    std::this_thread::sleep_for(2ms);
  }
  const LoginInputs& inputs = login_of(app).inputs;
  ASSERT_FALSE(login_of(app).pending.has_value()) << "the server refused the login";
  EXPECT_EQ(inputs.message, "Refused: wrong username or password");
  EXPECT_EQ(inputs.name_field.text, "Ann");
  EXPECT_EQ(inputs.password_field.text, "") << "the ending frame's x is dropped";
  EXPECT_TRUE(inputs.focus) << "on the password field";

  EXPECT_EQ(run_app_frame(app, typing_at(time, "y")), FrameOutcome{Continue{}});
  EXPECT_EQ(login_of(app).inputs.password_field.text, "y") << "the form is live again";
  EXPECT_EQ(vertices_in(palette::GOLD_DISABLED), 0u);
}

TEST(LoginFrame, PlayersOnlineComeFromTheStatusPollOnceTheCheckHasEnded) {
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  test::ServerScript script;
  script.update_answer = {0x01, 0x00};  // nothing to install
  script.status_answer = {0x01, 0x01};  // one player
  test::TestServer server(script, cert);
  testing::internal::CaptureStderr();
  App app = build_app_from({"--server", server.address(), "--server-name", "localhost", "--cert",
                            dir.write("cert.der", cert.der).string()});
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(app.update.has_value()) << "build_app starts the check";

  bool polled_during_check = false;
  run_until(app, [&](App& a, const FrameOutcome&) {
    polled_during_check |= a.update.has_value() && login_of(a).status.has_value();
    return login_of(a).players_online.has_value();
  });
  LoginScreen& screen = login_of(app);
  EXPECT_FALSE(polled_during_check) << "no status poll while the check runs";
  EXPECT_FALSE(app.update.has_value());
  ASSERT_EQ(screen.players_online, 1u);
  EXPECT_EQ(players_online_text(*screen.players_online), "1 player online");
  EXPECT_EQ(update_display(app.update).state, LoginDisplay::State::Ready);

  ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.client_closes.size() >= 1; }));
  EXPECT_EQ(server.record().client_closes.size(), 1u) << "only the update connection has closed";
  drop_app_mode(app.mode);
  ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.client_closes.size() >= 2; }))
      << "leaving the screen stops the poll, which closes its connection";
  const auto record = server.record();
  EXPECT_EQ(record.client_closes.back(), std::make_pair(std::uint64_t{0}, std::string()));
  ASSERT_EQ(record.update_requests.size(), 1u);
  EXPECT_EQ(record.update_requests[0], net::encode_update_request({"linux-x86_64", BUILD_VERSION}));
}

TEST(LoginFrame, UpdateEndingsOnTheLoginScreen) {
  const auto keys = test::make_release_keys();
  const auto stranger = test::make_release_keys();
  struct Case {
    std::string name;
    std::function<test::Bytes(const fs::path& dir)> program;  // none: nothing to install
    bool signed_by_stranger;
    std::optional<std::string> message;
    bool restarts;
  };
  const std::vector<Case> cases = {
      {"installed and started", [](const fs::path& d) { return argument_writer(d / "args", 240'000); }, false,
       std::nullopt, true},
      {"signed by another key", [](const fs::path& d) { return argument_writer(d / "args", 240'000); }, true,
       "Update failed: the update is not signed by the game's key", false},
      {"installed but the system cannot start it",
       [](const fs::path&) {
         std::string text(200'000, 'z');
         return test::Bytes(text.begin(), text.end());
       },
       false, "Update installed, but can't restart (Exec format error): start the game again", false},
      {"nothing to install", nullptr, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cert = test::make_test_certificate("localhost");
    test::TempDir dir;
    const fs::path program = dir.write("dunmarsh", {'o', 'l', 'd'});
    fs::permissions(program, fs::perms::owner_all);
    test::ServerScript script;
    script.update_answer = {0x01, 0x00};
    // The server holds the rest of the download until a frame has shown it part way.
    auto seen_part_way = std::make_shared<std::atomic<bool>>(false);
    if (c.program) {
      const auto release =
          test::release_of(c.signed_by_stranger ? stranger : keys, "linux-x86_64", NEWER, c.program(dir.path()));
      script.update_answer = test::answer_stream(release);
      script.update_piece = release.packed.size() / 5 + 1;
      script.update_pause = 40ms;
      // Held only once some of the package is out, never inside the answer frame.
      const std::size_t frame = script.update_answer.size() - release.packed.size();
      script.update_hold = [seen_part_way, frame](std::size_t written) {
        return written > frame && !seen_part_way->load();
      };
    }
    test::TestServer server(script, cert);

    Options options = parse_options(Args{"--server", server.address(), "--server-name", "localhost", "--cert",
                                         dir.write("cert.der", cert.der).string(), "--name", "ann"})
                          .options;
    net::UpdateCheck check{copy_server_settings(options), keys.public_key, "linux-x86_64", program, BUILD_VERSION};
    AppMode mode = new_login_screen(options, true);
    App app{std::move(options), {}, start_update_check(std::move(check)), {}, std::nullopt, std::move(mode), 0, false};
    for (char ch : std::string("pw")) edit_text_input(login_of(app).inputs.password_field, ch);

    std::vector<std::uint32_t> percents;
    const FrameOutcome outcome = run_until(app, [&](App& a, const FrameOutcome& o) {
      const LoginDisplay display = update_display(a.update);
      if (display.state == LoginDisplay::State::Downloading) {
        const std::string text = status_text(display, a.options.server);
        const std::uint32_t p = download_percent(display.received, display.total);
        EXPECT_EQ(text, fmt::format("Updating to 2026-12-24 09:30... {}%", p));
        percents.push_back(p);
        if (p > 0 && p < 100) seen_part_way->store(true);
      }
      return !std::holds_alternative<Continue>(o) || !a.update;
    });
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    if (c.program) {
      EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](std::uint32_t p) { return p > 0 && p < 100; }))
          << "the screen showed the download part way";
    }

    LoginScreen& screen = login_of(app);
    if (c.restarts) {
      EXPECT_EQ(outcome, FrameOutcome{Quit{0}});
      EXPECT_EQ(wait_for_text(dir.path() / "args"), bracketed(*process_arguments()))
          << "the new program runs with this process's arguments";
      EXPECT_EQ(read_text(dir.path() / "dunmarsh.old"), "old");
    } else {
      EXPECT_EQ(outcome, FrameOutcome{Continue{}});
      EXPECT_FALSE(app.update.has_value()) << "the check is released";
      EXPECT_EQ(screen.inputs.message, c.message);
      if (c.message) {
        EXPECT_EQ(screen.inputs.password_field.text, "");
        EXPECT_TRUE(screen.inputs.focus) << "the focus goes to the password when a name is typed";
      }
      EXPECT_TRUE(screen.status.has_value()) << "the status poll starts in the frame the check ends";
      EXPECT_FALSE(fs::exists(dir.path() / "args"));
    }
    drop_app_mode(app.mode);
  }
}

// The download may bring no byte for the idle limit: a server that stops
// sending part way, the connection kept, ends the check as a cut update and
// the form goes live with why; one that dribbles, every gap within the limit
// and the whole longer than it, goes on to its end. The stall is shorter
// than the ask's limit and the link's own idle time-out, so a download that
// waited by either would come to its end instead.
TEST(LoginFrame, ADownloadThatStopsSendingEndsOnceTheIdleLimitPasses) {
  using shapes::testing::vertices_in;
  net::UpdateLimits limits;
  limits.ask = 30s;
  limits.download_idle = 1s;
  constexpr auto STALL = 8s;
  const auto keys = test::make_release_keys();
  // No program the system can start, so an install too ends on this screen.
  const auto release = test::make_release(keys, "linux-x86_64", NEWER, 60'000);
  struct Case {
    std::string name;
    bool stalls;
    std::string message;
  };
  const Case cases[] = {
      {"stops sending half way", true, "Update failed: the update was cut: can't receive: timed out"},
      {"dribbles for longer than the limit", false,
       "Update installed, but can't restart (Exec format error): start the game again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cert = test::make_test_certificate("localhost");
    test::TempDir dir;
    const fs::path program = dir.write("dunmarsh", {'o', 'l', 'd'});
    fs::permissions(program, fs::perms::owner_all);
    // A dribble's fifteen gaps are a tenth of the limit each.
    const test::ServerScript script = c.stalls ? test::stalling_download(release, STALL)
                                               : test::dribbling_download(release, limits.download_idle / 10);
    test::TestServer server(script, cert);

    Options options = parse_options(Args{"--server", server.address(), "--server-name", "localhost", "--cert",
                                         dir.write("cert.der", cert.der).string(), "--name", "ann"})
                          .options;
    net::UpdateCheck check{copy_server_settings(options), keys.public_key, "linux-x86_64", program, BUILD_VERSION};
    AppMode mode = new_login_screen(options, true);
    const auto start = std::chrono::steady_clock::now();
    App app{std::move(options), {}, start_update_check(std::move(check), limits), {}, std::nullopt,
            std::move(mode), 0, false};

    std::vector<std::uint32_t> percents;
    bool held_while_downloading = true;
    const FrameOutcome outcome = run_until(app, [&](App& a, const FrameOutcome& o) {
      const LoginDisplay display = update_display(a.update);
      if (display.state == LoginDisplay::State::Downloading) {
        percents.push_back(download_percent(display.received, display.total));
        held_while_downloading &= vertices_in(palette::GOLD_DISABLED) > 0;
      }
      return !std::holds_alternative<Continue>(o) || !a.update;
    });
    EXPECT_GE(std::chrono::steady_clock::now() - start, limits.download_idle) << "not before the limit";
    ASSERT_EQ(outcome, FrameOutcome{Continue{}});
    ASSERT_FALSE(app.update.has_value()) << "the check has ended";
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(held_while_downloading) << "Log in is held while the download runs";
    if (c.stalls) {
      EXPECT_LT(percents.back(), 100u) << "the screen showed the download part way till it ended";
    }
    const LoginInputs& inputs = login_of(app).inputs;
    EXPECT_EQ(inputs.message ? *inputs.message : "no message", c.message);

    const double time = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run_app_frame(app, typing_at(time, "y")), FrameOutcome{Continue{}});
    EXPECT_EQ(login_of(app).inputs.password_field.text, "y") << "the form is live";
    EXPECT_EQ(vertices_in(palette::GOLD_DISABLED), 0u) << "Log in is live";
    drop_app_mode(app.mode);
  }
}

// Frames at the frame clock `time`, about 2 ms apart, until `done` holds
// after one (at most a generous 60 s of the machine's time).
void hold_clock_until(App& app, double time, const std::function<bool(const App&)>& done) {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 60s) {
    (void)run_app_frame(app, frame_at(time));
    if (done(app)) return;
    std::this_thread::sleep_for(2ms);
  }
}

// Logins one after another on one login screen, against a server that
// answers the first ones with no welcome, or with a welcome and never the
// world around the player, and may send the last one its world. Each wait
// starts afresh with its own login: none ends before its full time because
// an earlier one waited, each ends once that time has passed, and a login
// whose world comes reaches the game.
TEST(LoginFrame, EachLoginOnTheScreenWaitsItsOwnFullTime) {
  enum class Answer { NoWelcome, NoWorld, World };
  struct Case {
    const char* what;
    std::vector<Answer> logins;  // in order: no answer comes after a fuller one
  };
  const Case cases[] = {
      {"a second login whose world never comes either", {Answer::NoWorld, Answer::NoWorld}},
      {"a second login whose world comes", {Answer::NoWorld, Answer::World}},
      {"a third login whose world never comes", {Answer::NoWorld, Answer::NoWorld, Answer::NoWorld}},
      {"a third login whose world comes", {Answer::NoWorld, Answer::NoWorld, Answer::World}},
      {"a second login without its welcome", {Answer::NoWelcome, Answer::NoWelcome}},
      {"a login that waits for its world after one that waited for its welcome",
       {Answer::NoWelcome, Answer::NoWorld, Answer::World}},
  };
  // Limits of their own, so each ending names the one that passed.
  constexpr double WORLD_LIMIT = 5, WELCOME_LIMIT = 7;
  // One case's logins in turn; a failed step ends the case.
  const auto log_in_in_turn = [&](const Case& c) {
    // The server counts the frames of all its connections together, two a
    // login (its hello and the login itself): the welcome goes to the first
    // login that is to have one, and the world to the one that is to have it.
    const auto first = [&c](Answer a) {
      return static_cast<std::size_t>(std::find(c.logins.begin(), c.logins.end(), a) - c.logins.begin());
    };
    const std::size_t welcomed = std::min(first(Answer::NoWorld), first(Answer::World)), world = first(Answer::World);
    test::ServerScript script;
    script.session = {test::step::Receive{2 * (welcomed + 1)},
                      test::step::Send{{testing_session::frame(testing_session::welcome())}}};
    if (world < c.logins.size()) {
      script.session.push_back(test::step::Receive{2 * (world + 1)});
      script.session.push_back(test::step::Send{{testing_session::frame(testing_session::sector_message())}});
    }
    script.session.push_back(test::step::AwaitEnd{});
    const auto cert = test::make_test_certificate("localhost");
    test::TempDir dir;
    test::TestServer server(script, cert);
    App app = login_screen_app(server, dir.write("cert.der", cert.der));
    login_of(app).world_wait_limit = WORLD_LIMIT;
    login_of(app).welcome_wait_limit = WELCOME_LIMIT;
    const auto said = [](const MessageLine& line) { return line ? *line : std::string("no message"); };
    const auto pending = [](const App& a) -> const SessionState* {
      const auto* login = std::get_if<LoginMode>(&a.mode);
      return login && login->screen.pending ? &login->screen.pending->state : nullptr;
    };

    for (std::size_t k = 0; k < c.logins.size(); ++k) {
      SCOPED_TRACE(fmt::format("login {}", k + 1));
      const Answer answer = c.logins[k];
      // Each login far later on the frame clock than the last one's limits.
      const double at = 1000.0 * static_cast<double>(k + 1);
      ASSERT_EQ(run_app_frame(app, typing_at(at, "pw", true)), FrameOutcome{Continue{}});
      ASSERT_TRUE(pending(app)) << "Enter logs in, and the login waits: " << said(login_of(app).inputs.message);
      if (answer == Answer::NoWelcome) {
        const auto reached = [k](const test::ServerRecord& r) { return r.session_frames.size() >= 2 * (k + 1); };
        ASSERT_TRUE(server.wait_for(reached)) << "the login reached the server";
      } else {
        // The clock held at the login's own time while the answer comes.
        hold_clock_until(app, at, [&](const App& a) {
          const SessionState* s = pending(a);
          return s == nullptr || (answer == Answer::NoWorld && s->world.has_value());
        });
      }
      if (answer == Answer::World) {
        EXPECT_TRUE(std::holds_alternative<GameMode>(app.mode)) << "the world came and the game began";
        break;
      }
      ASSERT_TRUE(pending(app)) << "ended at once: " << said(login_of(app).inputs.message);
      const double limit = answer == Answer::NoWelcome ? WELCOME_LIMIT : WORLD_LIMIT;
      ASSERT_EQ(run_app_frame(app, frame_at(at + limit - 0.5)), FrameOutcome{Continue{}});
      ASSERT_TRUE(pending(app)) << "ended before its full time: " << said(login_of(app).inputs.message);
      ASSERT_EQ(run_app_frame(app, frame_at(at + limit + 0.5)), FrameOutcome{Continue{}});
      ASSERT_FALSE(pending(app)) << "still waiting past its time";
      EXPECT_EQ(login_of(app).inputs.message,
                fmt::format("{}{} s", answer == Answer::NoWelcome ? WELCOME_NEVER_CAME : WORLD_NEVER_CAME, limit));
    }
    drop_app_mode(app.mode);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_in_in_turn(c);
  }
}

}  // namespace
}  // namespace dm::client
