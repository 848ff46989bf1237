// A whole session against the scripted test server, as the program runs it
// headless: the log-in from the command line, the place in line, the world
// loaded around the player, the game mode, and each way a session ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <variant>

#include "client/shell/app.hpp"
#include "client/shell/login_frame.hpp"
#include "client/shell/session_start.hpp"
#include "client/shell/session_script.hpp"
#include "frame_fixture.hpp"
#include "protocol/wire/frame.hpp"
#include "support/test_server.hpp"

namespace dm::client {
namespace {

using namespace std::chrono_literals;
using protocol::testing::event;
using test::Bytes;
using testing_session::frame;
using testing_session::sector_message;
using testing_session::welcome;
namespace step = test::step;

// Drives the client headless through whole sessions against a test server that follows a scripted
// list of steps, and checks start-up settings on their own. A Served holds the certificate, the
// scratch folder and the server, and builds an App whose arguments log in to that server.
// run_session_until then steps frames until a predicate on the App holds, and the tests read the
// outcome from app.mode, a GameMode or a LoginMode, and from the server's record. The members are
// built in declaration order: cert_file needs cert and dir before it. The server is destroyed
// first, and a Served must outlive the session run against it.
struct Served {
  test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  std::filesystem::path cert_file = dir.write("cert.der", cert.der);
  test::TestServer server;
  explicit Served(std::vector<test::SessionStep> steps) : server(script(std::move(steps)), cert) {}
  static test::ServerScript script(std::vector<test::SessionStep> steps) {
    test::ServerScript s;
    s.session = std::move(steps);
    return s;
  }
  App app(std::vector<std::string> more = {}) { return app_at(server.address(), std::move(more)); }
  // The server's port written as `address` has it.
  App app_at(const std::string& address, std::vector<std::string> more = {}) {
    // The frame count only has to be out of reach: with a 2 ms sleep after each frame, 1000000
    // frames take over 2000 s, while the longest wait here is 60 s.
    std::vector<std::string> args{"--server", address, "--server-name", "localhost", "--cert",
                                  cert_file.string(), "--name", "Ann", "--password", "secret12", "--screenshot",
                                  (dir.path() / "shot.png").string(), "--frames", "1000000"};
    args.insert(args.end(), more.begin(), more.end());
    return build_app_from(args);
  }
};

// Frames about 2 ms apart until `done` holds, at most `limit`.
bool run_session_until(App& app, const std::function<bool(const App&)>& done, std::chrono::milliseconds limit = 60s) {
  const auto start = std::chrono::steady_clock::now();
  // The limit is checked between frames, so a slow frame can overrun it. `done` is asked only
  // after a frame has run, never about the App as it was handed in.
  while (std::chrono::steady_clock::now() - start < limit) {
    // Frame time counts from this call, so a second call on the same App hands it times that start
    // near 0 again.
    const double time = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    (void)run_app_frame(app, frame_at(time));
    if (done(app)) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

bool in_game_mode(const App& app) { return std::holds_alternative<GameMode>(app.mode); }
// Declared ahead because where() calls it before its definition.
std::optional<std::string> login_message(const App& app);
// Null in the game and on a login screen with no session under way. The pointer reaches into
// app.mode, so use it before the next frame, which may replace the mode.
const SessionState* pending_state(const App& app) {
  const auto* login = std::get_if<LoginMode>(&app.mode);
  return login && login->screen.pending ? &login->screen.pending->state : nullptr;
}
// Where the app stands, for a failure's message.
std::string where(const App& app) {
  if (in_game_mode(app)) return "in the game";
  const SessionState* s = pending_state(app);
  if (s == nullptr) return "no session; message: " + login_message(app).value_or("none");
  // The phase is shown as its index in the variant; only Ended adds words, its reason.
  std::string out = "phase " + std::to_string(s->phase.index());
  if (const auto* e = std::get_if<session_phase::Ended>(&s->phase)) out += ": " + e->reason;
  out += s->world ? ", a world" : ", no world";
  return out;
}

bool in_game(const App& app) { return std::holds_alternative<GameMode>(app.mode); }
// Empty in the game and while a session is pending, even if the inputs hold a message. The tests
// therefore use has_value() to mean that the session is over and the login screen says why.
std::optional<std::string> login_message(const App& app) {
  const auto* login = std::get_if<LoginMode>(&app.mode);
  if (login == nullptr || login->screen.pending) return std::nullopt;
  return login->screen.inputs.message;
}

TEST(SessionStart, TheFirstSideTabFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::optional<SideTab> tab;
  };
  // An explicit --tab wins over the Quests tab that --open-quest brings by itself; with neither
  // there is no first tab, which differs from naming a default one.
  const std::vector<Case> cases = {
      {{"--open-quest", "first_steps", "--tab", "inventory"}, SideTab::Inventory},
      {{"--open-quest", "first_steps"}, SideTab::Quests},
      {{"--tab", "social"}, SideTab::Social},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const Options options = parse_options(c.args).options;
    // The guard is needed because front() on an empty vector is undefined, and the last case has
    // no arguments.
    EXPECT_EQ(first_side_tab(options), c.tab) << (c.args.empty() ? "" : c.args.front());
  }
}

TEST(SessionStart, FirstSettingsOpenTheAskedSkillSheet) {
  SessionState s = new_session_state();
  apply_first_settings(s, parse_options(std::vector<std::string>{"--sheet", "mining", "--sheet-tab", "1"}).options);
  EXPECT_EQ(s.side_tab, SideTab::Skills);
  ASSERT_TRUE(s.skill_sheet);
  EXPECT_EQ(s.skill_sheet->skill, static_cast<std::uint8_t>(game::Skill::Mining));
  EXPECT_EQ(s.skill_sheet->selected_tab, 1u);

  // A sheet tab without a sheet opens nothing. The side tab is compared with a fresh state's, so
  // the test holds whatever the default tab is.
  SessionState alone = new_session_state();
  apply_first_settings(alone, parse_options(std::vector<std::string>{"--sheet-tab", "1"}).options);
  EXPECT_FALSE(alone.skill_sheet);
  EXPECT_EQ(alone.side_tab, new_session_state().side_tab);
}

TEST(SessionStart, MapFlagTurnsTheRoundSwitchOnOnce) {
  SessionState s = new_session_state();
  apply_first_settings(s, parse_options(std::vector<std::string>{"--map"}).options);
  EXPECT_TRUE(s.map_open);
  EXPECT_TRUE(s.map_sketches.sketching);
  ASSERT_EQ(s.map_sketches.map_requests.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<protocol::round_order::RoundsOn>(s.map_sketches.map_requests.front()));

  SessionState plain = new_session_state();
  apply_first_settings(plain, parse_options(std::vector<std::string>{}).options);
  EXPECT_FALSE(plain.map_open);
  EXPECT_FALSE(plain.map_sketches.sketching);
  EXPECT_TRUE(plain.map_sketches.map_requests.empty());
}

// A place in line is an answer: the wait for the welcome does not run out
// while the player stands in line.
TEST(SessionRun, WaitsInLineWhileTheServerSaysSo) {
  Served served({step::Receive{2}, step::Send{{frame(event(5).u(4))}}, step::AwaitEnd{}});
  App app = served.app();
  // Compares the whole phase, so the place must be the 4 the server sent as well as the phase
  // being the line.
  const auto in_line = [](const App& a) {
    const SessionState* s = pending_state(a);
    return s && s->phase == SessionPhase{session_phase::WaitingInLine{4}};
  };
  ASSERT_TRUE(run_session_until(app, in_line)) << served.server.record().session_fault << where(app);
  // The frame clock starts again at 0, so a clock kept since the session's
  // first frame would already be past this limit.
  std::get<LoginMode>(app.mode).screen.welcome_wait_limit = 0.2;
  // The predicate is turned round: false means the player was still in line after every frame for
  // 1 s, five times the 0.2 s limit set above.
  EXPECT_FALSE(run_session_until(app, [&](const App& a) { return !in_line(a); }, 1s)) << where(app);
}

TEST(SessionRun, LogsInReachesTheGameSaysItsLineAndReturnsWhenTheServerCloses) {
  // The Receive counts are running totals: two frames come before the welcome, and Receive{3}
  // waits for one more, the spoken line. That is why the record below holds 3 frames with the line
  // at index 2.
  Served served({step::Receive{2}, step::Send{{frame(welcome()), frame(sector_message())}}, step::Receive{3},
                 step::Finish{}});
  App app = served.app({"--say", "hello all"});
  ASSERT_TRUE(run_session_until(app, in_game, 10s)) << served.server.record().session_fault << where(app);
  {
    // The reference points into GameMode, which is destroyed when the App returns to the login
    // screen, so the block ends its use before more frames run.
    const SessionState& s = std::get<GameMode>(app.mode).session.state;
    EXPECT_EQ(s.phase, SessionPhase{session_phase::Playing{}});
    ASSERT_TRUE(s.world);
    ASSERT_FALSE(s.log.lines.empty());
    EXPECT_TRUE(s.log.lines.front().text.starts_with("Welcome, Ann!")) << s.log.lines.front().text;
  }
  ASSERT_TRUE(run_session_until(app, [](const App& a) { return login_message(a).has_value(); }));
  EXPECT_EQ(login_message(app), "Disconnected: the server closed the connection");
  // The typed name survives the trip through the game and back.
  EXPECT_EQ(std::get<LoginMode>(app.mode).screen.inputs.name_field.text, "Ann");
  const test::ServerRecord record = served.server.record();
  ASSERT_EQ(record.session_frames.size(), 3u);
  Bytes say;
  ASSERT_TRUE(protocol::write_client_message(protocol::client_message::Say{0, "hello all"}, say));
  EXPECT_EQ(record.session_frames[2], say);
}

TEST(SessionRun, EachEndOfASessionReachesTheLoginScreen) {
  struct Case {
    const char* name;
    std::vector<Bytes> sent;
    std::string text;
    double world_wait_limit = WORLD_WAIT_LIMIT;
    bool whole = false;  // the text is the whole line, not its start
    double welcome_wait_limit = WELCOME_WAIT_LIMIT;
  };
  // The "0.5 s" must match the 0.5 given as world_wait_limit in the cases that use this text.
  const std::string world_never_came = std::string(WORLD_NEVER_CAME) + "0.5 s";
  // Cases that stop after the text keep the default limits and compare only the start, since
  // details may follow, as after "broken sector: ". The view at x = 40 lies outside because the
  // welcome's level is 16 tiles wide, 0 to 15. The level 1 case sends a sector, but one of level
  // 0, so the world around the player still never comes.
  const std::vector<Case> cases = {
      {"refused", {event(4).u(2)}, "Refused: wrong username or password"},
      {"kicked", {event(16).text("spam")}, "Kicked: spam"},
      {"banned", {event(22).text("cheating")}, "You have been banned: cheating"},
      {"broken sector", {event(2).u(1).hex("ff")}, "the server sent a broken sector: "},
      {"other content", {welcome(), sector_message(), event(1).hex("00 00 00 00 00").hex("00")},
       "the server runs other content"},
      // No sector of the level can hold the player's tile.
      {"view outside its level",
       {welcome(Tile{40, 10, 0})},
       "Disconnected: malformed message: the view puts the player outside the level",
       WORLD_WAIT_LIMIT,
       true},
      {"no sector after the welcome", {welcome()}, world_never_came, 0.5},
      {"on a level not shown", {welcome(Tile{10, 10, 1}), sector_message()}, world_never_came, 0.5},
      // Logged in, then silence: no welcome, no refusal.
      {"no welcome", {}, "Disconnected: no welcome from the server in 0.5 s", WORLD_WAIT_LIMIT, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> frames;
    for (const Bytes& b : c.sent) frames.push_back(frame(b));
    Served served({step::Receive{2}, step::Send{std::move(frames)}, step::AwaitEnd{}});
    App app = served.app();
    // Set before the first frame, so the shortened limits hold for the whole session.
    std::get<LoginMode>(app.mode).screen.world_wait_limit = c.world_wait_limit;
    std::get<LoginMode>(app.mode).screen.welcome_wait_limit = c.welcome_wait_limit;
    ASSERT_TRUE(run_session_until(app, [](const App& a) { return login_message(a).has_value(); }, 10s))
        << served.server.record().session_fault << where(app);
    EXPECT_TRUE(login_message(app)->starts_with(c.text)) << *login_message(app);
    if (c.whole) {
      EXPECT_EQ(*login_message(app), c.text);
    }
  }
}

// Leading zeros are digits: the port's value decides, so the login reaches
// the server however many zeros (and a "+" before a name's port) it has.
TEST(SessionRun, APortWithLeadingZerosReachesTheServer) {
  for (const std::string before : {"127.0.0.1:0", "127.0.0.1:0000", "localhost:00", "localhost:+0000"}) {
    SCOPED_TRACE(before);
    Served served({step::Receive{2}, step::Send{{frame(event(4).u(2))}}, step::AwaitEnd{}});
    // Takes what follows the last colon, the port's digits alone.
    const std::string port = served.server.address().substr(served.server.address().rfind(':') + 1);
    App app = served.app_at(before + port);
    ASSERT_TRUE(run_session_until(app, [](const App& a) { return login_message(a).has_value(); }, 10s))
        << served.server.record().session_fault << where(app);
    // This text answers the refusal the server sends, so seeing it shows the login got through; a
    // wrong port could not produce it.
    EXPECT_EQ(login_message(app), "Refused: wrong username or password");
  }
}

// A port past 65535 is no port, whatever its zeros: the login started from
// the command line ends on the login screen with the address's own text.
TEST(SessionRun, APortPast65535EndsTheLoginWithTheAddressText) {
  // 65536 is the first value past the range, tried bare and behind zeros; the long run of zeros
  // checks that the digit count alone neither overflows nor decides.
  for (const std::string address : {"localhost:65536", "127.0.0.1:99999", "localhost:0000065536",
                                    "127.0.0.1:00000000000000000000065536", "localhost:+00100000"}) {
    SCOPED_TRACE(address);
    // Keeps what start-up prints out of the test's output; the text is dropped, not checked. The
    // capture must be ended each round, as GoogleTest allows one at a time.
    testing::internal::CaptureStderr();
    App app = build_app_from({"--server", address, "--name", "Ann", "--password", "secret12", "--screenshot",
                              "shot.png", "--frames", "1000000"});
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run_session_until(app, [](const App& a) { return login_message(a).has_value(); }, 10s)) << where(app);
    // The address is quoted as it was given, with its zeros and "+" intact.
    EXPECT_EQ(login_message(app), "Disconnected: unknown server address " + address + ": expected name:port");
  }
}

}  // namespace
}  // namespace dm::client
