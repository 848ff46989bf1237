// The system's note on a handle tells its file's mount: any note gives one
// mount or none, and a note whose first mount line is written anew gives
// that line's number.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "client/process/file_identity.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::client;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream note(text);
  const std::optional<std::uint64_t> mount = handle_mount(note);
  if (mount) {
    std::istringstream written(fmt::format("pos:\t0\nmnt_id:\t{}\n", *mount));
    if (handle_mount(written) != mount) std::abort();
  }
  return 0;
}
