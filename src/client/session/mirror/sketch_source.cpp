// The sketches as the map drawing reads them. A summary's cell bytes are
// the knowledge levels, its pairs the drift, its flags the cells seen from
// afar and its values the creatures met; a cell's first list holds its wall
// pieces, the second its trees, the marks its signs, and its last pair the
// region and the label's tile.
#include "client/session/mirror/sketches.hpp"

namespace dm::client {

std::uint64_t MapSketches::cell_stamp(SectorKey sector, std::uint8_t cell) const {
  const auto it = change_stamps.find(CellKey{sector, cell});
  return it == change_stamps.end() ? 0 : it->second;
}

std::optional<game::SketchSector> MapSketches::sector_record(SectorKey sector) const {
  const auto it = summaries.find(sector);
  if (it == summaries.end()) return std::nullopt;
  game::SketchSector out;
  out.levels = it->second.cell_bytes;
  out.drift = it->second.cell_pairs;
  out.far_seen = it->second.cell_flags;
  return out;
}

void MapSketches::creatures_met(SectorKey sector, std::vector<game::CreatureMet>& out) const {
  const auto it = summaries.find(sector);
  if (it == summaries.end()) return;
  for (const protocol::SummaryPair& p : it->second.values) out.push_back({p.value, p.cells});
}

bool MapSketches::cell_detail(SectorKey sector, std::uint8_t cell, game::SketchCell& out) const {
  out.walls.clear();
  out.trees.clear();
  out.marks.clear();
  const auto it = cell_sketches.find(CellKey{sector, cell});
  if (it == cell_sketches.end()) return false;
  const CellSketch& s = it->second;
  out.ground = s.ground;
  out.built = s.marked_tiles;
  for (const protocol::ByteFlag& f : s.flags) out.walls.push_back({f.byte, f.flag});
  out.trees.assign(s.bytes.begin(), s.bytes.end());
  for (const protocol::SketchMark& m : s.marks) {
    const std::uint16_t index = m.values.empty() ? 0 : m.values[0];
    const std::uint16_t extra = m.values.size() < 2 ? 0 : m.values[1];
    out.marks.push_back({m.at, m.kind, index, extra});
  }
  out.region = s.tri_state ? (*s.tri_state ? 1 : 0) : 2;  // 2 names no region
  out.anchor = s.byte;
  return true;
}

}  // namespace dm::client
