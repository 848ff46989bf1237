/*
 * Turns the server's sketch news into the stored maps that the drawing reads. Each piece is
 * converted to its stored form, filed by sector or cell, and the cells it touches take fresh
 * numbers from one process-wide counter, so comparing stamps shows what changed. Summaries stamp
 * just the cells that differ, cell sketches every cell they bring, a search answer none.
 */
#include "client/session/mirror/sketches.hpp"

#include <algorithm>
#include <atomic>

#include "client/text/line_edit.hpp"

namespace dm::client {

namespace {

std::atomic<std::uint64_t> sketch_counter{0};

SketchSummary summary_of(protocol::SectorSummary&& s) {
  SketchSummary out;
  out.values = std::move(s.pairs);
  out.cell_bytes = s.head;
  // The pairs arrive as one flat run of bytes: cell 3 takes bytes 6 and 7.
  for (std::size_t c = 0; c < SECTOR_CELLS; ++c) out.cell_pairs[c] = {s.cells[2 * c], s.cells[2 * c + 1]};
  out.sector = s.sector;
  out.cell_flags = s.value;
  return out;
}

// Whether cell `c` reads alike in two summaries, its values included in order.
bool same_cell(const SketchSummary& a, const SketchSummary& b, std::size_t c) {
  if (a.cell_bytes[c] != b.cell_bytes[c] || a.cell_pairs[c] != b.cell_pairs[c] ||
      ((a.cell_flags >> c) & 1u) != ((b.cell_flags >> c) & 1u))
    return false;
  // Each value carries a mask of cells, so both lists are walked in step, skipping values that
  // miss this cell. A change to a value masked 0b01 leaves cell 1 alike.
  auto in_cell = [c](const protocol::SummaryPair& p) { return ((p.cells >> c) & 1u) != 0; };
  auto ai = a.values.begin();
  auto bi = b.values.begin();
  for (;;) {
    ai = std::find_if(ai, a.values.end(), in_cell);
    bi = std::find_if(bi, b.values.end(), in_cell);
    if (ai == a.values.end() || bi == b.values.end()) return ai == a.values.end() && bi == b.values.end();
    if (ai->value != bi->value) return false;
    ++ai;
    ++bi;
  }
}

void apply_summaries(MapSketches& sketches, std::vector<SketchSummary> summaries) {
  for (SketchSummary& summary : summaries) {
    // Looked up before the new summary replaces the old one, which the comparison still needs. A
    // sector not stored yet has all 16 cells stamped.
    auto present = sketches.summaries.find(summary.sector);
    for (std::uint8_t c = 0; c < SECTOR_CELLS; ++c)
      if (present == sketches.summaries.end() || !same_cell(present->second, summary, c))
        sketches.change_stamps.insert_or_assign(CellKey{summary.sector, c}, next_sketch_stamp());
    const SectorKey key = summary.sector;
    sketches.summaries.insert_or_assign(key, std::move(summary));
  }
}

CellSketch cell_sketch_of(protocol::SectorSketch&& cell) {
  CellSketch out;
  std::size_t at = 0;
  for (const protocol::GroundRun& run : cell.ground_runs) {
    // Runs are cut at 256 tiles: after 250 tiles, a run of 10 fills 6 and later ones fill none.
    // Tiles no run reaches keep kind 0, which out-of-range kinds get too.
    const std::size_t end = std::min<std::size_t>(at + run.length, out.ground.size());
    std::fill(out.ground.begin() + static_cast<std::ptrdiff_t>(at), out.ground.begin() + static_cast<std::ptrdiff_t>(end),
              run.kind < game::GROUND_KIND_COUNT ? run.kind : 0);
    at = end;
  }
  for (std::uint8_t tile : cell.cell_tiles) out.marked_tiles.set(tile);
  out.flags = std::move(cell.byte_flags);
  out.bytes = std::move(cell.second_bytes);
  out.marks = std::move(cell.marks);
  out.numbers = std::move(cell.numbers);
  // Without the pair, tri_state stays empty, which is distinct from a stored false.
  if (cell.last_pair) {
    out.tri_state = cell.last_pair->first != 0;
    out.byte = cell.last_pair->second;
  }
  return out;
}

void apply_cells(MapSketches& sketches, std::vector<protocol::SectorSketch> cells) {
  for (protocol::SectorSketch& cell : cells) {
    const CellKey key{cell.sector, cell.cell};
    sketches.cell_sketches.insert_or_assign(key, cell_sketch_of(std::move(cell)));
    sketches.change_stamps.insert_or_assign(key, next_sketch_stamp());
  }
}

void apply_search_answer(MapSketches& sketches, protocol::Entries answer) {
  // An answer counts only while a search is pending and only under that search's id; others leave
  // the results alone.
  if (sketches.search_pending != 1 || answer.count != sketches.pending_search_id) return;
  sketches.search_pending = 0;
  // A text changed meanwhile into no query at all is not what this answers.
  if (is_search_query(sketches.search_field.text)) sketches.search_results = std::move(answer.entries);
}

}  // namespace

bool is_search_query(std::string_view text) {
  const std::uint64_t trimmed = character_count(trim_white_space(text));
  // Both lengths matter: 31 spaces before "ab" trim to 2 characters but make 33 as typed, so that
  // is no query.
  return trimmed >= 2 && trimmed <= SEARCH_LIMIT && character_count(text) <= SEARCH_LIMIT;
}

// Returns the value before the addition, so calls on different threads still get different stamps.
// Relaxed order suffices because the number publishes no other data.
std::uint64_t next_sketch_stamp() { return sketch_counter.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t current_sketch_stamp() { return sketch_counter.load(std::memory_order_relaxed); }

MapSketches new_map_sketches() { return MapSketches{}; }

void apply_map_sketches(MapSketches& sketches, protocol::SketchNews change) {
  if (auto* summaries = std::get_if<protocol::Summaries>(&change)) {
    std::vector<SketchSummary> own;
    own.reserve(summaries->summaries.size());
    for (protocol::SectorSummary& s : summaries->summaries) own.push_back(summary_of(std::move(s)));
    apply_summaries(sketches, std::move(own));
  } else if (auto* cells = std::get_if<protocol::Sketches>(&change)) {
    apply_cells(sketches, std::move(cells->sketches));
  } else {
    apply_search_answer(sketches, std::move(std::get<protocol::Entries>(change)));
  }
}

MapSketches build_sheet_sketches(std::vector<protocol::SectorSketch> cells) {
  // Must come before the loop, where the cell number indexes an array of 16.
  std::erase_if(cells, [](const protocol::SectorSketch& c) { return c.cell >= SECTOR_CELLS; });
  std::vector<SketchSummary> summaries;
  for (const protocol::SectorSketch& cell : cells) {
    auto it = std::find_if(summaries.begin(), summaries.end(),
                           [&](const SketchSummary& s) { return s.sector == cell.sector; });
    if (it == summaries.end()) {
      // Adding may move the list's storage, so the iterator is taken anew afterwards.
      summaries.push_back(SketchSummary{});
      summaries.back().sector = cell.sector;
      it = summaries.end() - 1;
    }
    it->cell_bytes[cell.cell] = 40;
  }
  MapSketches sketches = new_map_sketches();
  apply_summaries(sketches, std::move(summaries));
  apply_cells(sketches, std::move(cells));
  return sketches;
}

}  // namespace dm::client
