/*
 * Plain value records for sector sketches and commissions, gathered into two variants that the
 * readers at the end return. The order of a variant's alternatives is also their index on the
 * wire, which sketch_events.cpp asserts at compile time. The records compare member by member, so
 * two decoded messages can be tested for equality directly.
 */
#pragma once
// The player's sector sketches and the Landlord's commission. The raw bytes
// of these records are carried unchanged for the session state and the map.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// `cells` is a mask over 16 cells: 0x0005 has bits 0 and 2 set, so `value` applies to cells 0 and
// 2.
struct SummaryPair {
  std::uint16_t value = 0;
  std::uint16_t cells = 0;  // bit i: the value applies to cell i
  bool operator==(const SummaryPair&) const = default;
};

// The two arrays are fixed in size and only `pairs` varies in length.
struct SectorSummary {
  game::SectorKey sector;
  std::array<std::uint8_t, 16> head{};
  std::uint16_t value = 0;
  std::array<std::uint8_t, 32> cells{};
  std::vector<SummaryPair> pairs;
  bool operator==(const SectorSummary&) const = default;
};

// The reader refuses a kind above 3; `value` and `amount` are taken as they come.
struct SketchEntry {
  std::uint8_t kind = 0;  // 0..3
  std::uint16_t value = 0;
  std::uint32_t amount = 0;
  bool operator==(const SketchEntry&) const = default;
};

struct GroundRun {
  std::uint8_t kind = 0;
  std::uint8_t length = 0;
  bool operator==(const GroundRun&) const = default;
};

struct ByteFlag {
  std::uint8_t byte = 0;
  bool flag = false;
  bool operator==(const ByteFlag&) const = default;
};

// Kinds 0 and 4 carry one value, 3 carries two, 1 and 2 none.
struct SketchMark {
  std::uint8_t at = 0;
  std::uint8_t kind = 0;  // 0..4
  // Its length follows from `kind` and must agree with it, as the wire carries no count for it.
  std::vector<std::uint16_t> values;
  bool operator==(const SketchMark&) const = default;
};

// The members stand in wire order, the order in which read_sector_sketch fills them.
struct SectorSketch {
  game::SectorKey sector;
  std::uint8_t cell = 0;
  std::vector<GroundRun> ground_runs;
  std::vector<ByteFlag> byte_flags;
  std::vector<std::uint8_t> cell_tiles;
  std::vector<std::uint8_t> second_bytes;
  std::vector<SketchMark> marks;
  std::vector<std::uint16_t> numbers;
  // Absent differs from a present pair of zeros.
  std::optional<std::pair<std::uint8_t, std::uint8_t>> last_pair;
  bool operator==(const SectorSketch&) const = default;
};

struct Summaries {
  std::vector<SectorSummary> summaries;
  bool operator==(const Summaries&) const = default;
};
struct Sketches {
  std::vector<SectorSketch> sketches;
  bool operator==(const Sketches&) const = default;
};
// `count` comes from the wire beside the list and may differ from `entries.size()`.
struct Entries {
  std::uint16_t count = 0;
  std::vector<SketchEntry> entries;
  bool operator==(const Entries&) const = default;
};

using SketchNews = std::variant<Summaries, Sketches, Entries>;

struct NamedPlace {
  game::Tile tile;
  std::string text;
  bool operator==(const NamedPlace&) const = default;
};

struct RequestedItems {
  // Points at a shared item definition, so equality compares addresses, not the definitions'
  // contents.
  const game::ItemDef* item = nullptr;
  std::uint16_t count = 0;
  bool operator==(const RequestedItems&) const = default;
};

struct CommissionInfo {
  game::Tile place;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  std::optional<NamedPlace> named_place;
  std::optional<RequestedItems> requested;
  bool operator==(const CommissionInfo&) const = default;
};

struct CommissionState {
  std::optional<CommissionInfo> info;  // absent: no commission in hand
  bool operator==(const CommissionState&) const = default;
};
// Carries the same sketch records as Sketches, with the place they belong to in front.
struct Sheet {
  game::Tile place;
  std::vector<SectorSketch> sketches;
  bool operator==(const Sheet&) const = default;
};

using CommissionNews = std::variant<CommissionState, Sheet>;

[[nodiscard]] Decoded<std::vector<SectorSketch>> read_sector_sketches(Reader& in);
[[nodiscard]] Decoded<SketchNews> read_sketch_news(Reader& in);
[[nodiscard]] Decoded<CommissionNews> read_commission_news(Reader& in);

}  // namespace dm::protocol
