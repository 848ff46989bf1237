// The set-up's font step run from a copy of the repository's scripts, with
// an npm of the test's own in front of the real one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/shell_word.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the bytes as they stand. A file that can't be opened gives an empty string, so a missing
// file shows up later as a difference and not as an exception.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_program(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before it is made executable and run.
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

// A throwaway checkout holding the font step alone. The process id in its path keeps test
// processes running side by side apart. Within one process each copy must be gone before the next
// is made, as they share that path.
struct ScriptCopy {
  fs::path root = fs::temp_directory_path() / ("dm_setup_" + std::to_string(::getpid()));
  // Built from `root`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path bin = root / "bin";

  ScriptCopy() {
    const char* source = std::getenv("DUNMARSH_SOURCE_DIR");
    fs::create_directories(root / "scripts" / "setup.d");
    fs::create_directories(bin);
    fs::copy_file(fs::path(source ? source : ".") / "scripts" / "setup.d" / "fonts",
                  root / "scripts" / "setup.d" / "fonts");
  }
  ~ScriptCopy() { fs::remove_all(root); }

  fs::path fonts() const { return root / "build" / "fonts"; }

  // The step's exit code; its standard error in `err`.
  int run(std::string& err) const {
    const fs::path err_file = root / "err";
    // The copy's bin folder comes first in PATH, so its npm is found before a real one, while bash
    // and the other tools still come from the caller's PATH. That `"$PATH"` is left for the shell
    // to expand. The step is told no target folder; the tests expect its work under the copy's own
    // build/fonts.
    const std::string command = "PATH=" + dm::test::shell_word(bin.string()) + ":\"$PATH\" bash " +
                                dm::test::shell_word((root / "scripts" / "setup.d" / "fonts").string()) +
                                " >/dev/null 2>" + dm::test::shell_word(err_file.string());
    const int status = std::system(command.c_str());
    err = read_text(err_file);
    // -1 stands for a shell that did not exit by itself, so it can't be mistaken for one of the
    // step's own exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// npm prints its errors unless told to be silent, as the real one does.
TEST(SetupFonts, AFailedFetchPrintsNpmsErrorAndWhatToDo) {
  ScriptCopy copy;
  // Given a silent flag, this npm fails without a word, so the test passes only if the step calls
  // npm without one and lets its standard error through.
  write_program(copy.bin / "npm",
                "#!/bin/sh\n"
                "for a in \"$@\"; do case \"$a\" in --silent|--loglevel=silent) exit 1;; esac; done\n"
                "echo 'npm error code E404' >&2\n"
                "echo 'npm error 404 Not Found - GET https://registry.invalid/@ibm%2fplex-sans' >&2\n"
                "exit 1\n");
  std::string err;
  EXPECT_EQ(copy.run(err), 1);
  EXPECT_NE(err.find("npm error 404 Not Found - GET https://registry.invalid/@ibm%2fplex-sans"), std::string::npos)
      << err;
  EXPECT_NE(err.find("then run scripts/setup again"), std::string::npos) << err;
  // A failed fetch must leave nothing under the tarball's name, where the next run would look for
  // it.
  EXPECT_FALSE(fs::exists(copy.fonts() / DM_FONTS_TARBALL));
}

// A folder unpacked before and damaged since is never used as it is: with
// the tarball at hand it is unpacked again, newer than what the build made
// from the damaged file; without it, the step fetches and, failing, refuses.
TEST(SetupFonts, ADamagedUnpackedFolderIsUnpackedAgainOrRefused) {
  // Everything compared after the repair. The stamp is among them, so it has to come back byte for
  // byte as well as the files.
  const std::vector<std::string> files = {"IBMPlexSans-Regular.woff", "IBMPlexSans-SemiBold.woff",
                                          "LICENSE-fonts.txt", "unpacked.sha256"};
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool tarball_kept;
  };
  // Halves the file: 1000 bytes become 500. The inner lambda copies the pointer, because it is
  // called long after `cut` has returned; the names passed in are literals, which last.
  const auto cut = [](const char* file) {
    return [file](const fs::path& dir) { fs::resize_file(dir / file, fs::file_size(dir / file) / 2); };
  };
  const auto gone = [](const char* file) { return [file](const fs::path& dir) { fs::remove(dir / file); }; };
  const auto changed = [](const fs::path& dir) {
    // Opening for both reading and writing keeps the contents; writing alone would empty the file.
    // One byte is then overwritten in place, so the size stays the same and only a look at the
    // contents can tell.
    std::fstream f(dir / "IBMPlexSans-SemiBold.woff", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f.put('\x5A');
  };
  // The stamp an earlier step wrote: the tarball's digest alone.
  const auto tarball_only = [](const fs::path& dir) {
    // Read in full before the stream below empties the file. Of "aa\nbb\ncc\n" the first newline
    // is at 2, so 3 characters stay: "aa\n".
    const std::string stamp = read_text(dir / "unpacked.sha256");
    std::ofstream(dir / "unpacked.sha256") << stamp.substr(0, stamp.find('\n') + 1);
  };
  const auto one_line_less = [](const fs::path& dir) {
    // The search starts at the last character but one, to pass over the closing newline. In
    // "aa\nbb\ncc\n" (9 characters) it starts at 7 and finds the newline at 5, so 6 characters
    // stay: "aa\nbb\n".
    const std::string stamp = read_text(dir / "unpacked.sha256");
    std::ofstream(dir / "unpacked.sha256") << stamp.substr(0, stamp.rfind('\n', stamp.size() - 2) + 1);
  };
  const Case cases[] = {
      {"a font cut", cut("IBMPlexSans-Regular.woff"), true},
      {"a font emptied", [](const fs::path& dir) { fs::resize_file(dir / "IBMPlexSans-Regular.woff", 0); }, true},
      {"a font gone", gone("IBMPlexSans-SemiBold.woff"), true},
      {"a byte of a font changed", changed, true},
      {"the licence cut", cut("LICENSE-fonts.txt"), true},
      {"the stamp gone", gone("unpacked.sha256"), true},
      {"a stamp of the tarball only", tarball_only, true},
      {"a stamp that leaves a file out", one_line_less, true},
      {"a font cut, no tarball", cut("IBMPlexSans-Regular.woff"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptCopy copy;
    fs::create_directories(copy.fonts());
    fs::copy_file(DM_FONTS_PACKAGE, copy.fonts() / DM_FONTS_TARBALL);
    // This npm leaves a mark and fails, which tells a repair made from the tarball at hand from
    // one that tried to fetch.
    write_program(copy.bin / "npm", "#!/bin/sh\ntouch " + dm::test::shell_word((copy.root / "npm-ran").string()) +
                                        "\necho 'npm error network' >&2\nexit 1\n");
    std::string err;
    // The undamaged run. As npm can only fail here, success means that the tarball was enough, and
    // what it unpacked is the measure for the repair.
    ASSERT_EQ(copy.run(err), 0) << err;
    std::vector<std::string> unpacked;
    for (const std::string& f : files) unpacked.push_back(read_text(copy.fonts() / f));

    c.damage(copy.fonts());
    if (!c.tarball_kept) fs::remove(copy.fonts() / DM_FONTS_TARBALL);
    const auto damaged_at = fs::file_time_type::clock::now();
    const int code = copy.run(err);
    if (!c.tarball_kept) {
      EXPECT_EQ(code, 1);
      EXPECT_NE(err.find("npm could not fetch"), std::string::npos) << err;
      // Without the tarball nothing can be restored, so there are no files to compare.
      continue;
    }
    EXPECT_EQ(code, 0) << err;
    EXPECT_FALSE(fs::exists(copy.root / "npm-ran"));
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(read_text(copy.fonts() / files[i]), unpacked[i]) << files[i];
    }
    for (const char* font : {"IBMPlexSans-Regular.woff", "IBMPlexSans-SemiBold.woff"}) {
      // A build goes by file times: a font restored with an old time, such as the one stored in
      // the archive, would not replace what was made from the damaged one. The two seconds allow
      // for file systems with coarse time stamps.
      EXPECT_GE(fs::last_write_time(copy.fonts() / font), damaged_at - std::chrono::seconds(2)) << font;
    }
  }
}

}  // namespace
