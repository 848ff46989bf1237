/*
 * Turns wire bytes into the sketch and commission records. Small readers take one record apiece,
 * field by field, and the list and optional reads call them for their elements. The two news
 * readers first read an index that picks the alternative and then its body; both reach sector
 * sketches through the same shared reader. The order of the reads is the wire layout, so moving
 * one shifts the bytes seen by those after it. No state lives here apart from the position of the
 * Reader passed along.
 */
#include "protocol/messages/sketch_events.hpp"

#include "base/variant_index.hpp"
#include "protocol/messages/server_records.hpp"

namespace dm::protocol {

namespace {

// These caps go to read_list, where they bound how much room is reserved up front; they are not
// written as limits on a valid list's length.
constexpr std::size_t SUMMARIES_CAP = 13'107;
constexpr std::size_t SKETCHES_CAP = 6'553;
constexpr std::size_t ENTRIES_CAP = 131'072;
constexpr std::size_t MARKS_CAP = 131'072;
constexpr std::size_t PAIRS_CAP = 262'144;
constexpr std::size_t BYTE_PAIRS_CAP = 524'288;
constexpr std::size_t NUMBERS_CAP = 524'288;

Decoded<SummaryPair> read_summary_pair(Reader& in) {
  SummaryPair pair;
  DM_TRY(pair.value, in.read_u16());
  DM_TRY(pair.cells, in.read_u16());
  return pair;
}

Decoded<SectorSummary> read_sector_summary(Reader& in) {
  // The two arrays take their sizes, 16 and 32, from the template arguments, so a change to the
  // record's array type must be matched here.
  SectorSummary summary;
  DM_TRY(summary.sector, read_sector_key(in));
  DM_TRY(summary.head, in.read_array<16>());
  DM_TRY(summary.value, in.read_u16());
  DM_TRY(summary.cells, in.read_array<32>());
  DM_TRY(summary.pairs, in.read_list<SummaryPair>(PAIRS_CAP, read_summary_pair));
  return summary;
}

Decoded<SketchEntry> read_sketch_entry(Reader& in) {
  SketchEntry entry;
  // The index is below 4, so narrowing it to a byte loses nothing.
  DM_TRY(const auto kind, in.read_variant(4));
  entry.kind = static_cast<std::uint8_t>(kind);
  DM_TRY(entry.value, in.read_u16());
  DM_TRY(entry.amount, in.read_u32());
  return entry;
}

Decoded<GroundRun> read_ground_run(Reader& in) {
  // A length of 0 is accepted and kept; no run is merged or expanded while reading.
  GroundRun run;
  DM_TRY(run.kind, in.read_u8());
  DM_TRY(run.length, in.read_u8());
  return run;
}

Decoded<ByteFlag> read_byte_flag(Reader& in) {
  ByteFlag entry;
  DM_TRY(entry.byte, in.read_u8());
  DM_TRY(entry.flag, in.read_bool());
  return entry;
}

Decoded<SketchMark> read_sketch_mark(Reader& in) {
  SketchMark mark;
  DM_TRY(mark.at, in.read_u8());
  DM_TRY(const auto kind, in.read_variant(5));
  mark.kind = static_cast<std::uint8_t>(kind);
  // The number of values is not on the wire but follows from the kind: 3 gives two, 0 and 4 give
  // one, 1 and 2 give none. For kind 3 the next two u16 belong to this mark; a wrong number here
  // would misread what follows.
  const int values = kind == 3 ? 2 : (kind == 0 || kind == 4) ? 1 : 0;
  for (int i = 0; i < values; ++i) {
    DM_TRY(const auto value, in.read_u16());
    mark.values.push_back(value);
  }
  return mark;
}

Decoded<SectorSketch> read_sector_sketch(Reader& in) {
  // The lists are stored as they come and their lengths are not compared, so code using a sketch
  // can't assume, say, that `second_bytes` is as long as `cell_tiles`.
  SectorSketch sketch;
  DM_TRY(sketch.sector, read_sector_key(in));
  DM_TRY(sketch.cell, in.read_u8());
  DM_TRY(sketch.ground_runs, in.read_list<GroundRun>(BYTE_PAIRS_CAP, read_ground_run));
  DM_TRY(sketch.byte_flags, in.read_list<ByteFlag>(BYTE_PAIRS_CAP, read_byte_flag));
  DM_TRY(sketch.cell_tiles, read_byte_string(in));
  DM_TRY(sketch.second_bytes, read_byte_string(in));
  DM_TRY(sketch.marks, in.read_list<SketchMark>(MARKS_CAP, read_sketch_mark));
  DM_TRY(sketch.numbers, in.read_list<std::uint16_t>(NUMBERS_CAP, [](Reader& r) { return r.read_u16(); }));
  // The extra parentheses keep the comma inside the pair's template arguments from splitting the
  // macro's arguments.
  DM_TRY(sketch.last_pair, (in.read_optional<std::pair<std::uint8_t, std::uint8_t>>(
                               [](Reader& r) -> Decoded<std::pair<std::uint8_t, std::uint8_t>> {
                                 // Two separate statements fix the order: the first byte on the
                                 // wire becomes `first`, the next `second`.
                                 DM_TRY(const auto a, r.read_u8());
                                 DM_TRY(const auto b, r.read_u8());
                                 return std::pair{a, b};
                               })));
  return sketch;
}

Decoded<NamedPlace> read_named_place(Reader& in) {
  NamedPlace place;
  DM_TRY(place.tile, read_tile(in));
  DM_TRY(place.text, in.read_text());
  return place;
}

Decoded<RequestedItems> read_requested(Reader& in) {
  RequestedItems requested;
  DM_TRY(requested.item, read_item_ref(in));
  DM_TRY(requested.count, in.read_u16());
  return requested;
}

Decoded<CommissionInfo> read_commission_info(Reader& in) {
  // The named place and the requested items have their own presence markers, so either can be
  // there without the other.
  CommissionInfo info;
  DM_TRY(info.place, read_tile(in));
  DM_TRY(info.first, in.read_u8());
  DM_TRY(info.second, in.read_u8());
  DM_TRY(info.named_place, in.read_optional<NamedPlace>(read_named_place));
  DM_TRY(info.requested, in.read_optional<RequestedItems>(read_requested));
  return info;
}

}  // namespace

Decoded<std::vector<SectorSketch>> read_sector_sketches(Reader& in) {
  return in.read_list<SectorSketch>(SKETCHES_CAP, read_sector_sketch);
}

// Each wire tag read below is the place of the alternative it builds.
static_assert(base::alternative_index<SketchNews, Summaries> == 0);
static_assert(base::alternative_index<SketchNews, Sketches> == 1);
static_assert(base::alternative_index<SketchNews, Entries> == 2);

Decoded<SketchNews> read_sketch_news(Reader& in) {
  // The variant has three alternatives, so `default` below stands for index 2. A fourth would also
  // land there until it gets its own case.
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<SketchNews>));
  switch (kind) {
    case 0: {
      DM_TRY(auto summaries, in.read_list<SectorSummary>(SUMMARIES_CAP, read_sector_summary));
      return SketchNews{Summaries{std::move(summaries)}};
    }
    case 1: {
      DM_TRY(auto sketches, read_sector_sketches(in));
      return SketchNews{Sketches{std::move(sketches)}};
    }
    default: {
      // `count` is a number of its own and is not checked against the length of the list after it.
      Entries entries;
      DM_TRY(entries.count, in.read_u16());
      DM_TRY(entries.entries, in.read_list<SketchEntry>(ENTRIES_CAP, read_sketch_entry));
      return SketchNews{std::move(entries)};
    }
  }
}

// Reordering the alternatives stops the build here instead of giving old indexes a new meaning.
static_assert(base::alternative_index<CommissionNews, CommissionState> == 0);
static_assert(base::alternative_index<CommissionNews, Sheet> == 1);

Decoded<CommissionNews> read_commission_news(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<CommissionNews>));
  // With two alternatives, an index other than 0 can only be 1, the sheet.
  if (kind == 0) {
    // An absent value still yields a CommissionState, one with empty `info`, so the state can be
    // cleared.
    DM_TRY(auto info, in.read_optional<CommissionInfo>(read_commission_info));
    return CommissionNews{CommissionState{std::move(info)}};
  }
  Sheet sheet;
  DM_TRY(sheet.place, read_tile(in));
  DM_TRY(sheet.sketches, read_sector_sketches(in));
  return CommissionNews{std::move(sheet)};
}

}  // namespace dm::protocol
