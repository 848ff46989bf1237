#pragma once
// The running program's own file: the file the system loaded the program
// from, told from every other (a copy, a file moved into its place, another
// with its inode on a second btrfs subvolume) by what the system shows of
// the loaded program, and how the system started it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "client/process/file_identity.hpp"

namespace dm::client {

// How the system started the running program.
enum class StartedAs : std::uint8_t {
  ItsFile,           // /proc/self/exe is the program's own file
  ThroughLoader,     // the loader was started, and loaded the program
  ByAnotherProgram,  // a tool that loads programs itself (a checker, an emulator)
};

class OwnFile {
 public:
  // The main program as the system shows it loaded; none where it does not tell.
  static std::optional<OwnFile> find();

  StartedAs started_as() const { return started_as_; }
  // The loader the program names.
  const std::string& interpreter() const { return interpreter_; }
  // Whether the file open at `handle` to be read is the program's own.
  bool is(int handle) const;
  // Whether the file at `path` is: one this process may run but not read
  // is told without its build id.
  bool is_at(const char* path) const;
  // A path that names the program's own file now, also where the system's
  // listings escape its folder's name; none when no path names it any more.
  std::optional<std::filesystem::path> path() const;

 private:
  OwnFile() = default;
  // Whether the file open at `handle` is the mapped one by what the system
  // shows of it, its contents unread.
  bool is_named(int handle) const;

  std::uintptr_t start_ = 0, end_ = 0;  // the mapping of its first segment
  // That mapping's line in /proc/self/maps, and the path shown there, which
  // is escaped (a newline reads "\012", a removed file ends with " (deleted)")
  // and so no more than a hint.
  std::string line_, shown_;
  // The mapped file's own status where the system tells it: through its own
  // link to it (opened only to a process that may checkpoint others), or by
  // the program file the system started.
  std::optional<FileStatus> status_;
  // Another file can share the mapped file's inode and file system (on a
  // second btrfs subvolume); it does not share the program's build.
  std::optional<BuildId> build_id_;
  std::string interpreter_;
  StartedAs started_as_ = StartedAs::ItsFile;
};

// The running program's file, when the system can tell: OwnFile's path.
std::optional<std::filesystem::path> running_program_path();

}  // namespace dm::client
