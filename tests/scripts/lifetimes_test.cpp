// scripts/lifetimes over a tiny build: a compile database naming one unity
// batch, with a definition in quotes as the real build has them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scripts/script_run.hpp"

namespace {

namespace fs = std::filesystem;

struct LifetimesTree {
  fs::path dir = fs::temp_directory_path() / ("dm_lifetimes_" + std::to_string(::getpid()));
  fs::path script = dm::testing_scripts::script_path("lifetimes");

  LifetimesTree() {
    fs::create_directories(dir / "src" / "side");
    fs::create_directories(dir / "build");
    const std::string batch = (dir / "build" / "dm_side_batch_0.cpp").string();
    std::ofstream(batch) << "#include \"src/side/caption.cpp\"\n";
    std::ofstream(dir / "build" / "compile_commands.json")
        << "[\n{\n  \"directory\": \"" << (dir / "build").string() << "\",\n  \"command\": \"/usr/bin/c++ -I"
        << dir.string() << " -DNO_CAPTION=\\\\\\\"\\\\\\\" -Wall -Werror -fsanitize=address -O1 -std=c++23 -o "
        << "side.o -c " << batch << "\",\n  \"file\": \"" << batch << "\"\n}\n]\n";
  }
  ~LifetimesTree() { fs::remove_all(dir); }

  void write_caption(const std::string& choice) const {
    std::ofstream(dir / "src" / "side" / "caption.cpp")
        << "#include <string>\n#include <string_view>\n#include <vector>\n"
           "std::size_t caption_size(const std::vector<std::string>& headers, std::size_t i) {\n"
           "  const std::string_view header = " << choice << ";\n"
           "  return header.size();\n}\n";
  }

  // The script's exit code and what it printed, both streams.
  std::string run(int& code) const {
    const std::string command =
        "JOBS=2 bash '" + script.string() + "' '" + (dir / "build").string() + "' '" + dir.string() + "' 2>&1";
    return dm::testing_scripts::command_output(command, &code);
  }
};

TEST(Lifetimes, AViewOfAConditionalsTemporaryFailsAndItsMendPasses) {
  const LifetimesTree tree;
  int code = 0;
  tree.write_caption("i < headers.size() ? headers[i] : NO_CAPTION");
  const std::string bad = tree.run(code);
  EXPECT_EQ(code, 1) << bad;
  EXPECT_NE(bad.find("src/side/caption.cpp:5:"), std::string::npos) << bad;
  EXPECT_NE(bad.find("object backing the pointer will be destroyed at the end of the full-expression"),
            std::string::npos)
      << bad;

  tree.write_caption("i < headers.size() ? std::string_view(headers[i]) : std::string_view(NO_CAPTION)");
  const std::string mended = tree.run(code);
  EXPECT_EQ(code, 0) << mended;
  EXPECT_NE(mended.find("no view, span or reference outlives"), std::string::npos) << mended;
}

TEST(Lifetimes, ASourceInNoTranslationUnitFailsByName) {
  const LifetimesTree tree;
  tree.write_caption("std::string_view(headers[i])");
  std::ofstream(tree.dir / "src" / "side" / "alone.cpp") << "int alone() { return 1; }\n";
  int code = 0;
  const std::string out = tree.run(code);
  EXPECT_NE(code, 0) << out;
  EXPECT_NE(out.find("would go unchecked"), std::string::npos) << out;
  EXPECT_NE(out.find("src/side/alone.cpp"), std::string::npos) << out;
  EXPECT_EQ(out.find("src/side/caption.cpp"), std::string::npos) << out;
}

}  // namespace
