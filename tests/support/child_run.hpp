#pragma once
// Running the program as a child through the shell, its output caught in
// two files.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/shell_word.hpp"

namespace dm::test {

struct ChildRun {
  int code = -1;  // -1 when it did not exit by itself
  std::string out, err;
};

inline std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `command` with its standard output and error sent to `out` and `err`.
// LeakSanitizer's own tracer can crash as a child exits on a loaded machine;
// that says nothing of the program, so such a run is made once more. Only
// for children that change nothing outside their own files.
inline ChildRun run_child(const std::string& command, const std::filesystem::path& out,
                          const std::filesystem::path& err) {
  const std::string full = command + " >" + shell_word(out.string()) + " 2>" + shell_word(err.string());
  ChildRun run;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int status = std::system(full.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_whole_file(out);
    run.err = read_whole_file(err);
    if (run.err.find("LeakSanitizer has encountered a fatal error") == std::string::npos) break;
  }
  return run;
}

}  // namespace dm::test
