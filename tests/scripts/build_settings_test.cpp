// The compile jobs both commands start, and what a build the kernel cut
// short says, from the repository's own scripts/build-settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scripts/script_run.hpp"

namespace {

namespace fs = std::filesystem;

struct Shell {
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("dm_build_settings_" + std::to_string(::getpid()));
  fs::path settings = dm::testing_scripts::script_path("build-settings");

  Shell() { fs::create_directories(dir / "bin"); }
  ~Shell() { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text, bool program = false) const {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is made executable or run.
    std::ofstream(dir / name) << text;
    if (program) fs::permissions(dir / name, fs::perms::owner_all);
  }

  // Runs `script` after sourcing the settings; what it printed, both streams.
  std::string run(const std::string& script, int* code = nullptr) const {
    using dm::testing_scripts::shell_word;
    // The folder's bin comes first in PATH, so a program written there stands in for the real one.
    // The word after the script becomes $0 inside bash -c, which hands over the settings path
    // without quoting it a second time. The script runs only if sourcing succeeds.
    const std::string command = "cd " + shell_word(dir.string()) + " && PATH=" + shell_word((dir / "bin").string()) +
                                ":\"$PATH\" root=" + shell_word(dir.string()) + " bash -c " +
                                shell_word("source \"$0\" && " + script) + " " + shell_word(settings.string()) +
                                " 2>&1";
    return dm::testing_scripts::command_output(command, code);
  }
};

std::string meminfo_with(long available_kib) {
  // Only the available figure varies. The fixed total would allow 12 jobs of 1900 MiB and the
  // fixed free figure none, so reading the wrong line would show in the two-job case.
  return "MemTotal:       24000000 kB\nMemFree:         1000000 kB\nMemAvailable:   " + std::to_string(available_kib) +
         " kB\n";
}

TEST(BuildSettings, CompileJobsAreCappedByTheMemoryAvailable) {
  const Shell shell;
  // Asked through the same shell as the cases, so the expected count, with its line feed, fits
  // whatever machine runs the test.
  const std::string processors = shell.run("nproc");
  struct Case {
    const char* name;
    std::string jobs;     // JOBS, empty for unset
    long available_kib;   // 0: no meminfo file at all
    std::string expected;
  };
  // 1900 MiB is 1945600 KiB, so 3891700 KiB holds two jobs with 500 KiB over. With room for less
  // than one job the answer is still 1.
  const Case cases[] = {
      {"JOBS wins over everything", "3", 1024, "3\n"},
      {"memory for two jobs of 1900 MiB", "", 2 * 1900 * 1024 + 500, "2\n"},
      {"too little for one still builds", "", 1000, "1\n"},
      {"plenty of memory leaves the processors", "", 1L << 40, processors},
      {"no memory figure leaves the processors", "", 0, processors},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.available_kib > 0) shell.write("meminfo", meminfo_with(c.available_kib));
    // The meminfo file of an earlier case stays in the folder, so the case without a figure has to
    // name a file that was never written.
    const std::string file = c.available_kib > 0 ? "meminfo" : "missing";
    // JOBS is unset explicitly because the environment running the tests may export it, and it
    // would override the memory figure.
    const std::string set_jobs = c.jobs.empty() ? "unset JOBS" : "JOBS=" + c.jobs;
    EXPECT_EQ(shell.run(set_jobs + " && compile_jobs 1900 " + file), c.expected);
  }
}

TEST(BuildSettings, ABuildWhoseCompilerWasKilledSaysWhyAndFails) {
  const Shell shell;
  shell.write("bin/cmake",
              "#!/bin/sh\necho 'c++: fatal error: Killed signal terminated program cc1plus'\nexit 1\n", true);
  int code = 0;
  const std::string out = shell.run("build_with_jobs . 6", &code);
  EXPECT_NE(code, 0);
  EXPECT_NE(out.find("build: a compiler was killed, most likely for want of memory (6 jobs); run again with fewer, "
                     "for example JOBS=3"),
            std::string::npos)
      << out;

  // An ordinary compile error fails in the same way but must not be put down to memory.
  shell.write("bin/cmake", "#!/bin/sh\necho 'error: expected ;'\nexit 1\n", true);
  const std::string other = shell.run("build_with_jobs . 6", &code);
  EXPECT_NE(code, 0);
  EXPECT_EQ(other.find("want of memory"), std::string::npos) << other;
}

// A checkout's path with a "$", which ccache's settings would read as a
// variable: the cache's base is the nearest folder above without one, and
// a compile through ccache works from either checkout.
TEST(BuildSettings, TheCacheBaseIsTheCheckoutOrTheFolderAboveItWithoutADollar) {
  const Shell shell;
  struct Case {
    const char* name;
    fs::path checkout;
    fs::path base;
  };
  // In the second case the checkout lies one level below the folder with the dollar, so the base
  // has to climb two levels to reach the test's own folder.
  const Case cases[] = {
      {"a space", shell.dir / dm::testing_scripts::CHECKOUT_NAMES[0], shell.dir / dm::testing_scripts::CHECKOUT_NAMES[0]},
      {"a dollar", shell.dir / dm::testing_scripts::CHECKOUT_NAMES[1] / "dunmarsh", shell.dir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(c.checkout);
    std::ofstream(c.checkout / "one.c") << "int one(void) { return 1; }\n";
    using dm::testing_scripts::shell_word;
    // Built here and not through run, because both the working folder and root must be the
    // checkout. The cache lives in the test's folder, so the user's own is untouched and this one
    // is removed with the rest.
    const std::string command =
        "cd " + shell_word(c.checkout.string()) + " && root=" + shell_word(c.checkout.string()) +
        " CCACHE_DIR=" + shell_word((shell.dir / "cache").string()) + " bash -c " +
        shell_word("source \"$0\" && echo \"$CCACHE_BASEDIR\" && ccache cc -c one.c -o one.o") + " " +
        shell_word(shell.settings.string()) + " 2>&1";
    int code = 0;
    const std::string out = dm::testing_scripts::command_output(command, &code);
    EXPECT_EQ(code, 0) << out;
    // The whole output is compared, so any warning from ccache or the compiler fails the case too.
    EXPECT_EQ(out, c.base.string() + "\n");
  }
}

// The characters CMake cannot build from stop a command at once, by name;
// the others pass.
TEST(BuildSettings, APathThatCMakeCannotBuildFromIsRefusedByItsCharacter) {
  const Shell shell;
  struct Case {
    const char* checkout;
    std::string refused;  // empty: passes
  };
  const Case cases[] = {
      {"my games/dun$x:y", ""},
      {"dun#y", "#"},
      {"dun;y", ";"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkout);
    // The folder is never created: the refusal depends on the characters of the path alone.
    const std::string checkout = (shell.dir / c.checkout).string();
    int code = 0;
    // root is set again after the settings are sourced, replacing the value that run passes in.
    // The second argument lists the refused characters, and the echo is reached only if none of
    // them is found.
    const std::string out = shell.run("root=" + dm::testing_scripts::shell_word(checkout) +
                                          " && refuse_path test \"#;\" \"CMake cannot build there\" && echo passed",
                                      &code);
    if (c.refused.empty()) {
      EXPECT_EQ(code, 0) << out;
      EXPECT_EQ(out, "passed\n");
    } else {
      EXPECT_NE(code, 0) << out;
      // The exact match also proves that "passed" was not printed after the refusal.
      EXPECT_EQ(out, "test: " + checkout + " holds a \"" + c.refused + "\"; CMake cannot build there (README, Building)\n");
    }
  }
}

}  // namespace
