#pragma once
// The map the player has sketched, as the server sends it in pieces: which
// cells of each sector are sketched, the sketch of each cell, the answer to
// a search of the map by name, and the map panel's view cache and requests.
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/siphash.hpp"
#include "client/text/text_entry.hpp"
#include "game/sketch_source.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/sketch_events.hpp"

namespace dm::client {

using game::SectorKey;
using game::Tile;

// A sector is cut into 16 cells of 16 x 16 tiles.
inline constexpr std::uint8_t SECTOR_CELLS = 16;

constexpr std::uint8_t cell_of_tile(Tile t) {
  return static_cast<std::uint8_t>(((t.y >> 4) & 3) * 4 + ((t.x >> 4) & 3));
}

struct CellKey {
  SectorKey sector;
  std::uint8_t cell = 0;
  friend constexpr bool operator==(const CellKey&, const CellKey&) = default;
};

// Level in bits 0-15, sector x in 16-31, sector y in 32-47, cell in 48-55.
constexpr std::uint64_t pack_cell_key(CellKey k) {
  return game::pack_sector_key(k.sector) | (std::uint64_t{k.cell} << 48);
}

inline void hash_append(base::SipHash13& h, const CellKey& k) {
  hash_append(h, k.sector);
  h.write_int(k.cell);
}

// The next value of the sketches' process-wide change counter.
std::uint64_t next_sketch_stamp();
// The counter's value now, which the next change takes.
std::uint64_t current_sketch_stamp();

// One sector's summary as the server sends it.
struct SketchSummary {
  std::vector<protocol::SummaryPair> values;  // each belongs to the cells of its mask
  std::array<std::uint8_t, SECTOR_CELLS> cell_bytes{};
  std::array<std::array<std::uint8_t, 2>, SECTOR_CELLS> cell_pairs{};
  SectorKey sector;
  std::uint16_t cell_flags = 0;
  friend bool operator==(const SketchSummary&, const SketchSummary&) = default;
};

// One cell's sketch as stored: the received lists unchanged, its ground
// spread over the cell's 256 tiles, and the tiles it marks.
struct CellSketch {
  std::vector<protocol::ByteFlag> flags;
  std::vector<std::uint8_t> bytes;
  std::vector<protocol::SketchMark> marks;
  std::vector<std::uint16_t> numbers;
  std::array<std::uint8_t, 256> ground{};
  std::bitset<256> marked_tiles;
  std::uint8_t byte = 0;
  std::optional<bool> tri_state;
  friend bool operator==(const CellSketch&, const CellSketch&) = default;
};

// What the game frame computed the map panel's view for.
struct SketchViewCache {
  std::uint32_t valid = 0;
  std::int32_t x_from = 0;
  std::int32_t x_to = 0;
  std::int32_t y_from = 0;
  std::int32_t y_to = 0;
  game::Level level = 0;
  std::uint64_t stamp = 0;
};

inline constexpr std::uint64_t SEARCH_LIMIT = 32;

// Whether a text is a query to search for: 2 to 32 characters once
// trimmed, and at most 32 as typed.
[[nodiscard]] bool is_search_query(std::string_view text);

// The map drawing reads it through its SketchSource face.
struct MapSketches : game::SketchSource {
  SketchViewCache view_cache;
  std::deque<CellKey> request_queue;
  std::vector<protocol::RoundOrder> map_requests;
  TextEntry search_field = printable_entry(SEARCH_LIMIT);
  bool search_focus = false;
  std::optional<std::vector<protocol::SketchEntry>> search_results;
  std::uint64_t search_choice = 0;  // the chosen match
  std::optional<std::string> chosen_result;  // the name of the result picked from the list
  double chosen_time = 0.0;                  // frame-clock seconds when it was picked
  bool search_refresh = false;  // the text changed since the frame last looked: search again
  std::uint16_t search_pending = 0;
  std::uint16_t pending_search_id = 0;
  std::uint16_t next_search_id = 0;
  base::HashMap<SectorKey, SketchSummary> summaries;
  base::HashMap<CellKey, CellSketch> cell_sketches;
  base::HashSet<CellKey> requested_cells;
  base::HashMap<CellKey, std::uint64_t> change_stamps;
  bool world_update_seen = false;
  bool sketching = false;  // the server was asked to send sketches

  std::uint64_t cell_stamp(SectorKey sector, std::uint8_t cell) const override;
  std::optional<game::SketchSector> sector_record(SectorKey sector) const override;
  void creatures_met(SectorKey sector, std::vector<game::CreatureMet>& out) const override;
  bool cell_detail(SectorKey sector, std::uint8_t cell, game::SketchCell& out) const override;
};

MapSketches new_map_sketches();

// Applies one piece of news: summaries, cells, or the answer to a search.
void apply_map_sketches(MapSketches& sketches, protocol::SketchNews change);

// The sketches of a Landlord's sheet: every cell it holds sketched, with
// nothing else of the summaries known. Cells past the sixteenth have no
// place in a sector and are left out.
MapSketches build_sheet_sketches(std::vector<protocol::SectorSketch> cells);

}  // namespace dm::client
