#include "server/update_client.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "protocol/wire/frame.hpp"
#include "server/install_process.hpp"
#include "support/release_fixture.hpp"
#include "support/test_server.hpp"

namespace dm::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(InstallError, EachKindHasItsLine) {
  const std::pair<InstallError, std::string_view> cases[] = {
      {{InstallError::Kind::System, "Permission denied"}, "Permission denied"},
      {{InstallError::Kind::Stopped, {}}, "stopped after a step"},
      {{InstallError::Kind::NameIsNew, {}}, "the program's own name ends in \".new\""},
      {{InstallError::Kind::NameIsOld, {}}, "the program's own name ends in \".old\""},
  };
  for (const auto& [error, want] : cases) EXPECT_EQ(text(error), want);
}
using namespace update_progress;

constexpr std::uint64_t RUNNING = 20261201202706;
constexpr std::uint64_t NEWER = 20261224093000;
const std::string PLATFORM(protocol::UPDATE_PLATFORM);

test::Bytes read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return test::Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program folder and an update run against a scripted server.
struct UpdateRun {
  test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  fs::path program;
  const test::Bytes old_program{'o', 'l', 'd'};

  explicit UpdateRun(const std::string& name = "dunmarsh") : program(dir.path() / name) {
    dir.write(name, old_program);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  std::vector<UpdateProgress> run(const test::ServerScript& script, const protocol::Ed25519PublicKey& key,
                                  UpdateLimits limits = {}) {
    test::TestServer server(script, cert);
    return run_against(server, key, limits);
  }
  // Against a server the caller keeps, to look at it after the check.
  std::vector<UpdateProgress> run_against(const test::TestServer& server, const protocol::Ed25519PublicKey& key,
                                          UpdateLimits limits = {}) {
    UpdateCheck check{ServerSettings{server.address(), "localhost", dir.write("cert.der", cert.der)}, key, PLATFORM,
                      program, RUNNING};
    auto [sender, receiver] = base::make_channel<UpdateProgress>();
    std::thread thread(run_update_thread, std::move(check), std::move(sender), limits);
    thread.join();
    requests = server.record().update_requests;
    auto values = receiver.drain();
    EXPECT_TRUE(receiver.closed()) << "the thread's end disconnects the channel";
    return values;
  }
  std::vector<test::Bytes> requests;
};

std::string outcome_text(const std::vector<UpdateProgress>& values) {
  if (values.empty()) return "nothing";
  const auto& last = values.back();
  if (const auto* f = std::get_if<Failed>(&last)) return f->text;
  if (std::holds_alternative<NoUpdate>(last)) return "no update";
  if (const auto* i = std::get_if<Installed>(&last)) return "installed " + std::to_string(i->version);
  return "unfinished";
}

TEST(EncodeUpdateRequest, PreambleThenOneFrameOfPlatformAndVersion) {
  const auto windows = encode_update_request({"windows-x86_64", 20261201202706});
  const test::Bytes tail = {0x92, 0x9C, 0xCD, 0xED, 0xD6, 0xCD, 0x04};
  ASSERT_EQ(windows.size(), 35u);
  EXPECT_EQ(std::string(windows.begin(), windows.begin() + 12), "kvr-update/1");
  EXPECT_EQ(windows[12], 0x16);
  EXPECT_EQ(windows[13], 0x0E);
  EXPECT_EQ(std::string(windows.begin() + 14, windows.begin() + 28), "windows-x86_64");
  EXPECT_EQ(test::Bytes(windows.begin() + 28, windows.end()), tail);
}

TEST(UpdateClient, DownloadsChecksAndSwapsInASignedRelease) {
  const auto keys = test::make_release_keys();
  // Larger than the pieces the new file is written in, and one byte past a
  // whole number of them: every piece and the last byte must reach the file.
  const auto release = test::make_release(keys, PLATFORM, NEWER, (2u << 20) + 1);
  test::ServerScript script;
  script.update_answer = test::answer_stream(release);
  script.update_piece = 40'000;
  UpdateRun run;
  const auto old_file = run.dir.write("dunmarsh.old", {'s', 't', 'a', 'l', 'e'});

  const auto values = run.run(script, keys.public_key);
  ASSERT_EQ(outcome_text(values), "installed " + std::to_string(NEWER));
  std::uint64_t last_received = 0;
  std::size_t downloads = 0;
  for (const auto& v : values) {
    if (const auto* d = std::get_if<Downloading>(&v)) {
      EXPECT_GT(d->received, last_received);
      EXPECT_EQ(d->total, release.packed.size());
      EXPECT_EQ(d->version, NEWER);
      last_received = d->received;
      ++downloads;
    }
  }
  EXPECT_EQ(last_received, release.packed.size());
  EXPECT_GT(downloads, 1u) << "the package came in several pieces";
  ASSERT_GE(values.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Installing>(values[values.size() - 2]));

  const test::Bytes installed = read_all(run.program);
  EXPECT_EQ(installed.size(), release.program.size());
  EXPECT_TRUE(installed == release.program) << "the program file holds the release byte for byte";
  EXPECT_EQ(read_all(old_file), run.old_program) << "the previous program replaces an earlier old file";
  EXPECT_FALSE(fs::exists(run.dir.path() / "dunmarsh.new"));
  EXPECT_EQ(fs::status(run.program).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

  ASSERT_EQ(run.requests.size(), 1u);
  EXPECT_EQ(run.requests.front(), encode_update_request({"linux-x86_64", RUNNING}));
}

TEST(UpdateClient, RefusesABadReleaseAndReplacesNothing) {
  const auto keys = test::make_release_keys();
  const auto stranger = test::make_release_keys();
  const auto release = test::make_release(keys, PLATFORM, NEWER, 20'000);
  const auto n = release.packed.size();
  struct Case {
    std::string name;
    std::function<void(protocol::ReleaseAnnouncement&, test::Bytes& packed)> change;
    std::string text;
    std::optional<bool> downloads;  // none: either, as the bytes come in one piece or more
  };
  const auto resign = [&](protocol::ReleaseAnnouncement& a) { test::sign_release(keys, PLATFORM, a); };
  const std::vector<Case> cases = {
      {"same version", [&](auto& a, auto&) { a.version = RUNNING; resign(a); },
       "Update failed: the update is not newer than this version", false},
      {"unpacked size over the limit", [&](auto& a, auto&) { a.size = protocol::MAX_RELEASE_SIZE + 1; resign(a); },
       "Update failed: the update has the wrong size", false},
      {"packed size over the limit", [&](auto& a, auto&) { a.second_size = protocol::MAX_RELEASE_SIZE + 1; },
       "Update failed: the update has the wrong size", false},
      // At the limit the sizes pass and the download goes on, to fail on the
      // bytes that do not come.
      {"unpacked size at the limit",
       [&](auto& a, auto& p) {
         a.size = protocol::MAX_RELEASE_SIZE;
         resign(a);
         p.pop_back();
       },
       "Update failed: the update has the wrong size", true},
      {"packed size at the limit", [&](auto& a, auto&) { a.second_size = protocol::MAX_RELEASE_SIZE; },
       "Update failed: the update has the wrong size", true},
      {"digest", [&](auto& a, auto&) { a.digest[5] ^= 1; resign(a); }, "Update failed: the update arrived damaged",
       true},
      {"signature", [&](auto& a, auto&) { test::sign_release(stranger, PLATFORM, a); },
       "Update failed: the update is not signed by the game's key", true},
      {"other platform", [&](auto& a, auto&) { test::sign_release(keys, "windows-x86_64", a); },
       "Update failed: the update is not signed by the game's key", true},
      {"announced one byte longer", [&](auto& a, auto&) { a.size += 1; resign(a); },
       "Update failed: the update has the wrong size", true},
      {"package unpacks longer than announced", [&](auto& a, auto&) { a.size -= 1; resign(a); },
       "Update failed: the update has the wrong size", true},
      {"one byte more than the packed size", [&](auto&, auto& p) { p.push_back(0); },
       "Update failed: the update is longer than announced", std::nullopt},
      {"one byte fewer", [&](auto&, auto& p) { p.pop_back(); }, "Update failed: the update has the wrong size", true},
      {"three bytes", [&](auto& a, auto& p) { p.resize(3); a.second_size = 3; },
       "Update failed: the update arrived damaged", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = release.announcement;
    auto packed = release.packed;
    c.change(a, packed);
    test::ServerScript script;
    script.update_answer = test::announcement_frame(a);
    script.update_answer.insert(script.update_answer.end(), packed.begin(), packed.end());
    UpdateRun run;
    const auto values = run.run(script, keys.public_key);
    EXPECT_EQ(outcome_text(values), c.text);
    const bool downloaded = std::any_of(values.begin(), values.end(),
                                        [](const auto& v) { return std::holds_alternative<Downloading>(v); });
    if (c.downloads) {
      EXPECT_EQ(downloaded, *c.downloads) << "refused before the download, or only after it";
    }
    EXPECT_EQ(read_all(run.program), run.old_program);
    EXPECT_FALSE(fs::exists(run.dir.path() / "dunmarsh.old"));
    EXPECT_FALSE(fs::exists(run.dir.path() / "dunmarsh.new"));
  }
  (void)n;
}

// The swap would overwrite or delete the program it means to keep.
TEST(UpdateClient, AProgramNamedLikeItsNewOrOldFileIsNotReplaced) {
  const auto keys = test::make_release_keys();
  const auto release = test::make_release(keys, PLATFORM, NEWER, 2'000);
  const std::pair<std::string, std::string> cases[] = {{"dunmarsh.new", "new"}, {"dunmarsh.old", "old"}};
  for (const auto& [name, ending] : cases) {
    SCOPED_TRACE(name);
    test::ServerScript script;
    script.update_answer = test::announcement_frame(release.announcement);
    script.update_answer.insert(script.update_answer.end(), release.packed.begin(), release.packed.end());
    UpdateRun run(name);
    const auto values = run.run(script, keys.public_key);
    EXPECT_EQ(outcome_text(values), "Update failed: can't write next to the game (the program's own name ends in \"." +
                                        ending + "\"): download the new version by hand");
    EXPECT_EQ(read_all(run.program), run.old_program);
    EXPECT_EQ(std::distance(fs::directory_iterator(run.dir.path()), fs::directory_iterator{}), 2)
        << "only the program and the certificate";
  }
}

// Every answer of the ask, and how the link ends after it as the server
// sees it: answers 0 and 1 and an announcement refused before its download
// end the server's part normally, and the client closes with code 0 and no
// reason; an answer it cannot read is dropped without a word, which the
// server sees only once its own idle time-out has passed.
TEST(UpdateClient, EachAnswerEndsTheLinkAsItsStepDoes) {
  const auto keys = test::make_release_keys();
  auto not_newer = test::make_release(keys, PLATFORM, NEWER, 2'000).announcement;
  not_newer.version = RUNNING;
  test::sign_release(keys, PLATFORM, not_newer);
  struct Case {
    const char* name;
    test::Bytes answer;
    std::string outcome;
    bool closed;  // else dropped
  };
  const std::vector<Case> cases = {
      {"answer 0", {0x01, 0x00}, "no update", true},
      {"answer 1", {0x01, 0x01}, "no update", true},
      {"answer 2 no newer than this version", test::announcement_frame(not_newer),
       "Update failed: the update is not newer than this version", true},
      {"answer 3", {0x01, 0x03}, "no update", false},
      {"answer 2 cut short", {0x02, 0x02, 0x05}, "no update", false},
      {"a frame the stream ends inside", {0x02, 0x02}, "no update", false},
      {"a frame length the stream ends inside", {0x81}, "no update", false},
  };
  // All the servers at once, so the dropped links' time-outs pass together.
  std::vector<std::unique_ptr<UpdateRun>> runs;
  std::vector<std::unique_ptr<test::TestServer>> servers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ServerScript script;
    script.update_answer = c.answer;
    runs.push_back(std::make_unique<UpdateRun>());
    servers.push_back(std::make_unique<test::TestServer>(script, runs.back()->cert));
    const auto values = runs.back()->run_against(*servers.back(), keys.public_key);
    EXPECT_EQ(outcome_text(values), c.outcome);
    EXPECT_EQ(values.size(), 1u) << "the outcome alone";
    EXPECT_EQ(read_all(runs.back()->program), runs.back()->old_program);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(servers[i]->wait_for([](const test::ServerRecord& r) { return r.ended_connections >= 1; }, 60s))
        << "the server's side of the link ended";
    const test::ServerRecord record = servers[i]->record();
    using Closes = std::vector<std::pair<std::uint64_t, std::string>>;
    const Closes closes = cases[i].closed ? Closes{{0, ""}} : Closes{};
    EXPECT_EQ(record.client_closes, closes) << "closed with code 0 and no reason, or dropped";
    EXPECT_EQ(record.update_requests.size(), 1u);
  }
}

// The ask's limit is its own: a server that never answers, or that answers
// only after the limit, ends the check quietly however long the download's
// own bound is; an answer that came later would show its refusal.
TEST(UpdateClient, AServerThatDoesNotAnswerWithinTheAskLimitEndsTheCheckQuietly) {
  EXPECT_EQ(UpdateLimits{}.ask, 5000ms);
  const auto keys = test::make_release_keys();
  auto not_newer = test::make_release(keys, PLATFORM, NEWER, 2'000).announcement;
  not_newer.version = RUNNING;
  test::sign_release(keys, PLATFORM, not_newer);
  UpdateLimits limits;
  limits.ask = 300ms;
  limits.download_idle = 30s;
  struct Case {
    const char* name;
    std::function<void(test::ServerScript&)> answers;
  };
  const Case cases[] = {
      {"never", [](test::ServerScript& s) { s.update_silent = true; }},
      {"one byte, then the rest after 8 s",
       [&](test::ServerScript& s) {
         s.update_answer = test::announcement_frame(not_newer);
         s.update_piece = 1;
         s.update_hold = test::stall_after(1, 8s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ServerScript script;
    c.answers(script);
    UpdateRun run;
    const auto start = std::chrono::steady_clock::now();
    const auto values = run.run(script, keys.public_key, limits);
    EXPECT_GE(std::chrono::steady_clock::now() - start, limits.ask) << "not before the limit";
    EXPECT_EQ(outcome_text(values), "no update");
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(run.requests.size(), 1u) << "the question was asked";
    EXPECT_EQ(read_all(run.program), run.old_program);
  }
}

// The idle bound counts afresh at each read: a server that stops sending
// part way, the connection kept, cuts the update once no byte has come for
// the bound; one that dribbles, every gap well within the bound and the
// whole longer than it, goes on to the end. The ask's limit is far longer
// than the stall, and the stall shorter than the link's own idle time-out:
// a download that waited by either would come to its end.
TEST(UpdateClient, ADownloadThatBringsNoByteForTheIdleLimitIsCut) {
  EXPECT_EQ(UpdateLimits{}.download_idle, 10s) << "the link's own idle time-out";
  UpdateLimits limits;
  limits.ask = 30s;
  limits.download_idle = 1s;
  constexpr auto STALL = 8s;
  const auto keys = test::make_release_keys();
  const auto release = test::make_release(keys, PLATFORM, NEWER, 60'000);
  struct Case {
    const char* name;
    bool stalls;
    std::string outcome;
  };
  const Case cases[] = {
      {"stops sending half way", true, "Update failed: the update was cut: can't receive: timed out"},
      {"dribbles for longer than the limit", false, "installed " + std::to_string(NEWER)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A dribble's fifteen gaps are a tenth of the bound each.
    const test::ServerScript script = c.stalls ? test::stalling_download(release, STALL)
                                               : test::dribbling_download(release, limits.download_idle / 10);
    UpdateRun run;
    const auto start = std::chrono::steady_clock::now();
    const auto values = run.run(script, keys.public_key, limits);
    EXPECT_GE(std::chrono::steady_clock::now() - start, limits.download_idle) << "not before the limit";
    EXPECT_EQ(outcome_text(values), c.outcome);
    std::vector<std::uint64_t> received;
    for (const auto& v : values) {
      if (const auto* d = std::get_if<Downloading>(&v)) received.push_back(d->received);
    }
    ASSERT_FALSE(received.empty());
    EXPECT_GT(received.size(), 1u) << "the package came in pieces";
    if (c.stalls) {
      EXPECT_LT(received.back(), release.packed.size()) << "cut part way";
      EXPECT_EQ(read_all(run.program), run.old_program);
      EXPECT_FALSE(fs::exists(run.dir.path() / "dunmarsh.new"));
    } else {
      EXPECT_EQ(received.back(), release.packed.size());
      EXPECT_TRUE(read_all(run.program) == release.program);
    }
  }
}

TEST(UnpackRelease, OneFrameWithinTheWindowAndTheSizeBound) {
  const test::Bytes program(5000, 'z');
  const auto small_window = test::pack_with_window(program, 20);
  const auto big_window = test::pack_with_window(program, 28);
  const auto packed = test::make_release(test::make_release_keys(), PLATFORM, NEWER, 5000);
  test::Bytes skippable = {0x50, 0x2A, 0x4D, 0x18, 0, 0, 0, 0};
  skippable.insert(skippable.end(), small_window.begin(), small_window.end());

  auto ok = unpack_release(small_window, program.size());
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, program);
  ASSERT_EQ(big_window[4] & 0x20, 0) << "not a single-segment frame";
  ASSERT_EQ(big_window[5] >> 3, 28 - 10) << "the frame header asks for a 256 MiB window";
  ASSERT_FALSE(unpack_release(big_window, program.size()));
  EXPECT_EQ(unpack_release(big_window, program.size()).error(), protocol::ReleaseVerdict::Damaged);
  for (const auto& bad : {skippable, test::Bytes(small_window.begin(), small_window.end() - 1), test::Bytes{0x28}}) {
    const auto refused = unpack_release(bad, program.size());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), protocol::ReleaseVerdict::Damaged);
  }
  // An overlong result is cut one byte past the announced size.
  auto overlong = unpack_release(small_window, 100);
  ASSERT_TRUE(overlong);
  EXPECT_EQ(overlong->size(), 101u);
  EXPECT_EQ(unpack_release(packed.packed, 5000).value(), packed.program);
}

TEST(ProgramPaths, NewAndOldFilesSitBesideTheProgram) {
  const std::pair<fs::path, std::string> cases[] = {
      {"/opt/game/dunmarsh", "/opt/game/dunmarsh."},
      {"/opt/game/dunmarsh.exe", "/opt/game/dunmarsh."},
      {"/opt/game.d/dunmarsh", "/opt/game.d/dunmarsh."},
  };
  for (const auto& [program, stem] : cases) {
    EXPECT_EQ(new_program_path(program), fs::path(stem + "new"));
    EXPECT_EQ(old_program_path(program), fs::path(stem + "old"));
  }
}

// A full disk takes the part of the new file that fits; under a file-size
// limit a write comes up short before the next one fails; a swap can fail
// on a name it cannot clear. Either way the program stays as it was, and no
// part of the new one is left to hold its room on the disk.
TEST(InstallRelease, AFailedInstallLeavesTheProgramAndNoNewFile) {
  const test::Bytes old_program{'o', 'l', 'd'};
  const test::Bytes release(50'000, 'n');
  const auto mode = fs::perms::owner_all | fs::perms::group_read;
  struct Case {
    const char* name;
    InstallFaults faults;
    bool old_name_taken;  // a folder that holds a file sits at the "old" name
    std::string text;
    std::optional<rlim_t> file_size_limit = std::nullopt;
  };
  const Case cases[] = {
      {"full disk", {.room = 20'000}, false, "No space left on device"},
      {"full disk at the first byte", {.room = 0}, false, "No space left on device"},
      {"the old name cannot be cleared", {}, true, "Directory not empty"},
      {"a write cut short by the file-size limit", {}, false, "File too large", 20'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path program = dir.write("dunmarsh", old_program);
    fs::permissions(program, mode);
    std::set<std::string> before = {"dunmarsh"};
    if (c.old_name_taken) {
      fs::create_directory(dir.path() / "dunmarsh.old");
      dir.write("dunmarsh.old/kept", {'k'});
      before.insert("dunmarsh.old");
    }
    const auto installed = [&] {
      std::optional<test::FileSizeLimit> limit;
      if (c.file_size_limit) limit.emplace(*c.file_size_limit);
      return install_release(program, release, c.faults);
    }();
    ASSERT_FALSE(installed);
    EXPECT_EQ(text(installed.error()), c.text);
    EXPECT_EQ(read_all(program), old_program);
    EXPECT_EQ(fs::status(program).permissions(), mode);
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir.path())) after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
  }
}

// A crash between any two steps of the swap leaves a whole program at the
// program's path: the old one until the new one takes its place in one step.
TEST(SwapInProgram, LeavesAProgramAtItsPathAfterEveryStep) {
  using enum SwapStep;
  const test::Bytes old_program{'o', 'l', 'd'}, new_program{'n', 'e', 'w'};
  struct Case {
    bool no_hard_link;
    std::vector<SwapStep> steps;
  };
  const Case cases[] = {
      {false, {OldRemoved, OldLinked, NewMoved, FolderFlushed}},
      // Without hard links the program is moved aside for a moment.
      {true, {OldRemoved, OldMoved, NewMoved, FolderFlushed}},
  };
  for (const Case& c : cases) {
    for (std::size_t stop_at = 0; stop_at < c.steps.size(); ++stop_at) {
      SCOPED_TRACE(::testing::Message() << "no hard link " << c.no_hard_link << ", stopped after step " << stop_at);
      test::TempDir dir;
      const fs::path program = dir.write("dunmarsh", old_program);
      dir.write("dunmarsh.new", new_program);
      dir.write("dunmarsh.old", {'s', 't', 'a', 'l', 'e'});
      std::vector<SwapStep> seen;
      SwapFaults faults{c.no_hard_link, [&](SwapStep step) {
                          seen.push_back(step);
                          const test::Bytes now = read_all(program);
                          if (step != OldMoved) {
                            EXPECT_EQ(now, step == NewMoved || step == FolderFlushed ? new_program : old_program)
                                << "after step " << seen.size();
                          }
                          return seen.size() <= stop_at;
                        }};
      EXPECT_FALSE(swap_in_program(program, faults).has_value()) << "a stop ends the swap as a crash would";
      EXPECT_EQ(seen, std::vector<SwapStep>(c.steps.begin(), c.steps.begin() + static_cast<std::ptrdiff_t>(stop_at) + 1));
    }
    test::TempDir dir;
    const fs::path program = dir.write("dunmarsh", old_program);
    dir.write("dunmarsh.new", new_program);
    ASSERT_TRUE(swap_in_program(program, SwapFaults{c.no_hard_link, {}}).has_value());
    EXPECT_EQ(read_all(program), new_program);
    EXPECT_EQ(read_all(dir.path() / "dunmarsh.old"), old_program);
    EXPECT_FALSE(fs::exists(dir.path() / "dunmarsh.new"));
  }
}


// Two starts of the game that find the same update install it at once, one
// of them killed at a random moment of its install. The program is at every
// look the old one or the whole release; the install that lives on says it
// is done, having found the release in place or put it there itself.
TEST(InstallRelease, TwoProcessesInstallingOneReleaseLeaveTheOldOrTheWholeNewProgram) {
  const test::Bytes old_program(100'000, 'o');
  test::Bytes release(300'000);
  for (std::size_t i = 0; i < release.size(); ++i) release[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const auto mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  test::TempDir dir;
  const fs::path program = dir.path() / "dunmarsh";
  const auto put_back_old = [&] {
    // Renamed into place, as the program would stand before an update.
    const fs::path fresh = dir.write("fresh", old_program);
    fs::permissions(fresh, mode);
    fs::rename(fresh, program);
  };
  std::mt19937 random(20261226);
  test::Bytes now;
  // Where the file system keeps no locks, or makes no unnamed file, the
  // installs still never cut the program short.
  struct Mode {
    const char* name;
    InstallFaults faults;
  };
  const Mode modes[] = {
      {"locked, unnamed file", {}},
      {"no lock", {.no_lock = true}},
      {"locked, no unnamed file", {.no_unnamed = true}},
      {"no lock, no unnamed file", {.no_lock = true, .no_unnamed = true}},
  };
  for (const Mode& mode_of_system : modes) {
    const auto install = [&] {
      auto installed = install_release(program, release, mode_of_system.faults);
      return installed ? std::string("Installed") : text(installed.error());
    };
    std::chrono::microseconds one_install{0};
    for (int round = 0; round < 100; ++round) {
      SCOPED_TRACE(::testing::Message() << mode_of_system.name << ", round " << round);
      put_back_old();
      test::StartGate gate;
      test::ChildProcess survivor(gate, install);
      test::ChildProcess victim(gate, install);
      // The first round, never killed, times an install for the others.
      const bool kill = round > 0;
      const auto start = std::chrono::steady_clock::now();
      const auto kill_at = start + std::chrono::microseconds(
                                       std::uniform_int_distribution<std::int64_t>(0, one_install.count())(random));
      const auto give_up = start + 60s;
      gate.open();
      bool killed = false;
      bool both_ended = false;
      while (!both_ended) {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the installs are stuck";
        test::read_file_bytes(program, now);
        ASSERT_TRUE(now == old_program || now == release) << "the program is " << now.size() << " bytes of neither";
        if (kill && !killed && std::chrono::steady_clock::now() >= kill_at) {
          victim.kill();
          killed = true;
        }
        both_ended = survivor.ended() & victim.ended();
      }
      if (!kill)
        one_install = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
      EXPECT_EQ(survivor.said(), std::optional<std::string>("Installed"));
      if (victim.said()) {
        EXPECT_EQ(*victim.said(), "Installed") << "an install that ended by itself";
      }
      test::read_file_bytes(program, now);
      ASSERT_EQ(now, release);
      EXPECT_EQ(fs::status(program).permissions(), mode);
    }
  }
}

// Any process that can read the program's folder can hold its lock, one of
// another user too: an install waits for it a while, then goes on as where
// the file system keeps no locks, and still installs the whole release.
TEST(InstallRelease, ALockHeldForGoodHoldsTheInstallOnlyForItsWait) {
  const test::Bytes release(50'000, 'n');
  test::TempDir dir;
  const fs::path program = dir.write("dunmarsh", {'o', 'l', 'd'});
  const int holder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  auto installing = std::async(std::launch::async, [&] {
    return install_release(program, release, {.lock_wait = std::chrono::milliseconds(200)});
  });
  // Generous: only a wait without bound takes this long.
  const bool ended = installing.wait_for(30s) == std::future_status::ready;
  ::close(holder);
  ASSERT_TRUE(ended) << "the install waits for the lock without bound";
  const auto installed = installing.get();
  ASSERT_TRUE(installed) << text(installed.error());
  EXPECT_EQ(read_all(program), release);
}

}  // namespace
}  // namespace dm::net
