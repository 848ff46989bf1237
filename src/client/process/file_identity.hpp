#pragma once
// What tells one file from another: the status the system gives of a file,
// the device the mount table puts its mount on, and the GNU build id a
// program file carries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dm::client {

// A file as the system's stat shows it, and the device of the file system
// its mount is of as the mount table lists it: the device that the listing
// of a process's mapped files shows, which a btrfs subvolume's own is not.
struct FileStatus {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::optional<std::uint64_t> mounted_device;  // none when the mount table does not tell
};

// Whether `candidate` is the file that `maps_line`, a line of the system's
// listing of mapped files, shows: the very file of `mapped`, the status the
// system gives of the mapped file itself where it gives one; else the line's
// inode on the file system of the line's device.
[[nodiscard]] bool is_mapped_file(std::string_view maps_line, const std::optional<FileStatus>& mapped,
                                  const FileStatus& candidate);

// The file open at `handle`, its mount told by statx or, where statx is
// refused or does not tell, by the system's note on the handle.
std::optional<FileStatus> handle_status(int handle);
// The file at `path`, its links followed.
std::optional<FileStatus> file_status(const char* path);

// A program's GNU build id.
using BuildId = std::vector<unsigned char>;
// The build id among `size` bytes of notes aligned to `align` bytes.
std::optional<BuildId> build_id_in(const unsigned char* notes, std::size_t size, std::size_t align);
// The build id of the program file open at `handle`; none for a file that
// is not a program or carries none.
std::optional<BuildId> file_build_id(int handle);

}  // namespace dm::client
