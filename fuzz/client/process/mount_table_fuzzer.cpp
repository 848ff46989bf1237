// The mount table tells the device of the file system under a mount: any
// table gives one device or none, the same on a second reading.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "client/process/file_identity.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::client;
  std::uint64_t id = 0;
  if (size < sizeof id) return 0;
  std::memcpy(&id, data, sizeof id);
  // Small ids are the ones the seeds hold.
  id %= 4096;
  const std::string text(reinterpret_cast<const char*>(data + sizeof id), size - sizeof id);
  std::istringstream first(text), second(text);
  if (mount_device(first, id) != mount_device(second, id)) std::abort();
  return 0;
}
