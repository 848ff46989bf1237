#include "client/process/second_start.hpp"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"
#include "client/process/own_file.hpp"

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#endif

namespace dm::client {

int start_again(const std::vector<std::string>& arguments, std::string_view setting) {
#if defined(__linux__)
  // The words before the arguments: the program's name, or the loader's
  // words and then the program's.
  std::optional<std::vector<std::string>> words = system_words();
  const std::optional<OwnFile> own = OwnFile::find();
  const std::optional<std::filesystem::path> path = own ? own->path() : std::nullopt;
  if (!path) return 0;
  if (words) {
    if (words->size() <= arguments.size()) return 0;
    words->resize(words->size() - arguments.size());
  } else {
    // The system would not show its words: the name the program was started
    // by stands for them, after the loader's where the loader started it.
    words = std::vector<std::string>{program_invocation_name};
    if (own->started_as() == StartedAs::ThroughLoader)
      words->insert(words->begin(), own->interpreter().empty() ? std::string("/proc/self/exe") : own->interpreter());
  }
  const bool by_its_file = own->started_as() == StartedAs::ItsFile;
  // The files to start, tried in turn: where the system refuses one, with
  // whichever error, the next may still start.
  constexpr const char* EXE = "/proc/self/exe";
  std::error_code unread;
  const std::string exe = std::filesystem::read_symlink(EXE, unread).string();
  std::vector<std::string> start_files;
  if (by_its_file) {
    // The file by its name keeps the process's name; the system's own link
    // still reaches a file moved away.
    if (!unread && own->is_at(exe.c_str())) start_files.push_back(exe);
    start_files.emplace_back(EXE);
  } else if (own->started_as() == StartedAs::ThroughLoader) {
    start_files.emplace_back(EXE);
    if (!unread && !exe.empty()) start_files.push_back(exe);
  } else {
    // Loaded by another program, whose file /proc/self/exe names and whose
    // words come first: this program starts again through its own loader.
    if (own->interpreter().empty()) return 0;
    start_files.push_back(own->interpreter());
    *words = {own->interpreter(), words->back()};
  }
  // The loader opens the program by the name it is given, which may name
  // another file or none by then: a handle the new process inherits names
  // this very file. Above the standard streams, which stay as they were
  // given (a closed one the start could not open on /dev/null too). Where
  // the system refuses the handle, the loader is given the file's name.
  int handle = -1;
  if (!by_its_file) {
    const int opened = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (opened >= 0) {
      handle = ::fcntl(opened, F_DUPFD, 3);
      if (handle >= 0) {
        ::close(opened);
      } else if (opened > 2 && ::fcntl(opened, F_SETFD, 0) == 0) {
        // Kept across the start as a duplicate would be.
        handle = opened;
      } else {
        ::close(opened);
      }
    }
    if (handle >= 0 && !own->is(handle)) {
      ::close(handle);
      return 0;
    }
#if __GLIBC_PREREQ(2, 33)
    if (handle >= 0) {
      // Right after the loader's name, so that a name the user gave it still
      // comes later and wins.
      const std::string name = words->back();
      words->back() = fmt::format("/proc/self/fd/{}", handle);
      words->insert(words->begin() + 1, {"--argv0", name});
    } else {
      words->back() = path->string();
    }
#else
    words->back() = path->string();
#endif
  }
  words->insert(words->end(), arguments.begin(), arguments.end());
  int refused = 0;
  // Read where it is kept, so that no copy outlives a refusal.
  const auto replace = [&](std::string_view password) {
    StartWords start(std::move(*words), password, setting, true);
    for (const std::string& file : start_files) {
      (void)::execve(file.c_str(), start.argv(), start.envp());
      refused = errno;
    }
  };
  if (!read_kept_password(replace)) replace({});
  if (handle >= 0) ::close(handle);
  return refused;
#else
  (void)arguments;
  (void)setting;
  return 0;
#endif
}

void close_inherited_program_handles() {
#if defined(__linux__)
  const std::optional<OwnFile> own = OwnFile::find();
  if (!own || own->started_as() == StartedAs::ItsFile) return;
  // Listed first, closed after: the listing holds a handle of its own. The
  // standard streams are the user's.
  std::vector<int> handles;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int handle = -1;
    const auto read = std::from_chars(name.data(), name.data() + name.size(), handle);
    if (read.ec == std::errc{} && read.ptr == name.data() + name.size() && handle > 2) handles.push_back(handle);
  }
  for (int handle : handles)
    if (own->is(handle)) ::close(handle);
#endif
}

}  // namespace dm::client
