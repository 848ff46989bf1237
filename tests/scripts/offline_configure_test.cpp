// A build without the network from a source tree it may not write to, as a
// distribution makes one: a copy of the sources made read-only, configured
// with the fonts' package handed in, an npm of the test's own in front that
// only notes it was asked, no network at all where the test is root (who is
// then run as nobody, since no file mode stops root).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "scripts/script_run.hpp"

namespace {

namespace fs = std::filesystem;
using dm::testing_scripts::command_output;
using dm::testing_scripts::shell_word;

std::vector<std::string> files_under(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) out.push_back(entry.path().string());
  std::ranges::sort(out);
  return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct ReadOnlyTree {
  fs::path dir = fs::temp_directory_path() / ("dm_offline_" + std::to_string(::getpid()));
  fs::path source = dir / "source";
  // A second copy, where scripts/setup has fetched the package into build/fonts.
  fs::path set_up = dir / "set-up";
  // Where the configure may write: its builds, the files handed in, npm's note.
  fs::path own = dir / "own";
  fs::path npm_note = own / "npm-asked";
  bool root = ::geteuid() == 0;

  ReadOnlyTree() {
    const char* from = std::getenv("DUNMARSH_SOURCE_DIR");
    // What a configure without the tests and benchmarks reads.
    for (const fs::path& copy : {source, set_up}) {
      fs::create_directories(copy);
      for (const char* part : {"CMakeLists.txt", "cmake", "scripts", "src", "tools"})
        fs::copy(fs::path(from ? from : ".") / part, copy / part, fs::copy_options::recursive);
    }
    fs::create_directories(set_up / "build" / "fonts");
    fs::copy_file(DM_FONTS_PACKAGE, set_up / "build" / "fonts" / fs::path(DM_FONTS_PACKAGE).filename());
    fs::create_directories(own / "bin");
    std::ofstream(own / "bin" / "npm") << "#!/bin/sh\ntouch " << shell_word(npm_note.string())
                                       << "\necho 'npm error code ENOTCACHED' >&2\nexit 1\n";
    fs::permissions(own / "bin" / "npm", fs::perms::all);
    fs::copy_file(DM_FONTS_PACKAGE, own / "fonts.tgz");
    // Another file: the package with one byte more.
    fs::copy_file(DM_FONTS_PACKAGE, own / "other.tgz");
    std::ofstream(own / "other.tgz", std::ios::app) << '\0';
    int code = 0;
    command_output(fmt::format("chmod -R a-w {} {}{}", shell_word(source.string()), shell_word(set_up.string()),
                               root ? fmt::format(" && chown -R nobody:nogroup {}", shell_word(own.string())) : ""),
                   &code);
    EXPECT_EQ(code, 0);
  }
  ~ReadOnlyTree() {
    command_output(fmt::format("chmod -R u+w {}", shell_word(dir.string())));
    fs::remove_all(dir);
  }

  // The command's exit code into `code`; what it printed, both streams.
  std::string offline(const std::string& command, int& code) const {
    const std::string as =
        root ? "unshare --net setpriv --reuid=nobody --regid=nogroup --clear-groups " : std::string();
    return command_output(fmt::format("{}env PATH={}:\"$PATH\" npm_config_offline=true CCACHE_DISABLE=1 {} 2>&1", as,
                                      shell_word((own / "bin").string()), command),
                          &code);
  }
  std::string configure(const fs::path& from, const fs::path& build, const std::string& package, int& code) const {
    return offline(fmt::format("{} -S {} -B {} -G Ninja -DDUNMARSH_TESTS=OFF -DDUNMARSH_BENCH=OFF{}", shell_word(DM_CMAKE),
                               shell_word(from.string()), shell_word(build.string()),
                               package.empty() ? "" : " -DDUNMARSH_FONTS_PACKAGE=" + shell_word(package)),
                   code);
  }
  // The fonts' steps alone: unpacked to TrueType, and the art's font sources compiled.
  std::string build_fonts(const fs::path& build, int& code) const {
    return offline(fmt::format("{} --build {} --target 'src/client/art/fonts/IBMPlexSans-Regular.cpp^' "
                               "'src/client/art/fonts/IBMPlexSans-SemiBold.cpp^'",
                               shell_word(DM_CMAKE), shell_word(build.string())),
                   code);
  }
};

TEST(OfflineConfigure, AReadOnlyTreeBuildsWithTheFontsHandedInAndAnyOtherFileIsRefused) {
  const ReadOnlyTree tree;
  const auto sources = [&] { return std::vector{files_under(tree.source), files_under(tree.set_up)}; };
  const std::vector<std::vector<std::string>> before = sources();
  const std::string package = (tree.own / "fonts.tgz").string();
  const std::string other = (tree.own / "other.tgz").string();
  const std::string missing = (tree.own / "none.tgz").string();
  const std::string other_digest = command_output("sha256sum " + shell_word(other)).substr(0, 64);

  struct Case {
    const char* name;
    bool set_up;  // scripts/setup fetched the package into the checkout
    std::string package;
    bool configures;
    std::vector<std::string> said;  // in the configure's output
  };
  const Case cases[] = {
      {"the package", false, package, true, {"fonts: unpacked into"}},
      {"another file", false, other, false,
       {other + " is not the fonts' package", "its SHA-256 digest is " + other_digest}},
      {"a missing file", true, missing, false, {missing + " does not exist"}},
      {"none, and npm cannot fetch it", false, "", false, {"npm error code ENOTCACHED", "-DDUNMARSH_FONTS_PACKAGE="}},
      {"none, the set-up's", true, "", true, {"fonts: unpacked into"}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(tree.npm_note);
    const fs::path build = tree.own / ("build-" + std::to_string(index++));
    int code = 0;
    const fs::path& from = c.set_up ? tree.set_up : tree.source;
    const std::string said = tree.configure(from, build, c.package, code);
    EXPECT_EQ(code == 0, c.configures) << said;
    for (const std::string& s : c.said) EXPECT_TRUE(contains(said, s)) << s << "\n" << said;
    EXPECT_EQ(fs::exists(tree.npm_note), c.package.empty() && !c.set_up) << "npm was asked only where it had to be";
    if (!c.configures) continue;

    for (const char* unpacked : {"IBMPlexSans-Regular.woff", "IBMPlexSans-SemiBold.woff", "LICENSE-fonts.txt"})
      EXPECT_TRUE(fs::exists(build / "fonts" / unpacked)) << unpacked;
    const std::string built = tree.build_fonts(build, code);
    EXPECT_EQ(code, 0) << built;
    EXPECT_TRUE(contains(built, "Unpacking IBMPlexSans-SemiBold.woff")) << built;
    // Handed in again, with its fonts already unpacked here: another file is
    // still refused.
    const std::string again = tree.configure(from, build, other, code);
    EXPECT_NE(code, 0) << again;
    EXPECT_TRUE(contains(again, "its SHA-256 digest is " + other_digest)) << again;
  }
  EXPECT_TRUE(sources() == before) << "nothing is written to the source trees";
}

}  // namespace
