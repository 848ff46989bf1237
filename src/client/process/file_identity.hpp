#pragma once
// What tells one file from another: the status the system gives of a file,
// the device the mount table puts its mount on, and the GNU build id a
// program file carries.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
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

// Readers of the system's listings, which take any text: a sandbox or an
// odd kernel may write what the system would not.
// A device, "major:minor" in `base`.
std::optional<std::uint64_t> parse_device(std::string_view text, int base);
// The device of the file system behind the mount `id` in a mount table
// (/proc/self/mountinfo).
std::optional<std::uint64_t> mount_device(std::istream& table, std::uint64_t id);
// The mount a handle's file lies on, from the system's note on the handle
// (/proc/self/fdinfo/N).
std::optional<std::uint64_t> handle_mount(std::istream& note);

// The mapping that holds `address` in a listing of mapped files
// (/proc/self/maps): its range, its line, and its path as shown there,
// which is escaped (a newline reads "\012", a removed file ends with
// " (deleted)") and so no more than a hint.
struct Mapping {
  std::uintptr_t start = 0, end = 0;
  std::string line;
  std::string shown;
};
std::optional<Mapping> mapping_at(std::istream& maps, std::uintptr_t address);

// The file open at `handle`, its mount told by statx or, where statx is
// refused or does not tell, by the system's note on the handle.
std::optional<FileStatus> handle_status(int handle);
// The file at `path`, its links followed.
std::optional<FileStatus> file_status(const char* path);

// A program's GNU build id.
using BuildId = std::vector<unsigned char>;
// The build id among `size` bytes of notes aligned to `align` bytes (4 or
// 8; below 4 read as 4, none for any other), read no further than `size`
// whatever the notes say.
std::optional<BuildId> build_id_in(const unsigned char* notes, std::size_t size, std::size_t align);
// The build id of the program file open at `handle`; none for a file that
// is not a program or carries none in the note segments it holds.
std::optional<BuildId> file_build_id(int handle);

}  // namespace dm::client
