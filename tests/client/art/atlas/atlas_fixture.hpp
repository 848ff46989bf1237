#pragma once
// A small known world for the map: a few sectors on level 0 with every
// ground kind, buildings, walls, trees, every kind of mark, creatures met
// and both regions, known at levels from afar to a master's hand.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/siphash.hpp"
#include "client/art/atlas/grid.hpp"
#include "game/monsters.hpp"
#include "game/sketch_source.hpp"
#include "shapes/list.hpp"
#include "shapes/recording.hpp"

namespace dm::client::testing {

struct FixtureKnowledge final : game::SketchSource {
  base::HashMap<std::uint64_t, game::SketchSector> sectors;
  base::HashMap<std::uint64_t, std::vector<game::CreatureMet>> creatures;
  base::HashMap<std::uint64_t, game::SketchCell> cells;
  base::HashMap<std::uint64_t, std::uint64_t> stamps;
  std::uint64_t next_stamp = 1;

  static std::uint64_t key(game::SectorKey s, std::uint8_t c) { return map_cell_key(s, c); }

  std::uint64_t cell_stamp(game::SectorKey s, std::uint8_t c) const override {
    auto it = stamps.find(key(s, c));
    return it == stamps.end() ? 0 : it->second;
  }
  std::optional<game::SketchSector> sector_record(game::SectorKey s) const override {
    auto it = sectors.find(game::pack_sector_key(s));
    if (it == sectors.end()) return std::nullopt;
    return it->second;
  }
  void creatures_met(game::SectorKey s, std::vector<game::CreatureMet>& out) const override {
    auto it = creatures.find(game::pack_sector_key(s));
    if (it != creatures.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  }
  bool cell_detail(game::SectorKey s, std::uint8_t c, game::SketchCell& out) const override {
    auto it = cells.find(key(s, c));
    if (it == cells.end()) return false;
    out = it->second;
    return true;
  }

  game::SketchSector& sector(game::SectorKey s) { return sectors[game::pack_sector_key(s)]; }
  // Sets a cell's level and detail, and moves its stamp.
  game::SketchCell& cell(game::SectorKey s, std::uint8_t c, std::uint8_t level) {
    sector(s).levels[c] = level;
    stamps[key(s, c)] = next_stamp++;
    return cells[key(s, c)];
  }
  void touch(game::SectorKey s, std::uint8_t c) { stamps[key(s, c)] = next_stamp++; }
};

constexpr std::uint8_t packed(std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(y << 4 | x); }

// Ground of every kind: a lake, a road with a bridge, sand on the shore,
// and bands of the other kinds.
inline std::uint8_t fixture_ground(std::int32_t x, std::int32_t y) {
  const std::int32_t lake = (x - 70) * (x - 70) + (y - 70) * (y - 70);
  if (lake < 90) return 1;                // water
  if (lake < 130) return 4;               // sand
  if (y == 80) return x % 9 == 0 ? 5 : 3;  // path, bridge
  return static_cast<std::uint8_t>(((x / 5) + (y / 7)) % 13);
}

inline std::vector<game::MonsterDef> fixture_creatures() {
  std::vector<game::MonsterDef> out(3);
  out[0].key = "cow";
  out[0].name = "Cow";
  out[1].key = "chicken";
  out[1].name = "Chicken";
  out[2].key = "no_such_kind";
  out[2].name = "Oddity";
  return out;
}

// One cell's detail: ground of every kind, a block of buildings, walls,
// trees, a mark of every kind (and one of no kind), and a region on two
// cells of each sector.
inline void fill_cell(game::SketchCell& cell, std::int32_t ox, std::int32_t oy, std::uint8_t c) {
  for (std::int32_t t = 0; t < 256; ++t)
    cell.ground[static_cast<std::size_t>(t)] = fixture_ground(ox + t % 16, oy + t / 16);
  for (std::uint8_t y = 4; y < 8; ++y)
    for (std::uint8_t x = 9; x < 13; ++x) cell.built.set(y * 16u + x);
  cell.walls = {{packed(9, 3), true}, {packed(13, 4), false}, {packed(2, 12), true}};
  cell.trees = {packed(2, 2), packed(3, 9), packed(14, 14)};
  cell.marks = {{packed(5, 5), 0, static_cast<std::uint16_t>(c % 9), 0},
                {packed(6, 11), 1, 0, 0},
                {packed(11, 12), 2, 0, 0},
                {packed(13, 1), 3, static_cast<std::uint16_t>(c * 2), static_cast<std::uint16_t>(c * 2 + 1)},
                {packed(1, 6), 4, static_cast<std::uint16_t>(c * 3), 0},
                {packed(8, 8), 9, 0, 0}};
  cell.region = c == 6 ? 0 : c == 9 ? 1 : 2;
  cell.anchor = packed(8, 8);
}

// Sectors (1, 1), (2, 1) and (1, 2): tiles 64..191 across, 64..191 down.
inline FixtureKnowledge fixture_knowledge() {
  FixtureKnowledge k;
  const game::SectorKey sectors[] = {{0, 1, 1}, {0, 2, 1}, {0, 1, 2}};
  constexpr std::uint8_t LEVELS[16] = {99, 80, 70, 60, 55, 50, 45, 44, 35, 20, 10, 5, 1, 90, 0, 0};
  for (std::size_t si = 0; si < std::size(sectors); ++si) {
    const game::SectorKey s = sectors[si];
    game::SketchSector& rec = k.sector(s);
    rec.far_seen = 0x4000;  // cell 14 seen from afar; cell 15 stays absent
    for (std::uint8_t c = 0; c < 16; ++c) {
      if (c == 15) continue;
      // Cell 14 is seen from afar only; every other cell is known.
      const std::uint8_t level = c == 14 ? 0 : std::max<std::uint8_t>(LEVELS[(c + si * 5) % 16], 1);
      fill_cell(k.cell(s, c, level), s.x * 64 + (c % 4) * 16, s.y * 64 + (c / 4) * 16, c);
    }
    rec.drift[5] = {1, 0xFF};
    k.creatures[game::pack_sector_key(s)] = {{0, 0x0F2F}, {1, 0x0020}, {2, 0x0001}, {40, 0x0020}};
  }
  return k;
}

// A block of cells_wide x cells_high cells from tile (64, 64), all known
// at `level`.
inline FixtureKnowledge block_knowledge(std::int32_t cells_wide, std::int32_t cells_high, std::uint8_t level) {
  FixtureKnowledge k;
  for (std::int32_t cy = 4; cy < 4 + cells_high; ++cy)
    for (std::int32_t cx = 4; cx < 4 + cells_wide; ++cx) {
      const game::SectorKey s{0, static_cast<std::uint16_t>(cx / 4), static_cast<std::uint16_t>(cy / 4)};
      const auto c = static_cast<std::uint8_t>((cy % 4) * 4 + cx % 4);
      fill_cell(k.cell(s, c, level), cx * 16, cy * 16, c);
      k.creatures[game::pack_sector_key(s)] = {{0, 0x0421}, {1, 0x0020}};
    }
  return k;
}

// Meshes as one list of triangles: positions and colour of each corner.
struct FlatVertex {
  float x, y;
  std::uint8_t r, g, b, a;
};
inline std::vector<FlatVertex> triangles_of(const std::vector<shapes::ShapeMesh>& meshes) {
  std::vector<FlatVertex> out;
  for (const shapes::ShapeMesh& m : meshes)
    for (std::uint16_t i : m.indices) {
      const shapes::ShapeVertex& v = m.vertices[i];
      out.push_back({v.x, v.y, v.r, v.g, v.b, v.a});
    }
  return out;
}

// What a drawing pushes, captured as a recording at final positions.
template <class Draw>
std::vector<shapes::ShapeMesh> record(Draw draw) {
  shapes::ShapeRecording outer = shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
  draw();
  shapes::ShapeRecording made = shapes::swap_recording(std::move(outer));
  return made ? std::move(*made) : std::vector<shapes::ShapeMesh>{};
}

}  // namespace dm::client::testing
