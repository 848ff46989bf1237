// scripts/lifetimes over a tiny build configured with clang: a compile
// database naming one unity batch with the project's warnings as errors and
// a definition in quotes, as the real build (Ninja's) has them; the checkout (the
// scripts with it) in a folder whose path holds what Ninja or the shell
// read as their own.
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

// What the project's flags give clang against libstdc++ 12 (dm_flags).
const std::string CLANG_FLAGS = DM_CLANG_FLAGS;

struct LifetimesTree {
  fs::path top = fs::temp_directory_path() / ("dm_lifetimes_" + std::to_string(::getpid()));
  fs::path dir;

  explicit LifetimesTree(const std::string& name, const std::string& compiler = "/usr/bin/clang++-16",
                         const std::string& flags = CLANG_FLAGS, const fs::path& unit_dir = {})
      : dir(top / name) {
    fs::create_directories(dir / "src" / "side");
    fs::create_directories(dir / "build");
    dm::testing_scripts::copy_scripts(dir, {"lifetimes", "lifetimes.cmake", "units", "units.cmake"});
    const std::string batch = (dir / "build" / "dm_side_batch_0.cpp").string();
    std::ofstream(batch) << "#include \"src/side/caption.cpp\"\n";
    const std::string directory = (unit_dir.empty() ? dir / "build" : unit_dir).string();
    const std::string command = compiler + " -I" + shell_word(dir.string()) +
                                " -DNO_CAPTION=\\\\\\\"\\\\\\\" -O3 -Wall -Wextra -Werror " + flags +
                                " -std=c++2b -o side.o -c " + shell_word(batch);
    std::ofstream(dir / "build" / "compile_commands.json")
        << "[\n{\n  \"directory\": \"" << directory << "\",\n  \"command\": \""
        << dm::testing_scripts::ninja_database_command(dir / "build", command) << "\",\n  \"file\": \"" << batch
        << "\"\n}\n]\n";
  }
  ~LifetimesTree() { fs::remove_all(top); }

  void write_caption(const std::string& choice, const std::string& more = "") const {
    std::ofstream(dir / "src" / "side" / "caption.cpp")
        << "#include <string>\n#include <string_view>\n#include <vector>\n"
           "std::size_t caption_size(const std::vector<std::string>& headers, std::size_t i) {\n"
           "  const std::string_view header = " << choice << ";\n"
           "  return header.size();\n}\n" << more;
  }

  // The script's exit code and what it printed, both streams.
  std::string run(int& code) const {
    const std::string command = "JOBS=2 bash " + shell_word((dir / "scripts" / "lifetimes").string()) + " " +
                                shell_word((dir / "build").string()) + " 2>&1";
    return dm::testing_scripts::command_output(command, &code);
  }
};

const std::string OUTLIVES = "a view, span or reference outlives what it points into";
const std::string REFUSED = "src/ does not compile with clang under the project's flags";

TEST(Lifetimes, AViewOfAConditionalsTemporaryFailsAndItsMendPasses) {
  for (const char* checkout : CHECKOUT_NAMES) {
    SCOPED_TRACE(checkout);
    const LifetimesTree tree(checkout);
    int code = 0;
    tree.write_caption("i < headers.size() ? headers[i] : NO_CAPTION");
    const std::string bad = tree.run(code);
    EXPECT_EQ(code, 1) << bad;
    EXPECT_NE(bad.find("src/side/caption.cpp:5:"), std::string::npos) << bad;
    EXPECT_NE(bad.find("object backing the pointer will be destroyed at the end of the full-expression"),
              std::string::npos)
        << bad;
    EXPECT_NE(bad.find(OUTLIVES), std::string::npos) << bad;
    EXPECT_EQ(bad.find(REFUSED), std::string::npos) << bad;

    tree.write_caption("i < headers.size() ? std::string_view(headers[i]) : std::string_view(NO_CAPTION)");
    const std::string mended = tree.run(code);
    EXPECT_EQ(code, 0) << mended;
    EXPECT_NE(mended.find("src/ compiles with clang without a warning, and no view"), std::string::npos) << mended;
  }
}

// What only clang refuses, with the project's flags or without them: each
// fails as a compile, not as a lifetime.
TEST(Lifetimes, WhatClangRefusesFailsAsACompile) {
  struct Case {
    const char* name;
    std::string flags;
    std::string more;
    std::string message;
  };
  const std::string expected = "#include <expected>\nstd::expected<int, int> parsed() { return 1; }\n";
  const Case cases[] = {
      {"libstdc++'s <expected> without the concepts level", "", expected, "no template named 'expected'"},
      {"a warning only clang gives", CLANG_FLAGS,
       "class Side {\n  int unused_ = 0;\n\n public:\n  int kept() const { return 1; }\n};\n"
       "int side_kept() { return Side{}.kept(); }\n",
       "private field 'unused_' is not used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LifetimesTree tree(CHECKOUT_NAMES[0], "/usr/bin/clang++-16", c.flags);
    tree.write_caption("std::string_view(headers[i])", c.more);
    int code = 0;
    const std::string out = tree.run(code);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find(REFUSED), std::string::npos) << out;
    EXPECT_EQ(out.find(OUTLIVES), std::string::npos) << out;
  }
  // With the project's flags, the same code compiles.
  const LifetimesTree tree(CHECKOUT_NAMES[0]);
  tree.write_caption("std::string_view(headers[i])", expected);
  int code = 0;
  const std::string out = tree.run(code);
  EXPECT_EQ(code, 0) << out;
}

// A run that cannot start says why and blames no code: a build of another
// compiler, a unit whose folder is gone, a source in no unit.
TEST(Lifetimes, ARunThatCannotCheckSaysWhy) {
  struct Case {
    const char* name;
    std::string compiler;
    fs::path unit_dir;
    bool alone;
    std::string message;
  };
  const Case cases[] = {
      {"a build of g++", "/usr/bin/c++", {}, false, "compiles with /usr/bin/c++, not clang"},
      {"a unit whose folder is gone", "/usr/bin/clang++-16", fs::temp_directory_path() / "dm_lifetimes_gone", false,
       "a compile failed without the compiler finding fault with the code"},
      {"a source in no unit", "/usr/bin/clang++-16", {}, true, "would go unchecked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LifetimesTree tree(CHECKOUT_NAMES[1], c.compiler, CLANG_FLAGS, c.unit_dir);
    tree.write_caption("std::string_view(headers[i])");
    if (c.alone) std::ofstream(tree.dir / "src" / "side" / "alone.cpp") << "int alone() { return 1; }\n";
    int code = 0;
    const std::string out = tree.run(code);
    EXPECT_NE(code, 0) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find(OUTLIVES), std::string::npos) << out;
    EXPECT_EQ(out.find("does not compile"), std::string::npos) << out;
    if (c.alone) {
      EXPECT_NE(out.find("src/side/alone.cpp"), std::string::npos) << out;
      EXPECT_EQ(out.find("src/side/caption.cpp"), std::string::npos) << out;
    }
  }
}

}  // namespace
