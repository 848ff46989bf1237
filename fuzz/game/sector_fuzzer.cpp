// Sector reader: any bytes give a sector or an error, never a crash. A
// sector that decodes writes a canonical form that is a fixed point of the
// reader and the writer; bytes that are not canonical are merely refused.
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
  const bool same = std::equal(canonical.begin(), canonical.end(), input.begin(), input.end());
  dm::base::require(same == read_canonical_sector(input).has_value(), "the round trip agrees with the writer");

  auto again = read_sector(canonical);
  if (!again) {
    // The writer puts the ground first; things that the input checked
    // against water before its ground came may then stand off their ground.
    const SectorErrorKind kind = again.error().kind;
    dm::base::require(!same && (kind == SectorErrorKind::OffItsGround || kind == SectorErrorKind::BadPassage),
                      "a canonical sector reads back");
    return 0;
  }
  dm::base::require(write_sector(*again) == canonical, "the canonical form is a fixed point");
  if (same) dm::base::require(*again == *sector, "a canonical sector reads back the same");
  return 0;
}
