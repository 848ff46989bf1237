#include "layers/include_layers.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace dm::layers {
namespace {

namespace fs = std::filesystem;

using Pair = std::pair<std::string, std::string>;

std::vector<Pair> pairs_of(const IncludeReport& report) {
  std::vector<Pair> out;
  for (const Violation& v : report.violations) out.emplace_back(v.file, v.include);
  return out;
}

// A small tree of four libraries: low <- mid <- high, mid passing low on
// only where it says so, and side beside them linking low alone.
class SmallTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other checkouts run the same test on this machine: the process id keeps the trees apart.
    root_ = fs::temp_directory_path() /
            ("dm_layers_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void file(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  Manifest manifest(bool mid_passes_low_on) const {
    std::stringstream m;
    const auto target = [&](const std::string& name, const std::string& dir, std::initializer_list<const char*> sources) {
      m << "target\t" << name << '\t' << (root_ / dir).string() << '\n';
      for (const char* s : sources) m << "source\t" << name << '\t' << (root_ / dir / s).string() << '\n';
    };
    target("low", "low", {"low.cpp", "bad.cpp"});
    target("mid", "mid", {"mid.cpp"});
    target("high", "high", {"high.cpp"});
    target("side", "side", {"side.cpp"});
    m << "link\tmid\tlow\nlink\thigh\tmid\nlink\tside\tlow\nusage\tlow\tlow_extra\n";
    if (mid_passes_low_on) m << "usage\tmid\tlow\n";
    return read_manifest(m);
  }

  void write_tree() {
    file("low/low.hpp", "#pragma once\n");
    file("low/only.hpp", "#pragma once\n");  // no .cpp: low's by its folder
    file("low/low.cpp", "#include \"low/low.hpp\"\n#include \"only.hpp\"\n#include \"generated.hpp\"\n");
    file("low/bad.cpp", "#include \"high/high.hpp\"\n");  // a layer reaching up
    file("mid/mid.hpp", "#pragma once\n#include \"low/only.hpp\"\n");
    file("mid/mid.cpp", "#include \"mid/mid.hpp\"\n  #  include \"low/low.hpp\"\n#include <low/low.hpp>\n");
    file("high/high.hpp", "#pragma once\n");
    file("high/high.cpp", "#include \"high/high.hpp\"\n#include \"mid/mid.hpp\"\n#include \"low/low.hpp\"\n");
    file("side/side.cpp", "#include \"low/low.hpp\"\n// #include \"mid/mid.hpp\" once\n#include \"mid/mid.hpp\"\n");
  }

  fs::path root_;
};

TEST_F(SmallTree, CatchesReachingUpAndSidewaysAndFollowsWhatIsPassedOn) {
  write_tree();
  // Only what CMake passes on is reached through a link.
  EXPECT_EQ(pairs_of(check_includes(manifest(false), root_)),
            (std::vector<Pair>{{"high/high.cpp", "low/low.hpp"},
                               {"low/bad.cpp", "high/high.hpp"},
                               {"side/side.cpp", "mid/mid.hpp"}}));
  EXPECT_EQ(pairs_of(check_includes(manifest(true), root_)),
            (std::vector<Pair>{{"low/bad.cpp", "high/high.hpp"}, {"side/side.cpp", "mid/mid.hpp"}}));
}

TEST_F(SmallTree, NamesBothSidesOfAViolation) {
  write_tree();
  const IncludeReport report = check_includes(manifest(true), root_);
  ASSERT_FALSE(report.violations.empty());
  EXPECT_EQ(text(report.violations.front()),
            "low/bad.cpp (low) includes \"high/high.hpp\" of high, which its link dependencies do not reach");
}

TEST(Reachable, FollowsLinksThenWhatEachPassesOn) {
  // As CMake writes it: b links c publicly and d privately.
  std::stringstream m("link\ta\tb\nlink\tb\tc\nusage\tb\tc\nlink\tb\td\nlink\tc\te\nusage\tc\te\n");
  const Manifest manifest = read_manifest(m);
  EXPECT_EQ(reachable(manifest, "a"), (std::set<std::string>{"a", "b", "c", "e"}));
  EXPECT_EQ(reachable(manifest, "b"), (std::set<std::string>{"b", "c", "d", "e"}));
}

// The tree itself, with the targets this build's CMake configured.
TEST(IncludeLayers, SourceTreeIncludesOnlyWhatItsLibrariesLinkTo) {
  std::ifstream in(DM_LAYERS_MANIFEST);
  ASSERT_TRUE(in) << "no manifest at " << DM_LAYERS_MANIFEST;
  const Manifest manifest = read_manifest(in);
  // The manifest is CMake's: the shell's own sources and its links down to base are in it.
  ASSERT_TRUE(manifest.contains("dm_client_shell"));
  EXPECT_TRUE(manifest.at("dm_client_shell").sources.contains(fs::path(DM_SOURCE_TREE) / "client/shell/app.cpp"));
  EXPECT_TRUE(reachable(manifest, "dm_client_shell").contains("dm_base"));
  EXPECT_FALSE(reachable(manifest, "dm_game").contains("dm_protocol"));

  const IncludeReport report = check_includes(manifest, DM_SOURCE_TREE);
  EXPECT_GT(report.checked, 0u);
  for (const Violation& v : report.violations) ADD_FAILURE() << text(v);
}

}  // namespace
}  // namespace dm::layers
