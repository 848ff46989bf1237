/*
 * Starts small shell scripts through start_program, restart_program and StartWords, then compares
 * what each script saw with what was asked for: its arguments, the password in its environment, or
 * that environment as a whole. The scripts report through files, written under a .part name and
 * then moved into place, and the helpers here poll for those files for up to 60 seconds. The
 * environment and the kept arguments belong to the whole process, so the tests that change them
 * either undo the change or come last.
 */
#include "client/update/restart.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"

// Declared outside the namespaces: POSIX leaves this declaration to the program, and inside
// dm::client it would name a different variable.
extern char** environ;

namespace dm::client {
namespace {

namespace fs = std::filesystem;

// A System error takes its words from the errno value beside it, while the other kinds have fixed
// words and carry 0. The fmt formatter is held to the same wording as text().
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
    // The process id keeps test programs running side by side apart, and the test's name does so
    // for tests within one program. current_test_info() is null outside a running test, so a
    // TempDir has to be made inside one.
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
    // Opened anew on each pass: until the script's mv the file does not exist, so the stream fails
    // to open, the text comes out empty and the loop goes on.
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
  // The quoted "$@" keeps a word with spaces whole and an empty word as a line of its own, "[]".
  // Everything goes to the .part file first; mv within one directory is a rename, so a reader
  // finds either no file or the finished one. The paths stand in single quotes and so must not
  // contain one.
  s << "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; printf '<%s>\\n' \"$DUNMARSH_PASSWORD\"; "
    << "echo end; } > '" << out.string() << ".part'\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
  // Closing writes out the buffered text and gives up the write handle; Linux can refuse to run a
  // file that is still open for writing. The new file also lacks the execute permission, which the
  // next line adds.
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
  // The script prints "<>" for an unset variable and for an empty one alike. The second case
  // therefore shows that "stale" did not get through, which would have been written as "<stale>".
  const Case cases[] = {
      {"Hunter2 Secret", "[--password]\n[]\n<Hunter2 Secret>\nend\n"},
      {"", "[--password]\n[]\n<>\nend\n"},
  };
  for (const Case& c : cases) {
    // The file of the case before also ends with "end", so wait_for_file would take it for this
    // case's answer at once.
    fs::remove(out);
    ASSERT_TRUE(start_program(script, {"--password", ""}, c.password).has_value());
    EXPECT_EQ(wait_for_file(out), c.written);
  }
  EXPECT_STREQ(std::getenv(PASSWORD_VARIABLE), "stale") << "this process's own environment is left as it was";
  ::unsetenv(PASSWORD_VARIABLE);
}

// This process's environment, entry by entry.
std::vector<std::string> own_environment() {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) out.emplace_back(*e);
  return out;
}

// A program that copies the environment it was started with, as the system
// keeps it for the process, to `out`.
fs::path environment_writer(const TempDir& dir, const fs::path& out) {
  const fs::path script = dir.path / "environment";
  std::ofstream s(script);
  // The shell puts its own process id for $$, and /proc then gives the block handed over at the
  // start. Variables the shell sets for itself, such as PWD, are not in it, as they could be in
  // the output of env.
  s << "#!/bin/sh\ncat /proc/$$/environ > '" << out.string() << ".part'\nmv '" << out.string() << ".part' '"
    << out.string() << "'\n";
  s.close();
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// The entries of the environment the program copied, sorted.
std::vector<std::string> written_environment(const fs::path& out) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Here the file's existence is enough and no end mark is needed, since mv puts it in place
  // complete.
  while (!fs::exists(out) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out, std::ios::binary);
  std::vector<std::string> entries;
  // The entries end with a NUL, so splitting there keeps a newline inside a value, and the NUL
  // after the last entry adds no empty one.
  for (std::string entry; std::getline(in, entry, '\0');) entries.push_back(entry);
  std::ranges::sort(entries);
  return entries;
}

// A started program sees this one's whole environment, less only the entry
// a setting replaces and this process's own password, with the setting, the
// handed password and the note of its marks added: the restart into an update
// gives no setting, the start with the libraries bound gives one.
TEST(StartProgram, TheNewProcessHasThisOnesEnvironmentLessOnlyWhatIsReplaced) {
  TempDir dir;
  // The values cover the awkward forms: a second "=" and a space in a value, a name that begins
  // with another's name, empty values, and a password and marks that must not be handed on as they
  // are.
  const std::pair<const char*, const char*> given[] = {
      {"DM_TEST_KEPT", "a=b c"}, {"DM_TEST_KEPT_TOO", "x"}, {"DM_TEST_EMPTY", ""}, {"LD_BIND_NOW", ""},
      {PASSWORD_VARIABLE, "stale"}, {PASSWORD_MARKS_VARIABLE, "1"},
  };
  for (const auto& [name, value] : given) ASSERT_EQ(::setenv(name, value, 1), 0);
  // Read after the variables are set and before the first start. The "=" in each prefix matters:
  // DUNMARSH_PASSWORD is itself the beginning of DUNMARSH_PASSWORD_MARKED, as DM_TEST_KEPT is of
  // DM_TEST_KEPT_TOO.
  std::vector<std::string> kept;
  for (const std::string& entry : own_environment())
    if (!entry.starts_with(std::string(PASSWORD_VARIABLE) + "=") &&
        !entry.starts_with(std::string(PASSWORD_MARKS_VARIABLE) + "="))
      kept.push_back(entry);
  // Started as the second start starts itself, with these words and environment.
  const auto spawn = [](const fs::path& script, std::string_view password, std::string_view setting, bool marked) {
    // The object has to live until posix_spawn returns, because the call reads the argv and envp
    // it hands out.
    StartWords start({script.string()}, password, setting, marked);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, script.c_str(), nullptr, nullptr, start.argv(), start.envp()), 0);
    int status = 0;
    // Waiting reaps the child, and by then the script has had its turn to move the file into
    // place.
    EXPECT_EQ(::waitpid(child, &status, 0), child);
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> start;
    std::string replaced;  // the name whose entry goes
    std::vector<std::string> added;
  };
  // With no setting and no password the new process gets exactly the kept entries. "LD_BIND_NOW=1"
  // takes the place of the empty "LD_BIND_NOW=", so the name occurs once, not twice. In the last
  // case one entry goes and three come: the setting, the marks and the password.
  const Case cases[] = {
      {"the restart into an update: no setting",
       [](const fs::path& script) { ASSERT_TRUE(start_program(script, {}).has_value()); }, "", {}},
      {"no setting, the password handed",
       [](const fs::path& script) { ASSERT_TRUE(start_program(script, {}, "pw 1").has_value()); }, "",
       {"DUNMARSH_PASSWORD=pw 1"}},
      {"a setting that replaces an entry", [&](const fs::path& script) { spawn(script, "", "DM_TEST_KEPT=new", false); },
       "DM_TEST_KEPT", {"DM_TEST_KEPT=new"}},
      {"a setting that replaces an empty entry, as the bound start does",
       [&](const fs::path& script) { spawn(script, "", "LD_BIND_NOW=1", false); }, "LD_BIND_NOW", {"LD_BIND_NOW=1"}},
      {"a setting that adds one", [&](const fs::path& script) { spawn(script, "", "DM_TEST_ADDED=yes", false); }, "",
       {"DM_TEST_ADDED=yes"}},
      {"the bound start with the password and its marks",
       [&](const fs::path& script) { spawn(script, "pw", "LD_BIND_NOW=1", true); }, "LD_BIND_NOW",
       {"LD_BIND_NOW=1", "DUNMARSH_PASSWORD_MARKED=1", "DUNMARSH_PASSWORD=pw"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file of its own for each case, environment0 to environment5, so the poll cannot pick up an
    // earlier case's result.
    const fs::path out = dir.path / fmt::format("environment{}", n++);
    c.start(environment_writer(dir, out));
    std::vector<std::string> want;
    for (const std::string& entry : kept)
      if (c.replaced.empty() || !entry.starts_with(c.replaced + "=")) want.push_back(entry);
    want.insert(want.end(), c.added.begin(), c.added.end());
    // Both lists are sorted, as the order of the entries does not matter here. They stay vectors
    // rather than sets, so an entry passed twice makes them differ.
    std::ranges::sort(want);
    EXPECT_EQ(written_environment(out), want);
  }
  for (const auto& [name, value] : given) ::unsetenv(name);
}

TEST(StartProgram, PassesTheArgumentsExactly) {
  TempDir dir;
  const fs::path script = dir.path / "program";
  const fs::path out = dir.path / "args";
  {
    std::ofstream s(script);
    // The first redirection creates the .part file with the arguments and the second appends the
    // end mark, so the mark comes last.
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
  // A program that cannot be run has to come back to the caller as an error value, here ENOENT,
  // and not just as a child that ends at once.
  const auto started = start_program(dir.path / "absent", {"--name", "x"});
  ASSERT_FALSE(started.has_value());
  EXPECT_EQ(client::text(started.error()), "No such file or directory");
}

// Last: the arguments kept here stay for the rest of the process.
TEST(RestartProgram, EmptiesThePasswordWordsLeavesOutHiddenWordsAndHandsOverThePassword) {
  TempDir dir;
  const fs::path out = dir.path / "args";
  const fs::path script = argument_writer(dir, out);
  // The two index lists point into `given`. A password word is emptied but still handed over, as
  // "[]"; a hidden word is emptied in the kept arguments and left out of the new process's. In the
  // second case words 0, 4, 5 and 6 of seven are hidden, so only "--name", "ann" and "--pasword"
  // are written.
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
    // A copy to move from: the case's own password is needed again for the comparisons below.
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
  // Forgetting the password leaves the arguments in place, so a command can still be built and
  // only its password is empty.
  const auto command = restart_command();
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->password, "") << "a forgotten password is handed to no one";
}

}  // namespace
}  // namespace dm::client
