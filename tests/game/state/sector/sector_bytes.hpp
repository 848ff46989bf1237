/*
 * Writes a sector's header, palette and tagged sections as raw bytes, and separately fills a
 * Sector value at random. The byte half checks nothing: palette, tags and bodies go out in the
 * order given, so malformed input is as easy to build as good input. The random half takes every
 * choice from one seeded engine, and several of its stages share occupancy grids, so what is
 * placed first limits what fits later. The order of stages and draws is therefore part of the
 * result: moving one changes what a seed yields.
 */
#pragma once
// Small builders of sector bytes for the tests, the fuzz seeds and the
// benchmark, and a generator of valid sectors from a seed.
#include <algorithm>
#include <cstdint>
#include <span>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/tables.hpp"
#include "game/state/sector/codec.hpp"
#include "game/state/shape.hpp"

namespace dm::game::testing_sectors {

using Bytes = std::vector<std::uint8_t>;

// Seven bits go out at a time, lowest first, with the top bit set on every byte but the last. 300
// gives AC 02: its low byte 2C with the top bit set, then 300 >> 7 = 2. Zero still takes one byte.
inline void put_varint(Bytes& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// A body of varints; values below 128 are also the single bytes of rotations and flags.
inline Bytes V(std::initializer_list<std::uint64_t> values) {
  Bytes out;
  for (std::uint64_t v : values) put_varint(out, v);
  return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Entry {
  std::uint8_t category;
  std::string name;
};

struct Section {
  std::uint8_t tag;
  Bytes body;
  std::uint8_t level = 0;
};

struct Head {
  std::uint32_t level = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

inline Bytes header(Head head = {}) {
  Bytes out = {'K', 'V', 'R', 'S', 5};
  put_varint(out, head.level);
  // The coordinates are fixed two-byte fields, low byte first whatever the host's own order: x =
  // 0x0102 is written as 02 01.
  out.push_back(static_cast<std::uint8_t>(head.x & 0xff));
  out.push_back(static_cast<std::uint8_t>(head.x >> 8));
  out.push_back(static_cast<std::uint8_t>(head.y & 0xff));
  out.push_back(static_cast<std::uint8_t>(head.y >> 8));
  return out;
}

inline Bytes sector_bytes(const std::vector<Entry>& palette, const std::vector<Section>& sections, Head head = {}) {
  Bytes out = header(head);
  put_varint(out, palette.size());
  for (const Entry& e : palette) {
    out.push_back(e.category);
    // The length has one byte, so it matches the name only up to 255 bytes.
    out.push_back(static_cast<std::uint8_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
  }
  for (const Section& s : sections) {
    out.push_back(s.tag);
    out.push_back(s.level);
    put_varint(out, s.body.size());
    out.insert(out.end(), s.body.begin(), s.body.end());
  }
  return out;
}

// ---- Generated sectors ----

// Deterministic on every platform: raw 32-bit draws, reduced by modulo.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  // For n == 0 the engine does not advance; any other n costs exactly one draw, even n == 1.
  std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(engine_() % n); }
  // Costs one draw whatever the percentage: 0 is never true, 100 or more always is.
  bool chance(std::uint32_t percent) { return below(100) < percent; }
  template <class T>
  const T& pick(std::span<const T> items) {
    // The span must not be empty, since below(0) would still give index 0.
    return items[below(static_cast<std::uint32_t>(items.size()))];
  }

 private:
  std::mt19937 engine_;
};

struct Density {
  std::uint32_t ground_patches = 8;
  std::uint32_t nodes = 3;      // percent of tiles tried
  std::uint32_t people = 2;
  std::uint32_t walls = 4;
  std::uint32_t zones = 4;      // zones made
  std::uint32_t decor = 3;
  std::uint32_t passages = 1;
  std::uint32_t stations = 1;
};

inline std::vector<const NodeDef*> all_nodes() {
  std::vector<const NodeDef*> out;
  // The position in this list is what a draw selects, so reordering the tables changes the sectors
  // that existing seeds produce.
  for (const SkillDef* skill : skill_table())
    for (const NodeDef* node : skill->nodes) out.push_back(node);
  return out;
}

// Bit n of the mask answers for the ground kind numbered n. 4025 has bits 0, 3, 4, 5 and 7 to 11
// set; land uses the same mask without bit 5. A new or renumbered kind needs both masks looked at
// again.
constexpr bool walkable(GroundKind g) { return ((4025u >> static_cast<unsigned>(g)) & 1u) != 0; }
constexpr bool land(GroundKind g) { return ((3993u >> static_cast<unsigned>(g)) & 1u) != 0; }

// A sector that reads back: every thing on its ground and nothing sharing
// a tile, with its lists already in the writer's order.
inline Sector make_sector(std::uint32_t seed, const Density& d = {}) {
  Draw draw(seed);
  Sector s;
  // Braced initializers are evaluated left to right, unlike function arguments, so level, x and y
  // take their draws in the same order with every compiler. The braced push_back calls below rely
  // on this too.
  s.place = SectorKey{static_cast<Level>(draw.below(400)), static_cast<std::uint16_t>(draw.below(1024)),
                      static_cast<std::uint16_t>(draw.below(1024))};
  // The largest sector coordinate is 1023, and 1023 * 64 + 63 = 65535, so every tile of the sector
  // still fits 16 bits.
  const std::uint16_t x0 = static_cast<std::uint16_t>(s.place.x * 64);
  const std::uint16_t y0 = static_cast<std::uint16_t>(s.place.y * 64);
  // Tiles are numbered row by row, 64 to a row: i = 130 is column 2 of row 2.
  auto tile_of = [&](std::uint32_t i) {
    return Tile{static_cast<std::uint16_t>(x0 + i % 64), static_cast<std::uint16_t>(y0 + i / 64), s.place.level};
  };

  for (std::uint32_t p = 0; p < d.ground_patches; ++p) {
    // The first patch covers the whole sector with kind 0, and later ones paint over it. Its width
    // of 64 leaves below(1), so x and y are 0.
    const auto kind = static_cast<GroundKind>(p == 0 ? 0 : draw.below(13));
    const std::uint32_t w = p == 0 ? 64 : 1 + draw.below(40);
    const std::uint32_t h = p == 0 ? 64 : 1 + draw.below(40);
    const std::uint32_t x = draw.below(65 - w);
    const std::uint32_t y = draw.below(65 - h);
    for (std::uint32_t r = y; r < y + h; ++r)
      for (std::uint32_t c = x; c < x + w; ++c) s.ground[r * 64 + c] = kind;
  }

  // Two grids, so that a floor piece may lie under something standing. Walls and hung decor use
  // neither.
  std::vector<bool> standing(4096), floor(4096);
  // Marks the occupied cells of a shape when they are all free and on their ground.
  auto place = [&](std::vector<bool>& grid, const Shape& shape, std::uint8_t rot, std::uint32_t index,
                   auto ground_ok) {
    const std::size_t w = rotated_width(shape, rot), h = rotated_height(shape, rot);
    // Without this a shape at column 63 and two wide would run on into column 0 of the next row,
    // since cells are plain indexes.
    if (index % 64 + w > 64 || index / 64 + h > 64) return false;
    // Cells are gathered first and marked only once all have passed, so a refused shape leaves the
    // grid as it was.
    std::vector<std::uint32_t> cells;
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w; ++x) {
        if (!is_occupied(shape_cell_at(shape, rot, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))))
          continue;
        const auto cell = static_cast<std::uint32_t>(index + y * 64 + x);
        if (grid[cell] || !ground_ok(s.ground[cell])) return false;
        cells.push_back(cell);
      }
    for (std::uint32_t c : cells) grid[c] = true;
    return true;
  };
  auto anywhere = [](GroundKind) { return true; };

  const std::vector<const NodeDef*> nodes = all_nodes();
  for (std::uint32_t i = 0; i < 4096; ++i) {
    if (!draw.chance(d.nodes) || standing[i]) continue;
    const NodeDef* node = nodes[draw.below(static_cast<std::uint32_t>(nodes.size()))];
    // Water nodes need water itself; all others need land, which is narrower than walkable.
    const bool fits = node->ground == NodeGround::Water ? s.ground[i] == GroundKind::Water : land(s.ground[i]);
    if (!fits) continue;
    standing[i] = true;
    s.nodes.push_back({tile_of(i), node});
  }

  std::vector<const OutfitDef*> looks(outfit_defs().begin(), outfit_defs().end());
  looks.push_back(&sample_giant_outfit());
  for (std::uint32_t i = 0; i < 4096; ++i) {
    if (!draw.chance(d.people) || standing[i]) continue;
    const NpcDef* npc = draw.pick(npc_defs());
    const OutfitDef* look = looks[draw.below(static_cast<std::uint32_t>(looks.size()))];
    const bool large = shape_covers_several_tiles(look->body);
    const auto rot = static_cast<std::uint8_t>(large ? draw.below(4) : 0);
    if (!place(standing, look->body, rot, i, anywhere)) continue;
    // The origin cell of a large body may be one its shape leaves empty, so place would not mark
    // it. Marking it here keeps later nodes, people, passages and stations from starting on the
    // same tile.
    standing[i] = true;
    s.people.push_back({tile_of(i), npc, look, rot, !large && draw.chance(30)});
  }

  for (std::uint32_t i = 0; i < 4096; ++i) {
    if (!draw.chance(d.walls)) continue;
    const bool both = draw.chance(20);
    // Side 0 is pushed before side 1 when a tile gets both, which keeps the list in order within
    // the tile.
    const auto first = static_cast<std::uint8_t>(both ? 0 : draw.below(2));
    s.walls.push_back({draw.pick(wall_defs()), tile_of(i), first});
    if (both) s.walls.push_back({draw.pick(wall_defs()), tile_of(i), 1});
  }

  static constexpr std::string_view ZONE_NAMES[] = {"bank", "bank_inside", "dock", "farm_north", "market",
                                                    "mine_2", "square", "z"};
  std::vector<std::string_view> names(std::begin(ZONE_NAMES), std::end(ZONE_NAMES));
  for (std::uint32_t z = 0; z < d.zones && !names.empty(); ++z) {
    const std::uint32_t at = draw.below(static_cast<std::uint32_t>(names.size()));
    // The name is copied before it is erased from the pool; erasing it keeps zone names unique and
    // limits the zones to the eight names.
    Zone zone{std::string(names[at]), {}};
    names.erase(names.begin() + at);
    // Tiles come in rising runs with a gap of at least one between them. From i = 10 with n = 3
    // the run is 10, 11, 12 and i is left at 13; a gap draw of 0 starts the next run at 14.
    for (std::uint32_t i = draw.below(300); i < 4096; i += 1 + draw.below(300))
      for (std::uint32_t n = draw.below(90); n > 0 && i < 4096; --n) zone.tiles.push_back(static_cast<std::uint16_t>(i++));
    if (!zone.tiles.empty()) s.zones.push_back(std::move(zone));
  }
  // Names were drawn in random order, so the list is sorted only now.
  std::sort(s.zones.begin(), s.zones.end(), [](const Zone& a, const Zone& b) { return a.name < b.name; });

  for (std::uint32_t i = 0; i < 4096; ++i) {
    if (!draw.chance(d.decor)) continue;
    // A few pieces on one tile, in rising layers.
    int last_layer = -1;
    for (std::uint32_t tries = 1 + draw.below(3); tries > 0; --tries) {
      const DecorDef* decor = draw.pick(decor_defs());
      if (static_cast<int>(decor->layer) <= last_layer) continue;
      const auto rot = static_cast<std::uint8_t>(draw.below(4));
      const std::size_t w = rotated_width(decor->shape, rot), h = rotated_height(decor->shape, rot);
      // place makes the same check, but hung pieces never reach it.
      if (i % 64 + w > 64 || i / 64 + h > 64) continue;
      if (decor->layer != DecorLayer::Hung) {
        const bool afloat = decor->afloat;
        auto ground_ok = [afloat](GroundKind g) { return walkable(g) || (afloat && g == GroundKind::Water); };
        if (!place(decor->layer == DecorLayer::Floor ? floor : standing, decor->shape, rot, i, ground_ok)) continue;
      }
      // Raised only after a piece is accepted, so a refused piece does not block a lower layer on
      // the next try.
      last_layer = static_cast<int>(decor->layer);
      s.decor.push_back({decor, tile_of(i), rot});
    }
  }

  for (std::uint32_t i = 0; i < 4096; ++i) {
    // At most 256 passages are made. The chance is drawn first, so each tile costs a draw even
    // when it is taken or the list is full.
    if (!draw.chance(d.passages) || standing[i] || !walkable(s.ground[i]) || s.passages.size() == 256) continue;
    standing[i] = true;
    Tile to{static_cast<std::uint16_t>(draw.below(65536)), static_cast<std::uint16_t>(draw.below(65536)),
            static_cast<Level>(draw.below(4))};
    // A passage must not lead to its own tile. At x = 65535 the cast wraps to 0, which still
    // differs.
    if (to == tile_of(i)) to.x = static_cast<std::uint16_t>(to.x + 1);
    s.passages.push_back({draw.pick(passage_defs()), tile_of(i), to, static_cast<std::uint8_t>(draw.below(4)),
                          static_cast<std::uint8_t>(draw.below(2))});
  }

  for (std::uint32_t i = 0; i < 4096; ++i) {
    if (!draw.chance(d.stations) || standing[i]) continue;
    const StationDef* station = draw.pick(station_defs());
    const auto rot = static_cast<std::uint8_t>(draw.below(4));
    if (!place(standing, station->shape, rot, i, anywhere)) continue;
    s.stations.push_back({station, tile_of(i), rot});
  }
  return s;
}

}  // namespace dm::game::testing_sectors
