// scripts/release-compile over a tiny build: a compile database naming one
// unity batch with a plain Release build's flags, and a source the build
// generated; the checkout (the scripts with it) in a folder whose path holds
// what Ninja or the shell read as their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scripts/script_run.hpp"

namespace {

namespace fs = std::filesystem;
using dm::testing_scripts::CHECKOUT_NAMES;
using dm::testing_scripts::shell_word;

struct ReleaseTree {
  fs::path top = fs::temp_directory_path() / ("dm_release_compile_" + std::to_string(::getpid()));
  fs::path dir;

  explicit ReleaseTree(const std::string& name, const fs::path& unit_dir = {}) : dir(top / name) {
    fs::create_directories(dir / "src" / "side");
    fs::create_directories(dir / "build");
    dm::testing_scripts::copy_scripts(dir, {"release-compile", "release-compile.cmake", "units", "units.cmake"});
    const std::string batch = (dir / "build" / "dm_side_batch_0.cpp").string();
    std::ofstream(batch) << "#include \"src/side/run.cpp\"\n";
    // Data the build made, never a source of the project: left out.
    const std::string made = (dir / "build" / "made_data.cpp").string();
    std::ofstream(made) << "this is no C++\n";
    const std::string flags = "-I" + shell_word(dir.string()) +
                              " -O3 -DNDEBUG -Wall -Wextra -Werror -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3 -std=c++23";
    const std::string directory = (unit_dir.empty() ? dir / "build" : unit_dir).string();
    const auto entry = [&](const std::string& file, const std::string& object) {
      const std::string command = "/usr/bin/c++ " + flags + " -o " + object + " -c " + shell_word(file);
      return "{\n  \"directory\": \"" + directory + "\",\n  \"command\": \"" +
             dm::testing_scripts::ninja_database_command(dir / "build", command) + "\",\n  \"file\": \"" + file +
             "\"\n}";
    };
    std::ofstream(dir / "build" / "compile_commands.json")
        << "[\n" << entry(batch, "side.o") << ",\n" << entry(made, "made.o") << "\n]\n";
  }
  ~ReleaseTree() { fs::remove_all(top); }

  void write_run(const std::string& body) const {
    std::ofstream(dir / "src" / "side" / "run.cpp") << "#include <cassert>\n#include <cstdlib>\n"
                                                       "int run() {\n"
                                                    << body << "\n  return 0;\n}\n";
  }

  // The script's exit code and what it printed, both streams.
  std::string run(int& code) const {
    const std::string command = "JOBS=2 bash " + shell_word((dir / "scripts" / "release-compile").string()) + " " +
                                shell_word((dir / "build").string()) + " 2>&1";
    return dm::testing_scripts::command_output(command, &code);
  }
};

TEST(ReleaseCompile, WhatOnlyAReleaseBuildWarnsAboutFailsAndItsMendPasses) {
  struct Case {
    const char* name;
    std::string fault;
    std::string warning;
    std::string mend;
  };
  const Case cases[] = {
      {"a fortified call's result cast away", "  (void)std::system(\"true\");",
       "ignoring return value of 'int system(const char*)'", "  if (std::system(\"true\") != 0) return 1;"},
      {"a name only an assert reads", "  const int got = std::rand();\n  assert(got >= 0);",
       "unused variable 'got'", "  [[maybe_unused]] const int got = std::rand();\n  assert(got >= 0);"},
  };
  for (const char* checkout : CHECKOUT_NAMES) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in " + checkout);
      const ReleaseTree tree(checkout);
      int code = 0;
      tree.write_run(c.fault);
      const std::string bad = tree.run(code);
      EXPECT_EQ(code, 1) << bad;
      EXPECT_NE(bad.find("src/side/run.cpp:"), std::string::npos) << bad;
      // The compiler quotes names in the locale's quotation marks.
      std::string plain = bad;
      for (const std::string mark : {"\u2018", "\u2019"}) {
        for (auto at = plain.find(mark); at != std::string::npos; at = plain.find(mark)) {
          plain.replace(at, mark.size(), "'");
        }
      }
      EXPECT_NE(plain.find(c.warning), std::string::npos) << bad;
      EXPECT_NE(bad.find("the Release build does not compile without warnings"), std::string::npos) << bad;

      tree.write_run(c.mend);
      const std::string mended = tree.run(code);
      EXPECT_EQ(code, 0) << mended;
      EXPECT_NE(mended.find("every source compiles as a Release build does"), std::string::npos) << mended;
    }
  }
}

// A unit whose compile cannot start (its folder is gone) fails, and the
// code is not blamed for it.
TEST(ReleaseCompile, ACompileThatCannotRunFailsWithoutBlamingTheCode) {
  const ReleaseTree tree(CHECKOUT_NAMES[1], fs::temp_directory_path() / "dm_release_compile_gone" / "build");
  tree.write_run("");
  int code = 0;
  const std::string out = tree.run(code);
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("a compile failed without the compiler finding fault with the code"), std::string::npos) << out;
  EXPECT_EQ(out.find("does not compile"), std::string::npos) << out;
}

}  // namespace
