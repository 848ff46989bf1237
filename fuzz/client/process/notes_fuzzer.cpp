// The notes of whatever file stands at the program's path are read to find
// its build id: a walk over them stays inside them, and a file read whole
// by its headers reads only what it holds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "client/process/file_identity.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::client;
  if (size < 1) return 0;
  const std::uint8_t* const notes = data + 1;
  const std::size_t notes_size = size - 1;
  if ((data[0] & 2) == 0) {
    // Any alignment a file may name: 8 or 4 by the lowest bit, else the upper bits'.
    const std::size_t align = data[0] >> 2 != 0 ? data[0] >> 2 : (data[0] & 1 ? 8 : 4);
    const std::optional<BuildId> id = build_id_in(notes, notes_size, align);
    if (id && id->size() > notes_size) std::abort();
    return 0;
  }
  static const int file = ::memfd_create("program", MFD_CLOEXEC);
  if (file < 0 || ::ftruncate(file, 0) != 0 ||
      ::pwrite(file, notes, notes_size, 0) != static_cast<ssize_t>(notes_size))
    std::abort();
  const std::optional<BuildId> id = file_build_id(file);
  if (id && id->size() > notes_size) std::abort();
  return 0;
}
