#include "client/update/restart.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"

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
