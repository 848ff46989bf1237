// A device as the system's listings write it, "major:minor": whatever is
// read back as a device is the one its numbers write.
#include <sys/sysmacros.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "client/process/file_identity.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::client;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<std::uint64_t> decimal = parse_device(text, 10))
    if (parse_device(fmt::format("{}:{}", major(*decimal), minor(*decimal)), 10) != decimal) std::abort();
  if (const std::optional<std::uint64_t> hex = parse_device(text, 16))
    if (parse_device(fmt::format("{:x}:{:x}", major(*hex), minor(*hex)), 16) != hex) std::abort();
  return 0;
}
