#include "game/state/sector/codec.hpp"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <numeric>
#include <optional>

#include "base/numeric.hpp"
#include "base/utf8.hpp"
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

bool is_zone_name(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The occupied cells of a footprint under one quarter turn, as offsets
// y*64 + x from its corner in row order; kept only for footprints that can
// lie inside a sector.
struct Turn {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// A compiled-in definition as the palette finds it: its key, and for one
// with a footprint, the footprint's cells under each turn.
struct KnownKey {
  std::uint64_t prefix = 0;  // the key's first bytes, compared before the key itself
  std::string_view key;
  const void* def = nullptr;
  const Shape* shape = nullptr;
  bool several = false;  // whether the footprint covers several tiles
  std::array<Turn, 4> turns{};
};

constexpr std::uint64_t key_prefix(std::string_view key) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < key.size() && i < 8; ++i) v |= std::uint64_t{static_cast<std::uint8_t>(key[i])} << (8 * i);
  return v;
}

// The keys of one palette category, grouped by length: a name is compared
// only with keys as long as itself, and by its first bytes before the rest.
struct KeyCategory {
  std::array<std::vector<KnownKey>, MAX_NAME + 1> by_length;

  const KnownKey* find(std::string_view name) const {
    if (name.size() > MAX_NAME) return nullptr;
    const std::uint64_t prefix = key_prefix(name);
    // Equal lengths and first bytes: only the bytes past the eighth are left to compare.
    const std::size_t rest = name.size() > 8 ? name.size() - 8 : 0;
    for (const KnownKey& k : by_length[name.size()])
      if (k.prefix == prefix && (rest == 0 || std::memcmp(k.key.data() + 8, name.data() + 8, rest) == 0)) return &k;
    return nullptr;
  }
};

// Key lookups of the palette's categories, built once from the content tables.
struct KeyTables {
  KeyCategory nodes;
  KeyCategory stations;
  KeyCategory npcs;
  KeyCategory decor;
  KeyCategory walls;
  KeyCategory passages;
  KeyCategory looks;
  std::vector<std::uint16_t> cells;  // every footprint's cells, one after another

  // The first definition of a key wins.
  void add(KeyCategory& category, std::string_view key, const void* def, const Shape* shape) {
    if (key.size() > MAX_NAME || category.find(key) != nullptr) return;
    KnownKey k;
    k.prefix = key_prefix(key);
    k.key = key;
    k.def = def;
    k.shape = shape;
    if (shape != nullptr) {
      k.several = shape_covers_several_tiles(*shape);
      for (std::uint8_t rot = 0; rot < 4; ++rot) {
        const std::size_t width = rotated_width(*shape, rot);
        const std::size_t height = rotated_height(*shape, rot);
        k.turns[rot].first = static_cast<std::uint32_t>(cells.size());
        if (width > SECTOR_SIDE || height > SECTOR_SIDE) continue;
        for (std::size_t y = 0; y < height; ++y)
          for (std::size_t x = 0; x < width; ++x)
            if (is_occupied(shape_cell_at(*shape, rot, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))))
              cells.push_back(static_cast<std::uint16_t>(y * SECTOR_SIDE + x));
        k.turns[rot].count = static_cast<std::uint32_t>(cells.size()) - k.turns[rot].first;
      }
    }
    category.by_length[key.size()].push_back(k);
  }
};

const KeyTables& key_tables() {
  static const KeyTables tables = [] {
    KeyTables t;
    for (const SkillDef* skill : skill_table())
      for (const NodeDef* def : skill->nodes) t.add(t.nodes, def->key, def, nullptr);
    // Stations resolve as the registry resolves them.
    for (const StationDef* def : station_defs())
      if (const StationDef* found = station_by_key(def->key)) t.add(t.stations, found->key, found, &found->shape);
    for (const NpcDef* def : npc_defs()) t.add(t.npcs, def->key, def, nullptr);
    for (const DecorDef* def : decor_defs()) t.add(t.decor, def->key, def, &def->shape);
    for (const WallDef* def : wall_defs()) t.add(t.walls, def->key, def, nullptr);
    for (const PassageDef* def : passage_defs()) t.add(t.passages, def->key, def, nullptr);
    for (const OutfitDef* def : outfit_defs()) t.add(t.looks, def->key, def, &def->body);
    const OutfitDef& giant = sample_giant_outfit();
    t.add(t.looks, giant.key, &giant, &giant.body);
    return t;
  }();
  return tables;
}

// ---- Reading ----

struct PaletteEntry {
  std::uint8_t category = 0;
  bool used = false;
  GroundKind ground = GroundKind::Water;
  const KnownKey* known = nullptr;  // the definition, its key and footprint
  std::string_view name;            // the zone's name, inside the input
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
    if (p_ != end_ && *p_ < 0x80) {
      out = *p_++;
      return std::nullopt;
    }
    return long_varint(out);
  }

 private:
  std::optional<Kind> long_varint(std::uint32_t& out) {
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

  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

using SectorTiles = std::array<bool, SECTOR_TILES>;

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
    error_ = SectorError{Kind::UnknownKey, 0, base::to_valid_utf8(name)};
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
  bool entry(std::uint32_t index, std::uint8_t category, const PaletteEntry*& out) {
    if (index >= palette_.size()) return fail(Kind::WrongCategory);
    PaletteEntry& e = palette_[index];
    e.used = true;
    if (e.category != category) return fail(Kind::WrongCategory);
    out = &e;
    return true;
  }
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
  bool next_tile(Cursor& in, std::uint64_t position, std::optional<Kind> zero_delta, std::uint64_t& index) {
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
  // Whether the rotated footprint lies inside the sector from tile `index`.
  static bool fits(std::size_t width, std::size_t height, std::uint64_t index) {
    return index % SECTOR_SIDE + width <= SECTOR_SIDE && index / SECTOR_SIDE + height <= SECTOR_SIDE;
  }
  // Sets the grid's flag of every occupied cell of the footprint placed at
  // `index`, which must fit; each cell first passes `ground_ok`.
  template <class GroundOk>
  bool occupy(SectorTiles& grid, const KnownKey& known, std::uint8_t rot, std::uint64_t index, GroundOk ground_ok) {
    const Turn turn = known.turns[rot & 3];
    const std::uint16_t* cells = footprint_cells_ + turn.first;
    for (std::uint32_t k = 0; k < turn.count; ++k) {
      const std::size_t cell = static_cast<std::size_t>(index) + cells[k];
      if (!ground_ok(sector_.ground[cell])) return fail(Kind::OffItsGround);
      if (grid[cell]) return fail(Kind::TwoOnOneTile);
      grid[cell] = true;
    }
    return true;
  }
  Tile tile_of(std::uint64_t index) const {
    return Tile{static_cast<std::uint16_t>(sector_to_tile(sector_.place.x) + index % SECTOR_SIDE),
                static_cast<std::uint16_t>(sector_to_tile(sector_.place.y) + index / SECTOR_SIDE),
                sector_.place.level};
  }

  SectorError error_;
  Sector sector_;
  std::vector<PaletteEntry> palette_;
  SectorTiles standing_{};
  SectorTiles floor_{};
  // The first person standing on each tile index, or NO_PERSON.
  static constexpr std::uint16_t NO_PERSON = 0xffff;
  // Both filled before they are read, so left unset when the reader is made.
  std::array<std::uint16_t, SECTOR_TILES> person_at_;
  // One zone's runs, checked before its tiles are made.
  std::array<std::pair<std::uint16_t, std::uint16_t>, 2048> zone_runs_;
  const std::uint16_t* footprint_cells_ = key_tables().cells.data();
};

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
    if (!base::is_valid_utf8(name) || name.empty() || name.size() > MAX_NAME) return refuse_key(name);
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
      case NODE: e.known = keys.nodes.find(name); break;
      case STATION: e.known = keys.stations.find(name); break;
      case NPC: e.known = keys.npcs.find(name); break;
      case DECOR: e.known = keys.decor.find(name); break;
      case WALL: e.known = keys.walls.find(name); break;
      case PASSAGE: e.known = keys.passages.find(name); break;
      case LOOK: e.known = keys.looks.find(name); break;
    }
    if (!known && e.known == nullptr) return refuse_key(name);
    palette_.push_back(e);
  }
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
  const std::uint8_t* raw = body.here();
  for (std::uint32_t tile = 0; tile < SECTOR_TILES; ++tile) {
    const PaletteEntry* e = nullptr;
    if (!entry(raw[tile], GROUND, e)) return false;
    sector_.ground[tile] = e->ground;
  }
  body.skip(SECTOR_TILES);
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
    const auto* node = static_cast<const NodeDef*>(e->known->def);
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
    const auto* outfit = static_cast<const OutfitDef*>(look->known->def);
    std::uint8_t rot = 0;
    if (look->known->several && !rotation(body, rot)) return false;
    const std::size_t width = rotated_width(outfit->body, rot);
    const std::size_t height = rotated_height(outfit->body, rot);
    if (width > MAX_PERSON_SIDE || height > MAX_PERSON_SIDE || !fits(width, height, index))
      return fail(Kind::ShapePastSector);
    if (!occupy(standing_, *look->known, rot, index, [](GroundKind) { return true; })) return false;
    if (person_at_[index] == NO_PERSON) person_at_[index] = static_cast<std::uint16_t>(sector_.people.size());
    sector_.people.push_back(PlacedNpc{tile_of(index), static_cast<const NpcDef*>(npc->known->def), outfit, rot, false});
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
    sector_.walls.push_back(PlacedWall{static_cast<const WallDef*>(e->known->def), tile_of(index), side});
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
    if (runs < 1 || runs > zone_runs_.size()) return fail(Kind::BadZoneMask);
    std::uint64_t end_of_last = 0;
    std::size_t tiles = 0;
    for (std::uint32_t r = 0; r < runs; ++r) {
      std::uint32_t start = 0;
      std::uint32_t length = 0;
      if (!check(body.varint(start)) || !check(body.varint(length))) return false;
      // 64-bit sums: a huge length must not wrap into range.
      const std::uint64_t end = std::uint64_t{start} + length;
      if (length == 0 || start > SECTOR_TILES || end > SECTOR_TILES || (r > 0 && start <= end_of_last))
        return fail(Kind::BadZoneMask);
      zone_runs_[r] = {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length)};
      tiles += length;
      end_of_last = end;
    }
    // The runs rise and stay inside the sector, so the tiles number at most 4,096.
    Zone zone;
    zone.name = std::string(e->name);
    zone.tiles.resize(tiles);
    std::uint16_t* out = zone.tiles.data();
    for (std::uint32_t r = 0; r < runs; ++r) {
      const auto [start, length] = zone_runs_[r];
      std::iota(out, out + length, start);
      out += length;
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
    const auto* decor = static_cast<const DecorDef*>(e->known->def);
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
      if (!occupy(decor->layer == DecorLayer::Floor ? floor_ : standing_, *e->known, rot, index, ground_ok))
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
    sector_.passages.push_back(PlacedPassage{static_cast<const PassageDef*>(e->known->def), tile, destination, rot, flag});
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
    const auto* station = static_cast<const StationDef*>(e->known->def);
    if (!fits(rotated_width(station->shape, rot), rotated_height(station->shape, rot), index))
      return fail(Kind::ShapePastSector);
    if (!occupy(standing_, *e->known, rot, index, [](GroundKind) { return true; })) return false;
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
  if (std::any_of(palette_.begin(), palette_.end(), [](const PaletteEntry& e) { return !e.used; }))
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

std::size_t varint_size(std::uint64_t value) {
  std::size_t n = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++n;
  }
  return n;
}

// Bytes are written through a plain pointer into room made beforehand; each
// helper gives back the pointer past what it wrote.
inline std::uint8_t* put_varint(std::uint8_t* p, std::uint64_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<std::uint8_t>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<std::uint8_t>(v);
  return p;
}

// A few bytes, as palette names are: overlapping word copies, which cost far
// less than a general copy of a short string.
inline std::uint8_t* put_short_bytes(std::uint8_t* p, std::string_view b) {
  const char* s = b.data();
  const std::size_t n = b.size();
  auto words = [p, s, n](auto word) {
    constexpr std::size_t W = sizeof word;
    for (std::size_t k = 0; k + W < n; k += W) {
      std::memcpy(&word, s + k, W);
      std::memcpy(p + k, &word, W);
    }
    std::memcpy(&word, s + n - W, W);
    std::memcpy(p + n - W, &word, W);
  };
  if (n >= 8)
    words(std::uint64_t{});
  else if (n >= 4)
    words(std::uint32_t{});
  else
    for (std::size_t k = 0; k < n; ++k) p[k] = static_cast<std::uint8_t>(s[k]);
  return p + n;
}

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

void write_section(std::vector<std::uint8_t>& out, std::uint8_t tag, std::span<const std::uint8_t> body) {
  std::uint8_t head[12] = {tag, 0};
  std::uint8_t* head_end = put_varint(head + 2, body.size());
  out.insert(out.end(), head + 0, head_end);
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

// Calls `visit` on each item in the stable order of `key`, passing on the
// write pointer. What the reader gives is already in order and is visited
// where it lies.
template <class T, class Key, class Visit>
std::uint8_t* in_order(const std::vector<T>& list, Key key, std::uint8_t* p, Visit visit) {
  auto before = [&key](const T& a, const T& b) { return key(a) < key(b); };
  if (std::is_sorted(list.begin(), list.end(), before)) {
    for (const T& item : list) p = visit(item, p);
    return p;
  }
  std::vector<const T*> order;
  order.reserve(list.size());
  for (const T& item : list) order.push_back(&item);
  std::stable_sort(order.begin(), order.end(), [&before](const T* a, const T* b) { return before(*a, *b); });
  for (const T* item : order) p = visit(*item, p);
  return p;
}

using ZoneRun = std::pair<std::uint16_t, std::uint16_t>;

// Four tiles from `t`, the first in the lowest bits.
inline std::uint64_t load_tiles(const std::uint16_t* t) {
  std::uint64_t w = 0;
  std::memcpy(&w, t, sizeof w);
  if constexpr (std::endian::native == std::endian::big)
    w = (w >> 48) | ((w >> 16) & 0xffff0000u) | ((w << 16) & 0xffff00000000u) | (w << 48);
  return w;
}

// Appends the runs of a zone whose tiles rise strictly inside the sector, as
// the reader gives them; false, with nothing appended, for any other list.
bool ascending_runs(const std::vector<std::uint16_t>& tiles, std::vector<ZoneRun>& runs) {
  const std::size_t n = tiles.size();
  if (n == 0) return true;
  // In a rising list the last tile is the largest.
  if (tiles.back() >= SECTOR_TILES) return false;
  const std::size_t had = runs.size();
  const std::uint16_t* t = tiles.data();
  // A run goes on exactly while tiles[j] equals tiles[i] + (j - i); eight
  // tiles are tried at a time while their values stay within 16 bits.
  constexpr std::uint64_t LANES = 0x0001000100010001u;
  constexpr std::uint64_t STEPS = 0x0003000200010000u;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t first = t[i];
    std::size_t j = i + 1;
    while (j + 8 <= n && first + (j - i) + 7 <= 0xffff) {
      const std::uint64_t v = first + (j - i);
      if (load_tiles(t + j) != v * LANES + STEPS || load_tiles(t + j + 4) != (v + 4) * LANES + STEPS) break;
      j += 8;
    }
    while (j < n && t[j] == first + (j - i)) ++j;
    if (j < n && t[j] <= t[j - 1]) {
      runs.resize(had);
      return false;
    }
    runs.emplace_back(t[i], static_cast<std::uint16_t>(j - i));
    i = j;
  }
  return true;
}

// Appends the runs of set flags of any tile list; indexes past the sector are ignored.
void masked_runs(const std::vector<std::uint16_t>& tiles, std::vector<ZoneRun>& runs) {
  std::array<std::uint64_t, SECTOR_TILES / 64> mask{};
  for (std::uint16_t t : tiles)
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
    runs.emplace_back(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j - i));
    i = j;
  }
}

// Eight bytes from `p`, the first in the lowest bits.
inline std::uint64_t load_word(const std::uint8_t* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = std::byteswap(w);
  return w;
}

class SectorWriter {
 public:
  explicit SectorWriter(const Sector& s) : s_(s) {
    body_.resize(2 * SECTOR_TILES);
    sections_.reserve(4 * SECTOR_TILES);
  }
  std::vector<std::uint8_t> write();

 private:
  // The palette index of a definition. A small table by address, probed a
  // few slots, remembers every definition met; a definition that finds an
  // empty slot first is new, since slots are never emptied. When the slots
  // are full the palette is searched instead.
  static std::size_t memo_home(const void* def) {
    const std::uint64_t hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(def)) * 0x9e3779b97f4a7c15u;
    return static_cast<std::size_t>(hash >> 55);  // 9 bits: a slot of 512
  }
  std::uint32_t intern(std::uint8_t category, const void* def) {
    const MemoSlot& slot = memo_[memo_home(def)];
    if (slot.def == def && slot.category == category && def != nullptr) return slot.index;
    return intern_further(category, def);
  }
  std::uint32_t intern_further(std::uint8_t category, const void* def) {
    if (def == nullptr) return intern_palette_entry(palette_, WrittenEntry{category, GroundKind::Water, def, {}});
    const std::size_t home = memo_home(def);
    for (std::size_t probe = 0; probe < MEMO_PROBES; ++probe) {
      MemoSlot& slot = memo_[(home + probe) % memo_.size()];
      if (slot.def == def && slot.category == category) return slot.index;
      if (slot.def == nullptr) {
        palette_.push_back(WrittenEntry{category, GroundKind::Water, def, {}});
        slot = MemoSlot{def, static_cast<std::uint32_t>(palette_.size() - 1), category};
        return slot.index;
      }
    }
    return intern_palette_entry(palette_, WrittenEntry{category, GroundKind::Water, def, {}});
  }
  std::uint32_t intern_zone(std::string_view name) {
    for (std::uint32_t index : zone_entries_)
      if (palette_[index].name == name) return index;
    palette_.push_back(WrittenEntry{ZONE, GroundKind::Water, nullptr, name});
    zone_entries_.push_back(static_cast<std::uint32_t>(palette_.size() - 1));
    return zone_entries_.back();
  }
  // Whether the look at palette `index` covers several tiles, worked out once per look.
  bool several(std::uint32_t index, const OutfitDef* look) {
    if (several_.size() <= index) several_.resize(index + 1, UNKNOWN);
    if (several_[index] == UNKNOWN) several_[index] = shape_covers_several_tiles(look->body) ? 1 : 0;
    return several_[index] == 1;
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
  // Room for a body of at most `room` bytes, written from the pointer given.
  std::uint8_t* body(std::size_t room) {
    if (body_.size() < room) body_.resize(room);
    return body_.data();
  }
  void finish_section(std::uint8_t tag, const std::uint8_t* end) {
    write_section(sections_, tag, {body_.data(), static_cast<std::size_t>(end - body_.data())});
  }

  struct MemoSlot {
    const void* def = nullptr;
    std::uint32_t index = 0;
    std::uint8_t category = 0;
  };
  static constexpr std::size_t MEMO_PROBES = 8;
  static constexpr std::uint8_t UNKNOWN = 2;

  const Sector& s_;
  std::vector<WrittenEntry> palette_;
  std::array<MemoSlot, 512> memo_{};
  std::vector<std::uint32_t> zone_entries_;
  std::vector<std::uint8_t> several_;
  std::vector<std::uint8_t> sections_;
  std::vector<std::uint8_t> body_;
};

void SectorWriter::ground() {
  const auto* g = reinterpret_cast<const std::uint8_t*>(s_.ground.data());
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  constexpr auto WATER = static_cast<std::uint8_t>(GroundKind::Water);
  bool all_water = true;
  for (std::size_t i = 0; i < SECTOR_TILES; i += 8) all_water &= load_word(g + i) == ONES * WATER;
  if (all_water) return;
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
    const std::uint8_t k = g[i];
    if (slot[k] == 0xff)
      slot[k] = static_cast<std::uint8_t>(intern_palette_entry(palette_, WrittenEntry{GROUND, s_.ground[i], nullptr, {}}));
    // The run's end, eight tiles at a time.
    std::size_t j = i + 1;
    const std::uint64_t same = ONES * k;
    while (j + 8 <= SECTOR_TILES) {
      const std::uint64_t differ = load_word(g + j) ^ same;
      if (differ != 0) {
        j += static_cast<std::size_t>(std::countr_zero(differ)) / 8;
        break;
      }
      j += 8;
    }
    if (j + 8 > SECTOR_TILES)
      while (j < SECTOR_TILES && g[j] == k) ++j;
    runs[run_count++] = Run{slot[k], static_cast<std::uint16_t>(j - i)};
    runs_size += varint_size(slot[k]) + varint_size(j - i);
    i = j;
  }
  if (runs_size > SECTOR_TILES) {
    std::uint8_t* p = body(SECTOR_TILES);
    for (std::size_t i = 0; i < SECTOR_TILES; ++i) *p++ = slot[g[i]];
    finish_section(GROUND_RAW, p);
    return;
  }
  std::uint8_t* p = body(run_count * 3);
  for (std::size_t r = 0; r < run_count; ++r) {
    p = put_varint(p, runs[r].index);
    p = put_varint(p, runs[r].length);
  }
  finish_section(GROUND_RUNS, p);
}

void SectorWriter::nodes() {
  if (s_.nodes.empty()) return;
  std::uint8_t* p = put_varint(body(room_for(s_.nodes.size())), s_.nodes.size());
  p = in_order(s_.nodes, [](const PlacedNode& n) { return tile_index_in_sector(n.tile); }, p,
               [this, last = std::uint16_t{0}](const PlacedNode& n, std::uint8_t* p) mutable {
                 const std::uint16_t t = tile_index_in_sector(n.tile);
                 p = put_varint(p, t - last);
                 last = t;
                 return put_varint(p, intern(NODE, n.node));
               });
  finish_section(NODES, p);
}

void SectorWriter::people() {
  if (s_.people.empty()) return;
  std::uint8_t* p = put_varint(body(room_for(s_.people.size())), s_.people.size());
  p = in_order(s_.people, [](const PlacedNpc& n) { return tile_index_in_sector(n.tile); }, p,
               [this, last = std::uint16_t{0}](const PlacedNpc& n, std::uint8_t* p) mutable {
                 const std::uint16_t t = tile_index_in_sector(n.tile);
                 p = put_varint(p, t - last);
                 last = t;
                 p = put_varint(p, intern(NPC, n.npc));
                 const std::uint32_t look = intern(LOOK, n.look);
                 p = put_varint(p, look);
                 if (several(look, n.look)) *p++ = n.rotation;
                 return p;
               });
  finish_section(PEOPLE, p);
}

void SectorWriter::roamers() {
  std::vector<std::uint16_t> tiles;
  for (const PlacedNpc& n : s_.people)
    if (n.roams) tiles.push_back(tile_index_in_sector(n.tile));
  if (tiles.empty()) return;
  if (!std::is_sorted(tiles.begin(), tiles.end())) std::sort(tiles.begin(), tiles.end());
  std::uint8_t* p = put_varint(body(room_for(tiles.size())), tiles.size());
  std::uint16_t last = 0;
  for (std::uint16_t t : tiles) {
    p = put_varint(p, t - last);
    last = t;
  }
  finish_section(ROAMERS, p);
}

void SectorWriter::walls() {
  if (s_.walls.empty()) return;
  std::uint8_t* p = put_varint(body(room_for(s_.walls.size())), s_.walls.size());
  p = in_order(
      s_.walls, [](const PlacedWall& w) { return std::pair{tile_index_in_sector(w.tile), w.side}; }, p,
      [this, last = std::uint16_t{0}](const PlacedWall& w, std::uint8_t* p) mutable {
        const std::uint16_t t = tile_index_in_sector(w.tile);
        p = put_varint(p, t - last);
        last = t;
        return put_varint(p, std::uint64_t{intern(WALL, w.wall)} * 2 + (w.side & 1u));
      });
  finish_section(WALLS, p);
}

void SectorWriter::zones() {
  struct Kept {
    const Zone* zone;
    std::size_t first;
    std::size_t count;
  };
  std::vector<Kept> kept;
  kept.reserve(s_.zones.size());
  std::vector<ZoneRun> runs;
  for (const Zone& zone : s_.zones) {
    const std::size_t first = runs.size();
    if (!ascending_runs(zone.tiles, runs)) masked_runs(zone.tiles, runs);
    if (runs.size() > first) kept.push_back(Kept{&zone, first, runs.size() - first});
  }
  if (kept.empty()) return;
  auto by_name = [](const Kept& a, const Kept& b) { return a.zone->name < b.zone->name; };
  if (!std::is_sorted(kept.begin(), kept.end(), by_name)) std::stable_sort(kept.begin(), kept.end(), by_name);
  std::uint8_t* p = put_varint(body(10 + kept.size() * 20 + runs.size() * 4), kept.size());
  for (const Kept& k : kept) {
    p = put_varint(p, intern_zone(k.zone->name));
    p = put_varint(p, k.count);
    for (std::size_t r = k.first; r < k.first + k.count; ++r) {
      p = put_varint(p, runs[r].first);
      p = put_varint(p, runs[r].second);
    }
  }
  finish_section(ZONES, p);
}

void SectorWriter::decor() {
  if (s_.decor.empty()) return;
  std::uint8_t* p = put_varint(body(room_for(s_.decor.size())), s_.decor.size());
  p = in_order(
      s_.decor, [](const PlacedDecor& d) { return std::pair{tile_index_in_sector(d.tile), d.decor->layer}; }, p,
      [this, last = std::uint16_t{0}](const PlacedDecor& d, std::uint8_t* p) mutable {
        const std::uint16_t t = tile_index_in_sector(d.tile);
        p = put_varint(p, t - last);
        last = t;
        p = put_varint(p, intern(DECOR, d.decor));
        *p++ = d.rotation;
        return p;
      });
  finish_section(DECOR_PIECES, p);
}

void SectorWriter::passages() {
  if (s_.passages.empty()) return;
  std::uint8_t* p = put_varint(body(room_for(s_.passages.size())), s_.passages.size());
  p = in_order(s_.passages, [](const PlacedPassage& d) { return tile_index_in_sector(d.tile); }, p,
               [this, last = std::uint16_t{0}](const PlacedPassage& d, std::uint8_t* p) mutable {
                 const std::uint16_t t = tile_index_in_sector(d.tile);
                 p = put_varint(p, t - last);
                 last = t;
                 p = put_varint(p, intern(PASSAGE, d.passage));
                 *p++ = d.rotation;
                 *p++ = d.flag;
                 p = put_varint(p, d.destination.x);
                 p = put_varint(p, d.destination.y);
                 return put_varint(p, d.destination.level);
               });
  finish_section(PASSAGES, p);
}

void SectorWriter::stations() {
  if (s_.stations.empty()) return;
  std::uint8_t* p = put_varint(body(room_for(s_.stations.size())), s_.stations.size());
  p = in_order(s_.stations, [](const PlacedStation& d) { return tile_index_in_sector(d.tile); }, p,
               [this, last = std::uint16_t{0}](const PlacedStation& d, std::uint8_t* p) mutable {
                 const std::uint16_t t = tile_index_in_sector(d.tile);
                 p = put_varint(p, t - last);
                 last = t;
                 p = put_varint(p, intern(STATION, d.station));
                 *p++ = d.rotation;
                 return p;
               });
  finish_section(STATIONS, p);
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

  std::size_t size = 4 + 1 + 5 + 4 + 10 + sections_.size();
  for (WrittenEntry& e : palette_) {
    e.name = entry_name(e).substr(0, 255);  // the length is one byte
    size += 2 + e.name.size();
  }
  std::vector<std::uint8_t> out(size);
  std::uint8_t* p = out.data();
  for (std::uint8_t b : MAGIC) *p++ = b;
  *p++ = VERSION;
  p = put_varint(p, s_.place.level);
  *p++ = static_cast<std::uint8_t>(s_.place.x & 0xff);
  *p++ = static_cast<std::uint8_t>(s_.place.x >> 8);
  *p++ = static_cast<std::uint8_t>(s_.place.y & 0xff);
  *p++ = static_cast<std::uint8_t>(s_.place.y >> 8);
  p = put_varint(p, palette_.size());
  for (const WrittenEntry& e : palette_) {
    *p++ = e.category;
    *p++ = static_cast<std::uint8_t>(e.name.size());
    p = put_short_bytes(p, e.name);
  }
  if (!sections_.empty()) p = std::copy(sections_.begin(), sections_.end(), p);
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

}  // namespace

std::string text(const SectorError& e) {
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
  auto reader = std::unique_ptr<SectorReader>(new SectorReader);
  auto sector = reader->read(bytes);
  reader.reset();
  if (!sector) return sector;
  // Only the game's own way of writing a sector is taken, so two servers can
  // never mean different things by one sector.
  const std::vector<std::uint8_t> again = write_sector(*sector);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
    return std::unexpected(SectorError{Kind::NotCanonical});
  return sector;
}

std::vector<std::uint8_t> write_sector(const Sector& sector) { return SectorWriter(sector).write(); }

}  // namespace dm::game
