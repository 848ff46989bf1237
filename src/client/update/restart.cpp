#include "client/update/restart.hpp"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "protocol/messages/client_message.hpp"

#if defined(__unix__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>
extern char** environ;
#endif
#if defined(__linux__)
#include <link.h>
#include <sys/auxv.h>

#include <charconv>
#include <sstream>
#endif

namespace dm::client {

namespace {

// The texts of the kinds that carry nothing; System's is the system's own.
constexpr std::string_view FIXED_TEXTS[] = {
    {},
    "the program's arguments are unknown",
    "starting a program is not built for this system",
};
static_assert(std::size(FIXED_TEXTS) == static_cast<std::size_t>(RestartError::Kind::NotBuilt) + 1);

// The arguments may hold the password: their copies are overwritten when done.
using protocol::wipe_text;

void wipe_all(std::vector<std::string>& texts) {
  for (std::string& t : texts) wipe_text(t);
  texts.clear();
}

// A text in memory of its own that libsodium guards: left out of core
// dumps, locked out of swap, closed to reading between uses, zeroed when freed.
class GuardedText {
 public:
  GuardedText() = default;
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;
  ~GuardedText() { clear(); }

  // Takes the text, wiping it where it was before the copy is closed, so that
  // the closed copy is never seen beside another. Without guarded memory
  // nothing is kept: a restart then asks again.
  void take(std::string& text) {
    clear();
    if (sodium_init() >= 0) bytes_ = static_cast<char*>(sodium_malloc(std::max<std::size_t>(text.size(), 1)));
    if (bytes_ != nullptr) {
      std::memcpy(bytes_, text.data(), text.size());
      size_ = text.size();
    }
    wipe_text(text);
    if (bytes_ != nullptr) sodium_mprotect_noaccess(bytes_);
  }
  std::optional<std::string> copy() const {
    if (bytes_ == nullptr) return std::nullopt;
    sodium_mprotect_readonly(bytes_);
    // Made where it is returned: a moved short text would leave its bytes behind.
    std::optional<std::string> text(std::in_place, bytes_, size_);
    sodium_mprotect_noaccess(bytes_);
    return text;
  }
  bool read(const std::function<void(std::string_view)>& use) const {
    if (bytes_ == nullptr) return false;
    sodium_mprotect_readonly(bytes_);
    use(std::string_view(bytes_, size_));
    sodium_mprotect_noaccess(bytes_);
    return true;
  }
  void clear() {
    if (bytes_ != nullptr) sodium_free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
  }

 private:
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

struct KeptArguments {
  std::mutex lock;
  bool kept = false;
  std::vector<std::string> arguments;
  std::vector<std::size_t> hidden_words;
  GuardedText password;
};

KeptArguments& kept_arguments() {
  static KeptArguments kept;
  return kept;
}

// The kernel's copy of the command line, the program's name first. Started
// through the loader, the loader's own words come before the program's.
std::optional<std::vector<std::string>> system_words() {
#if defined(__linux__)
  // Each word ends with a zero byte.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\0', at);
    const std::size_t stop = end == std::string::npos ? bytes.size() : end;
    words.emplace_back(bytes, at, stop - at);
    at = stop + 1;
  }
  if (words.empty()) return std::nullopt;
  return words;
#else
  return std::nullopt;
#endif
}

std::optional<std::vector<std::string>> system_arguments() {
  std::optional<std::vector<std::string>> words = system_words();
  if (words) words->erase(words->begin());
  return words;
}

#if defined(__linux__)
// A device as the system's listings write it, "major:minor", in `base`.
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

// A program's GNU build id, from the notes of its segments.
using BuildId = std::vector<unsigned char>;

std::optional<BuildId> build_id_in(const unsigned char* notes, std::size_t size, std::size_t align) {
  const auto padded = [align](std::size_t n) { return (n + align - 1) / align * align; };
  for (std::size_t at = 0; size - at >= sizeof(ElfW(Nhdr));) {
    ElfW(Nhdr) note{};
    std::memcpy(&note, notes + at, sizeof note);
    const std::size_t name_at = at + sizeof note, value_at = name_at + padded(note.n_namesz);
    if (note.n_namesz > size || note.n_descsz > size || value_at > size || size - value_at < note.n_descsz) break;
    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes + name_at, "GNU", 4) == 0)
      return BuildId(notes + value_at, notes + value_at + note.n_descsz);
    at = value_at + padded(note.n_descsz);
  }
  return std::nullopt;
}

// The build id of the program file open at `handle`; none for a file that
// is not a program or carries none.
std::optional<BuildId> file_build_id(int handle) {
  ElfW(Ehdr) header{};
  if (::pread(handle, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_phentsize != sizeof(ElfW(Phdr)))
    return std::nullopt;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    const off_t at = static_cast<off_t>(header.e_phoff + i * sizeof segment);
    if (::pread(handle, &segment, sizeof segment, at) != static_cast<ssize_t>(sizeof segment)) return std::nullopt;
    // A build id's note is a few dozen bytes; a larger one is not ours to read.
    if (segment.p_type != PT_NOTE || segment.p_filesz > 4096) continue;
    std::vector<unsigned char> notes(segment.p_filesz);
    if (::pread(handle, notes.data(), notes.size(), static_cast<off_t>(segment.p_offset)) !=
        static_cast<ssize_t>(notes.size()))
      return std::nullopt;
    if (auto id = build_id_in(notes.data(), notes.size(), segment.p_align == 8 ? 8 : 4)) return id;
  }
  return std::nullopt;
}

// The main program as loaded: where its first segment lies, its build id
// and the loader it names. The loader lists the main program first,
// whichever file the system was asked to start.
struct LoadedProgram {
  std::uintptr_t segment = 0;
  std::optional<BuildId> build_id;
  std::string interpreter;
};

int main_program(dl_phdr_info* info, std::size_t, void* out) {
  LoadedProgram& loaded = *static_cast<LoadedProgram*>(out);
  for (std::size_t i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    if (segment.p_type == PT_LOAD && loaded.segment == 0) loaded.segment = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_NOTE && !loaded.build_id)
      loaded.build_id = build_id_in(at, segment.p_memsz, segment.p_align == 8 ? 8 : 4);
    if (segment.p_type == PT_INTERP)
      loaded.interpreter.assign(reinterpret_cast<const char*>(at),
                                ::strnlen(reinterpret_cast<const char*>(at), segment.p_memsz));
  }
  return 1;
}

// The device of the file system behind the mount `id`, as the mount table
// lists it: "id parent major:minor ...", the numbers in decimal.
std::optional<std::uint64_t> mount_device(std::uint64_t id) {
  std::ifstream table("/proc/self/mountinfo");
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

// The mount a handle's file lies on, as the system's note on the handle
// says ("mnt_id:\tN"): told also where statx is refused or does not tell.
std::optional<std::uint64_t> handle_mount(int handle) {
  std::ifstream info(fmt::format("/proc/self/fdinfo/{}", handle));
  std::string line;
  constexpr std::string_view MOUNT = "mnt_id:";
  while (std::getline(info, line)) {
    if (!line.starts_with(MOUNT)) continue;
    std::istringstream field(line.substr(MOUNT.size()));
    std::uint64_t id = 0;
    if (field >> id) return id;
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
    // A system or sandbox without statx: stat alone.
    struct stat plain {};
    if ((errno != ENOSYS && errno != EPERM) || ::fstat(handle, &plain) != 0) return std::nullopt;
    file = {plain.st_dev, plain.st_ino, std::nullopt};
  }
  if (!mount) mount = handle_mount(handle);
  if (mount) file.mounted_device = mount_device(*mount);
  return file;
}

// A file opened to be read, not run: a pipe or a terminal at the path
// neither blocks nor becomes this process's.
int open_to_read(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }

std::optional<FileStatus> file_status(const char* path) {
  const int handle = ::open(path, O_PATH | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
  std::optional<FileStatus> status = handle_status(handle);
  ::close(handle);
  return status;
}

// The mapping that holds `address`: its range, its line in /proc/self/maps,
// and its path as shown there, which is escaped (a newline reads "\012", a
// removed file ends with " (deleted)") and so no more than a hint.
struct Mapping {
  std::uintptr_t start = 0, end = 0;
  std::string line;
  std::string shown;
};

std::optional<Mapping> mapping_at(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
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

std::optional<std::string> link_text(const std::string& link) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink(link, error);
  if (error || path.empty()) return std::nullopt;
  return path.string();
}

// The main program's mapped file, and what tells a file that is it.
struct OwnFile {
  Mapping mapping;
  // The mapped file's own status where the system tells it: through its own
  // link to it (opened only to a process that may checkpoint others), or by
  // the program file the system started.
  std::optional<FileStatus> status;
  // Another file can share the mapped file's inode and file system (on a
  // second btrfs subvolume); it does not share the program's build.
  std::optional<BuildId> build_id;
  std::string interpreter;
  // Started through the loader: /proc/self/exe names the loader.
  bool through_loader = false;
  // /proc/self/exe is this program's file: not so through the loader, nor
  // under a tool that loads the program itself (a checker, an emulator).
  bool started_by_its_file = false;

  bool is(int handle) const {
    const std::optional<FileStatus> file = handle_status(handle);
    return file && is_mapped_file(mapping.line, status, *file) && file_build_id(handle) == build_id;
  }
  bool is_at(const char* path) const {
    const int handle = open_to_read(path);
    if (handle < 0) return false;
    const bool same = is(handle);
    ::close(handle);
    return same;
  }
};

// From the mapping of the main program's first segment.
std::optional<OwnFile> own_file() {
  LoadedProgram loaded;
  (void)::dl_iterate_phdr(main_program, &loaded);
  if (loaded.segment == 0) return std::nullopt;
  std::optional<Mapping> mapping = mapping_at(loaded.segment);
  if (!mapping) return std::nullopt;
  OwnFile own{std::move(*mapping), std::nullopt, std::move(loaded.build_id), std::move(loaded.interpreter)};
  // The system loads a program's interpreter beside it, and names none when
  // it was asked to start the loader itself.
  own.through_loader = ::getauxval(AT_BASE) == 0;
  own.status = file_status(fmt::format("/proc/self/map_files/{:x}-{:x}", own.mapping.start, own.mapping.end).c_str());
  if (!own.through_loader) {
    const int exe = open_to_read("/proc/self/exe");
    if (exe >= 0) {
      own.started_by_its_file = own.is(exe);
      if (own.started_by_its_file && !own.status) own.status = handle_status(exe);
      ::close(exe);
    }
  }
  return own;
}

// The main program's file: a path that names the mapped file.
struct ProgramFile {
  std::filesystem::path path;
  OwnFile own;
};

std::optional<ProgramFile> program_file() {
  std::optional<OwnFile> own = own_file();
  if (!own) return std::nullopt;
  // The links' texts are the paths unescaped, as the file is named now; the
  // listing's text is tried last, unescaped as far as it can be.
  std::vector<std::string> candidates;
  if (own->started_by_its_file)
    if (auto exe = link_text("/proc/self/exe")) candidates.push_back(std::move(*exe));
  if (auto mapped = link_text(fmt::format("/proc/self/map_files/{:x}-{:x}", own->mapping.start, own->mapping.end)))
    candidates.push_back(std::move(*mapped));
  const std::string& shown = own->mapping.shown;
  constexpr std::string_view NEWLINE = "\\012";
  std::string unescaped;
  for (std::size_t at = 0; at < shown.size();) {
    if (std::string_view(shown).substr(at).starts_with(NEWLINE)) {
      unescaped += '\n';
      at += NEWLINE.size();
    } else {
      unescaped += shown[at++];
    }
  }
  constexpr std::string_view DELETED = " (deleted)";
  if (unescaped.ends_with(DELETED)) unescaped.resize(unescaped.size() - DELETED.size());
  candidates.push_back(std::move(unescaped));
  candidates.push_back(shown);
  for (const std::string& candidate : candidates)
    if (!candidate.empty() && candidate.front() == '/' && own->is_at(candidate.c_str()))
      return ProgramFile{candidate, std::move(*own)};
  return std::nullopt;
}
#endif

// The words and environment a program is started with, made from this
// process's environment without a password of its own, the password for the
// new process alone and `setting` in place of the variable it names. The
// copies that may hold the password are wiped when done.
class StartWords {
 public:
  StartWords(std::vector<std::string> words, std::string_view password, std::string_view setting,
             bool marked = false)
      : words_(std::move(words)) {
    for (std::string& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
#if defined(__unix__)
    const std::string prefix = std::string(PASSWORD_VARIABLE) + "=";
    const std::string marks = std::string(PASSWORD_MARKS_VARIABLE) + "=";
    const std::string_view set_name = setting.substr(0, setting.find('=') + 1);
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (!entry.starts_with(prefix) && !entry.starts_with(marks) &&
          (set_name.empty() || !entry.starts_with(set_name)))
        envp_.push_back(*e);
    }
    setting_ = setting;
    if (!setting_.empty()) envp_.push_back(setting_.data());
    marks_ = marks + "1";
    if (marked) envp_.push_back(marks_.data());
    if (!password.empty()) {
      handed_.reserve(prefix.size() + password.size());
      handed_.append(prefix).append(password);
      envp_.push_back(handed_.data());
    }
#endif
    envp_.push_back(nullptr);
  }
  StartWords(const StartWords&) = delete;
  StartWords& operator=(const StartWords&) = delete;
  ~StartWords() {
    wipe_all(words_);
    wipe_text(handed_);
  }

  char* const* argv() { return argv_.data(); }
  char* const* envp() { return envp_.data(); }

 private:
  std::vector<std::string> words_;
  std::string setting_, marks_, handed_;
  std::vector<char*> argv_, envp_;
};

}  // namespace

std::string text(const RestartError& error) {
  if (error.kind == RestartError::Kind::System) return std::system_category().message(error.code);
  return std::string(FIXED_TEXTS[static_cast<std::size_t>(error.kind)]);
}

void keep_process_arguments(std::vector<std::string> arguments, std::vector<std::size_t> password_words,
                            std::vector<std::size_t> hidden_words, std::optional<std::string>&& password) {
  for (std::size_t at : password_words)
    if (at < arguments.size()) wipe_text(arguments[at]);
  for (std::size_t at : hidden_words)
    if (at < arguments.size()) wipe_text(arguments[at]);
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  kept.kept = true;
  kept.arguments = std::move(arguments);
  kept.hidden_words = std::move(hidden_words);
  if (password)
    kept.password.take(*password);
  else
    kept.password.clear();
}

std::optional<std::vector<std::string>> process_arguments() {
  {
    KeptArguments& kept = kept_arguments();
    std::lock_guard lock(kept.lock);
    if (kept.kept) return kept.arguments;
  }
  return system_arguments();
}

std::optional<std::string> kept_password() {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  return kept.password.copy();
}

bool read_kept_password(const std::function<void(std::string_view)>& use) {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  return kept.password.read(use);
}

void forget_kept_password() {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  kept.password.clear();
}

std::optional<std::string> take_handed_password() {
#if defined(__unix__)
  // Read once at start, before any other thread exists.
  char* value = std::getenv(PASSWORD_VARIABLE);
  if (value == nullptr) return std::nullopt;
  // Made where it is returned: a moved short text would leave its bytes behind.
  std::optional<std::string> password(std::in_place, value);
  // The bytes stay in the process's first environment block, which the
  // system shows as the process's environment, unless overwritten.
  sodium_memzero(value, std::strlen(value));
  ::unsetenv(PASSWORD_VARIABLE);
  return password;
#else
  return std::nullopt;
#endif
}

bool take_password_marks() {
#if defined(__unix__)
  const char* value = std::getenv(PASSWORD_MARKS_VARIABLE);
  const bool marked = value != nullptr && std::string_view(value) == "1";
  ::unsetenv(PASSWORD_MARKS_VARIABLE);
  return marked;
#else
  return false;
#endif
}

std::optional<std::filesystem::path> running_program_path() {
#if defined(__linux__)
  std::optional<ProgramFile> program = program_file();
  if (!program) return std::nullopt;
  return std::move(program->path);
#else
  return std::nullopt;
#endif
}

std::expected<void, RestartError> start_program(const std::filesystem::path& path,
                                                const std::vector<std::string>& arguments,
                                                std::string_view password) {
#if defined(__unix__)
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back(path.string());
  words.insert(words.end(), arguments.begin(), arguments.end());
  StartWords start(std::move(words), password, {});
  pid_t child = 0;
  // The standard streams are inherited as they are; nothing waits for the child.
  const int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, start.argv(), start.envp());
  if (error != 0) return std::unexpected(RestartError{RestartError::Kind::System, error});
  return {};
#else
  (void)path;
  (void)arguments;
  (void)password;
  return std::unexpected(RestartError{RestartError::Kind::NotBuilt, 0});
#endif
}

RestartError start_again(const std::vector<std::string>& arguments, std::string_view setting) {
#if defined(__linux__)
  // The words before the arguments: the program's name, or the loader's
  // words and then the program's.
  std::optional<std::vector<std::string>> words = system_words();
  const std::optional<ProgramFile> program = program_file();
  if (!words || words->size() <= arguments.size() || !program)
    return RestartError{RestartError::Kind::ArgumentsUnknown, 0};
  words->resize(words->size() - arguments.size());
  const OwnFile& own = program->own;
  std::string start_file;
  if (own.started_by_its_file) {
    // The file by its name keeps the process's name; the system's own link
    // still reaches a file moved away.
    start_file = "/proc/self/exe";
    if (std::optional<std::string> exe = link_text(start_file); exe && own.is_at(exe->c_str()))
      start_file = std::move(*exe);
  } else if (own.through_loader) {
    start_file = "/proc/self/exe";
  } else {
    // Loaded by another program, whose file /proc/self/exe names and whose
    // words come first: this program starts again through its own loader.
    if (own.interpreter.empty()) return RestartError{RestartError::Kind::ArgumentsUnknown, 0};
    start_file = own.interpreter;
    *words = {own.interpreter, words->back()};
  }
  // The loader opens the program by the name it is given, which may name
  // another file or none by then: a handle the new process inherits names
  // this very file. Above the standard streams, which stay as they were
  // given, closed ones too.
  int handle = -1;
  if (!own.started_by_its_file) {
    const int opened = ::open(program->path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) return RestartError{RestartError::Kind::System, errno};
    handle = ::fcntl(opened, F_DUPFD, 3);
    const int error = errno;
    ::close(opened);
    if (handle < 0) return RestartError{RestartError::Kind::System, error};
    if (!own.is(handle)) {
      ::close(handle);
      return RestartError{RestartError::Kind::ArgumentsUnknown, 0};
    }
#if __GLIBC_PREREQ(2, 33)
    // Right after the loader's name, so that a name the user gave it still
    // comes later and wins.
    const std::string name = words->back();
    words->back() = fmt::format("/proc/self/fd/{}", handle);
    words->insert(words->begin() + 1, {"--argv0", name});
#else
    words->back() = program->path.string();
#endif
  }
  words->insert(words->end(), arguments.begin(), arguments.end());
  RestartError refused{RestartError::Kind::System, 0};
  // Read where it is kept, so that no copy outlives a refusal.
  const auto replace = [&](std::string_view password) {
    StartWords start(std::move(*words), password, setting, true);
    (void)::execve(start_file.c_str(), start.argv(), start.envp());
    if (own.started_by_its_file) (void)::execve("/proc/self/exe", start.argv(), start.envp());
    refused.code = errno;
  };
  if (!read_kept_password(replace)) replace({});
  if (handle >= 0) ::close(handle);
  return refused;
#else
  (void)arguments;
  (void)setting;
  return RestartError{RestartError::Kind::NotBuilt, 0};
#endif
}

void close_inherited_program_handles() {
#if defined(__linux__)
  const std::optional<OwnFile> own = own_file();
  if (!own || own->started_by_its_file) return;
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

RestartCommand::~RestartCommand() {
  wipe_all(arguments);
  wipe_text(password);
}

std::expected<RestartCommand, RestartError> restart_command() {
  RestartCommand command;
  std::vector<std::size_t> hidden_words;
  std::optional<std::vector<std::string>> arguments;
  {
    KeptArguments& kept = kept_arguments();
    std::lock_guard lock(kept.lock);
    if (kept.kept) {
      arguments = kept.arguments;
      hidden_words = kept.hidden_words;
      if (std::optional<std::string> password = kept.password.copy()) {
        command.password = std::move(*password);
        wipe_text(*password);
      }
    }
  }
  if (!arguments) arguments = system_arguments();
  if (!arguments) return std::unexpected(RestartError{RestartError::Kind::ArgumentsUnknown, 0});
  // The kept password words are already empty; the new process fills the
  // handed password into them.
  command.arguments.reserve(arguments->size());
  for (std::size_t i = 0; i < arguments->size(); ++i)
    if (std::ranges::find(hidden_words, i) == hidden_words.end()) command.arguments.push_back((*arguments)[i]);
  return command;
}

std::expected<void, RestartError> restart_program(const std::filesystem::path& path) {
  auto command = restart_command();
  if (!command) return std::unexpected(command.error());
  return start_program(path, command->arguments, command->password);
}

}  // namespace dm::client
