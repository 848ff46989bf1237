// Sector reader: any bytes give a sector or an error, never a crash. A
// sector is taken only in its canonical form, so what reads back writes the
// very same bytes and reads back the same sector.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/invariant.hpp"
#include "game/state/sector/codec.hpp"

using namespace dm::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  auto sector = read_sector(input);
  if (!sector) {
    (void)text(sector.error());
    return 0;
  }
  const std::vector<std::uint8_t> canonical = write_sector(*sector);
  dm::base::require(std::equal(canonical.begin(), canonical.end(), input.begin(), input.end()),
                    "a sector read is written back byte for byte");
  auto again = read_sector(canonical);
  dm::base::require(again.has_value() && *again == *sector, "a canonical sector reads back the same");
  return 0;
}
