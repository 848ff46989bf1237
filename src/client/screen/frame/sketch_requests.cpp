/*
 * Decides which map cells and which name search to ask the server for. queue_sketch_cells turns
 * the view into cells, sorts them by distance and appends the wanted ones to request_queue;
 * take_map_requests drains that queue in batches and adds a search when one is due. Both work on
 * the same MapSketches, where requested_cells keeps a cell from being queued twice and
 * world_update_seen paces the batches.
 */
#include "client/screen/frame/sketch_requests.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <utility>

#include "client/session/motion/inventory_view.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

constexpr std::int32_t MAX_CELL = 65535;
constexpr std::uint8_t LEVEL_CAP = 200;

// Casting a NaN or out-of-range value to an integer is undefined, so such values are pinned first:
// 1e12 becomes the largest int32 and NaN becomes 0.
std::int32_t saturate_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

struct Entry {
  float distance = 0.0f;
  std::int32_t row = 0;
  std::int32_t column = 0;
};

// A cell is marked when its summary byte is non-zero or its bit in cell_flags is set; a sector
// without a summary has no marked cells.
bool cell_marked(const MapSketches& sketches, const CellKey& key) {
  const auto it = sketches.summaries.find(key.sector);
  if (it == sketches.summaries.end()) return false;
  return it->second.cell_bytes[key.cell] != 0 || ((it->second.cell_flags >> key.cell) & 1u) != 0;
}

// Splits a cell position into its sector and its place there, four by four and row by row: column
// 13, row 6 gives sector 3, 1 and cell 1 + 4 * 2 = 9. Both inputs must lie in 0 to MAX_CELL.
CellKey cell_key(game::Level level, std::int32_t column, std::int32_t row) {
  const auto c = static_cast<std::uint32_t>(column);
  const auto r = static_cast<std::uint32_t>(row);
  return CellKey{SectorKey{level, static_cast<std::uint16_t>(c >> 2), static_cast<std::uint16_t>(r >> 2)},
                 static_cast<std::uint8_t>((c & 3u) + 4u * (r & 3u))};
}

struct AtlasBoost {
  std::string_view key;
  std::uint8_t level = 0;
  std::uint8_t boost = 0;
};
constexpr AtlasBoost ATLAS_BOOSTS[] = {
    {"bound_atlas", 60, 5}, {"illuminated_atlas", 75, 10}, {"master_atlas", 90, 15}};

}  // namespace

void queue_sketch_cells(MapSketches& sketches, const SketchView& view) {
  // Half the view in tiles plus a margin of 2: 640 pixels at 4 per tile give 80 + 2 = 82 on either
  // side of the centre.
  const float h = view.width / (2.0f * view.pixels_per_tile) + 2.0f;
  const float v = view.height / (2.0f * view.pixels_per_tile) + 2.0f;
  const std::int32_t x_from = saturate_i32(std::floor(view.centre_x - h));
  const std::int32_t x_to = saturate_i32(std::ceil(view.centre_x + h));
  const std::int32_t y_from = saturate_i32(std::floor(view.centre_y - v));
  const std::int32_t y_to = saturate_i32(std::ceil(view.centre_y + v));
  const std::uint64_t stamp = current_sketch_stamp();
  SketchViewCache& cache = sketches.view_cache;
  if (cache.valid != 0 && cache.x_from == x_from && cache.x_to == x_to && cache.y_from == y_from &&
      cache.y_to == y_to && cache.level == view.level && cache.stamp == stamp)
    return;
  // Stored before the empty-range return below, so a view that covers no cells is remembered too.
  cache = SketchViewCache{1, x_from, x_to, y_from, y_to, view.level, stamp};

  // Cells are 16 tiles wide and x_to is exclusive, hence the minus one: a range from 37 to 48
  // covers only column 2, since 37 >> 4 and 47 >> 4 are both 2.
  const std::int32_t col_from = std::max(x_from >> 4, 0);
  const std::int32_t col_to = std::min((x_to - 1) >> 4, MAX_CELL);
  const std::int32_t row_from = std::max(y_from >> 4, 0);
  const std::int32_t row_to = std::min((y_to - 1) >> 4, MAX_CELL);
  if (col_from > col_to || row_from > row_to) return;
  // The middle in cell units, shifted by half a cell so that distances run to cell centres: tile
  // 40 gives 2.5 - 0.5 = 2, the column that spans tiles 32 to 47.
  const float mid_x = view.centre_x / 16.0f - 0.5f;
  const float mid_y = view.centre_y / 16.0f - 0.5f;
  auto distance = [&](std::int32_t column, std::int32_t row) {
    const float dx = static_cast<float>(column) - mid_x;
    const float dy = static_cast<float>(row) - mid_y;
    return dx * dx + dy * dy;
  };

  // Only cells of summarised sectors can be asked for, so a view wider than
  // the summaries (a panel zoomed far out) walks the summaries instead of
  // every cell in range; both give the same entries.
  std::vector<Entry> entries;
  // Widened to 64 bits before multiplying, as the full 65536 by 65536 cells would not fit in 32.
  const auto area = static_cast<std::uint64_t>(col_to - col_from + 1) * static_cast<std::uint64_t>(row_to - row_from + 1);
  if (area <= std::uint64_t{SECTOR_CELLS} * sketches.summaries.size()) {
    entries.reserve(area);
    for (std::int32_t row = row_from; row <= row_to; ++row)
      for (std::int32_t column = col_from; column <= col_to; ++column)
        entries.push_back(Entry{distance(column, row), row, column});
  } else {
    for (const auto& [sector, summary] : sketches.summaries) {
      if (sector.level != view.level) continue;
      for (std::int32_t cell = 0; cell < SECTOR_CELLS; ++cell) {
        // The reverse of cell_key: sector 3, 1 and cell 9 give back column 13, row 6.
        const std::int32_t column = sector.x * 4 + (cell & 3);
        const std::int32_t row = sector.y * 4 + (cell >> 2);
        if (column < col_from || column > col_to || row < row_from || row > row_to) continue;
        entries.push_back(Entry{distance(column, row), row, column});
      }
    }
  }
  // Nearest first; equal distances in row order, as the rows were walked.
  std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
    // strong_order ranks all float values, NaN included, so the comparison stays a valid ordering
    // for the sort.
    const auto order = std::strong_order(a.distance, b.distance);
    if (order != 0) return order < 0;
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  for (const Entry& e : entries) {
    const CellKey key = cell_key(view.level, e.column, e.row);
    if (!cell_marked(sketches, key)) continue;
    if (sketches.cell_sketches.contains(key) || sketches.requested_cells.contains(key)) continue;
    // Recorded with the push, so a later pass skips the cell even after it has left the queue.
    sketches.requested_cells.insert(key);
    sketches.request_queue.push_back(key);
  }
}

std::optional<std::uint8_t> effective_cartography_level(const SessionState& state) {
  if (!state.world) return std::nullopt;
  std::uint32_t xp = 0;
  for (const protocol::SkillXp& s : state.world->header.skills) {
    if (s.skill == game::Skill::Cartography) {
      xp = s.xp;
      break;
    }
  }
  std::uint8_t level = game::skill_level_for_xp(xp);
  std::optional<InventoryView> made;
  const InventoryView* view = current_view(state, made);
  if (!view) return level;
  const game::ItemDef* shield = view->worn.worn[static_cast<std::size_t>(game::EquipPart::Shield)];
  if (shield == nullptr) return level;
  for (const AtlasBoost& atlas : ATLAS_BOOSTS) {
    // The keys differ, so at most one row applies. A bound_atlas at level 60 gives 65, just enough
    // for SEARCH_LEVEL; at 59 it adds nothing. A boosted level stops at LEVEL_CAP: 195 with a
    // master_atlas gives 200, not 210.
    if (shield->key != atlas.key || level < atlas.level) continue;
    const unsigned boosted = std::min(unsigned{level} + atlas.boost, 255u);
    level = static_cast<std::uint8_t>(std::min(boosted, unsigned{LEVEL_CAP}));
  }
  return level;
}

std::vector<protocol::RoundOrder> take_map_requests(SessionState& state) {
  MapSketches& sketches = state.map_sketches;
  std::vector<protocol::RoundOrder> out = std::move(sketches.map_requests);
  // A moved-from vector is left in an unspecified state, so it is emptied explicitly.
  sketches.map_requests.clear();

  // The level reads the belongings' view, so it is worked out only when a
  // search is due.
  const bool search_due = sketches.search_refresh && sketches.search_pending == 0;
  if (const std::optional<std::uint8_t> level = search_due ? effective_cartography_level(state) : std::nullopt;
      level && *level >= SEARCH_LEVEL) {
    sketches.search_refresh = false;
    const std::string& text = sketches.search_field.text;
    if (is_search_query(text)) {
      const std::uint16_t id = sketches.next_search_id;
      out.emplace_back(protocol::round_order::Search{id, text});
      sketches.search_pending = 1;
      sketches.pending_search_id = id;
      // The cast wraps the id from 65535 back to 0.
      sketches.next_search_id = static_cast<std::uint16_t>(id + 1);
    } else {
      sketches.search_results.reset();
    }
  }

  if (!sketches.request_queue.empty() && sketches.world_update_seen) {
    // One batch at most goes out per world update: 300 queued cells leave as 128, 128 and 44 over
    // three updates if no more are added.
    const std::size_t n = std::min(sketches.request_queue.size(), CELL_BATCH);
    protocol::round_order::Marks batch;
    batch.marks.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const CellKey key = sketches.request_queue.front();
      sketches.request_queue.pop_front();
      batch.marks.push_back(protocol::round_order::Mark{key.sector.x, key.sector.y, key.sector.level, key.cell});
    }
    out.emplace_back(std::move(batch));
    sketches.world_update_seen = false;
  }
  return out;
}

}  // namespace dm::client
