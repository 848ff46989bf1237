#pragma once
// Running the repository's own scripts from a test: where they are, and
// what a command printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dm::testing_scripts {

// scripts/NAME of the checkout under test.
inline std::filesystem::path script_path(const std::string& name) {
  const char* source = std::getenv("DUNMARSH_SOURCE_DIR");
  return std::filesystem::absolute(std::filesystem::path(source ? source : ".") / "scripts" / name);
}

// What a shell command printed on its standard output; its exit code into
// `code` (-1 when a signal ended it).
inline std::string command_output(const std::string& command, int* code = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace dm::testing_scripts
