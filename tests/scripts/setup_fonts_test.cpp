// The set-up's font step run from a copy of the repository's scripts, with
// an npm of the test's own in front of the real one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/shell_word.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_program(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

struct ScriptCopy {
  fs::path root = fs::temp_directory_path() / ("dm_setup_" + std::to_string(::getpid()));
  fs::path bin = root / "bin";

  ScriptCopy() {
    const char* source = std::getenv("DUNMARSH_SOURCE_DIR");
    fs::create_directories(root / "scripts" / "setup.d");
    fs::create_directories(bin);
    fs::copy_file(fs::path(source ? source : ".") / "scripts" / "setup.d" / "fonts",
                  root / "scripts" / "setup.d" / "fonts");
  }
  ~ScriptCopy() { fs::remove_all(root); }

  // The step's exit code; its standard error in `err`.
  int run(std::string& err) const {
    const fs::path err_file = root / "err";
    const std::string command = "PATH=" + dm::test::shell_word(bin.string()) + ":\"$PATH\" bash " +
                                dm::test::shell_word((root / "scripts" / "setup.d" / "fonts").string()) +
                                " >/dev/null 2>" + dm::test::shell_word(err_file.string());
    const int status = std::system(command.c_str());
    err = read_text(err_file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// npm prints its errors unless told to be silent, as the real one does.
TEST(SetupFonts, AFailedFetchPrintsNpmsErrorAndWhatToDo) {
  ScriptCopy copy;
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
  EXPECT_FALSE(fs::exists(copy.root / "build" / "fonts" / "ibm-plex-sans-1.1.0.tgz"));
}

}  // namespace
