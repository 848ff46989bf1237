#include "client/process/own_file.hpp"

#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#if defined(__linux__)
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstring>
#endif

namespace dm::client {

#if defined(__linux__)
namespace {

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
      loaded.build_id = build_id_in(at, segment.p_memsz, segment.p_align);
    if (segment.p_type == PT_INTERP)
      loaded.interpreter.assign(reinterpret_cast<const char*>(at),
                                ::strnlen(reinterpret_cast<const char*>(at), segment.p_memsz));
  }
  return 1;
}

// A file opened to be read, not run: a pipe or a terminal at the path
// neither blocks nor becomes this process's.
int open_to_read(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }

std::optional<std::string> link_text(const std::string& link) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink(link, error);
  if (error || path.empty()) return std::nullopt;
  return path.string();
}

}  // namespace

std::optional<OwnFile> OwnFile::find() {
  LoadedProgram loaded;
  (void)::dl_iterate_phdr(main_program, &loaded);
  if (loaded.segment == 0) return std::nullopt;
  std::ifstream maps("/proc/self/maps");
  std::optional<Mapping> mapping = mapping_at(maps, loaded.segment);
  if (!mapping) return std::nullopt;
  OwnFile own;
  own.start_ = mapping->start;
  own.end_ = mapping->end;
  own.line_ = std::move(mapping->line);
  own.shown_ = std::move(mapping->shown);
  own.build_id_ = std::move(loaded.build_id);
  own.interpreter_ = std::move(loaded.interpreter);
  own.status_ = file_status(fmt::format("/proc/self/map_files/{:x}-{:x}", own.start_, own.end_).c_str());
  // The system loads a program's interpreter beside it, and names none when
  // it was asked to start the loader itself.
  if (::getauxval(AT_BASE) == 0) {
    own.started_as_ = StartedAs::ThroughLoader;
    return own;
  }
  // /proc/self/exe is this program's file only when it is the mapped one:
  // under a tool that loads the program itself it names the tool.
  own.started_as_ = StartedAs::ByAnotherProgram;
  constexpr const char* EXE = "/proc/self/exe";
  if (own.is_at(EXE)) {
    own.started_as_ = StartedAs::ItsFile;
    if (!own.status_) own.status_ = file_status(EXE);
  }
  return own;
}

bool OwnFile::is(int handle) const {
  if (!is_named(handle)) return false;
  if (file_build_id(handle) == build_id_) return true;
  // A file the system will not let be read (a sandbox, a security module, a
  // failing disk) is told as one that may be run but not read is.
  unsigned char first = 0;
  return ::pread(handle, &first, 1, 0) < 0;
}

bool OwnFile::is_named(int handle) const {
  const std::optional<FileStatus> file = handle_status(handle);
  return file && is_mapped_file(line_, status_, *file);
}

bool OwnFile::is_at(const char* path) const {
  // Named first and then opened through that name, so that whether it may
  // be read is asked of the very file named.
  const int named = ::open(path, O_PATH | O_CLOEXEC);
  if (named < 0) {
    // A system that names no file unopened (a sandbox that refuses O_PATH):
    // the file opened to be read is the very file asked of.
    const int handle = open_to_read(path);
    if (handle < 0) return false;
    const bool same = is(handle);
    ::close(handle);
    return same;
  }
  bool same = false;
  if (const int handle = open_to_read(fmt::format("/proc/self/fd/{}", named).c_str()); handle >= 0) {
    same = is(handle);
    ::close(handle);
  } else {
    // Refused, with whichever error: a program installed to be run but not
    // read (mode 0711), a sandbox, a security module. Its build id cannot be
    // read, and what the system shows of it must do.
    same = is_named(named);
  }
  ::close(named);
  return same;
}

std::optional<std::filesystem::path> OwnFile::path() const {
  // The links' texts are the paths unescaped, as the file is named now; the
  // listing's text is tried last, unescaped as far as it can be.
  std::vector<std::string> candidates;
  if (started_as_ == StartedAs::ItsFile)
    if (auto exe = link_text("/proc/self/exe")) candidates.push_back(std::move(*exe));
  if (auto mapped = link_text(fmt::format("/proc/self/map_files/{:x}-{:x}", start_, end_)))
    candidates.push_back(std::move(*mapped));
  const std::string& shown = shown_;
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
    if (!candidate.empty() && candidate.front() == '/' && is_at(candidate.c_str())) return candidate;
  return std::nullopt;
}

std::optional<std::filesystem::path> running_program_path() {
  const std::optional<OwnFile> own = OwnFile::find();
  if (!own) return std::nullopt;
  return own->path();
}
#else
std::optional<OwnFile> OwnFile::find() { return std::nullopt; }
bool OwnFile::is(int) const { return false; }
bool OwnFile::is_at(const char*) const { return false; }
std::optional<std::filesystem::path> OwnFile::path() const { return std::nullopt; }
std::optional<std::filesystem::path> running_program_path() { return std::nullopt; }
#endif

}  // namespace dm::client
