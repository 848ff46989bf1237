#include "client/process/file_identity.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include <fmt/format.h>

#if defined(__linux__)
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>
#include <sstream>
#endif

namespace dm::client {

#if defined(__linux__)
std::optional<std::uint64_t> parse_device(std::string_view text, int base) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  unsigned high = 0, low = 0;
  const char* const end = text.data() + text.size();
  const auto high_read = std::from_chars(text.data(), text.data() + colon, high, base);
  const auto low_read = std::from_chars(text.data() + colon + 1, end, low, base);
  if (high_read.ec != std::errc{} || high_read.ptr != text.data() + colon || low_read.ec != std::errc{} ||
      low_read.ptr != end)
    return std::nullopt;
  return makedev(high, low);
}

// "id parent major:minor ...", the numbers in decimal.
std::optional<std::uint64_t> mount_device(std::istream& table, std::uint64_t id) {
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::uint64_t mount = 0, parent = 0;
    std::string device;
    if (!(fields >> mount >> parent >> device) || mount != id) continue;
    return parse_device(device, 10);
  }
  return std::nullopt;
}

// "mnt_id:\tN": told also where statx is refused or does not tell.
std::optional<std::uint64_t> handle_mount(std::istream& note) {
  std::string line;
  constexpr std::string_view MOUNT = "mnt_id:";
  while (std::getline(note, line)) {
    if (!line.starts_with(MOUNT)) continue;
    std::istringstream field(line.substr(MOUNT.size()));
    std::uint64_t id = 0;
    if (field >> id) return id;
  }
  return std::nullopt;
}

// "start-end perms offset major:minor inode   path", the range in hex.
std::optional<Mapping> mapping_at(std::istream& maps, std::uintptr_t address) {
  std::string line;
  while (std::getline(maps, line)) {
    const char* const last = line.data() + line.size();
    Mapping mapping;
    const auto low = std::from_chars(line.data(), last, mapping.start, 16);
    if (low.ec != std::errc{} || low.ptr == last || *low.ptr != '-') continue;
    const auto high = std::from_chars(low.ptr + 1, last, mapping.end, 16);
    if (high.ec != std::errc{} || address < mapping.start || address >= mapping.end) continue;
    const std::size_t path = line.find('/');
    if (path != std::string::npos) mapping.shown = line.substr(path);
    mapping.line = std::move(line);
    return mapping;
  }
  return std::nullopt;
}

std::optional<FileStatus> handle_status(int handle) {
  struct statx status {};
  FileStatus file;
  std::optional<std::uint64_t> mount;
  if (::statx(handle, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &status) == 0) {
    file = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, std::nullopt};
    if ((status.stx_mask & STATX_MNT_ID) != 0) mount = status.stx_mnt_id;
  } else {
    // A system or sandbox without statx, or one that refuses it with any
    // error of its choosing: stat alone.
    struct stat plain {};
    if (::fstat(handle, &plain) != 0) return std::nullopt;
    file = {plain.st_dev, plain.st_ino, std::nullopt};
  }
  if (!mount) {
    std::ifstream note(fmt::format("/proc/self/fdinfo/{}", handle));
    mount = handle_mount(note);
  }
  if (mount) {
    std::ifstream table("/proc/self/mountinfo");
    file.mounted_device = mount_device(table, *mount);
  }
  return file;
}

std::optional<FileStatus> file_status(const char* path) {
  const int handle = ::open(path, O_PATH | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
  std::optional<FileStatus> status = handle_status(handle);
  ::close(handle);
  return status;
}

std::optional<BuildId> build_id_in(const unsigned char* notes, std::size_t size, std::size_t align) {
  // Each name and description begins on a multiple of `step` from the
  // notes' start: notes are laid out at 4 or 8 bytes, an alignment below 4
  // asks for none beyond the least, and any other is of no notes read here.
  // Every step is checked against what is left, so no sum can pass `size`.
  if (align != 8 && align > 4) return std::nullopt;
  const std::size_t step = align == 8 ? 8 : 4;
  const auto padding = [step](std::size_t at) { return (step - at % step) % step; };
  for (std::size_t at = 0; sizeof(ElfW(Nhdr)) <= size - at;) {
    ElfW(Nhdr) note{};
    std::memcpy(&note, notes + at, sizeof note);
    const std::size_t name_at = at + sizeof note;
    if (note.n_namesz > size - name_at) break;
    const std::size_t name_end = name_at + note.n_namesz;
    if (padding(name_end) > size - name_end) break;
    const std::size_t value_at = name_end + padding(name_end);
    if (note.n_descsz > size - value_at) break;
    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes + name_at, "GNU", 4) == 0)
      return BuildId(notes + value_at, notes + value_at + note.n_descsz);
    // The last note's padding may run past the end: nothing follows it then.
    const std::size_t value_end = value_at + note.n_descsz;
    if (padding(value_end) > size - value_end) break;
    at = value_end + padding(value_end);
  }
  return std::nullopt;
}

std::optional<BuildId> file_build_id(int handle) {
  ElfW(Ehdr) header{};
  if (::pread(handle, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_phentsize != sizeof(ElfW(Phdr)))
    return std::nullopt;
  // Offsets the system can read at: the table's end and each segment's
  // within what an off_t holds.
  constexpr auto FURTHEST = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  const std::uint64_t table_size = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (header.e_phoff > FURTHEST || table_size > FURTHEST - header.e_phoff) return std::nullopt;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    const auto at = static_cast<off_t>(header.e_phoff + i * sizeof segment);
    if (::pread(handle, &segment, sizeof segment, at) != static_cast<ssize_t>(sizeof segment)) return std::nullopt;
    // A build id's note is a few dozen bytes; a larger one is not ours to read.
    if (segment.p_type != PT_NOTE || segment.p_filesz > 4096 || segment.p_offset > FURTHEST) continue;
    std::vector<unsigned char> notes(segment.p_filesz);
    // A segment the file does not hold whole is read no further, as one too
    // large is not: the others may still tell.
    if (::pread(handle, notes.data(), notes.size(), static_cast<off_t>(segment.p_offset)) !=
        static_cast<ssize_t>(notes.size()))
      continue;
    if (auto id = build_id_in(notes.data(), notes.size(), segment.p_align)) return id;
  }
  return std::nullopt;
}

#else
std::optional<std::uint64_t> parse_device(std::string_view, int) { return std::nullopt; }
std::optional<std::uint64_t> mount_device(std::istream&, std::uint64_t) { return std::nullopt; }
std::optional<std::uint64_t> handle_mount(std::istream&) { return std::nullopt; }
std::optional<Mapping> mapping_at(std::istream&, std::uintptr_t) { return std::nullopt; }
std::optional<FileStatus> handle_status(int) { return std::nullopt; }
std::optional<FileStatus> file_status(const char*) { return std::nullopt; }
std::optional<BuildId> build_id_in(const unsigned char*, std::size_t, std::size_t) { return std::nullopt; }
std::optional<BuildId> file_build_id(int) { return std::nullopt; }
#endif

bool is_mapped_file(std::string_view maps_line, const std::optional<FileStatus>& mapped,
                    const FileStatus& candidate) {
#if defined(__linux__)
  // "start-end perms offset major:minor inode   path", the numbers in hex
  // but the inode.
  std::istringstream fields{std::string(maps_line)};
  std::string range, perms, offset, device;
  std::uint64_t inode = 0;
  if (!(fields >> range >> perms >> offset >> device >> inode) || inode == 0 || candidate.inode != inode)
    return false;
  if (mapped) return candidate.device == mapped->device && candidate.inode == mapped->inode;
  const std::optional<std::uint64_t> listed = parse_device(device, 16);
  return listed && candidate.mounted_device.value_or(candidate.device) == *listed;
#else
  (void)maps_line;
  (void)mapped;
  (void)candidate;
  return false;
#endif
}

}  // namespace dm::client
