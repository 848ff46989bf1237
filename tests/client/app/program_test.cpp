// The program as a user starts it: headless screenshots, and a window under
// a virtual X server that opens at its fitted size and closes with code 0.
#include <gtest/gtest.h>
// Before Xlib too, whose macros clash with its names.
#include "client/shell/session_script.hpp"
// After the test framework: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "protocol/messages/client_message.hpp"
#include "support/child_run.hpp"
#include "support/shell_word.hpp"
#include "support/skip_or_fail.hpp"
#include "support/test_server.hpp"
#include "support/vulkan_validation.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
  int code = -1;
  std::string out, err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Program : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dunmarsh-program-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program to its end with the arguments, no display, no sound;
  // `shell` comes first in the shell's command line, `through` just before
  // the program.
  Finished run(const std::vector<std::string>& args, const std::string& shell = "", const std::string& through = "") {
    std::string command = shell + "env -u DISPLAY MESA_SHADER_CACHE_DISABLE=true " + through +
                          dm::test::shell_word(fs::absolute(DUNMARSH_PROGRAM).string());
    for (const std::string& a : args) command += " " + dm::test::shell_word(a);
    const dm::test::ChildRun child = dm::test::run_child(command, dir_ / "out", dir_ / "err");
    return {child.code, child.out, child.err};
  }

  // The stand-in driver copied into the test's folder: the loader splits
  // LD_PRELOAD and LD_LIBRARY_PATH at colons (and the first at spaces too),
  // which the checkout's path may hold.
  fs::path early_driver_dir() const {
    const fs::path copy = dir_ / "early_driver";
    fs::create_directories(copy);
    fs::copy_file(fs::path(DM_EARLY_DRIVER_DIR) / "libvulkan_lvp.so", copy / "libvulkan_lvp.so",
                  fs::copy_options::overwrite_existing);
    return copy;
  }

  fs::path dir_;
};

TEST_F(Program, ScreenshotWritesAnOpaquePngOfTheDesignSize) {
  const std::string path = (dir_ / "out.png").string();
  const Finished r = run({"--screenshot", path});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "screenshot saved to " + path + "\n");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 1280u);
  EXPECT_EQ(image.height, 720u);
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255) << "pixel " << i / 4;
  // The login panel's body, which lies over the drifting backdrop.
  const std::size_t body = (std::size_t{240} * 1280 + 440) * 4;
  EXPECT_EQ(pixels[body], 27);
  EXPECT_EQ(pixels[body + 1], 30);
  EXPECT_EQ(pixels[body + 2], 35);
}

// The system's loader, which starts a program from a folder mounted without
// the right to run programs.
const std::string LOADER = "/lib64/ld-linux-x86-64.so.2 ";

// The ways a user starts the program: the program starts itself again with
// its libraries bound unless LD_BIND_NOW is set, through the loader when it
// was started through it.
struct Start {
  const char* name;
  std::string shell, through;
};
const Start STARTS[] = {
    {"by its file", "", ""},
    {"through the loader", "", LOADER},
    {"with LD_BIND_NOW set", "LD_BIND_NOW=1 ", ""},
};

// Logged in from the command line against the scripted server, the run
// reaches the game, counts its frames there and saves the game screen; the
// log-in carries the password given, however the program was started and
// however the password was given: a "…" typed as the password is the
// password, never a sign to look elsewhere.
TEST_F(Program, AScreenshotRunLogsInAndShowsTheGame) {
  struct Given {
    const char* name;
    std::vector<std::string> words;  // the password's own, with its option
    std::string environment;
    std::string password;  // the one the log-in carries
  };
  const Given givens[] = {
      {"on the command line", {"--password", "secret12"}, "", "secret12"},
      {"the mark typed", {"--password", "\u2026"}, "DUNMARSH_PASSWORD=Other12 ", "\u2026"},
      {"an empty word", {"--password", ""}, "DUNMARSH_PASSWORD=Other12 ", "Other12"},
      {"in the environment", {}, "DUNMARSH_PASSWORD=Other12 ", "Other12"},
  };
  for (const Start& start : STARTS)
    for (const Given& given : givens) {
      SCOPED_TRACE(fmt::format("{}, {}", start.name, given.name));
      dm::test::ServerScript script;
      script.session = {dm::test::step::Receive{2}, dm::test::step::Send{dm::client::testing_session::game_start()},
                        dm::test::step::AwaitEnd{}};
      const auto cert = dm::test::make_test_certificate("localhost");
      dm::test::TestServer server(script, cert);
      dm::test::TempDir files;
      const std::string path = (dir_ / "game.png").string();
      std::vector<std::string> args = {"--server", server.address(), "--server-name", "localhost", "--cert",
                                       files.write("cert.der", cert.der).string(), "--name", "Ann"};
      args.insert(args.end(), given.words.begin(), given.words.end());
      args.insert(args.end(), {"--screenshot", path, "--frames", "3"});
      const Finished r = run(args, given.environment + start.shell, start.through);
      ASSERT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(r.out, "screenshot saved to " + path + "\n");
      const auto frames = server.record().session_frames;
      ASSERT_GE(frames.size(), 2u);
      dm::protocol::Bytes log_in;
      ASSERT_TRUE(dm::protocol::write_client_message(
          dm::protocol::client_message::LogIn{"Ann", dm::protocol::SecretText(given.password)}, log_in));
      EXPECT_EQ(frames[1], log_in) << "the log-in carries the password";

      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
      image.format = PNG_FORMAT_RGBA;
      std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
      ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
      // Not the login screen's darkened corner (8, 12, 16).
      EXPECT_NE(std::vector<int>({pixels[0], pixels[1], pixels[2]}), std::vector<int>({8, 12, 16}));
  }
}

// The next world tick, the player Ann at (x, y).
std::vector<std::uint8_t> next_tick_at(std::uint16_t x, std::uint16_t y) {
  using dm::protocol::testing::Wire;
  const Wire view = Wire()
                        .u(101)
                        .text("Ann")
                        .tile(x, y, 0)
                        .hex("00")
                        .hex("00 00 00")
                        .hex("00 00 00 00")
                        .u(1)
                        .u(1).u(1).text("Ann").hex("00").tile(x, y, 0).hex("00 00 00")
                        .hex("00 00 00 00");
  Wire w = dm::protocol::testing::event(13);
  w.then(view).u(0);
  return dm::client::testing_session::frame(w);
}

// The player Ann moved from (10, 10) to (11, 10) in the next world tick.
std::vector<std::uint8_t> moved_on() { return next_tick_at(11, 10); }

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// The colour of each point of a PNG of the design size.
std::vector<Rgb> colours_at(const std::string& path, const std::vector<std::pair<int, int>>& points) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
    return {};
  }
  std::vector<Rgb> out;
  for (const auto& [x, y] : points) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
    out.push_back({pixels[at], pixels[at + 1], pixels[at + 2]});
  }
  return out;
}

TEST_F(Program, ScriptedScreenshotRunsWaitForTheirActionsAndShowTheGame) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"walk", {"--walk", "11,10"}},
      {"say", {"--say", "Good morning"}},
      {"mute", {"--mute", "Bob", "--type", "spam"}},
      {"unmute", {"--unmute", "Bob"}},
      {"walk-say-skip", {"--walk", "11,10", "--say", "hi", "--skip", "101"}},
      {"market", {"--market"}},
      {"market-item", {"--market", "--market-item", "copper_ore", "--chart", "orders"}},
  };
  const auto cert = dm::test::make_test_certificate("localhost");
  dm::test::TempDir files;
  const std::string cert_file = files.write("cert.der", cert.der).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm::test::ServerScript script;
    std::vector<std::vector<std::uint8_t>> sent = dm::client::testing_session::game_start();
    sent.push_back(moved_on());
    script.session = {dm::test::step::Receive{2}, dm::test::step::Send{sent}, dm::test::step::AwaitEnd{}};
    dm::test::TestServer server(script, cert);
    const std::string path = (dir_ / (std::string(c.name) + ".png")).string();
    std::vector<std::string> args = {"--server", server.address(), "--server-name", "localhost", "--cert", cert_file,
                                     "--name", "Ann", "--password", "secret12", "--screenshot", path, "--frames", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Finished r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "screenshot saved to " + path + "\n");
    if (std::getenv("DM_KEEP_PNG")) {
      const fs::path kept = fs::temp_directory_path() / "dunmarsh-scripted-shots";
      fs::create_directories(kept);
      fs::copy_file(path, kept / (std::string(c.name) + ".png"), fs::copy_options::overwrite_existing);
    }
  }
}

// "--trade" opens the sell window of the first person in sight who buys
// things: the run takes its picture of that window, not waiting for a trade
// with a player that "--trade" never opens.
TEST_F(Program, AScriptedTradeIsPicturedWithTheSellWindowOfThePersonWhoBuys) {
  namespace session = dm::client::testing_session;
  const auto cert = dm::test::make_test_certificate("localhost");
  dm::test::TempDir files;
  dm::test::ServerScript script;
  // The Antiquary beside the player, who has a piece of anthracite to sell.
  const std::vector<std::vector<std::uint8_t>> sent = {session::frame(session::welcome({10, 10, 0}, "anthracite")),
                                                       session::frame(session::sector_message("antiquary")),
                                                       next_tick_at(10, 10)};
  script.session = {dm::test::step::Receive{2}, dm::test::step::Send{sent}, dm::test::step::AwaitEnd{}};
  dm::test::TestServer server(script, cert);
  const std::string path = (dir_ / "trade.png").string();
  const Finished r = run({"--server", server.address(), "--server-name", "localhost", "--cert",
                          files.write("cert.der", cert.der).string(), "--name", "Ann", "--password", "secret12",
                          "--screenshot", path, "--frames", "3", "--trade"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "screenshot saved to " + path + "\n");
  if (std::getenv("DM_KEEP_PNG")) {
    const fs::path kept = fs::temp_directory_path() / "dunmarsh-scripted-shots";
    fs::create_directories(kept);
    fs::copy_file(path, kept / "trade.png", fs::copy_options::overwrite_existing);
  }
  // Flat parts of the empty sell window, 350 by 220 from (24, 56) near the
  // world view's top left corner: its body right of "Nothing yet.", its body
  // between "Total" and the total, and the face of its "Sell for" button,
  // off while nothing is offered.
  const std::vector<Rgb> shown = colours_at(path, {{274, 126}, {174, 172}, {48, 224}});
  EXPECT_EQ(shown, (std::vector<Rgb>{{18, 20, 24}, {18, 20, 24}, {102, 93, 61}}));
}

TEST_F(Program, AFileThatCannotBeWrittenEndsWithCodeOne) {
  const std::string path = (dir_ / "missing" / "out.png").string();
  const Finished r = run({"--screenshot", path});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.starts_with("error: cannot write " + path + ": ")) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(path));
}

// Under AddressSanitizer the program loads a GPU driver before anything else
// it needs; a stand-in for that driver copies the command line as every
// local user can read it then, and ends the run.
TEST_F(Program, ThePasswordLeavesTheCommandLineBeforeAnythingElseIsDone) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the early driver load is made only under AddressSanitizer";
#endif
  const fs::path copy = dir_ / "cmdline";
  const std::string environment =
      "DM_COMMAND_LINE_COPY=" + dm::test::shell_word(copy.string()) +
      " LD_LIBRARY_PATH=" + dm::test::shell_word(early_driver_dir().string()) + " ";
  const Finished r = run({"--name", "ann", "--password", "Hunter2Secret", "\u2014password", "Hunter2Other",
                          "--screenshot", (dir_ / "x.png").string()},
                         environment);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string seen = read_file(copy);
  EXPECT_NE(seen.find(std::string("--name\0ann\0", 10)), std::string::npos) << "the copy was made";
  EXPECT_EQ(seen.find("Hunter2"), std::string::npos) << seen;
}

// The second start is shown a command line without the password from its
// first moment: a library loaded before any of the program's code copies
// that command line there.
TEST_F(Program, TheSecondStartNeverShowsThePasswordOnItsCommandLine) {
  const fs::path copy = dir_ / "cmdline";
  // AddressSanitizer would have its own library loaded first.
  const std::string environment =
      "DM_COMMAND_LINE_COPY=" + dm::test::shell_word(copy.string()) + " DM_COMMAND_LINE_COPY_BOUND=1 LD_PRELOAD=" +
      dm::test::shell_word((early_driver_dir() / "libvulkan_lvp.so").string()) +
      " ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" ";
  for (const Start& start : STARTS) {
    if (!start.shell.empty()) continue;
    SCOPED_TRACE(start.name);
    fs::remove(copy);
    const Finished r = run({"--name", "ann", "--password", "Hunter2Secret", "\u2014password", "Hunter2Other",
                            "--screenshot", (dir_ / "x.png").string()},
                           environment, start.through);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string seen = read_file(copy);
    EXPECT_NE(seen.find(std::string("--name\0ann\0--password\0", 22) + "…" + '\0'), std::string::npos)
        << "the copy was made, the password's word hidden";
    EXPECT_EQ(seen.find("Hunter2"), std::string::npos) << seen;
  }
}

// With a file-size limit smaller than the picture, as with a full disk.
TEST_F(Program, AScreenshotPastTheFileSizeLimitFailsAndLeavesTheOldFile) {
  const fs::path path = dir_ / "keep.png";
  std::ofstream(path) << "the old picture";
  const Finished r = run({"--screenshot", path.string()}, "ulimit -f 8; ");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.err, "error: cannot write " + path.string() + ": File too large\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(path), "the old picture");
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename());
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"err", "keep.png", "out"})) << "no file is left beside it";
}

// What the GPU settings make a screenshot run say, whole.
TEST_F(Program, TheGpuSettingsSayWhatIsWrongAndTheRunUsesWhatItCan) {
  struct Case {
    const char* name;
    std::string settings;  // put before the command
    int code;
    std::string err;
  };
  const Case cases[] = {
      {"an empty back end is unset", "DUNMARSH_GPU_BACKEND= ", 0, ""},
      {"dx12", "DUNMARSH_GPU_BACKEND=dx12 ", 1,
       "error: no graphics card found: Direct3D 12 (dx12) is not available on this platform\n"
       "hint: try another backend, DUNMARSH_GPU_BACKEND=gl (or vulkan, dx12)\n"},
      {"a bad power setting", "DUNMARSH_GPU_POWER=bogus ", 0,
       "warning: DUNMARSH_GPU_POWER=bogus is not low, high or none; no preference is used\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / "settings.png";
    fs::remove(path);
    const Finished r = run({"--screenshot", path.string()}, c.settings);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(fs::exists(path), c.code == 0);
  }
}

// Said at once, before anything else, never with the password itself.
const std::string PASSWORD_WARNING =
    "warning: the password on the command line can be read there by other users of this machine; give it in the "
    "environment variable DUNMARSH_PASSWORD instead to keep it off the command line\n";

// A headless run with no file to write would never end: "--screenshot"
// anywhere makes the run headless, also where another option takes it as
// its value.
TEST_F(Program, AScreenshotWithoutItsPathEndsAtOnceWithCodeOne) {
  const std::string path = (dir_ / "x.png").string();
  const std::string missing = "error: --screenshot is missing its value\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--screenshot"}, missing},
      {{"--password", "--screenshot", path}, PASSWORD_WARNING + missing},
      {{"--window", "--screenshot", path},
       "error: --screenshot is read as the value of --window, so no screenshot path is given\n"},
      {{"--name", "--screenshot"}, "error: --screenshot is read as the value of --name, so no screenshot path is given\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // The limit only keeps a failing run from going on for ever.
    const Finished r = run(c.args, "timeout 120 ");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(path));
  }
}

// An option that takes a value takes the next word, whatever it looks like:
// "--screenshot --frames" writes the picture "--frames", and a "-h" taken as
// a name prints no option list.
TEST_F(Program, AnOptionTakesTheNextWordAsItsValue) {
  const std::string cd = "cd " + dm::test::shell_word(dir_.string()) + " && ";
  const Finished shot = run({"--screenshot", "--frames", "3"}, cd);
  EXPECT_EQ(shot.code, 0) << shot.err;
  EXPECT_EQ(shot.err, "warning: unknown argument 3\n");
  EXPECT_EQ(shot.out, "screenshot saved to --frames\n");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "--frames"));

  const Finished named =
      run({"--server", "--name", "Ann", "--name", "-h", "--screenshot", "n.png", "--frames", "1"}, cd);
  EXPECT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(named.err,
            "warning: unknown argument Ann\n"
            "warning: --name is taken as \"h\": a name keeps only its first 12 letters, digits and underscores\n");
  EXPECT_EQ(named.out, "screenshot saved to n.png\n") << "no option list";
  EXPECT_TRUE(fs::is_regular_file(dir_ / "n.png"));
}

TEST_F(Program, BadArgumentsWarnAndTheRunGoesOn) {
  const std::string path = (dir_ / "w.png").string();
  const Finished r = run({"--Server", "x", "--window", "640x360", "--password", "pw-never-shown", "--screenshot", path,
                     "--frames", "2"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, PASSWORD_WARNING + "warning: unknown argument --Server\nwarning: unknown argument x\n");
  EXPECT_EQ(r.out.find("pw-never-shown"), std::string::npos);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 360u);
  png_image_free(&image);
}

// However it was started, the program runs and says what it says once: the
// password's warning where the command line held one, and each hidden word
// as a warning shows it.
TEST_F(Program, EveryStartRunsAndWarnsAlike) {
  const std::string path = (dir_ / "s.png").string();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--name", "ann", "\u2014password", "Hunter2Other", "--pasword=Hunter2", "--password", "Hunter2Secret"},
       PASSWORD_WARNING +
           "warning: unknown argument \u2014password\nwarning: unknown argument …\n"
           "warning: unknown argument --pasword=…\n"},
      {{"--password", ""}, ""},
  };
  for (const Start& start : STARTS)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(start.name) + ", " + c.args.front());
      fs::remove(path);
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--screenshot", path, "--frames", "1"});
      const Finished r = run(args, start.shell, start.through);
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(r.out, "screenshot saved to " + path + "\n");
      EXPECT_EQ(r.err, c.err);
      EXPECT_TRUE(fs::is_regular_file(path));
    }
}

// The option list: printed whatever else the line asks, and nothing starts
// (no window, no picture, no warning of the other words).
TEST_F(Program, HelpPrintsTheOptionListAndExitsAtOnce) {
  const std::string path = (dir_ / "h.png").string();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, ""},
      {{"-h", "--screenshot", path, "--bogus"}, ""},
      {{"--name", "ann", "--password", "Hunter2Secret", "--help"}, PASSWORD_WARNING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Finished r = run(c.args, "timeout 120 ");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(r.out.starts_with("Usage: dunmarsh [OPTION]...\n")) << r.out;
    EXPECT_NE(r.out.find("\n  --screenshot FILE.png "), std::string::npos);
    EXPECT_EQ(r.out.find("Hunter2"), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
  }
}

// The password given in the environment stays off the command line and
// brings no warning.
TEST_F(Program, APasswordFromTheEnvironmentBringsNoWarning) {
  const std::string path = (dir_ / "e.png").string();
  const Finished r = run({"--screenshot", path, "--frames", "1"}, "DUNMARSH_PASSWORD=Hunter2Secret ");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// A process started in the background, stopped when the test ends.
struct Child {
  pid_t pid = -1;
  Child() = default;
  Child(Child&& other) noexcept : pid(std::exchange(other.pid, -1)) {}
  Child& operator=(Child&& other) noexcept {
    std::swap(pid, other.pid);
    return *this;
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // The exit code, or -1 when it did not end within the time.
  int wait_for_exit(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  // False once it has ended (it is then reaped).
  bool running() {
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) return true;
    pid = -1;
    return false;
  }
};

// The test's environment with `extra_env` added, and its streams as
// `actions` leave them.
Child spawn_with(std::vector<std::string> argv, const std::vector<std::string>& extra_env,
                 const posix_spawn_file_actions_t& actions) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& e : extra_env) env.push_back(e);
  std::vector<char*> argp, envp;
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  Child child;
  if (posix_spawnp(&child.pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) child.pid = -1;
  return child;
}

// Standard output goes to `out` when one is named, and standard error with it
// when asked.
Child spawn(std::vector<std::string> argv, const std::vector<std::string>& extra_env, const fs::path& out = {},
            bool with_errors = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!out.empty() && with_errors) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  Child child = spawn_with(std::move(argv), extra_env, actions);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

Window find_window(Display* display, Window under, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, under, &name) && name) {
    const bool match = title == name;
    XFree(name);
    if (match) return under;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = find_window(display, children[i], title);
  if (children) XFree(children);
  return found;
}

// Generous for a loaded machine: each wait ends as soon as what it waits for is seen.
constexpr std::chrono::seconds PATIENCE{60};

// Windows come and go while a test looks (the OpenGL start replaces the
// first one): an error about one that is gone is no reason to end the test.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// A virtual X server of its own, 1920 x 1080, ended with the test.
struct VirtualScreen {
  std::string name;
  Child server;
  Display* display = nullptr;
  ~VirtualScreen() {
    if (display) XCloseDisplay(display);
  }
};

// The server picks a free display itself and names it once it is ready, so
// tests running side by side never meet on one.
bool start_screen(VirtualScreen& screen) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end may itself be descriptor 3: close it before the copy.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&screen.server.pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) screen.server.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string number;
  char c = 0;
  while (screen.server.pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return false;
  screen.name = ":" + number;
  XSetErrorHandler(ignore_x_error);
  screen.display = XOpenDisplay(screen.name.c_str());
  return screen.display != nullptr;
}

// Polls `probe` until it returns true or the time is up.
template <class Probe>
bool wait_until(Probe probe, std::chrono::milliseconds limit = PATIENCE) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (probe()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Window wait_for_window(Display* display) {
  Window window = 0;
  wait_until([&] {
    window = find_window(display, DefaultRootWindow(display), "Dunmarsh Online");
    return window != 0;
  });
  return window;
}

// Where a window stands on the screen and whether it is shown.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << p.width << " x " << p.height << " at (" << p.x << ", " << p.y << ")"
             << (p.viewable ? ", shown" : ", not shown");
}

Placement placement_of(Display* display, Window window) {
  Placement p;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return p;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &p.x, &p.y, &child);
  p.width = attributes.width;
  p.height = attributes.height;
  p.viewable = attributes.map_state == IsViewable;
  return p;
}

void ask_to_close(Display* display, Window window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}

bool have_xvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

TEST_F(Program, WindowOpensFittedIntoTheScreenAndClosesWithCodeZero) {
  if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");
  VirtualScreen screen;
  ASSERT_TRUE(start_screen(screen)) << "Xvfb did not start";
  Display* display = screen.display;

  Child client = spawn({DUNMARSH_PROGRAM}, {"DISPLAY=" + screen.name, "MESA_SHADER_CACHE_DISABLE=true"});
  ASSERT_GT(client.pid, 0);
  const Window window = wait_for_window(display);
  ASSERT_NE(window, 0u) << "no window appeared";
  // Scale 1 on a 1920 x 1080 screen: the design size, centred, once shown.
  const Placement fitted{320, 180, 1280, 720, true};
  Placement seen;
  EXPECT_TRUE(wait_until([&] { return (seen = placement_of(display, window)) == fitted; }))
      << "the window is " << seen << ", not " << fitted;

  ask_to_close(display, window);
  EXPECT_EQ(client.wait_for_exit(PATIENCE), 0);
}

// The "--perf" adapter line names the back end that really draws, also when
// the window had to be opened again for OpenGL.
TEST_F(Program, PerfNamesTheBackEndThatDraws) {
  if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");
  struct Case {
    const char* setting;
    const char* named;
    const char* not_named;
  };
  static const Case cases[] = {{"vulkan", " (Vulkan)\n", " (Gl)\n"}, {"gl", " (Gl)\n", " (Vulkan)\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    VirtualScreen screen;
    ASSERT_TRUE(start_screen(screen)) << "Xvfb did not start";
    const fs::path out = dir_ / (std::string("perf-") + c.setting);
    Child client = spawn({DUNMARSH_PROGRAM, "--perf"},
                         {"DISPLAY=" + screen.name, "MESA_SHADER_CACHE_DISABLE=true",
                          std::string("DUNMARSH_GPU_BACKEND=") + c.setting},
                         out);
    ASSERT_GT(client.pid, 0);
    std::string text;
    wait_until([&] {
      text = read_file(out);
      return text.find(c.named) != std::string::npos || text.find(c.not_named) != std::string::npos;
    });
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_EQ(text.find(c.not_named), std::string::npos) << text;
    // Looked up only now: the OpenGL start replaces the first window.
    const Window window = wait_for_window(screen.display);
    ASSERT_NE(window, 0u) << "no window appeared";
    ask_to_close(screen.display, window);
    EXPECT_EQ(client.wait_for_exit(PATIENCE), 0);
  }
}

// An RGB picture of a rectangle of the screen.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

struct Area {
  int x, y, w, h;
};

Pixels read_png_area(const std::string& path, const Area& area) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Pixels out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> all(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, all.data(), 0, nullptr)) return out;
  if (area.x + area.w > static_cast<int>(image.width) || area.y + area.h > static_cast<int>(image.height)) return out;
  out.width = area.w;
  out.height = area.h;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      for (int c = 0; c < 3; ++c) out.rgb.push_back(all[(static_cast<std::size_t>(y) * image.width + x) * 3 + c]);
  return out;
}

Pixels read_window_area(Display* display, Window window, const Area& area) {
  Pixels out;
  XImage* image = XGetImage(display, window, area.x, area.y, area.w, area.h, AllPlanes, ZPixmap);
  if (!image) return out;
  out.width = area.w;
  out.height = area.h;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out.rgb.push_back(static_cast<std::uint8_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask)));
      out.rgb.push_back(static_cast<std::uint8_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask)));
      out.rgb.push_back(static_cast<std::uint8_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask)));
    }
  XDestroyImage(image);
  return out;
}

bool near(const std::uint8_t* a, const std::uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > 6) return false;
  return true;
}

// Whether the 3 x 3 block around (x, y) is of one colour: there two ways of
// drawing must agree, where edges may be smoothed apart.
bool flat(const Pixels& p, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (!near(p.at(x + dx, y + dy), p.at(x, y))) return false;
  return true;
}

// Pixels that are flat in either picture and differ between them.
int differing_pixels(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty() || b.rgb.empty()) return -1;
  int count = 0;
  for (int y = 1; y + 1 < a.height; ++y)
    for (int x = 1; x + 1 < a.width; ++x)
      if ((flat(a, x, y) || flat(b, x, y)) && !near(a.at(x, y), b.at(x, y))) ++count;
  return count;
}

// The inside of a field (rim left out) of the login form on the 1280 x 720
// window: where its text and caret are drawn.
constexpr Area NAME_TEXT{462, 268, 356, 28};
constexpr Area PASSWORD_TEXT{462, 334, 356, 28};

// The top row of a field's rim, away from its rounded corners: gold while the
// field has the focus. Its pixels lie wholly inside the rim, so two ways of
// drawing give them the same colour, and no caret blinks there.
constexpr Area NAME_RIM{500, 266, 280, 1};
constexpr Area PASSWORD_RIM{500, 332, 280, 1};

// Pixels that differ between two pictures of the same rim row.
int differing_rim_pixels(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty() || b.rgb.empty()) return -1;
  int count = 0;
  for (int x = 0; x < a.width; ++x) count += !near(a.at(x, 0), b.at(x, 0));
  return count;
}

// Polls the window until the area looks like `expected`; the caret blinks, so
// one look is not enough either way. Gives how many pixels differed at the
// last look (0: it showed what was expected).
int window_shows(Display* display, Window window, const Area& area, const Pixels& expected,
                 std::chrono::milliseconds limit = PATIENCE) {
  const auto compare = area.h == 1 ? differing_rim_pixels : differing_pixels;
  int differing = -1;
  wait_until([&] { return (differing = compare(read_window_area(display, window, area), expected)) == 0; }, limit);
  return differing;
}

// One key press and release through the X server, Shift held where asked.
// The server holds each press back a little, so that a release and the next
// press of the same key never share a moment (SDL reads that as a held key).
void press(Display* display, KeySym symbol, bool shift = false) {
  constexpr unsigned long APART_MS = 10;
  const unsigned shift_code = XKeysymToKeycode(display, XK_Shift_L);
  const unsigned code = XKeysymToKeycode(display, symbol);
  if (shift) XTestFakeKeyEvent(display, shift_code, True, APART_MS);
  XTestFakeKeyEvent(display, code, True, APART_MS);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display, shift_code, False, CurrentTime);
  XFlush(display);
}

void type(Display* display, const std::string& text) {
  for (const char c : text) {
    if (c == ' ') {
      press(display, XK_space);
    } else {
      const bool upper = c >= 'A' && c <= 'Z';
      const char lower = upper ? static_cast<char>(c - 'A' + 'a') : c;
      press(display, XStringToKeysym(std::string(1, lower).c_str()), upper);
    }
  }
}

Window input_focus(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

// Keys pressed on the X server reach the login form of the real window: the
// name through its filter, the password as stars. What the window shows is
// compared with what the program draws on its own for the same form.
TEST_F(Program, KeysTypedIntoTheWindowReachTheLoginForm) {
  if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");
  VirtualScreen screen;
  ASSERT_TRUE(start_screen(screen)) << "Xvfb did not start";
  Display* display = screen.display;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor))
    DM_SKIP_OR_FAIL("Xvfb has no XTest extension");

  const std::string password = "secret42";
  const auto reference = [&](const std::string& file, const std::vector<std::string>& form) {
    std::vector<std::string> args{"--screenshot", (dir_ / file).string(), "--window", "1280x720"};
    args.insert(args.end(), form.begin(), form.end());
    const Finished r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return (dir_ / file).string();
  };
  const std::string empty = reference("empty.png", {});
  // A name and a password given on the command line log in at once, so the
  // program draws a filled password field only as it is typed: the picture
  // with the name alone has the password field empty and focused.
  const std::string filled = reference("filled.png", {"--name", "AnnLee"});
  const Pixels empty_name = read_png_area(empty, NAME_TEXT);
  const Pixels filled_name = read_png_area(filled, NAME_TEXT);
  const Pixels empty_password = read_png_area(filled, PASSWORD_TEXT);
  // The empty form focuses the name field; a form with a name given, the
  // password field.
  const Pixels focused_rim = read_png_area(empty, NAME_RIM);
  const Pixels unfocused_rim = read_png_area(empty, PASSWORD_RIM);
  // The pictures tell the states apart, so a match below means something.
  ASSERT_GT(differing_pixels(empty_name, filled_name), 0);
  ASSERT_GT(differing_rim_pixels(focused_rim, unfocused_rim), 0);
  ASSERT_EQ(differing_rim_pixels(read_png_area(filled, PASSWORD_RIM), focused_rim), 0);

  // A server that answers the update check at once with no release.
  const auto cert = dm::test::make_test_certificate("localhost");
  dm::test::ServerScript script;
  script.update_answer = {0x01, 0x00};
  dm::test::TestServer server(script, cert);
  dm::test::TempDir files;
  const fs::path cert_file = files.write("cert.der", cert.der);
  const fs::path out = dir_ / "window-out";
  Child client = spawn({DUNMARSH_PROGRAM, "--server", server.address(), "--server-name", "localhost", "--cert",
                        cert_file.string()},
                       {"DISPLAY=" + screen.name, "MESA_SHADER_CACHE_DISABLE=true"}, out, true);
  ASSERT_GT(client.pid, 0);
  const Window window = wait_for_window(display);
  ASSERT_NE(window, 0u) << "no window appeared";

  // Once the check is over the empty name field has the focus.
  const int unready = window_shows(display, window, NAME_RIM, focused_rim);
  ASSERT_EQ(unready, 0) << "the form never became ready: the name field's rim differs from a focused one in "
                        << unready << " pixels";
  const int unready_text = window_shows(display, window, NAME_TEXT, empty_name);
  ASSERT_EQ(unready_text, 0) << "the empty name field differs from the picture in " << unready_text << " pixels";
  Placement seen = placement_of(display, window);
  ASSERT_EQ(seen.width, 1280) << seen;
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
  Window focus = 0;
  ASSERT_TRUE(wait_until([&] { return (focus = input_focus(display)) == window; }))
      << "the keyboard focus stayed on window " << focus << ", not " << window;
  // A click into the password field, as a player picks a field. A frame
  // takes its keys before its click, so nothing is typed until the click has
  // shown: the password field's rim turned gold.
  XTestFakeMotionEvent(display, -1, seen.x + PASSWORD_TEXT.x + 40, seen.y + PASSWORD_TEXT.y + 14, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  const int unclicked = window_shows(display, window, PASSWORD_RIM, focused_rim);
  ASSERT_EQ(unclicked, 0) << "the click never gave the password field the focus: " << unclicked
                          << " pixels of its rim differ";

  // Each field's typing waits for the focus to show on it; the last Tab
  // leaves the focus as in the picture, on the password field.
  type(display, password);
  press(display, XK_Tab);
  const int name_rim = window_shows(display, window, NAME_RIM, focused_rim);
  ASSERT_EQ(name_rim, 0) << "the Tab never gave the name field the focus: " << name_rim << " pixels of its rim differ";
  type(display, "Ann Lee");
  press(display, XK_Tab);
  const int password_rim = window_shows(display, window, PASSWORD_RIM, focused_rim);
  EXPECT_EQ(password_rim, 0) << "the Tab never gave the password field the focus: " << password_rim
                             << " pixels of its rim differ";
  const int name_differs = window_shows(display, window, NAME_TEXT, filled_name);
  EXPECT_EQ(name_differs, 0) << "the name field does not show AnnLee: " << name_differs << " pixels differ";
  // The typed password shows: looked at for longer than a blink of the
  // caret, the field never matches the empty one.
  EXPECT_NE(window_shows(display, window, PASSWORD_TEXT, empty_password, std::chrono::milliseconds(1500)), 0);

  ask_to_close(display, window);
  EXPECT_EQ(client.wait_for_exit(PATIENCE), 0) << read_file(out);
  EXPECT_EQ(read_file(out).find(password), std::string::npos);
}

// The frame counts of the "--perf" lines in `text` from `from` on.
std::vector<int> perf_frame_counts(const std::string& text, std::size_t from) {
  std::vector<int> counts;
  std::istringstream in(text.substr(std::min(from, text.size())));
  for (std::string line; std::getline(in, line);) {
    const std::size_t end = line.find(" frames: ");
    if (end == std::string::npos || end == 0) continue;
    if (line.find_first_not_of("0123456789") != end) continue;
    counts.push_back(std::stoi(line.substr(0, end)));
  }
  return counts;
}

// A window resized past the card's largest side warns and draws nothing new
// until it fits again, then draws at its new size; meanwhile its frames keep
// to the display's pace instead of running back to back. On Vulkan the same
// holds for a window of the largest side each way, whose multisampled
// target is larger than the card makes, and all of it under the validation
// layer, where it is installed, without one error or warning.
TEST_F(Program, AWindowPastTheCardsLimitsWarnsKeepsToTheDisplaysPaceAndDrawsAgainOnceItFits) {
  if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");
  const bool validated = dm::test::validation_layer_installed();
  if (!validated && dm::test::under_ci()) {
    FAIL() << "missing under CI (install it in scripts/setup): Vulkan's validation layer";
  }
  // A point that the login panel covers at 1000 x 600 and the scene at the
  // first size, 1280 x 720: the panel there shows a frame of the new size.
  constexpr Area PANEL_POINT{360, 430, 1, 1};
  const fs::path reference = dir_ / "small.png";
  const Finished shot = run({"--screenshot", reference.string(), "--window", "1000x600"});
  ASSERT_EQ(shot.code, 0) << shot.err;
  const Pixels panel = read_png_area(reference.string(), PANEL_POINT);
  ASSERT_EQ(panel.rgb.size(), 3u);
  // Xvfb names no refresh rate, so the client keeps to 60 frames a second;
  // a "--perf" line counts the frames of a little over a second. Half as
  // many again leaves room for any timing: a late frame only makes fewer.
  // Frames run back to back are hundreds a second even in this build.
  constexpr int MOST_FRAMES_A_LINE = 90;

  struct Case {
    const char* backend;
    const char* adapter_end;
    bool largest_side_too;
  };
  for (const Case& c : {Case{"vulkan", " (Vulkan)\n", true}, Case{"gl", " (Gl)\n", false}}) {
    SCOPED_TRACE(c.backend);
    VirtualScreen screen;
    ASSERT_TRUE(start_screen(screen)) << "Xvfb did not start";
    const fs::path logs = dir_ / c.backend;
    fs::create_directories(logs);
    const dm::test::ValidationLog validation(logs);
    std::vector<std::string> environment{"DISPLAY=" + screen.name, "MESA_SHADER_CACHE_DISABLE=true",
                                         std::string("DUNMARSH_GPU_BACKEND=") + c.backend};
    if (validated) {
      for (const auto& [name, value] : validation.environment()) environment.push_back(name + "=" + value);
    }
    const fs::path out = logs / "window-out";
    Child client = spawn({DUNMARSH_PROGRAM, "--perf"}, environment, out, true);
    ASSERT_GT(client.pid, 0);
    // The adapter line comes with the first frame: the window is drawn on.
    ASSERT_TRUE(wait_until([&] { return read_file(out).find(c.adapter_end) != std::string::npos; }))
        << read_file(out);
    // Looked up only now: the OpenGL start replaces the first window.
    const Window window = wait_for_window(screen.display);
    ASSERT_NE(window, 0u) << "no window appeared";

    const std::string warning =
        "warning: the window of 30000 x 20000 pixels is larger than the graphics card's largest texture side of ";
    XResizeWindow(screen.display, window, 30000, 20000);
    XFlush(screen.display);
    // The first "--perf" line after `from` may count frames of the old size too.
    const auto keeps_to_the_pace = [&](std::size_t from) {
      std::vector<int> counts;
      EXPECT_TRUE(wait_until([&] {
        counts = perf_frame_counts(read_file(out), from);
        return counts.size() >= 4;
      })) << read_file(out);
      for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_LE(counts[i], MOST_FRAMES_A_LINE) << "frames ran back to back while the window was too large";
      }
    };
    std::size_t warned = std::string::npos;
    ASSERT_TRUE(wait_until([&] { return (warned = read_file(out).find(warning)) != std::string::npos; }))
        << read_file(out);
    keeps_to_the_pace(warned);
    if (c.largest_side_too) {
      const std::string said = read_file(out);
      const int side = std::atoi(said.c_str() + warned + warning.size());
      ASSERT_GT(side, 0) << said;
      XResizeWindow(screen.display, window, static_cast<unsigned>(side), static_cast<unsigned>(side));
      XFlush(screen.display);
      keeps_to_the_pace(said.size());
    }
    XResizeWindow(screen.display, window, 1000, 600);
    XFlush(screen.display);
    EXPECT_TRUE(wait_until([&] { return read_window_area(screen.display, window, PANEL_POINT).rgb == panel.rgb; }))
        << "the window never drew its login panel at 1000 x 600";

    ask_to_close(screen.display, window);
    EXPECT_EQ(client.wait_for_exit(PATIENCE), 0) << read_file(out);
    const std::string text = read_file(out);
    EXPECT_EQ(text.find(warning), text.rfind(warning)) << "warned once for one resize:\n" << text;
    if (validated && std::string_view(c.backend) == "vulkan") {
      EXPECT_TRUE(validation.written()) << "the validation layer never ran";
      for (const std::string& line : validation.errors_and_warnings()) ADD_FAILURE() << line;
    }
  }
}

// With no display, SDL would fall back to a driver whose windows no one sees
// and the run would go on for ever: it ends at once with the reason, unless
// the user asked for such a driver by name.
// A windowed start with a name and a password: an update check runs, so
// nothing logs in at once; once the check is over the name is in its field
// and the focus is on the empty password field, for the player to type.
TEST_F(Program, AWindowedStartWithANameAndAPasswordLeavesThePasswordFieldEmpty) {
  if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");
  VirtualScreen screen;
  ASSERT_TRUE(start_screen(screen)) << "Xvfb did not start";
  Display* display = screen.display;

  const std::string picture = (dir_ / "named.png").string();
  const Finished named = run({"--screenshot", picture, "--window", "1280x720", "--name", "AnnLee"});
  ASSERT_EQ(named.code, 0) << named.err;
  const Pixels name_text = read_png_area(picture, NAME_TEXT);
  const Pixels empty_password = read_png_area(picture, PASSWORD_TEXT);
  const Pixels focused_rim = read_png_area(picture, PASSWORD_RIM);

  const auto cert = dm::test::make_test_certificate("localhost");
  dm::test::ServerScript script;
  script.update_answer = {0x01, 0x00};  // no release
  dm::test::TestServer server(script, cert);
  dm::test::TempDir files;
  const fs::path out = dir_ / "window-out";
  Child client = spawn({DUNMARSH_PROGRAM, "--server", server.address(), "--server-name", "localhost", "--cert",
                        files.write("cert.der", cert.der).string(), "--window", "1280x720", "--name", "AnnLee",
                        "--password", "secret42"},
                       {"DISPLAY=" + screen.name, "MESA_SHADER_CACHE_DISABLE=true"}, out, true);
  ASSERT_GT(client.pid, 0);
  const Window window = wait_for_window(display);
  ASSERT_NE(window, 0u) << "no window appeared";
  const int unready = window_shows(display, window, PASSWORD_RIM, focused_rim);
  ASSERT_EQ(unready, 0) << "the password field never had the focus of a ready form: " << unready
                        << " pixels of its rim differ";
  EXPECT_EQ(window_shows(display, window, NAME_TEXT, name_text), 0) << "the name field shows AnnLee";
  EXPECT_EQ(window_shows(display, window, PASSWORD_TEXT, empty_password), 0) << "the password field is empty";
  EXPECT_TRUE(server.record().session_frames.empty()) << "no login was sent";

  ask_to_close(display, window);
  EXPECT_EQ(client.wait_for_exit(PATIENCE), 0) << read_file(out);
}

TEST_F(Program, AWindowRunWithNoDisplayEndsAtOnceWithTheReason) {
  const std::string no_display =
      "error: there is no display to show the window on (--screenshot FILE renders without one)\n";
  struct Case {
    const char* name;
    std::vector<std::string> driver;  // the user's own SDL_VIDEODRIVER, if any
    bool refused;
  };
  const Case cases[] = {
      {"no driver asked for", {}, true},
      {"dummy asked for", {"SDL_VIDEODRIVER=dummy"}, false},
  };
  for (const Case& c : cases) {
    const fs::path out = dir_ / "out";
    std::vector<std::string> argv{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR",
                                  "-u", "SDL_VIDEODRIVER"};
    argv.insert(argv.end(), c.driver.begin(), c.driver.end());
    argv.insert(argv.end(), {"MESA_SHADER_CACHE_DISABLE=true", "SDL_AUDIODRIVER=dummy", DUNMARSH_PROGRAM});
    const auto started = std::chrono::steady_clock::now();
    Child client = spawn(argv, {}, out, true);
    ASSERT_GT(client.pid, 0) << c.name;
    // Generous for a loaded machine under the sanitizers; the fault was a run
    // that never ended.
    const int code = client.wait_for_exit(std::chrono::seconds(20));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const std::string text = read_file(out);
    EXPECT_EQ(code, 1) << c.name << " after " << took.count() << " ms: " << text;
    if (c.refused) {
      // The client's line alone: none of a display library SDL might try.
      EXPECT_EQ(text, no_display) << c.name;
    } else {
      EXPECT_EQ(text.find(no_display), std::string::npos) << c.name << ": " << text;
      EXPECT_NE(text.find("error: cannot open the window: "), std::string::npos) << c.name << ": " << text;
    }
  }
}

// Output into a pipe whose reader has gone fails without a word: the
// warnings of a screenshot run and its last line are lost, the run is not.
TEST_F(Program, OutputIntoAClosedPipeDoesNotStopAScreenshotRun) {
  struct Case {
    const char* name;
    bool output_closed;  // standard output goes into the closed pipe too
  };
  const Case cases[] = {{"standard error closed", false}, {"both closed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shot = dir_ / (std::string(c.output_closed ? "both" : "errors") + ".png");
    const fs::path out = dir_ / "out";
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::close(pipe_ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (c.output_closed) {
      posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
    // Each of these warns on standard error before the picture is drawn.
    std::vector<std::string> argv{"env", "-u", "DISPLAY", "MESA_SHADER_CACHE_DISABLE=true",
                                  "DUNMARSH_GPU_POWER=bogus", DUNMARSH_PROGRAM, "--bogus-arg", "--screenshot",
                                  shot.string()};
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    Child client;
    if (posix_spawnp(&client.pid, argp[0], &actions, nullptr, argp.data(), environ) != 0) client.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    ASSERT_GT(client.pid, 0);
    EXPECT_EQ(client.wait_for_exit(PATIENCE), 0);
    EXPECT_TRUE(fs::exists(shot));
    if (!c.output_closed) {
      EXPECT_EQ(read_file(out), "screenshot saved to " + shot.string() + "\n");
    }
  }
}

// A request to end that comes while a screenshot is put in place of an old
// one waits for the write: the picture is the old one or the new one, whole,
// and no temporary file is left beside it.
TEST_F(Program, ASignalDuringAScreenshotWriteLeavesNoTemporary) {
  const fs::path keep = dir_ / "keep.png";
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    {
      std::ofstream old(keep, std::ios::binary | std::ios::trunc);
      old << "old picture";
    }
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_CREATE), 0);
    Child client = spawn({"env", "-u", "DISPLAY", "MESA_SHADER_CACHE_DISABLE=true", DUNMARSH_PROGRAM, "--gallery",
                          "--screenshot", keep.string(), "--frames", "1"},
                         {}, dir_ / "out", true);
    ASSERT_GT(client.pid, 0);
    // The signal goes the moment the temporary file appears.
    bool signalled = false;
    const auto until = std::chrono::steady_clock::now() + PATIENCE;
    while (!signalled && std::chrono::steady_clock::now() < until) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      alignas(inotify_event) char events[4096];
      const ssize_t n = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (!signalled && name.starts_with(".keep.png.") && name.ends_with(".tmp")) {
          ASSERT_EQ(::kill(client.pid, signal), 0);
          signalled = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    ::close(watch);
    ASSERT_TRUE(signalled) << read_file(dir_ / "out");
    int status = 0;
    ASSERT_EQ(::waitpid(client.pid, &status, 0), client.pid);
    client.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended by the signal, status " << status;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
      EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    if (read_file(keep) != "old picture") {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      ASSERT_TRUE(png_image_begin_read_from_file(&image, keep.c_str())) << image.message;
      image.format = PNG_FORMAT_RGBA;
      std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
      EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << "whole: " << image.message;
    }
  }
}

// A window started with one of its standard streams closed: a file the
// program or a library opens would take that number, the display connection
// among them, and what is written to the stream would go into it (the
// warning of the missing sound device, the "--perf" lines) and stop the
// window for good. The closed one is /dev/null, or where that cannot be
// opened to read and write (here a read-only file in a sandbox's mount
// namespace) the empty end of a pipe: the window draws on until its form is
// ready after the update check, and ends when asked to; the streams the
// user left open still name their files and get what is written to them.
TEST_F(Program, AWindowStartedWithAStreamClosedDrawsOnAndEndsWhenAsked) {
  if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");
  // The ready form with a name given has the password field focused.
  const std::string picture = (dir_ / "named.png").string();
  const Finished named = run({"--screenshot", picture, "--window", "1280x720", "--name", "Ann"});
  ASSERT_EQ(named.code, 0) << named.err;
  const Pixels focused_rim = read_png_area(picture, PASSWORD_RIM);

  const auto cert = dm::test::make_test_certificate("localhost");
  dm::test::TempDir files;
  const std::string cert_file = files.write("cert.der", cert.der).string();
  struct Way {
    const char* name;
    std::vector<std::string> before;  // the words before the program's
    bool sandboxed = false;           // /dev/null is a read-only file
  };
  const fs::path stand_in = dir_ / "null";
  std::ofstream(stand_in) << "";
  const Way ways[] = {
      {"by its file", {}},
      {"through the loader", {"/lib64/ld-linux-x86-64.so.2"}},
      {"where /dev/null is a read-only file",
       {"unshare", "-m", "--propagation", "private", "sh", "-c",
        fmt::format("mount --bind {} /dev/null && mount -o remount,bind,ro /dev/null && exec \"$@\"",
                    dm::test::shell_word(stand_in.string())),
        "sh"},
       true},
  };
  const fs::path streams[] = {dir_ / "in", dir_ / "out", dir_ / "err"};
  std::ofstream(streams[0]) << "";
  // Named at the end, so that the ways that can run still run.
  std::string not_run;
  for (const Way& way : ways) {
    if (way.sandboxed && ::geteuid() != 0) {
      not_run += fmt::format("not checked {}: a mount namespace of its own needs root\n", way.name);
      continue;
    }
    for (int closed = 0; closed <= 2; ++closed) {
      SCOPED_TRACE(fmt::format("{}, descriptor {} closed", way.name, closed));
      VirtualScreen screen;
      ASSERT_TRUE(start_screen(screen)) << "Xvfb did not start";
      dm::test::ServerScript script;
      script.update_answer = {0x01, 0x00};  // no release
      dm::test::TestServer server(script, cert);

      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      for (int stream = 0; stream <= 2; ++stream) {
        if (stream == closed) {
          posix_spawn_file_actions_addclose(&actions, stream);
        } else {
          posix_spawn_file_actions_addopen(&actions, stream, streams[stream].c_str(),
                                           stream == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
      }
      std::vector<std::string> argv = way.before;
      argv.insert(argv.end(), {DUNMARSH_PROGRAM, "--perf", "--server", server.address(), "--server-name", "localhost",
                               "--cert", cert_file, "--window", "1280x720", "--name", "Ann"});
      // No sound device, as on a machine without one: its warning comes early.
      Child client = spawn_with(
          argv, {"DISPLAY=" + screen.name, "MESA_SHADER_CACHE_DISABLE=true", "SDL_AUDIODRIVER=none"}, actions);
      posix_spawn_file_actions_destroy(&actions);
      ASSERT_GT(client.pid, 0);
      const Window window = wait_for_window(screen.display);
      ASSERT_NE(window, 0u) << "no window appeared";
      const int unready = window_shows(screen.display, window, PASSWORD_RIM, focused_rim);
      EXPECT_EQ(unready, 0) << "the window never showed the ready form: " << unready << " pixels of the rim differ";

      // Its second start keeps the process and its id.
      for (int stream = 0; stream <= 2; ++stream) {
        std::error_code error;
        const fs::path named_file = fs::read_symlink(fmt::format("/proc/{}/fd/{}", client.pid, stream), error);
        if (stream == closed && way.sandboxed) {
          EXPECT_TRUE(named_file.string().starts_with("pipe:")) << "descriptor " << stream << " is " << named_file;
        } else {
          EXPECT_EQ(named_file, stream == closed ? fs::path("/dev/null") : fs::canonical(streams[stream]))
              << "descriptor " << stream << (error ? " is closed" : "");
        }
      }
      if (closed != 1) {
        EXPECT_TRUE(wait_until([&] { return !perf_frame_counts(read_file(streams[1]), 0).empty(); }))
            << "standard output has no \"--perf\" line: " << read_file(streams[1]);
      }
      if (closed != 2) {
        EXPECT_TRUE(wait_until([&] {
          const std::string err = read_file(streams[2]);
          return err.starts_with("warning: no audio device (") &&
                 err.find("), the client stays silent\n") != std::string::npos;
        })) << "standard error has no warning: " << read_file(streams[2]);
      }

      ASSERT_EQ(::kill(client.pid, SIGTERM), 0);
      EXPECT_EQ(client.wait_for_exit(PATIENCE), 0) << "a request to end ends the window";
    }
  }
  if (!not_run.empty()) GTEST_SKIP() << not_run;
}

bool have_weston() { return std::system("command -v weston >/dev/null 2>&1") == 0; }

const char* const WAYLAND_SOCKET_NAME = "dunmarsh-test";

// The compositor's runtime folder, of its own: the socket's whole path must
// fit the 108 bytes of a socket's address, which a long TMPDIR with the
// test's folder under it overruns. Under TMPDIR where the socket fits, else
// under /tmp; removed with the display.
struct RuntimeFolder {
  fs::path path;
  RuntimeFolder() = default;
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  ~RuntimeFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  bool make() {
    std::string pattern = (fs::temp_directory_path() / "dunmarsh-XXXXXX").string();
    if (pattern.size() + 1 + std::strlen(WAYLAND_SOCKET_NAME) >= sizeof(sockaddr_un{}.sun_path))
      pattern = "/tmp/dunmarsh-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    path = pattern;
    return true;
  }
};

// Where a window opens: a virtual X server, or a Wayland compositor of its
// own that shows its windows on one.
struct TestDisplay {
  RuntimeFolder runtime;            // Wayland only; removed once the rest has ended
  VirtualScreen screen;
  Child compositor;                 // Wayland only
  std::vector<std::string> before;  // the words that start the program on it
  // The server whose end takes the display from under the window.
  Child& server() { return compositor.pid > 0 ? compositor : screen.server; }
};

// `dir` holds the compositor's log.
bool start_display(TestDisplay& display, bool wayland, const fs::path& dir) {
  if (!start_screen(display.screen)) return false;
  if (!wayland) {
    display.before = {"env", "DISPLAY=" + display.screen.name};
    return true;
  }
  if (!display.runtime.make()) return false;
  const std::string runtime = display.runtime.path.string();
  // Weston's headless back end has no seat, without which SDL's Wayland
  // start fails; its X one has one.
  display.compositor = spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
                              std::string("--socket=") + WAYLAND_SOCKET_NAME, "--width=1920", "--height=1080"},
                             {"DISPLAY=" + display.screen.name, "XDG_RUNTIME_DIR=" + runtime},
                             dir / "weston.log", true);
  display.before = {"env", "-u", "DISPLAY", "XDG_RUNTIME_DIR=" + runtime,
                    std::string("WAYLAND_DISPLAY=") + WAYLAND_SOCKET_NAME};
  // A compositor that has ended makes no socket: no waiting for it then.
  const fs::path socket = display.runtime.path / WAYLAND_SOCKET_NAME;
  return wait_until([&] { return fs::exists(socket) || !display.compositor.running(); }) && fs::exists(socket);
}

// A connection to the compositor made as a launcher makes it, to be handed
// to the program by its descriptor's number in WAYLAND_SOCKET; open across
// the program's start. -1 when it cannot be made.
int connect_to_compositor(const TestDisplay& display) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (display.runtime.path / WAYLAND_SOCKET_NAME).string();
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// The program on `display` with `env` and `args`, its two streams in `out`
// and `err`.
Child spawn_on(const TestDisplay& display, const std::vector<std::string>& env, const std::vector<std::string>& args,
               const fs::path& out, const fs::path& err) {
  std::vector<std::string> argv = display.before;
  argv.insert(argv.end(), env.begin(), env.end());
  argv.insert(argv.end(), {"MESA_SHADER_CACHE_DISABLE=true", "SDL_AUDIODRIVER=dummy", DUNMARSH_PROGRAM});
  argv.insert(argv.end(), args.begin(), args.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Child child = spawn_with(std::move(argv), {}, actions);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

struct DisplayKind {
  const char* name;
  bool wayland;
};
const DisplayKind DISPLAY_KINDS[] = {{"X", false}, {"Wayland", true}};

// Skips a display kind the machine cannot give, or fails under CI.
#define DM_NEED_DISPLAY(kind)                                                      \
  do {                                                                              \
    if (!have_xvfb()) DM_SKIP_OR_FAIL("Xvfb is not installed");                     \
    if ((kind).wayland && !have_weston()) DM_SKIP_OR_FAIL("weston is not installed"); \
  } while (false)

// The X server or the Wayland compositor ended under a drawing window, asked
// to or killed: the run ends with code 1 and says why, on either back end,
// never as the player's close with code 0. The display named is the one the
// program was given: under Wayland its socket's name, or the number of the
// connection handed to it in WAYLAND_SOCKET, which wins over the name.
TEST_F(Program, AWindowWhoseDisplayIsLostEndsWithTheReasonAndCodeOne) {
  struct Given {
    DisplayKind kind;
    bool handed;  // a connection in WAYLAND_SOCKET
  };
  const Given givens[] = {{DISPLAY_KINDS[0], false}, {DISPLAY_KINDS[1], false}, {DISPLAY_KINDS[1], true}};
  struct End {
    const char* name;
    int signal;
  };
  const End ends[] = {{"asked to end", SIGTERM}, {"killed", SIGKILL}};
  for (const Given& given : givens)
    for (const End& end : ends)
      for (const char* backend : {"vulkan", "gl"}) {
        const DisplayKind& kind = given.kind;
        SCOPED_TRACE(fmt::format("{}{}, its server {}, {}", kind.name, given.handed ? " by WAYLAND_SOCKET" : "",
                                 end.name, backend));
        DM_NEED_DISPLAY(kind);
        TestDisplay display;
        ASSERT_TRUE(start_display(display, kind.wayland, dir_)) << read_file(dir_ / "weston.log");
        std::vector<std::string> env = {std::string("DUNMARSH_GPU_BACKEND=") + backend};
        const int handed = given.handed ? connect_to_compositor(display) : -1;
        if (given.handed) {
          ASSERT_GE(handed, 0) << std::strerror(errno);
          env.push_back(fmt::format("WAYLAND_SOCKET={}", handed));
        }
        const fs::path out = dir_ / "out", err = dir_ / "err";
        Child client = spawn_on(display, env, {"--perf"}, out, err);
        if (handed >= 0) ::close(handed);
        ASSERT_GT(client.pid, 0);
        ASSERT_TRUE(wait_until([&] { return !perf_frame_counts(read_file(out), 0).empty(); }))
            << "the window never drew: " << read_file(err);

        // The test's own connection would end the test with the server.
        XCloseDisplay(display.screen.display);
        display.screen.display = nullptr;
        Child& server = display.server();
        ::kill(server.pid, end.signal);
        ::waitpid(server.pid, nullptr, 0);
        server.pid = -1;
        const int code = client.wait_for_exit(PATIENCE);
        const std::string said = read_file(err);
        EXPECT_EQ(code, 1) << said;
        const std::string named = !kind.wayland  ? display.screen.name
                                  : given.handed ? std::to_string(handed)
                                                 : std::string(WAYLAND_SOCKET_NAME);
        const std::string line = fmt::format("error: the window's event loop failed: lost the connection to the {} "
                                             "display {}\n",
                                             kind.wayland ? "Wayland" : "X", named);
        // Under Wayland the decoration library may say its own lines first.
        EXPECT_TRUE(said.ends_with(line)) << said;
        if (!kind.wayland) {
          EXPECT_EQ(said, line);
        }
      }
}

// Under Wayland too SDL reads a request to end as a quit: that one is still
// the player's, ending with code 0 and no error.
TEST_F(Program, AWaylandWindowAskedToEndEndsWithCodeZero) {
  DM_NEED_DISPLAY(DISPLAY_KINDS[1]);
  TestDisplay display;
  ASSERT_TRUE(start_display(display, true, dir_)) << read_file(dir_ / "weston.log");
  const fs::path out = dir_ / "out", err = dir_ / "err";
  Child client = spawn_on(display, {}, {"--perf"}, out, err);
  ASSERT_GT(client.pid, 0);
  ASSERT_TRUE(wait_until([&] { return !perf_frame_counts(read_file(out), 0).empty(); }))
      << "the window never drew: " << read_file(err);
  ASSERT_EQ(::kill(client.pid, SIGTERM), 0);
  EXPECT_EQ(client.wait_for_exit(PATIENCE), 0) << read_file(err);
  EXPECT_EQ(read_file(err).find("error: "), std::string::npos) << read_file(err);
}

// Where neither a Vulkan nor an OpenGL window can be opened, both refusals
// are named: under X without a Vulkan driver or an OpenGL library, under
// Wayland without a Vulkan driver or an EGL vendor.
TEST_F(Program, AWindowNeitherBackEndCanOpenNamesBothRefusals) {
  const std::string no_vulkan = "Vulkan: Installed Vulkan doesn't implement the VK_KHR_surface extension; OpenGL: ";
  struct Case {
    DisplayKind kind;
    std::string no_opengl;  // the setting that leaves OpenGL without its library
    std::string refusal;    // how the window layer's OpenGL refusal begins
  };
  const Case cases[] = {
      {DISPLAY_KINDS[0], "SDL_OPENGL_LIBRARY=/nonexistent.so", "Failed loading /nonexistent.so"},
      {DISPLAY_KINDS[1], "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json", "Could not get EGL display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.name);
    DM_NEED_DISPLAY(c.kind);
    TestDisplay display;
    ASSERT_TRUE(start_display(display, c.kind.wayland, dir_)) << read_file(dir_ / "weston.log");
    const fs::path out = dir_ / "out", err = dir_ / "err";
    Child client = spawn_on(
        display, {"VK_DRIVER_FILES=/nonexistent.json", "VK_ICD_FILENAMES=/nonexistent.json", c.no_opengl}, {}, out, err);
    ASSERT_GT(client.pid, 0);
    EXPECT_EQ(client.wait_for_exit(PATIENCE), 1);
    const std::string said = read_file(err);
    const std::string line = "error: cannot open the window: " + no_vulkan + c.refusal;
    const std::size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    if (at != std::string::npos) {
      EXPECT_EQ(said.find('\n', at), said.size() - 1) << "the last line: " << said;
    }
  }
}

}  // namespace
