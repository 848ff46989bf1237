#include "game/state/sector/codec.hpp"

#include <algorithm>
#include <bit>
#include <bitset>
#include <numeric>
#include <optional>

#include "base/numeric.hpp"
#include "base/siphash.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "game/state/shape.hpp"

namespace dm::game {

namespace {

using Kind = SectorErrorKind;

constexpr std::uint8_t MAGIC[4] = {'K', 'V', 'R', 'S'};
constexpr std::uint8_t VERSION = 5;

// Palette categories.
enum Category : std::uint8_t {
  GROUND = 0,
  NODE = 1,
  STATION = 2,
  NPC = 3,
  ZONE = 4,
  DECOR = 5,
  WALL = 6,
  PASSAGE = 7,
  LOOK = 8,
};
constexpr std::uint8_t LAST_CATEGORY = LOOK;

// Section tags.
enum Tag : std::uint8_t {
  GROUND_RUNS = 1,
  GROUND_RAW = 2,
  NODES = 3,
  PEOPLE = 4,
  WALLS = 6,
  ZONES = 8,
  DECOR_PIECES = 9,
  PASSAGES = 10,
  STATIONS = 11,
  ROAMERS = 12,
};

constexpr std::uint32_t WALKABLE_GROUND = 4025;
constexpr std::uint32_t NODE_LAND = 3993;

constexpr bool ground_in(GroundKind kind, std::uint32_t mask) {
  return ((mask >> static_cast<unsigned>(kind)) & 1u) != 0;
}

constexpr std::size_t MAX_NAME = 64;
constexpr std::size_t MAX_PERSON_SIDE = 17;
constexpr std::size_t PREALLOCATION_BYTES = std::size_t{1} << 20;

template <class T>
void reserve_bounded(std::vector<T>& list, std::uint64_t announced) {
  list.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(announced, PREALLOCATION_BYTES / sizeof(T))));
}

// ---- Names ----

// Decodes UTF-8, each ill-formed sequence replaced by U+FFFD (the maximal
// subpart rule); `valid` tells whether any replacement was needed.
std::string lenient_utf8(std::string_view bytes, bool& valid) {
  std::string out;
  out.reserve(bytes.size());
  valid = true;
  auto put = [&out](std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  };
  auto bad = [&] {
    valid = false;
    put(0xfffd);
  };
  std::uint32_t cp = 0;
  int needed = 0;
  int seen = 0;
  std::uint8_t lower = 0x80;
  std::uint8_t upper = 0xbf;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (needed == 0) {
      ++i;
      if (b <= 0x7f) {
        put(b);
      } else if (b >= 0xc2 && b <= 0xdf) {
        needed = 1;
        cp = b & 0x1fu;
      } else if (b >= 0xe0 && b <= 0xef) {
        if (b == 0xe0) lower = 0xa0;
        if (b == 0xed) upper = 0x9f;
        needed = 2;
        cp = b & 0x0fu;
      } else if (b >= 0xf0 && b <= 0xf4) {
        if (b == 0xf0) lower = 0x90;
        if (b == 0xf4) upper = 0x8f;
        needed = 3;
        cp = b & 0x07u;
      } else {
        bad();
      }
      continue;
    }
    if (b < lower || b > upper) {
      // The byte starts over, not consumed by the broken sequence.
      cp = 0;
      needed = seen = 0;
      lower = 0x80;
      upper = 0xbf;
      bad();
      continue;
    }
    ++i;
    lower = 0x80;
    upper = 0xbf;
    cp = (cp << 6) | (b & 0x3fu);
    if (++seen == needed) {
      put(cp);
      cp = 0;
      needed = seen = 0;
    }
  }
  if (needed != 0) bad();
  return out;
}

bool is_zone_name(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Key lookups of the palette's categories, built once from the content tables.
struct KeyTables {
  base::HashMap<std::string_view, const NodeDef*> nodes;
  base::HashMap<std::string_view, const NpcDef*> npcs;
  base::HashMap<std::string_view, const DecorDef*> decor;
  base::HashMap<std::string_view, const WallDef*> walls;
  base::HashMap<std::string_view, const PassageDef*> passages;
  base::HashMap<std::string_view, const OutfitDef*> looks;
};

template <class Def>
void add_keys(base::HashMap<std::string_view, const Def*>& map, std::span<const Def* const> defs) {
  // The first definition of a key wins.
  for (const Def* def : defs) map.emplace(def->key, def);
}

const KeyTables& key_tables() {
  static const KeyTables tables = [] {
    KeyTables t;
    for (const SkillDef* skill : skill_table()) add_keys(t.nodes, skill->nodes);
    add_keys(t.npcs, npc_defs());
    add_keys(t.decor, decor_defs());
    add_keys(t.walls, wall_defs());
    add_keys(t.passages, passage_defs());
    add_keys(t.looks, outfit_defs());
    t.looks.emplace(sample_giant_outfit().key, &sample_giant_outfit());
    return t;
  }();
  return tables;
}

template <class Def>
const void* find_key(const base::HashMap<std::string_view, const Def*>& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

// ---- Reading ----

struct PaletteEntry {
  std::uint8_t category = 0;
  GroundKind ground = GroundKind::Water;
  const void* def = nullptr;
  std::string_view name;  // the zone's name, inside the input
};

class Cursor {
 public:
  Cursor(const std::uint8_t* begin, const std::uint8_t* end) : p_(begin), end_(end) {}
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  const std::uint8_t* here() const { return p_; }
  void skip(std::size_t n) { p_ += n; }

  std::optional<Kind> byte(std::uint8_t& out) {
    if (p_ == end_) return Kind::EndsEarly;
    out = *p_++;
    return std::nullopt;
  }

  // Unsigned LEB128 of at most five bytes, in its shortest form.
  std::optional<Kind> varint(std::uint32_t& out) {
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
      if (p_ == end_) return Kind::EndsEarly;
      const std::uint8_t b = *p_++;
      if (i == 4 && b > 0x0f) return Kind::NumberTooLong;
      value |= std::uint32_t{b & 0x7fu} << (7 * i);
      if ((b & 0x80) == 0) {
        if (i > 0 && b == 0) return Kind::NumberTooLong;
        out = value;
        return std::nullopt;
      }
    }
    return Kind::NumberTooLong;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

class SectorReader {
 public:
  std::expected<Sector, SectorError> read(std::span<const std::uint8_t> bytes);

 private:
  bool fail(Kind kind, std::uint8_t byte = 0) {
    error_ = SectorError{kind, byte, {}};
    return false;
  }
  bool check(std::optional<Kind> problem) { return problem ? fail(*problem) : true; }
  // UnknownKey shows the name as text, ill-formed sequences replaced.
  bool refuse_key(std::string_view name) {
    bool valid = true;
    error_ = SectorError{Kind::UnknownKey, 0, lenient_utf8(name, valid)};
    return false;
  }

  bool read_palette(Cursor& in);
  bool read_section_length(Cursor& in, std::uint32_t& length) { return check(in.varint(length)); }
  bool read_ground_runs(Cursor& body);
  bool read_ground_raw(Cursor& body);
  bool read_nodes_section(Cursor& body);
  bool read_npcs_section(Cursor& body);
  bool read_walls_section(Cursor& body);
  bool read_zones_section(Cursor& body);
  bool read_decor_section(Cursor& body);
  bool read_passages_section(Cursor& body);
  bool read_stations_section(Cursor& body);
  bool read_marks_section(Cursor& body);

  // The palette entry at `index`, which must be of `category`.
  bool entry(std::uint32_t index, std::uint8_t category, const PaletteEntry*& out);
  bool entry_varint(Cursor& in, std::uint8_t category, const PaletteEntry*& out) {
    std::uint32_t index = 0;
    return check(in.varint(index)) && entry(index, category, out);
  }
  bool rotation(Cursor& in, std::uint8_t& out) {
    if (!check(in.byte(out))) return false;
    return out <= 3 || fail(Kind::RotationPastThree);
  }
  // The next index of a delta-coded list; `zero_delta` is what a later delta
  // of 0 gives, none where it is allowed.
  bool next_tile(Cursor& in, std::uint64_t position, std::optional<Kind> zero_delta, std::uint64_t& index);
  // Whether the rotated footprint lies inside the sector from tile `index`.
  static bool fits(std::size_t width, std::size_t height, std::uint64_t index) {
    return index % SECTOR_SIDE + width <= SECTOR_SIDE && index / SECTOR_SIDE + height <= SECTOR_SIDE;
  }
  // Sets the grid's flag of every occupied cell of the placed shape; each
  // cell first passes `ground_ok`.
  template <class GroundOk>
  bool occupy(std::bitset<SECTOR_TILES>& grid, const Shape& shape, std::uint8_t rot, std::uint64_t index,
              GroundOk ground_ok);
  Tile tile_of(std::uint64_t index) const {
    return Tile{static_cast<std::uint16_t>(sector_to_tile(sector_.place.x) + index % SECTOR_SIDE),
                static_cast<std::uint16_t>(sector_to_tile(sector_.place.y) + index / SECTOR_SIDE),
                sector_.place.level};
  }

  SectorError error_;
  Sector sector_;
  std::vector<PaletteEntry> palette_;
  std::vector<bool> used_;
  std::bitset<SECTOR_TILES> standing_;
  std::bitset<SECTOR_TILES> floor_;
  // The first person standing on each tile index, or NO_PERSON.
  static constexpr std::uint16_t NO_PERSON = 0xffff;
  std::array<std::uint16_t, SECTOR_TILES> person_at_{};
};

bool SectorReader::entry(std::uint32_t index, std::uint8_t category, const PaletteEntry*& out) {
  if (index >= palette_.size()) return fail(Kind::WrongCategory);
  used_[index] = true;
  if (palette_[index].category != category) return fail(Kind::WrongCategory);
  out = &palette_[index];
  return true;
}

bool SectorReader::next_tile(Cursor& in, std::uint64_t position, std::optional<Kind> zero_delta,
                             std::uint64_t& index) {
  std::uint32_t delta = 0;
  if (!check(in.varint(delta))) return false;
  if (position == 0) {
    index = delta;
  } else {
    if (delta == 0 && zero_delta) return fail(*zero_delta);
    index = base::saturating_add<std::uint64_t>(index, delta);
  }
  return index < SECTOR_TILES || fail(Kind::PastLastTile);
}

template <class GroundOk>
bool SectorReader::occupy(std::bitset<SECTOR_TILES>& grid, const Shape& shape, std::uint8_t rot,
                          std::uint64_t index, GroundOk ground_ok) {
  const std::size_t width = rotated_width(shape, rot);
  const std::size_t height = rotated_height(shape, rot);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      if (!is_occupied(shape_cell_at(shape, rot, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))))
        continue;
      const std::size_t cell = static_cast<std::size_t>(index) + y * SECTOR_SIDE + x;
      if (!ground_ok(sector_.ground[cell])) return fail(Kind::OffItsGround);
      if (grid[cell]) return fail(Kind::TwoOnOneTile);
      grid[cell] = true;
    }
  }
  return true;
}

bool SectorReader::read_palette(Cursor& in) {
  std::uint32_t count = 0;
  if (!check(in.varint(count))) return false;
  if (count > in.left() / 3) return fail(Kind::EndsEarly);
  reserve_bounded(palette_, count);
  const KeyTables& keys = key_tables();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t category = 0;
    std::uint8_t length = 0;
    if (!check(in.byte(category)) || !check(in.byte(length))) return false;
    if (in.left() < length) return fail(Kind::EndsEarly);
    const std::string_view name(reinterpret_cast<const char*>(in.here()), length);
    in.skip(length);
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
    bool valid = true;
    if (!ascii) (void)lenient_utf8(name, valid);
    if (!valid || name.empty() || name.size() > MAX_NAME) return refuse_key(name);
    if (category > LAST_CATEGORY) return fail(Kind::UnknownCategory, category);
    PaletteEntry e;
    e.category = category;
    bool known = false;
    switch (category) {
      case GROUND:
        if (auto kind = ground_by_name(name)) {
          e.ground = *kind;
          known = true;
        }
        break;
      case ZONE:
        e.name = name;
        known = is_zone_name(name);
        break;
      case NODE: e.def = find_key(keys.nodes, name); break;
      case STATION: e.def = station_by_key(name); break;
      case NPC: e.def = find_key(keys.npcs, name); break;
      case DECOR: e.def = find_key(keys.decor, name); break;
      case WALL: e.def = find_key(keys.walls, name); break;
      case PASSAGE: e.def = find_key(keys.passages, name); break;
      case LOOK: e.def = find_key(keys.looks, name); break;
    }
    if (!known && e.def == nullptr) return refuse_key(name);
    palette_.push_back(e);
  }
  used_.assign(palette_.size(), false);
  return true;
}

bool SectorReader::read_ground_runs(Cursor& body) {
  std::uint32_t tile = 0;
  while (tile < SECTOR_TILES) {
    if (body.left() == 0) return fail(Kind::GroundNotASector);
    const PaletteEntry* e = nullptr;
    std::uint32_t length = 0;
    if (!entry_varint(body, GROUND, e) || !check(body.varint(length))) return false;
    if (length == 0 || length > SECTOR_TILES - tile) return fail(Kind::GroundNotASector);
    std::fill_n(sector_.ground.begin() + tile, length, e->ground);
    tile += length;
  }
  return true;
}

bool SectorReader::read_ground_raw(Cursor& body) {
  if (body.left() != SECTOR_TILES) return fail(Kind::GroundNotASector);
  for (std::uint32_t tile = 0; tile < SECTOR_TILES; ++tile) {
    std::uint8_t index = 0;
    const PaletteEntry* e = nullptr;
    if (!check(body.byte(index)) || !entry(index, GROUND, e)) return false;
    sector_.ground[tile] = e->ground;
  }
  return true;
}

bool SectorReader::read_nodes_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > SECTOR_TILES) return fail(Kind::PastLastTile);
  reserve_bounded(sector_.nodes, count);
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, Kind::TwoOnOneTile, index)) return false;
    if (standing_[index]) return fail(Kind::TwoOnOneTile);
    standing_[index] = true;
    const PaletteEntry* e = nullptr;
    if (!entry_varint(body, NODE, e)) return false;
    const auto* node = static_cast<const NodeDef*>(e->def);
    const GroundKind ground = sector_.ground[index];
    const bool suits = node->ground == NodeGround::Water ? ground == GroundKind::Water : ground_in(ground, NODE_LAND);
    if (!suits) return fail(Kind::OffItsGround);
    sector_.nodes.push_back(PlacedNode{tile_of(index), node});
  }
  return true;
}

bool SectorReader::read_npcs_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > SECTOR_TILES) return fail(Kind::PastLastTile);
  reserve_bounded(sector_.people, count);
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, Kind::TwoOnOneTile, index)) return false;
    if (standing_[index]) return fail(Kind::TwoOnOneTile);
    const PaletteEntry* npc = nullptr;
    const PaletteEntry* look = nullptr;
    if (!entry_varint(body, NPC, npc) || !entry_varint(body, LOOK, look)) return false;
    const auto* outfit = static_cast<const OutfitDef*>(look->def);
    std::uint8_t rot = 0;
    if (shape_covers_several_tiles(outfit->body) && !rotation(body, rot)) return false;
    const std::size_t width = rotated_width(outfit->body, rot);
    const std::size_t height = rotated_height(outfit->body, rot);
    if (width > MAX_PERSON_SIDE || height > MAX_PERSON_SIDE || !fits(width, height, index))
      return fail(Kind::ShapePastSector);
    if (!occupy(standing_, outfit->body, rot, index, [](GroundKind) { return true; })) return false;
    if (person_at_[index] == NO_PERSON) person_at_[index] = static_cast<std::uint16_t>(sector_.people.size());
    sector_.people.push_back(PlacedNpc{tile_of(index), static_cast<const NpcDef*>(npc->def), outfit, rot, false});
  }
  return true;
}

bool SectorReader::read_walls_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > 2048) return fail(Kind::TooManyPieces);
  reserve_bounded(sector_.walls, count);
  std::uint64_t index = 0;
  std::uint64_t last_index = 0;
  std::uint8_t last_side = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, std::nullopt, index)) return false;
    std::uint32_t v = 0;
    const PaletteEntry* e = nullptr;
    if (!check(body.varint(v)) || !entry(v / 2, WALL, e)) return false;
    const auto side = static_cast<std::uint8_t>(v % 2);
    if (i > 0 && index == last_index && !(last_side == 0 && side == 1)) return fail(Kind::PastLastTile);
    last_index = index;
    last_side = side;
    sector_.walls.push_back(PlacedWall{static_cast<const WallDef*>(e->def), tile_of(index), side});
  }
  return true;
}

bool SectorReader::read_zones_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > 64) return fail(Kind::BadZones);
  reserve_bounded(sector_.zones, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const PaletteEntry* e = nullptr;
    if (!entry_varint(body, ZONE, e)) return false;
    if (i > 0 && !(sector_.zones.back().name < e->name)) return fail(Kind::BadZones);
    std::uint32_t runs = 0;
    if (!check(body.varint(runs))) return false;
    if (runs < 1 || runs > 2048) return fail(Kind::BadZoneMask);
    Zone zone;
    zone.name = std::string(e->name);
    std::uint64_t end_of_last = 0;
    for (std::uint32_t r = 0; r < runs; ++r) {
      std::uint32_t start = 0;
      std::uint32_t length = 0;
      if (!check(body.varint(start)) || !check(body.varint(length))) return false;
      // 64-bit sums: a huge length must not wrap into range.
      const std::uint64_t end = std::uint64_t{start} + length;
      if (length == 0 || start > SECTOR_TILES || end > SECTOR_TILES || (r > 0 && start <= end_of_last))
        return fail(Kind::BadZoneMask);
      const std::size_t have = zone.tiles.size();
      zone.tiles.resize(have + length);
      std::iota(zone.tiles.begin() + static_cast<std::ptrdiff_t>(have), zone.tiles.end(), static_cast<std::uint16_t>(start));
      end_of_last = end;
    }
    sector_.zones.push_back(std::move(zone));
  }
  return true;
}

bool SectorReader::read_decor_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > 1024) return fail(Kind::TooManyPieces);
  reserve_bounded(sector_.decor, count);
  std::uint64_t index = 0;
  std::uint64_t last_index = 0;
  DecorLayer last_layer = DecorLayer::Floor;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, std::nullopt, index)) return false;
    const PaletteEntry* e = nullptr;
    std::uint8_t rot = 0;
    if (!entry_varint(body, DECOR, e) || !rotation(body, rot)) return false;
    const auto* decor = static_cast<const DecorDef*>(e->def);
    if (i > 0 && index == last_index && decor->layer <= last_layer) return fail(Kind::PastLastTile);
    last_index = index;
    last_layer = decor->layer;
    if (!fits(rotated_width(decor->shape, rot), rotated_height(decor->shape, rot), index))
      return fail(Kind::ShapePastSector);
    if (decor->layer != DecorLayer::Hung) {
      const bool afloat = decor->afloat;
      auto ground_ok = [afloat](GroundKind g) {
        return ground_in(g, WALKABLE_GROUND) || (afloat && g == GroundKind::Water);
      };
      if (!occupy(decor->layer == DecorLayer::Floor ? floor_ : standing_, decor->shape, rot, index, ground_ok))
        return false;
    }
    sector_.decor.push_back(PlacedDecor{decor, tile_of(index), rot});
  }
  return true;
}

bool SectorReader::read_passages_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > 256) return fail(Kind::TooManyPieces);
  reserve_bounded(sector_.passages, count);
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, Kind::TwoOnOneTile, index)) return false;
    const PaletteEntry* e = nullptr;
    std::uint8_t rot = 0;
    std::uint8_t flag = 0;
    if (!entry_varint(body, PASSAGE, e) || !rotation(body, rot) || !check(body.byte(flag))) return false;
    if (flag > 1) return fail(Kind::BadPassage);
    std::uint32_t to[3] = {};
    for (std::uint32_t& v : to) {
      if (!check(body.varint(v))) return false;
      if (v > 0xffff) return fail(Kind::NumberTooLong);
    }
    const Tile tile = tile_of(index);
    const Tile destination{static_cast<std::uint16_t>(to[0]), static_cast<std::uint16_t>(to[1]),
                           static_cast<Level>(to[2])};
    if (!ground_in(sector_.ground[index], WALKABLE_GROUND) || destination == tile) return fail(Kind::BadPassage);
    if (standing_[index]) return fail(Kind::TwoOnOneTile);
    standing_[index] = true;
    sector_.passages.push_back(PlacedPassage{static_cast<const PassageDef*>(e->def), tile, destination, rot, flag});
  }
  return true;
}

bool SectorReader::read_stations_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > SECTOR_TILES) return fail(Kind::PastLastTile);
  reserve_bounded(sector_.stations, count);
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, Kind::TwoOnOneTile, index)) return false;
    const PaletteEntry* e = nullptr;
    std::uint8_t rot = 0;
    if (!entry_varint(body, STATION, e) || !rotation(body, rot)) return false;
    const auto* station = static_cast<const StationDef*>(e->def);
    if (!fits(rotated_width(station->shape, rot), rotated_height(station->shape, rot), index))
      return fail(Kind::ShapePastSector);
    if (!occupy(standing_, station->shape, rot, index, [](GroundKind) { return true; })) return false;
    sector_.stations.push_back(PlacedStation{station, tile_of(index), rot});
  }
  return true;
}

bool SectorReader::read_marks_section(Cursor& body) {
  std::uint32_t count = 0;
  if (!check(body.varint(count))) return false;
  if (count > sector_.people.size()) return fail(Kind::PastLastTile);
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!next_tile(body, i, Kind::PastLastTile, index)) return false;
    const std::uint16_t person = person_at_[index];
    if (person == NO_PERSON) return fail(Kind::PastLastTile);
    PlacedNpc& npc = sector_.people[person];
    if (shape_covers_several_tiles(npc.look->body)) return fail(Kind::ShapePastSector);
    npc.roams = true;
  }
  return true;
}

std::expected<Sector, SectorError> SectorReader::read(std::span<const std::uint8_t> bytes) {
  Cursor in(bytes.data(), bytes.data() + bytes.size());
  auto failed = [this] { return std::unexpected(std::move(error_)); };

  if (bytes.size() < 4) return std::unexpected(SectorError{Kind::EndsEarly});
  if (!std::equal(bytes.begin(), bytes.begin() + 4, MAGIC)) return std::unexpected(SectorError{Kind::NotASector});
  in.skip(4);
  std::uint8_t version = 0;
  if (!check(in.byte(version))) return failed();
  if (version != VERSION) return std::unexpected(SectorError{Kind::UnknownVersion, version});
  if (in.left() == 0) return std::unexpected(SectorError{Kind::EndsEarly});
  std::uint32_t level = 0;
  if (!check(in.varint(level))) return failed();
  if (level > 0xffff) return std::unexpected(SectorError{Kind::NumberTooLong});
  if (in.left() < 4) return std::unexpected(SectorError{Kind::EndsEarly});
  std::uint8_t b[4] = {};
  for (std::uint8_t& v : b) (void)in.byte(v);
  const auto sx = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  const auto sy = static_cast<std::uint16_t>(b[2] | (b[3] << 8));
  if (sx > MAX_SECTOR_COORD || sy > MAX_SECTOR_COORD) return std::unexpected(SectorError{Kind::PastTheEdge});
  if (!read_palette(in)) return failed();

  sector_.place = SectorKey{static_cast<Level>(level), sx, sy};
  person_at_.fill(NO_PERSON);
  bool ground_seen = false;
  std::bitset<256> seen;
  while (in.left() > 0) {
    if (in.left() == 1) return std::unexpected(SectorError{Kind::EndsEarly});
    std::uint8_t tag = 0;
    std::uint8_t section_level = 0;
    std::uint32_t length = 0;
    (void)in.byte(tag);
    (void)in.byte(section_level);
    if (!read_section_length(in, length)) return failed();
    if (in.left() < length) return std::unexpected(SectorError{Kind::EndsEarly});
    Cursor body(in.here(), in.here() + length);
    in.skip(length);

    switch (tag) {
      case GROUND_RUNS: case GROUND_RAW: case NODES: case PEOPLE: case WALLS: case ZONES:
      case DECOR_PIECES: case PASSAGES: case STATIONS: case ROAMERS: break;
      default: return std::unexpected(SectorError{Kind::UnknownSection, tag});
    }
    if (section_level != 0) return std::unexpected(SectorError{Kind::UnknownLevel, section_level});
    const bool is_ground = tag == GROUND_RUNS || tag == GROUND_RAW;
    if (is_ground ? ground_seen : seen[tag]) return std::unexpected(SectorError{Kind::SectionTwice, tag});
    if (is_ground)
      ground_seen = true;
    else
      seen[tag] = true;

    bool ok = false;
    switch (tag) {
      case GROUND_RUNS: ok = read_ground_runs(body); break;
      case GROUND_RAW: ok = read_ground_raw(body); break;
      case NODES: ok = read_nodes_section(body); break;
      case PEOPLE: ok = read_npcs_section(body); break;
      case WALLS: ok = read_walls_section(body); break;
      case ZONES: ok = read_zones_section(body); break;
      case DECOR_PIECES: ok = read_decor_section(body); break;
      case PASSAGES: ok = read_passages_section(body); break;
      case STATIONS: ok = read_stations_section(body); break;
      case ROAMERS: ok = read_marks_section(body); break;
    }
    if (!ok) return failed();
    if (body.left() != 0) return std::unexpected(SectorError{Kind::BytesPastEnd});
  }
  if (std::find(used_.begin(), used_.end(), false) != used_.end())
    return std::unexpected(SectorError{Kind::UnusedEntry});
  return std::move(sector_);
}

// ---- Writing ----

struct WrittenEntry {
  std::uint8_t category = 0;
  GroundKind ground = GroundKind::Water;
  const void* def = nullptr;
  std::string_view name;
};

inline void put_varint(std::vector<std::uint8_t>& out, std::uint64_t value) {
  if (value < 0x80) {
    out.push_back(static_cast<std::uint8_t>(value));
    return;
  }
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

std::size_t varint_size(std::uint64_t value) {
  std::size_t n = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++n;
  }
  return n;
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xff));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes through a cursor into room made beforehand; `done` gives the bytes
// back their true length.
class ByteCursor {
 public:
  ByteCursor(std::vector<std::uint8_t>& out, std::size_t room) : out_(out) {
    const std::size_t start = out.size();
    out.resize(start + room);
    p_ = out.data() + start;
  }
  void byte(std::uint8_t b) { *p_++ = b; }
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      *p_++ = static_cast<std::uint8_t>(v | 0x80);
      v >>= 7;
    }
    *p_++ = static_cast<std::uint8_t>(v);
  }
  void done() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint8_t* p_ = nullptr;
};

// Room for a section of `count` things: its count and at most this much per thing.
constexpr std::size_t ROOM_PER_THING = 24;
constexpr std::size_t room_for(std::size_t count) { return 10 + count * ROOM_PER_THING; }

// The index of the same entry, or of the entry appended.
std::uint32_t intern_palette_entry(std::vector<WrittenEntry>& palette, const WrittenEntry& entry) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const WrittenEntry& e = palette[i];
    if (e.category != entry.category) continue;
    const bool same = entry.category == GROUND ? e.ground == entry.ground
                      : entry.category == ZONE ? e.name == entry.name
                                               : e.def == entry.def;
    if (same) return static_cast<std::uint32_t>(i);
  }
  palette.push_back(entry);
  return static_cast<std::uint32_t>(palette.size() - 1);
}

void write_section(std::vector<std::uint8_t>& out, std::uint8_t tag, const std::vector<std::uint8_t>& body) {
  out.push_back(tag);
  out.push_back(0);
  put_varint(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
}

std::string_view entry_name(const WrittenEntry& e) {
  switch (e.category) {
    case GROUND: return ground_name(e.ground);
    case NODE: return static_cast<const NodeDef*>(e.def)->key;
    case STATION: return static_cast<const StationDef*>(e.def)->key;
    case NPC: return static_cast<const NpcDef*>(e.def)->key;
    case ZONE: return e.name;
    case DECOR: return static_cast<const DecorDef*>(e.def)->key;
    case WALL: return static_cast<const WallDef*>(e.def)->key;
    case PASSAGE: return static_cast<const PassageDef*>(e.def)->key;
    default: return static_cast<const OutfitDef*>(e.def)->key;
  }
}

template <class T, class Key>
std::vector<const T*> sorted_by(const std::vector<T>& list, Key key) {
  std::vector<const T*> order;
  order.reserve(list.size());
  for (const T& item : list) order.push_back(&item);
  auto before = [&key](const T* a, const T* b) { return key(*a) < key(*b); };
  // What the reader gives is already in order.
  if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);
  return order;
}

using ZoneRuns = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// The runs of a zone whose tiles rise strictly inside the sector, as the
// reader gives them; false for any other list.
bool ascending_runs(const std::vector<std::uint16_t>& tiles, ZoneRuns& runs) {
  const std::size_t n = tiles.size();
  if (n == 0) return true;
  const std::uint16_t* t = tiles.data();
  std::uint32_t falls = 0;  // no early exit, so the loop vectorises
  for (std::size_t k = 1; k < n; ++k) falls |= static_cast<std::uint32_t>(t[k] <= t[k - 1]);
  if (falls != 0 || t[n - 1] >= SECTOR_TILES) return false;
  // In a strictly rising list, tiles[j] - tiles[i] - (j - i) never falls as
  // j grows, so each run's end is found by bisection.
  std::size_t i = 0;
  while (i < n) {
    std::size_t lo = i + 1;
    std::size_t hi = n;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (std::size_t{tiles[mid]} - tiles[i] == mid - i)
        lo = mid + 1;
      else
        hi = mid;
    }
    runs.emplace_back(tiles[i], static_cast<std::uint16_t>(lo - i));
    i = lo;
  }
  return true;
}

class SectorWriter {
 public:
  explicit SectorWriter(const Sector& s) : s_(s) {
    body_.reserve(2 * SECTOR_TILES);
    sections_.reserve(4 * SECTOR_TILES);
  }
  std::vector<std::uint8_t> write();

 private:
  // The palette index of a definition: a direct-mapped memo by address in
  // front of an exact search of the category's entries. Collisions only
  // cost a search; the memo is never walked.
  std::uint32_t intern(std::uint8_t category, const void* def) {
    auto& slot = memo_[(reinterpret_cast<std::uintptr_t>(def) >> 3) % memo_.size()];
    if (slot.first == def) return slot.second;
    auto& seen = by_category_[category];
    auto at = std::find_if(seen.begin(), seen.end(), [def](const auto& e) { return e.first == def; });
    std::uint32_t index = 0;
    if (at != seen.end()) {
      index = at->second;
    } else {
      // Not among this category's entries, so new to the palette.
      palette_.push_back(WrittenEntry{category, GroundKind::Water, def, {}});
      index = static_cast<std::uint32_t>(palette_.size() - 1);
      seen.emplace_back(def, index);
    }
    slot = {def, index};
    return index;
  }
  void ground();
  void nodes();
  void people();
  void roamers();
  void walls();
  void zones();
  void decor();
  void passages();
  void stations();
  void finish_section(std::uint8_t tag) {
    write_section(sections_, tag, body_);
    body_.clear();
  }

  const Sector& s_;
  std::vector<WrittenEntry> palette_;
  std::array<std::vector<std::pair<const void*, std::uint32_t>>, LAST_CATEGORY + 1> by_category_;
  std::array<std::pair<const void*, std::uint32_t>, 509> memo_{};
  std::vector<std::uint8_t> sections_;
  std::vector<std::uint8_t> body_;
};

void SectorWriter::ground() {
  const auto& g = s_.ground;
  if (std::all_of(g.begin(), g.end(), [](GroundKind k) { return k == GroundKind::Water; })) return;
  // Ground kinds enter the palette first, so their indexes stay below 256.
  std::array<std::uint8_t, 256> slot;
  slot.fill(0xff);
  struct Run {
    std::uint8_t index;
    std::uint16_t length;
  };
  std::array<Run, SECTOR_TILES> runs;
  std::size_t run_count = 0;
  std::size_t runs_size = 0;
  for (std::size_t i = 0; i < SECTOR_TILES;) {
    const auto k = static_cast<std::uint8_t>(g[i]);
    if (slot[k] == 0xff)
      slot[k] = static_cast<std::uint8_t>(intern_palette_entry(palette_, WrittenEntry{GROUND, g[i], nullptr, {}}));
    std::size_t j = i + 1;
    while (j < SECTOR_TILES && g[j] == g[i]) ++j;
    runs[run_count++] = Run{slot[k], static_cast<std::uint16_t>(j - i)};
    runs_size += varint_size(slot[k]) + varint_size(j - i);
    i = j;
  }
  if (runs_size > SECTOR_TILES) {
    for (std::size_t r = 0; r < run_count; ++r) body_.insert(body_.end(), runs[r].length, runs[r].index);
    finish_section(GROUND_RAW);
    return;
  }
  ByteCursor c(body_, run_count * 3);
  for (std::size_t r = 0; r < run_count; ++r) {
    c.varint(runs[r].index);
    c.varint(runs[r].length);
  }
  c.done();
  finish_section(GROUND_RUNS);
}

void SectorWriter::nodes() {
  if (s_.nodes.empty()) return;
  auto order = sorted_by(s_.nodes, [](const PlacedNode& n) { return tile_index_in_sector(n.tile); });
  ByteCursor c(body_, room_for(order.size()));
  c.varint(order.size());
  std::uint16_t last = 0;
  for (const PlacedNode* n : order) {
    const std::uint16_t t = tile_index_in_sector(n->tile);
    c.varint(t - last);
    last = t;
    c.varint(intern(NODE, n->node));
  }
  c.done();
  finish_section(NODES);
}

void SectorWriter::people() {
  if (s_.people.empty()) return;
  auto order = sorted_by(s_.people, [](const PlacedNpc& p) { return tile_index_in_sector(p.tile); });
  ByteCursor c(body_, room_for(order.size()));
  c.varint(order.size());
  std::uint16_t last = 0;
  for (const PlacedNpc* p : order) {
    const std::uint16_t t = tile_index_in_sector(p->tile);
    c.varint(t - last);
    last = t;
    c.varint(intern(NPC, p->npc));
    c.varint(intern(LOOK, p->look));
    if (shape_covers_several_tiles(p->look->body)) c.byte(p->rotation);
  }
  c.done();
  finish_section(PEOPLE);
}

void SectorWriter::roamers() {
  std::vector<std::uint16_t> tiles;
  for (const PlacedNpc& p : s_.people)
    if (p.roams) tiles.push_back(tile_index_in_sector(p.tile));
  if (tiles.empty()) return;
  std::stable_sort(tiles.begin(), tiles.end());
  ByteCursor c(body_, room_for(tiles.size()));
  c.varint(tiles.size());
  std::uint16_t last = 0;
  for (std::uint16_t t : tiles) {
    c.varint(t - last);
    last = t;
  }
  c.done();
  finish_section(ROAMERS);
}

void SectorWriter::walls() {
  if (s_.walls.empty()) return;
  auto order = sorted_by(s_.walls, [](const PlacedWall& w) {
    return std::pair{tile_index_in_sector(w.tile), w.side};
  });
  ByteCursor c(body_, room_for(order.size()));
  c.varint(order.size());
  std::uint16_t last = 0;
  for (const PlacedWall* w : order) {
    const std::uint16_t t = tile_index_in_sector(w->tile);
    c.varint(t - last);
    last = t;
    c.varint(std::uint64_t{intern(WALL, w->wall)} * 2 + (w->side & 1u));
  }
  c.done();
  finish_section(WALLS);
}

void SectorWriter::zones() {
  struct Runs {
    const Zone* zone;
    ZoneRuns runs;
  };
  std::vector<Runs> kept;
  for (const Zone& zone : s_.zones) {
    Runs r{&zone, {}};
    if (ascending_runs(zone.tiles, r.runs)) {
      if (!r.runs.empty()) kept.push_back(std::move(r));
      continue;
    }
    r.runs.clear();
    std::array<std::uint64_t, SECTOR_TILES / 64> mask{};
    for (std::uint16_t t : zone.tiles)
      if (t < SECTOR_TILES) mask[t / 64] |= std::uint64_t{1} << (t % 64);
    // Runs of set bits, found a word at a time.
    std::uint32_t i = 0;
    while (i < SECTOR_TILES) {
      const std::uint64_t word = mask[i / 64] >> (i % 64);
      if (word == 0) {
        i = (i / 64 + 1) * 64;
        continue;
      }
      i += static_cast<std::uint32_t>(std::countr_zero(word));
      std::uint32_t j = i;
      while (j < SECTOR_TILES) {
        const std::uint64_t ones = ~(mask[j / 64] >> (j % 64));
        const auto run = static_cast<std::uint32_t>(ones == 0 ? 64 : std::countr_zero(ones));
        j += run;
        if (run == 0 || j % 64 != 0) break;
      }
      r.runs.emplace_back(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j - i));
      i = j;
    }
    if (!r.runs.empty()) kept.push_back(std::move(r));
  }
  if (kept.empty()) return;
  std::stable_sort(kept.begin(), kept.end(), [](const Runs& a, const Runs& b) { return a.zone->name < b.zone->name; });
  std::size_t room = 10;
  for (const Runs& r : kept) room += 20 + r.runs.size() * 4;
  ByteCursor c(body_, room);
  c.varint(kept.size());
  for (const Runs& r : kept) {
    c.varint(intern_palette_entry(palette_, WrittenEntry{ZONE, GroundKind::Water, nullptr, r.zone->name}));
    c.varint(r.runs.size());
    for (auto [start, length] : r.runs) {
      c.varint(start);
      c.varint(length);
    }
  }
  c.done();
  finish_section(ZONES);
}

void SectorWriter::decor() {
  if (s_.decor.empty()) return;
  auto order = sorted_by(s_.decor, [](const PlacedDecor& d) {
    return std::pair{tile_index_in_sector(d.tile), d.decor->layer};
  });
  ByteCursor c(body_, room_for(order.size()));
  c.varint(order.size());
  std::uint16_t last = 0;
  for (const PlacedDecor* d : order) {
    const std::uint16_t t = tile_index_in_sector(d->tile);
    c.varint(t - last);
    last = t;
    c.varint(intern(DECOR, d->decor));
    c.byte(d->rotation);
  }
  c.done();
  finish_section(DECOR_PIECES);
}

void SectorWriter::passages() {
  if (s_.passages.empty()) return;
  auto order = sorted_by(s_.passages, [](const PlacedPassage& p) { return tile_index_in_sector(p.tile); });
  ByteCursor c(body_, room_for(order.size()));
  c.varint(order.size());
  std::uint16_t last = 0;
  for (const PlacedPassage* p : order) {
    const std::uint16_t t = tile_index_in_sector(p->tile);
    c.varint(t - last);
    last = t;
    c.varint(intern(PASSAGE, p->passage));
    c.byte(p->rotation);
    c.byte(p->flag);
    c.varint(p->destination.x);
    c.varint(p->destination.y);
    c.varint(p->destination.level);
  }
  c.done();
  finish_section(PASSAGES);
}

void SectorWriter::stations() {
  if (s_.stations.empty()) return;
  auto order = sorted_by(s_.stations, [](const PlacedStation& p) { return tile_index_in_sector(p.tile); });
  ByteCursor c(body_, room_for(order.size()));
  c.varint(order.size());
  std::uint16_t last = 0;
  for (const PlacedStation* p : order) {
    const std::uint16_t t = tile_index_in_sector(p->tile);
    c.varint(t - last);
    last = t;
    c.varint(intern(STATION, p->station));
    c.byte(p->rotation);
  }
  c.done();
  finish_section(STATIONS);
}

std::vector<std::uint8_t> SectorWriter::write() {
  ground();
  nodes();
  people();
  roamers();
  walls();
  zones();
  decor();
  passages();
  stations();

  std::vector<std::uint8_t> out;
  out.reserve(16 + palette_.size() * 24 + sections_.size());
  for (std::uint8_t b : MAGIC) out.push_back(b);
  out.push_back(VERSION);
  put_varint(out, s_.place.level);
  put_u16(out, s_.place.x);
  put_u16(out, s_.place.y);
  put_varint(out, palette_.size());
  for (const WrittenEntry& e : palette_) {
    std::string_view name = entry_name(e);
    name = name.substr(0, 255);  // the length is one byte
    out.push_back(e.category);
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
  }
  out.insert(out.end(), sections_.begin(), sections_.end());
  return out;
}

}  // namespace

std::string describe_sector_error(const SectorError& e) {
  switch (e.kind) {
    case Kind::EndsEarly: return "the bytes end too early";
    case Kind::NotASector: return "not a sector of the world";
    case Kind::UnknownVersion: return fmt::format("unknown version {}", e.byte);
    case Kind::PastTheEdge: return "a sector past the edge of the world";
    case Kind::NumberTooLong: return "a number written too long";
    case Kind::UnknownCategory: return fmt::format("unknown category {}", e.byte);
    case Kind::UnknownKey: return fmt::format("unknown key {}", e.name);
    case Kind::WrongCategory: return "a palette entry of the wrong category";
    case Kind::UnusedEntry: return "an unused palette entry";
    case Kind::GroundNotASector: return "runs of ground that are not a sector";
    case Kind::UnknownSection: return fmt::format("unknown section {}", e.byte);
    case Kind::UnknownLevel: return fmt::format("unknown level {}", e.byte);
    case Kind::SectionTwice: return fmt::format("section {} given twice", e.byte);
    case Kind::PastLastTile: return "a thing past the last tile";
    case Kind::TwoOnOneTile: return "two things on one tile";
    case Kind::OffItsGround: return "something stands off its ground";
    case Kind::BytesPastEnd: return "bytes past the end";
    case Kind::NameRefused: return "a name the files refuse";
    case Kind::LevelsMalformed: return "levels out of order, twice, or malformed";
    case Kind::BadPassage: return "a passage off its ground or onto itself";
    case Kind::BadZoneMask: return "a zone's mask that is not runs of the sector";
    case Kind::BadZones: return "zones out of order, twice, or too many";
    case Kind::ShapePastSector: return "a shape past the sector";
    case Kind::RotationPastThree: return "a rotation past three quarters";
    case Kind::TooManyPieces: return "more decor or walls than a sector holds";
    case Kind::NotCanonical: return "not written the way the game writes it";
  }
  return "an unknown sector error";
}

const OutfitDef& sample_giant_outfit() {
  static const OutfitDef giant{"sample_giant", "Giant (test)", Shape::disc(3)};
  return giant;
}

std::expected<Sector, SectorError> read_sector(std::span<const std::uint8_t> bytes) {
  // The reader's scratch state is large; keep it off the stack.
  auto reader = std::make_unique<SectorReader>();
  return reader->read(bytes);
}

std::vector<std::uint8_t> write_sector(const Sector& sector) { return SectorWriter(sector).write(); }

std::expected<Sector, SectorError> read_canonical_sector(std::span<const std::uint8_t> bytes) {
  auto sector = read_sector(bytes);
  if (!sector) return sector;
  const std::vector<std::uint8_t> again = write_sector(*sector);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
    return std::unexpected(SectorError{Kind::NotCanonical});
  return sector;
}

}  // namespace dm::game
