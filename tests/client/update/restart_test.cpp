#include "client/update/restart.hpp"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace dm::client {
namespace {

namespace fs = std::filesystem;

TEST(RestartError, EachKindHasItsLine) {
  const std::pair<RestartError, std::string_view> cases[] = {
      {{RestartError::Kind::System, ENOENT}, "No such file or directory"},
      {{RestartError::Kind::System, EACCES}, "Permission denied"},
      {{RestartError::Kind::ArgumentsUnknown, 0}, "the program's arguments are unknown"},
      {{RestartError::Kind::NotBuilt, 0}, "starting a program is not built for this system"},
  };
  for (const auto& [error, want] : cases) {
    EXPECT_EQ(text(error), want);
    EXPECT_EQ(fmt::format("{}", error), want);
  }
}

// A throw-away directory for one test.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("dm_restart_" + std::to_string(::getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// The file once it ends with "end"; what was last seen when it never does.
std::string wait_for_file(const fs::path& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string text;
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.find("end\n") != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

TEST(ProcessArguments, AreThoseThisProcessWasGiven) {
  const std::vector<std::string> argv = testing::internal::GetArgvs();
  const auto arguments = process_arguments();
  ASSERT_TRUE(arguments.has_value());
  EXPECT_EQ(*arguments, std::vector<std::string>(argv.begin() + 1, argv.end()));
  const auto self = running_program_path();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(self->is_absolute());
  EXPECT_TRUE(fs::exists(*self));
}

// The listing of mapped files gives a file system's own device; stat gives
// a btrfs subvolume's own instead (here 0:2d and 0:2e on one file system
// listed as 00:2c), so the file is told by the mapped file's own status
// where the system gives it, else by the file system the mount table puts
// each candidate on.
TEST(MappedFile, IsToldWhereverStatsDeviceDiffers) {
  const std::string ext4 = "55ff65753000-55ff65754000 r--p 00000000 fe:00 10953942                   /work/dunmarsh";
  const std::string btrfs = "5559d1575000-5559d1576000 r--p 00000000 00:2c 257                        /m/dunmarsh";
  const std::uint64_t disk = makedev(0xfe, 0), top = makedev(0, 0x2d), sub = makedev(0, 0x2e),
                      whole = makedev(0, 0x2c);
  const FileStatus program{top, 257, whole};
  struct Case {
    const char* name;
    const std::string& line;
    std::optional<FileStatus> mapped;
    FileStatus candidate;
    bool is;
  };
  const Case cases[] = {
      {"stat's device is the listed one", ext4, std::nullopt, {disk, 10953942, disk}, true},
      {"and the mount table is not read", ext4, std::nullopt, {disk, 10953942, std::nullopt}, true},
      {"a subvolume's file by its own status", btrfs, program, program, true},
      {"a subvolume's file by its mount", btrfs, std::nullopt, program, true},
      {"a subvolume's file whose mount is untold, by its inode alone", btrfs, std::nullopt, {top, 257, std::nullopt},
       false},
      {"one in a second subvolume, by its own status", btrfs, FileStatus{sub, 257, whole}, {sub, 257, whole}, true},
      {"a file beside it", btrfs, program, {top, 258, whole}, false},
      {"a file beside it, by its mount", btrfs, std::nullopt, {top, 258, whole}, false},
      {"the same inode in another subvolume", btrfs, program, {sub, 257, whole}, false},
      {"the same inode on another file system", btrfs, std::nullopt, {disk, 257, disk}, false},
      {"the same inode where the mount table puts it elsewhere", btrfs, std::nullopt, {whole, 257, disk}, false},
      {"a status that is not the listed file's", ext4, FileStatus{disk, 332383, disk}, {disk, 332383, disk}, false},
      {"no file", "7ffd1c2e1000-7ffd1c302000 rw-p 00000000 00:00 0                          [stack]", std::nullopt,
       {0, 0, 0}, false},
      {"no line", "", std::nullopt, {disk, 10953942, disk}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_mapped_file(c.line, c.mapped, c.candidate), c.is) << c.name;
}

// A program that writes its arguments, one "[arg]" a line, then the password
// its environment holds, then "end".
fs::path argument_writer(const TempDir& dir, const fs::path& out) {
  const fs::path script = dir.path / "writer";
  std::ofstream s(script);
  s << "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; printf '<%s>\\n' \"$DUNMARSH_PASSWORD\"; "
    << "echo end; } > '" << out.string() << ".part'\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
  s.close();
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST(StartProgram, HandsThePasswordToTheNewProcessAloneInItsEnvironment) {
  TempDir dir;
  const fs::path out = dir.path / "args";
  const fs::path script = argument_writer(dir, out);
  // A password this process holds in its own environment is not passed on.
  ASSERT_EQ(::setenv(PASSWORD_VARIABLE, "stale", 1), 0);
  struct Case {
    std::string_view password;
    std::string written;
  };
  const Case cases[] = {
      {"Hunter2 Secret", "[--password]\n[]\n<Hunter2 Secret>\nend\n"},
      {"", "[--password]\n[]\n<>\nend\n"},
  };
  for (const Case& c : cases) {
    fs::remove(out);
    ASSERT_TRUE(start_program(script, {"--password", ""}, c.password).has_value());
    EXPECT_EQ(wait_for_file(out), c.written);
  }
  EXPECT_STREQ(std::getenv(PASSWORD_VARIABLE), "stale") << "this process's own environment is left as it was";
  ::unsetenv(PASSWORD_VARIABLE);
}

TEST(StartProgram, PassesTheArgumentsExactly) {
  TempDir dir;
  const fs::path script = dir.path / "program";
  const fs::path out = dir.path / "args";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
      << ".part'\necho end >> '" << out.string() << ".part'\nmv '" << out.string() << ".part' '" << out.string()
      << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  ASSERT_TRUE(start_program(script, {"--name", "x", "two words", ""}).has_value());
  EXPECT_EQ(wait_for_file(out), "[--name]\n[x]\n[two words]\n[]\nend\n");
}

TEST(StartProgram, AMissingFileIsTheSystemsError) {
  TempDir dir;
  const auto started = start_program(dir.path / "absent", {"--name", "x"});
  ASSERT_FALSE(started.has_value());
  EXPECT_EQ(client::text(started.error()), "No such file or directory");
}

// Last: the arguments kept here stay for the rest of the process.
TEST(RestartProgram, EmptiesThePasswordWordsLeavesOutHiddenWordsAndHandsOverThePassword) {
  TempDir dir;
  const fs::path out = dir.path / "args";
  const fs::path script = argument_writer(dir, out);
  struct Case {
    std::vector<std::string> given;
    std::vector<std::size_t> password_words, hidden_words;
    std::optional<std::string> password;
    std::vector<std::string> kept;  // no secret among them
    std::string written;
  };
  const Case cases[] = {
      {{"--password", "first", "--name", "ann", "--password", "Hunter2Secret"}, {1, 5}, {}, "Hunter2Secret",
       {"--password", "", "--name", "ann", "--password", ""},
       "[--password]\n[]\n[--name]\n[ann]\n[--password]\n[]\n<Hunter2Secret>\nend\n"},
      {{"--password=Other", "--name", "ann", "--pasword", "Other", "\u2014password", "Other"}, {}, {0, 4, 5, 6},
       std::nullopt, {"", "--name", "ann", "--pasword", "", "", ""}, "[--name]\n[ann]\n[--pasword]\n<>\nend\n"},
      {{"--name", "ann"}, {}, {}, "Hunter2Secret", {"--name", "ann"}, "[--name]\n[ann]\n<Hunter2Secret>\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    fs::remove(out);
    std::optional<std::string> password = c.password;
    keep_process_arguments(c.given, c.password_words, c.hidden_words, std::move(password));
    EXPECT_EQ(process_arguments(), c.kept);
    EXPECT_EQ(kept_password(), c.password) << "kept once, apart from the arguments";
    ASSERT_TRUE(restart_program(script).has_value());
    EXPECT_EQ(wait_for_file(out), c.written);
    EXPECT_EQ(process_arguments(), c.kept) << "a failed start could be tried again";
    EXPECT_EQ(kept_password(), c.password);
  }
  forget_kept_password();
  EXPECT_EQ(kept_password(), std::nullopt);
  const auto command = restart_command();
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->password, "") << "a forgotten password is handed to no one";
}

}  // namespace
}  // namespace dm::client
