#pragma once
// The world map's grid: the request and viewport of one map drawing, the
// map cells of 16 x 16 tiles in view with what is known of each, and the
// hand-drawn geometry every layer shares (seeded wobble, coverage at the
// edge of the known map, the ground kind as the map shows it).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/monsters.hpp"
#include "game/sketch_source.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The layers of a map cell, drawn in this order: 0 ground, 1 coasts,
// 2 buildings, 3 building outlines, 4 walls, 5 guesses, 6 creature areas,
// 7 signs, 8 creatures, 9 region name, 10 search.
using MapLayer = std::uint8_t;
inline constexpr std::uint8_t MAP_LAYER_COUNT = 11;

// The map's features in order; each shows in a cell once its knowledge
// level reaches the feature's level.
enum class MapFeature : std::uint8_t {
  CoastsAndWays,
  SandAndRock,
  Outlines,
  Trees,
  People,
  Walls,
  Workplaces,
  Layers,
  Names,
  Landmarks,
  Trades,
  Creatures,
  Faces,
  Resources,
  Search,
  Floors,
  Shorelines,
  Guesses,
  MastersHand,
};

struct MapFeatureRow {
  std::string_view name;
  std::uint8_t level = 0;
  std::string_view offer;  // how the Landlord's commission list offers it
};

inline constexpr std::size_t MAP_FEATURE_COUNT = 19;
extern const std::array<MapFeatureRow, MAP_FEATURE_COUNT> MAP_FEATURES;

constexpr std::uint8_t feature_level(MapFeature f) {
  constexpr std::array<std::uint8_t, MAP_FEATURE_COUNT> levels{1,  5,  10, 15, 20, 25, 30, 30, 35, 40,
                                                               45, 50, 55, 60, 65, 70, 80, 90, 99};
  return levels[static_cast<std::size_t>(f)];
}

// The knowledge level at which a known cell shows a ground kind.
inline constexpr std::array<std::uint8_t, game::GROUND_KIND_COUNT> GROUND_LEVELS{1, 1, 5, 1, 5, 1, 15,
                                                                                 1, 70, 70, 70, 70, 5};

// Bits of the hidden signs: a set bit hides that kind of sign.
inline constexpr std::uint8_t HIDE_TREES = 1u << 0;
inline constexpr std::uint8_t HIDE_PEOPLE = 1u << 1;
inline constexpr std::uint8_t HIDE_WORKPLACES = 1u << 2;
inline constexpr std::uint8_t HIDE_NAMES = 1u << 3;
inline constexpr std::uint8_t HIDE_LANDMARKS = 1u << 4;
inline constexpr std::uint8_t HIDE_CREATURES = 1u << 5;
inline constexpr std::uint8_t HIDE_RESOURCES = 1u << 6;

inline constexpr shapes::Colour MAP_PARCHMENT{0.95686275f, 0.9019608f, 0.76862746f, 1.0f};
inline constexpr shapes::Colour MAP_INK{0.22745098f, 0.16470589f, 0.10980392f, 1.0f};

struct MapSearch {
  std::string_view text;
  double time = 0.0;  // frame-clock seconds when it was entered
};

// Which memo a map view records into: the panel's and the commission
// sheet's maps keep theirs apart.
enum class MemoSlot : std::uint8_t { MapPanel = 0, CommissionSheet = 1 };

struct MapViewRequest {
  std::span<const game::MonsterDef> creatures;  // by the knowledge's creature index
  std::optional<MapSearch> search;
  const game::SketchSource* knowledge = nullptr;
  std::uint32_t seed = 0;
  game::Level level = 0;
  std::uint8_t hidden_signs = 0;
  MemoSlot memo_slot = MemoSlot::MapPanel;
};

// The seed the commission sheet's map passes.
inline constexpr std::uint32_t SHEET_MAP_SEED = 0xE150F46Bu;

struct MapViewport {
  shapes::Rect rect;
  float centre_x = 0;  // the tile shown at the rectangle's centre
  float centre_y = 0;
  float zoom = 1;  // pixels per tile
};

enum class CellState : std::uint8_t { Absent, Far, Known };

struct MapCell {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  game::SectorKey sector;
  std::uint8_t index = 0;  // within the sector
  std::uint64_t stamp = 0;
  const game::SketchCell* detail = nullptr;
  float wobble = 0.64f;
  float drift_x = 0;
  float drift_y = 0;
  std::uint8_t level = 0;  // 0..99
  CellState state = CellState::Absent;
};

// The knowledge key of a cell: level, sector x, sector y, cell index.
constexpr std::uint64_t map_cell_key(game::SectorKey sector, std::uint8_t index) {
  return game::pack_sector_key(sector) | (std::uint64_t{index} << 48);
}

// 0.04 + 0.6 (1 - (min(k, 99) - 1) / 98)^1.6, and 0.64 for k = 0.
float wobble_amplitude(std::uint8_t level);

// The cells of one drawing's range with what the knowledge says of them.
// Only sectors with a record hold cells; every other cell reads absent.
class MapCells {
 public:
  // Reads the knowledge for every cell of the range, bounded to the cells
  // tiles 0..65535 hold plus a margin of two.
  void gather(const MapViewRequest& request, std::int64_t cx0, std::int64_t cx1, std::int64_t cy0,
              std::int64_t cy1);

  // The cell, or nullptr outside the range or off the knowledge.
  const MapCell* at(std::int32_t cx, std::int32_t cy) const;
  // Its state; outside the range, absent.
  CellState state_at(std::int32_t cx, std::int32_t cy) const;
  // The stamp, 0 outside the range.
  std::uint64_t stamp_at(std::int32_t cx, std::int32_t cy) const;
  // The creatures met in the cell's sector.
  std::span<const game::CreatureMet> creatures_of(const MapCell& cell) const;

  std::int32_t cx0() const { return cx0_; }
  std::int32_t cx1() const { return cx1_; }
  std::int32_t cy0() const { return cy0_; }
  std::int32_t cy1() const { return cy1_; }
  // Present sectors of the range, row by row, for the cells they hold.
  struct Sector {
    game::SectorKey key;
    std::array<MapCell, 16> cells;
    std::array<game::SketchCell, 16> details;
    std::uint32_t creatures_from = 0;
    std::uint32_t creatures_to = 0;
  };
  std::span<const Sector> sectors() const { return {sectors_.data(), used_}; }

 private:
  std::int32_t cx0_ = 0, cx1_ = -1, cy0_ = 0, cy1_ = -1;
  std::int32_t sx0_ = 0, sy0_ = 0, sectors_wide_ = 0, sectors_high_ = 0;
  std::vector<std::int32_t> index_;  // sector slot + 1, or 0, over the sector range
  std::vector<Sector> sectors_;      // slots kept between frames for their capacity
  std::size_t used_ = 0;
  std::vector<game::CreatureMet> creatures_;
};

// The wobble of one cell's points kept from one recording of the cell to
// the next (grid.cpp).
struct MapKeptWobble;

// Values per whole tile point from 3 tiles before a cell to 3 past it.
struct MapSamples {
  static constexpr std::int32_t SIDE = 23;
  std::int32_t x0 = 0;  // 16 cx - 3
  std::int32_t y0 = 0;
  std::array<std::uint8_t, SIDE * SIDE> has_coverage{};
  std::array<float, SIDE * SIDE> coverage{};
  std::array<std::uint8_t, SIDE * SIDE> has_wobble{};
  std::array<shapes::Point, SIDE * SIDE> wobble{};
  // The cells from two before (cx, cy) to two past it, looked up once: every
  // point of the grids reads only these. Unset after the plain reset.
  static constexpr std::int32_t NEAR_SIDE = 5;
  const MapCells* near_of = nullptr;
  std::int64_t near_cx0 = 0;
  std::int64_t near_cy0 = 0;
  std::array<const MapCell*, NEAR_SIDE * NEAR_SIDE> near{};
  // No zoom changes the wobble, so after the reset from cells the wobble of
  // the points a recording asks for is kept for the cell's next recording,
  // as long as the cells it depends on and the seed stay the same. Bound at
  // the first wobble.
  bool keeps_wobble = false;
  std::shared_ptr<MapKeptWobble> kept;

  // Empty grids around cell (cx, cy).
  void reset(std::int32_t cx, std::int32_t cy);
  // The same, with the cells around it taken from `cells`, keeping the
  // wobble.
  void reset(const MapCells& cells, std::int32_t cx, std::int32_t cy);
};

// Everything one layer of one cell is drawn from.
struct MapDraw {
  const MapCells& cells;
  const MapViewRequest& request;
  const MapViewport& viewport;
  MapSamples& samples;
  std::int32_t cx = 0;
  std::int32_t cy = 0;
};

// While the memo records a layer, hands the pieces recorded so far to its
// merge and frees them, so the next pieces reuse their storage; otherwise
// nothing. Layers call it between the things they draw.
void pass_map_pieces();

// shapes::fill_quad; while the memo records a layer, the very piece it
// would record goes straight to the merge.
void fill_map_quad(shapes::Point a, shapes::Point b, shapes::Point c, shapes::Point d, const shapes::Colour& colour);

// The cell (cx, cy) of the drawing's cells, as d.cells.at gives it.
inline const MapCell* map_cell_at(const MapDraw& d, std::int32_t cx, std::int32_t cy) {
  const MapSamples& s = d.samples;
  if (s.near_of == &d.cells) {
    const std::int64_t i = std::int64_t{cx} - s.near_cx0;
    const std::int64_t j = std::int64_t{cy} - s.near_cy0;
    if (i >= 0 && j >= 0 && i < MapSamples::NEAR_SIDE && j < MapSamples::NEAR_SIDE)
      return s.near[static_cast<std::size_t>(j * MapSamples::NEAR_SIDE + i)];
  }
  return d.cells.at(cx, cy);
}

// Smooth value noise in -1..1 on the unit lattice.
float map_noise(float x, float y, std::uint32_t seed);
// map_noise at one point for two seeds, sharing the lattice arithmetic.
std::array<float, 2> map_noise_pair(float x, float y, std::uint32_t seed_a, std::uint32_t seed_b);
// The hand-drawn displacement of a point in tiles.
shapes::Point map_wobble(const MapDraw& d, shapes::Point p);
// A point in tiles on the screen (cached for whole points of the grids).
shapes::Point map_point(const MapDraw& d, shapes::Point p);
// How far into the known map a tile lies: 0..1, 0 in an absent cell.
float map_coverage(const MapDraw& d, std::int32_t x, std::int32_t y);
// The ground kind shown at a tile, or UNKNOWN_GROUND.
std::uint8_t map_kind_at(const MapDraw& d, std::int32_t x, std::int32_t y);
// The ground kind a detail holds at a tile of its cell, unknown above 12.
std::uint8_t detail_ground(const game::SketchCell& detail, std::int32_t x, std::int32_t y);

// The sampling step in tiles: 1 from 2.5 pixels a tile, else ceil(2.5 / zoom).
std::int32_t map_sample_step(float zoom);

// Where a thing of a tile is drawn when its feature shows there.
std::optional<shapes::Point> map_thing_place(const MapDraw& d, std::int32_t x, std::int32_t y, MapFeature feature);

// Steps through the built tiles of a cell with coverage of at least 0.5.
struct BuiltTile {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
std::optional<BuiltTile> next_built_tile(const MapDraw& d, const MapCell& cell, std::size_t& bit);
// The cell's built tiles kept in `out`, in bit order.
void built_tiles(const MapDraw& d, const MapCell& cell, std::vector<BuiltTile>& out);
// Whether a tile is built and shown built.
bool tile_is_built(const MapDraw& d, std::int32_t x, std::int32_t y);

// The creature definitions met in a cell; indexes past the request's list
// are skipped.
void creatures_in_cell(const MapDraw& d, const MapCell& cell, std::vector<const game::MonsterDef*>& out);

// Whether the cell is known with a level of at least `level`.
constexpr bool known_at(const MapCell* cell, std::uint8_t level) {
  return cell != nullptr && cell->state == CellState::Known && cell->level >= level;
}

// floor(a / 16) on whole tiles, for negative tiles too.
constexpr std::int32_t cell_of(std::int32_t tile) { return tile >= 0 ? tile / 16 : -((-tile + 15) / 16); }

}  // namespace dm::client
