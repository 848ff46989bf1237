#include "client/update/restart.hpp"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(__unix__)
#include <spawn.h>
#include <sys/types.h>
extern char** environ;
#endif

namespace dm::client {

namespace {

// The arguments may hold the password: their copies are overwritten when done.
void wipe_all(std::vector<std::string>& texts) {
  for (std::string& t : texts) sodium_memzero(t.data(), t.size());
  texts.clear();
}

}  // namespace

std::optional<std::vector<std::string>> process_arguments() {
#if defined(__linux__)
  // The kernel's copy of the command line: each argument ends with a zero byte.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\0', at);
    const std::size_t stop = end == std::string::npos ? bytes.size() : end;
    arguments.emplace_back(bytes, at, stop - at);
    at = stop + 1;
  }
  if (arguments.empty()) return std::nullopt;
  arguments.erase(arguments.begin());
  return arguments;
#else
  return std::nullopt;
#endif
}

std::optional<std::filesystem::path> running_program_path() {
#if defined(__linux__)
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
#else
  return std::nullopt;
#endif
}

std::expected<void, std::string> start_program(const std::filesystem::path& path,
                                               const std::vector<std::string>& arguments) {
#if defined(__unix__)
  std::string program = path.string();
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // The standard streams are inherited as they are; nothing waits for the child.
  const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  wipe_all(copies);
  if (error != 0) return std::unexpected(std::string(std::strerror(error)));
  return {};
#else
  (void)path;
  (void)arguments;
  return std::unexpected(std::string("starting a program is not built for this system"));
#endif
}

std::expected<void, std::string> restart_program(const std::filesystem::path& path) {
  auto arguments = process_arguments();
  if (!arguments) return std::unexpected(std::string("the program's arguments are unknown"));
  auto started = start_program(path, *arguments);
  wipe_all(*arguments);
  return started;
}

}  // namespace dm::client
