// The listing of a process's mapped files tells the program's own: the line
// found holds the address asked for, and a line read for its device and
// inode gives an answer whatever it holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "client/process/file_identity.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::client;
  std::uint64_t numbers[3] = {};
  if (size < sizeof numbers) return 0;
  std::memcpy(numbers, data, sizeof numbers);
  const std::string text(reinterpret_cast<const char*>(data + sizeof numbers), size - sizeof numbers);
  std::istringstream maps(text);
  const std::uintptr_t address = numbers[0];
  if (const std::optional<Mapping> found = mapping_at(maps, address)) {
    if (address < found->start || address >= found->end || text.find(found->line) == std::string::npos ||
        !found->line.ends_with(found->shown))
      std::abort();
  }
  // Each line against a candidate of the numbers given, with and without the
  // mapped file's own status.
  const FileStatus candidate{numbers[1], numbers[2], numbers[1] ^ 1};
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    (void)is_mapped_file(line, std::nullopt, candidate);
    if (is_mapped_file(line, candidate, candidate) != is_mapped_file(line, candidate, candidate)) std::abort();
  }
  return 0;
}
