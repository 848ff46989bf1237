/*
 * Tests what surrounds an update: clearing away the files an earlier one left, resolving the
 * program's path, and running the check itself against a scripted server. Each check is started
 * with start_update_check and followed through the progress values its thread sends until the
 * channel closes; the last value is the outcome. The tests then look at the program's directory by
 * name and by content, because an update has to leave the right files there as well as report the
 * right result.
 */
#include "client/update/update_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "client/platform/write_signals.hpp"
#include "protocol/update/keys.hpp"
#include "server/install_process.hpp"
#include "support/release_fixture.hpp"
#include "support/test_server.hpp"

namespace dm::client {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A set, since a directory is listed in no fixed order. Links and folders appear under their own
// names and are not followed or entered.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(RemoveUpdateLeftovers, DeletesOnlyTheOldAndNewFilesOfTheProgram) {
  struct Case {
    std::string name;
    std::string program;
    std::vector<std::string> files;  // made before; a trailing "/" makes a folder holding a file
    std::set<std::string> after;
  };
  // The leftover's name comes from replacing the extension: "x.exe" gives "x.old" and "x.new", so
  // "x.exe.old" stays, while "dunmarsh" has none and just gains one. For a program called
  // "dunmarsh.old" that rule yields the program itself, which must survive. "dunmarsh.older" shows
  // that whole names are compared, not beginnings.
  const std::vector<Case> cases = {
      {"both", "dunmarsh", {"dunmarsh", "dunmarsh.old", "dunmarsh.new", "dunmarsh.older", "other.old"},
       {"dunmarsh", "dunmarsh.older", "other.old"}},
      {"only the new one", "dunmarsh", {"dunmarsh", "dunmarsh.new"}, {"dunmarsh"}},
      {"none", "dunmarsh", {"dunmarsh", "notes.txt"}, {"dunmarsh", "notes.txt"}},
      {"the installer's names: the extension is replaced", "x.exe",
       {"x.exe", "x.exe.old", "x.exe.new", "x.old", "x.new"}, {"x.exe", "x.exe.old", "x.exe.new"}},
      {"a program named like its old file stays", "dunmarsh.old", {"dunmarsh.old", "dunmarsh.new"},
       {"dunmarsh.old"}},
      {"a program named like its new file stays", "dunmarsh.new", {"dunmarsh.new", "dunmarsh.old"},
       {"dunmarsh.new"}},
      {"a folder of that name is left alone", "dunmarsh", {"dunmarsh", "dunmarsh.old/"},
       {"dunmarsh", "dunmarsh.old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    for (const std::string& f : c.files) {
      if (f.ends_with("/")) {
        // The folder has to exist before a file can be written into it. Being filled, it would
        // disappear only under a recursive delete, so its name still being there shows that none
        // took place.
        fs::create_directory(dir.path() / f);
        dir.write(f + "inside", {'x'});
      } else {
        dir.write(f, {'x'});
      }
    }
    remove_update_leftovers(dir.path() / c.program);
    EXPECT_EQ(names_in(dir.path()), c.after);
  }
}

// A start of the game cleans up beside the program again and again while
// another client of the same user installs an update over and over: every
// install ends with the release in place, none finds its files taken away.
TEST(RemoveUpdateLeftovers, ACleanUpWhileAnotherClientInstallsLosesNothingOfTheInstall) {
  // The two differ in length and in every byte, so neither the old program nor a mixture of both
  // can pass for the release.
  const test::Bytes old_program(20'000, 'o');
  const test::Bytes release(60'000, 'n');
  test::TempDir dir;
  const fs::path program = dir.path() / "dunmarsh";
  test::StartGate gate;
  test::ChildProcess installer(gate, [&] {
    for (int round = 0; round < 200; ++round) {
      // Each round puts the old program back by writing it under another name and renaming it over
      // the program, so the path does not show a half-written file in between.
      const fs::path fresh = dir.write("fresh", old_program);
      fs::rename(fresh, program);
      const auto installed = net::install_release(program, release);
      // A failure travels back as the returned text, which said() yields once the installs have
      // ended; the round tells how far they got.
      if (!installed) return fmt::format("install {}: {}", round, text(installed.error()));
      if (test::read_file_bytes(program) != release) return fmt::format("install {}: not the release", round);
    }
    return std::string("all installed");
  });
  gate.open();
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  // The clean-up runs without a pause for as long as the installs last, so that it falls into as
  // many of their stages as it can. The deadline turns an install that hangs into a failure.
  while (!installer.ended()) {
    ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the installs are stuck";
    remove_update_leftovers(program);
  }
  EXPECT_EQ(installer.said(), std::optional<std::string>("all installed"));
}

TEST(RemoveUpdateLeftovers, RemovesALinkNotWhatItPointsTo) {
  test::TempDir dir;
  test::TempDir elsewhere;
  // The target lies in another directory, so names_in below sees the links alone and the target is
  // checked apart.
  const fs::path target = elsewhere.write("precious", {'k', 'e', 'e', 'p'});
  dir.write("dunmarsh", {'x'});
  fs::create_symlink(target, dir.path() / "dunmarsh.old");
  // fs::exists follows links and says false for this one, so a clean-up that asked it first would
  // leave the link behind.
  fs::create_symlink(elsewhere.path() / "gone", dir.path() / "dunmarsh.new");  // dangling
  remove_update_leftovers(dir.path() / "dunmarsh");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"dunmarsh"});
  EXPECT_TRUE(fs::exists(target));
}

TEST(CanonicalProgramPath, ResolvesLinksAndDotsElseKeepsThePath) {
  test::TempDir dir;
  const fs::path real = dir.write("dunmarsh", {'x'});
  fs::create_directory(dir.path() / "bin");
  fs::create_symlink(real, dir.path() / "bin" / "game");
  // The temporary directory may itself be reached through a link, so the expected path is resolved
  // too instead of being put together from dir.path().
  const fs::path canonical = fs::canonical(real);
  struct Case {
    fs::path given;
    fs::path expected;
  };
  // Paths are compared part by part, not by the file they lead to, so "bin/../dunmarsh" matches
  // only once it is resolved. A path with no file cannot be resolved and comes back unchanged.
  const Case cases[] = {
      {dir.path() / "bin" / "game", canonical},
      {dir.path() / "bin" / ".." / "dunmarsh", canonical},
      {dir.path() / "missing", dir.path() / "missing"},
  };
  for (const Case& c : cases) EXPECT_EQ(canonical_program_path(c.given), c.expected) << c.given;
}

// Everything the check sends until its thread ends (at most a minute).
std::vector<net::UpdateProgress> progress_to_the_end(UpdateRun& run) {
  std::vector<net::UpdateProgress> values;
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (!run.progress.closed() && std::chrono::steady_clock::now() < until) {
    for (auto& v : run.progress.drain()) values.push_back(std::move(v));
    std::this_thread::sleep_for(2ms);
  }
  // Values sent between the last drain and the close would be lost without this second one. After
  // a timeout the list may be incomplete, so a caller that depends on the end checks closed()
  // itself.
  for (auto& v : run.progress.drain()) values.push_back(std::move(v));
  return values;
}

TEST(StartUpdateCheck, RunsTheCheckOnItsOwnThreadAndStartsAtChecking) {
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  test::ServerScript script;
  script.update_answer = {0x01, 0x00};  // nothing to install
  test::TestServer server(script, cert);
  const fs::path program = dir.write("dunmarsh", {'o', 'l', 'd'});
  net::UpdateCheck check{net::ServerSettings{server.address(), "localhost", dir.write("cert.der", cert.der)},
                         test::make_release_keys().public_key, std::string(protocol::UPDATE_PLATFORM), program,
                         BUILD_VERSION};

  UpdateRun run = start_update_check(std::move(check));
  // Checking is the state the run begins with and is not sent as progress, which is why the list
  // below holds NoUpdate alone.
  EXPECT_TRUE(std::holds_alternative<net::update_progress::Checking>(run.latest));
  EXPECT_EQ(run.program_path, program);

  const std::vector<net::UpdateProgress> values = progress_to_the_end(run);
  ASSERT_TRUE(run.progress.closed()) << "the update thread ends on its own";
  ASSERT_EQ(values.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<net::update_progress::NoUpdate>(values[0]));
  const auto requests = server.record().update_requests;
  ASSERT_EQ(requests.size(), 1u);
  // Platform and version are written out here, not taken from the constants given to the check, so
  // the request is held to the values themselves.
  EXPECT_EQ(requests[0], net::encode_update_request({"linux-x86_64", 20261201202706}));
}

// A release one version newer, served by the scripted update server, and a
// check of it for a program in `dir`, with the certificate written there.
struct ServedRelease {
  explicit ServedRelease(std::size_t size)
      : keys(test::make_release_keys()),
        release(test::make_release(keys, std::string(protocol::UPDATE_PLATFORM), BUILD_VERSION + 1, size)),
        server(script_of(release), cert) {}
  // Each call writes cert.der into `dir`, so that name belongs to the files the tests expect there
  // afterwards.
  net::UpdateCheck check_of(const test::TempDir& dir, const fs::path& program) const {
    return net::UpdateCheck{net::ServerSettings{server.address(), "localhost", dir.write("cert.der", cert.der)},
                            keys.public_key, std::string(protocol::UPDATE_PLATFORM), program, BUILD_VERSION};
  }
  static test::ServerScript script_of(const test::TestRelease& release) {
    test::ServerScript script;
    script.update_answer = test::answer_stream(release);
    return script;
  }
  // Members are built in the order they are declared: the release needs the keys, and the server
  // needs both the release and the certificate, so `server` has to stay last. It is also the first
  // to be destroyed, while what it was given still exists.
  const test::TestCertificate cert = test::make_test_certificate("localhost");
  const test::ReleaseKeys keys;
  const test::TestRelease release;
  test::TestServer server;
};

// With the program's start-up settings a write past the file-size limit
// fails instead of ending the program, and the update says why; the
// partial file goes and the program stays.
TEST(StartUpdateCheck, AnUpdatePastTheFileSizeLimitFailsWithItsTextAndLeavesTheProgram) {
  // By default a write past the limit raises SIGXFSZ, which would end the test program; once that
  // is ignored the write fails with EFBIG, the "File too large" in the expected text.
  ignore_write_signals();
  const ServedRelease served(300'000);
  test::TempDir dir;
  const test::Bytes old_program{'o', 'l', 'd'};
  const fs::path program = dir.write("dunmarsh", old_program);
  net::UpdateCheck check = served.check_of(dir, program);

  std::vector<net::UpdateProgress> values;
  {
    // The limit lies well under the 300,000 asked for the release. It has to stay in force until
    // the update thread has ended, so the progress is collected inside this block, and it is
    // lifted before the results are read.
    const test::FileSizeLimit limit(100'000);
    UpdateRun run = start_update_check(std::move(check));
    values = progress_to_the_end(run);
  }
  ASSERT_FALSE(values.empty());
  const auto* failed = std::get_if<net::update_progress::Failed>(&values.back());
  ASSERT_NE(failed, nullptr) << "outcome " << values.back().index();
  EXPECT_EQ(failed->text,
            "Update failed: can't write next to the game (File too large): download the new version by hand");
  std::ifstream in(program, std::ios::binary);
  EXPECT_EQ(test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), old_program);
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"cert.der", "dunmarsh"}));
}


// Another client of this user installed the release while this one
// downloaded it: the check ends as Installed and keeps what that install
// kept, the program before the update as the old file.
TEST(StartUpdateCheck, AReleaseAnotherClientInstalledMeanwhileEndsAsInstalled) {
  const ServedRelease served(200'000);
  test::TempDir dir;
  // The directory starts as a finished install leaves it: the release in the program's place and
  // the earlier program beside it. The check still carries BUILD_VERSION, so the server's release
  // counts as newer and is fetched.
  const fs::path program = dir.write("dunmarsh", served.release.program);
  const test::Bytes before_the_update{'o', 'l', 'd'};
  dir.write("dunmarsh.old", before_the_update);

  UpdateRun run = start_update_check(served.check_of(dir, program));
  const std::vector<net::UpdateProgress> values = progress_to_the_end(run);
  ASSERT_FALSE(values.empty());
  const auto* installed = std::get_if<net::update_progress::Installed>(&values.back());
  ASSERT_NE(installed, nullptr) << "outcome " << values.back().index();
  EXPECT_EQ(installed->version, BUILD_VERSION + 1);
  EXPECT_EQ(test::read_file_bytes(program), served.release.program);
  // Had the program been put aside a second time, the old file would now hold the release and the
  // earlier program would be gone.
  EXPECT_EQ(test::read_file_bytes(dir.path() / "dunmarsh.old"), before_the_update);
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"cert.der", "dunmarsh", "dunmarsh.old"}));
}

}  // namespace
}  // namespace dm::client
