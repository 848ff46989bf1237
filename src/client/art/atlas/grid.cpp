/*
 * Gathers the cells a map view needs and works out where their tiles fall on the screen and how
 * much of them shows. MapCells::gather copies sector records into slots that later lookups read,
 * so it must run first. MapSamples, reset to one cell at a time, remembers the wobble and coverage
 * around that cell; behind it a per-thread store keeps them across resets until the seed or the
 * nearby cells change. Ground kinds, things, built tiles and creature lists are answered on top of
 * these.
 */
#include "client/art/atlas/grid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/numeric.hpp"
#include "base/siphash.hpp"
#include "client/art/hash.hpp"
#include "shapes/per_thread.hpp"

namespace dm::client {

// The levels do not fall from row to row. The drawing of outlines, walls and roofs tests 10, 25
// and 99 as literals, so a change to those rows must be made there too.
const std::array<MapFeatureRow, MAP_FEATURE_COUNT> MAP_FEATURES{{
    {"Coasts and ways", 1, "Water, ways, buildings"},
    {"Sand and rock", 5, "Shores and cliffs"},
    {"Outlines", 10, "Buildings in ink"},
    {"Trees", 15, "Woods and bushes"},
    {"People", 20, "Who lives where"},
    {"Walls", 25, "Walls and fences"},
    {"Workplaces", 30, "Where work is done"},
    {"Layers", 30, "Show or hide signs"},
    {"Names", 35, "Lands, from afar"},
    {"Landmarks", 40, "Cairns and ways down"},
    {"Trades", 45, "Which workplace is which"},
    {"Creatures", 50, "Beasts met, and where"},
    {"Faces", 55, "Who is who"},
    {"Resources", 60, "What nodes give"},
    {"Search", 65, "Find what you noticed"},
    {"Floors", 70, "Flagstones and boards"},
    {"Shorelines", 80, "The water's edge"},
    {"Guesses", 90, "Where roads go on"},
    {"A master's hand", 99, "Roofs, a steady line"},
}};

namespace {

// The cells tiles 0..65535 hold, and the two-cell margin around them.
constexpr std::int64_t FIRST_CELL = -2;
constexpr std::int64_t LAST_CELL = 4095 + 2;
// A cell is 16 tiles wide and a sector 4 cells: 65536 / 16 = 4096 cells, and 4096 / 4 = 1024
// sectors.
constexpr std::int32_t LAST_SECTOR = 1023;

// Plain division rounds towards zero and would put cell -1 in sector 0. Here -1 gives -((1 + 3) /
// 4) = -1, -4 also gives -1, and -5 gives -2.
constexpr std::int32_t floor_div4(std::int32_t c) { return c >= 0 ? c / 4 : -((-c + 3) / 4); }

}  // namespace

// Falls with the level: level 1 gives 0.64, level 50 about 0.24 and level 99 0.04. Level 0 has its
// own line because the formula would go slightly above 0.64, and the cap at 99 keeps the base of
// pow from turning negative, which would give NaN.
float wobble_amplitude(std::uint8_t level) {
  if (level == 0) return 0.64f;
  const float k = static_cast<float>(std::min<std::uint8_t>(level, 99));
  return 0.04f + 0.6f * std::pow(1.0f - (k - 1.0f) / 98.0f, 1.6f);
}

// Replaces the whole content with the inclusive cell range asked for. Slots in sectors_ are
// reused, so cell pointers from an earlier gather must not be used after this.
void MapCells::gather(const MapViewRequest& request, std::int64_t cx0, std::int64_t cx1, std::int64_t cy0,
                      std::int64_t cy1) {
  cx0_ = static_cast<std::int32_t>(std::clamp(cx0, FIRST_CELL, LAST_CELL));
  // The upper ends may fall one below FIRST_CELL, so a range wholly before the map stays empty:
  // -9..-5 becomes -2..-3. Clamped like the lower ends it would become one column of cells.
  cx1_ = static_cast<std::int32_t>(std::clamp(cx1, FIRST_CELL - 1, LAST_CELL));
  cy0_ = static_cast<std::int32_t>(std::clamp(cy0, FIRST_CELL, LAST_CELL));
  cy1_ = static_cast<std::int32_t>(std::clamp(cy1, FIRST_CELL - 1, LAST_CELL));
  used_ = 0;
  creatures_.clear();
  if (cx1_ < cx0_ || cy1_ < cy0_ || request.knowledge == nullptr) {
    cx1_ = cx0_ - 1;
    sectors_wide_ = sectors_high_ = 0;
    index_.clear();
    return;
  }
  // Only sectors 0..1023 exist; the margin's cells past them stay absent.
  sx0_ = std::max(floor_div4(cx0_), 0);
  sy0_ = std::max(floor_div4(cy0_), 0);
  const std::int32_t sx1 = std::min(floor_div4(cx1_), LAST_SECTOR);
  const std::int32_t sy1 = std::min(floor_div4(cy1_), LAST_SECTOR);
  sectors_wide_ = std::max(sx1 - sx0_ + 1, 0);
  sectors_high_ = std::max(sy1 - sy0_ + 1, 0);
  // Each entry is a slot number plus one, row by row; 0 means that the sector has no record.
  index_.assign(static_cast<std::size_t>(sectors_wide_) * static_cast<std::size_t>(sectors_high_), 0);
  const game::SketchSource& knowledge = *request.knowledge;
  for (std::int32_t sy = 0; sy < sectors_high_; ++sy) {
    for (std::int32_t sx = 0; sx < sectors_wide_; ++sx) {
      const game::SectorKey key{request.level, static_cast<std::uint16_t>(sx0_ + sx),
                                static_cast<std::uint16_t>(sy0_ + sy)};
      const std::optional<game::SketchSector> record = knowledge.sector_record(key);
      if (!record) continue;
      // Growing sectors_ may move the slots already filled, details included, so the detail
      // pointers are set only after the last sector.
      if (used_ == sectors_.size()) sectors_.emplace_back();
      Sector& s = sectors_[used_];
      s.key = key;
      s.creatures_from = static_cast<std::uint32_t>(creatures_.size());
      knowledge.creatures_met(key, creatures_);
      s.creatures_to = static_cast<std::uint32_t>(creatures_.size());
      for (std::uint8_t c = 0; c < 16; ++c) {
        MapCell& cell = s.cells[c];
        cell = MapCell{};
        // The 16 cells run row by row: c = 6 in sector 2 has cx = 2 * 4 + 2 = 10 and lies in the
        // sector's second row.
        cell.cx = (sx0_ + sx) * 4 + (c % 4);
        cell.cy = (sy0_ + sy) * 4 + (c / 4);
        cell.sector = key;
        cell.index = c;
        cell.stamp = knowledge.cell_stamp(key, c);
        const bool has_detail = knowledge.cell_detail(key, c, s.details[c]);
        cell.level = std::min<std::uint8_t>(record->levels[c], 99);
        cell.wobble = wobble_amplitude(cell.level);
        cell.drift_x = static_cast<float>(static_cast<std::int8_t>(record->drift[c][0]));
        cell.drift_y = static_cast<float>(static_cast<std::int8_t>(record->drift[c][1]));
        // Without a detail the cell is absent whatever its level; with one, level 1 and up is
        // known, and level 0 counts as far only when its far_seen bit is set.
        if (!has_detail) {
          cell.state = CellState::Absent;
        } else if (cell.level >= 1) {
          cell.state = CellState::Known;
        } else {
          cell.state = ((record->far_seen >> c) & 1u) != 0 ? CellState::Far : CellState::Absent;
        }
      }
      ++used_;
      index_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(sectors_wide_) + static_cast<std::size_t>(sx)] =
          static_cast<std::int32_t>(used_);
    }
  }
  // The details stay where they are from here on.
  for (std::size_t i = 0; i < used_; ++i)
    for (std::uint8_t c = 0; c < 16; ++c)
      sectors_[i].cells[c].detail = sectors_[i].cells[c].state == CellState::Absent ? nullptr : &sectors_[i].details[c];
}

// Null outside the gathered range and in sectors without a record. An absent cell of a gathered
// sector still comes back, with a null detail, so callers must look at its state.
const MapCell* MapCells::at(std::int32_t cx, std::int32_t cy) const {
  if (cx < cx0_ || cx > cx1_ || cy < cy0_ || cy > cy1_) return nullptr;
  const std::int32_t sx = floor_div4(cx) - sx0_;
  const std::int32_t sy = floor_div4(cy) - sy0_;
  if (sx < 0 || sy < 0 || sx >= sectors_wide_ || sy >= sectors_high_) return nullptr;
  const std::int32_t slot =
      index_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(sectors_wide_) + static_cast<std::size_t>(sx)];
  if (slot == 0) return nullptr;
  return &sectors_[static_cast<std::size_t>(slot - 1)].cells[static_cast<std::size_t>((cy & 3) * 4 + (cx & 3))];
}

CellState MapCells::state_at(std::int32_t cx, std::int32_t cy) const {
  const MapCell* c = at(cx, cy);
  return c == nullptr ? CellState::Absent : c->state;
}

std::uint64_t MapCells::stamp_at(std::int32_t cx, std::int32_t cy) const {
  const MapCell* c = at(cx, cy);
  return c == nullptr ? 0 : c->stamp;
}

std::span<const game::CreatureMet> MapCells::creatures_of(const MapCell& cell) const {
  const MapCell* c = at(cell.cx, cell.cy);
  // Compared by address, so a copy of a cell or one from elsewhere gives an empty span. The span
  // covers the whole sector; creatures_in_cell picks out the cell's own by bit.
  if (c != &cell) return {};
  const Sector& s = sectors_[static_cast<std::size_t>(
      index_[static_cast<std::size_t>(floor_div4(cell.cy) - sy0_) * static_cast<std::size_t>(sectors_wide_) +
             static_cast<std::size_t>(floor_div4(cell.cx) - sx0_)] -
      1)];
  return std::span<const game::CreatureMet>(creatures_).subspan(s.creatures_from, s.creatures_to - s.creatures_from);
}

void MapSamples::reset(std::int32_t cx, std::int32_t cy) {
  near_of = nullptr;
  keeps_wobble = false;
  kept.reset();
  // The grid starts 3 tiles before the cell. Of the arrays only the has_ flags are cleared: values
  // left from the last cell stay, unread.
  x0 = cx * 16 - 3;
  y0 = cy * 16 - 3;
  has_coverage.fill(0);
  has_wobble.fill(0);
}

void MapSamples::reset(const MapCells& cells, std::int32_t cx, std::int32_t cy) {
  reset(cx, cy);
  near_of = &cells;
  // 64 bits, since cx - 2 can pass the int32 range; such cells are null. The near pointers lead
  // into cells, which must not be gathered again before the next reset.
  near_cx0 = std::int64_t{cx} - 2;
  near_cy0 = std::int64_t{cy} - 2;
  for (std::int64_t j = 0; j < NEAR_SIDE; ++j)
    for (std::int64_t i = 0; i < NEAR_SIDE; ++i) {
      const std::int64_t x = near_cx0 + i;
      const std::int64_t y = near_cy0 + j;
      const bool in_range = x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
      near[static_cast<std::size_t>(j * NEAR_SIDE + i)] =
          in_range ? cells.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) : nullptr;
    }
  keeps_wobble = true;
}

namespace {

// The lattice cell of (x, y) and the smoothed position inside it, shared by
// every noise taken at that point.
struct NoiseCell {
  std::uint32_t X, Y, X1, Y1;
  float u, w;
};

NoiseCell noise_cell(float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Wrapping lattice arithmetic: the floor goes through a saturating
  // conversion and the products wrap on u32.
  const auto ix = static_cast<std::uint32_t>(base::saturate_cast<std::int32_t>(fx));
  const auto iy = static_cast<std::uint32_t>(base::saturate_cast<std::int32_t>(fy));
  const std::uint32_t X = ix * 374761393u;
  const std::uint32_t Y = iy * 668265263u;
  // Runs from 0 to 1 with a flat slope at both ends, so the noise has no creases at lattice lines;
  // 0.25 gives 0.15625.
  auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
  return {X, Y, X + 374761393u, Y + 668265263u, s(x - fx), s(y - fy)};
}

float noise_in_cell(const NoiseCell& c, std::uint32_t seed) {
  const std::uint32_t f = seed * 1442695041u + 1508930695u;
  auto corner = [f](std::uint32_t a, std::uint32_t b) { return unit_hash(a ^ f ^ b) * 2.0f - 1.0f; };
  const float c00 = corner(c.X, c.Y);
  const float c10 = corner(c.X1, c.Y);
  const float c01 = corner(c.X, c.Y1);
  const float c11 = corner(c.X1, c.Y1);
  const float top = c00 + (c10 - c00) * c.u;
  const float bottom = c01 + (c11 - c01) * c.u;
  return top + (bottom - top) * c.w;
}

}  // namespace

float map_noise(float x, float y, std::uint32_t seed) { return noise_in_cell(noise_cell(x, y), seed); }

std::array<float, 2> map_noise_pair(float x, float y, std::uint32_t seed_a, std::uint32_t seed_b) {
  const NoiseCell c = noise_cell(x, y);
  return {noise_in_cell(c, seed_a), noise_in_cell(c, seed_b)};
}

namespace {

bool whole_in_grid(const MapSamples& g, shapes::Point p, std::size_t& at) {
  // Every grid point lies well inside 2^23, where a float is whole exactly
  // when truncating it keeps it; NaN and larger values miss the grid.
  constexpr float SMALL = 8388608.0f;
  if (!(std::fabs(p.x) < SMALL && std::fabs(p.y) < SMALL)) return false;
  const auto ix = static_cast<std::int32_t>(p.x);
  const auto iy = static_cast<std::int32_t>(p.y);
  if (static_cast<float>(ix) != p.x || static_cast<float>(iy) != p.y) return false;
  const std::int64_t gx = std::int64_t{ix} - g.x0;
  const std::int64_t gy = std::int64_t{iy} - g.y0;
  if (!(gx >= 0 && gy >= 0 && gx < MapSamples::SIDE && gy < MapSamples::SIDE)) return false;
  at = static_cast<std::size_t>(gy) * MapSamples::SIDE + static_cast<std::size_t>(gx);
  return true;
}

// Moves a point by coarse noise plus 0.35 of a finer one, scaled by an amplitude and shifted by a
// drift, both blended between the four nearest cell centres. The centre of cell c lies at 16 c +
// 8: x = 24 gives 24 / 16 - 0.5 = 1, all cell 1, and x = 32 gives 1.5, half cell 1 and half cell
// 2.
shapes::Point wobble_uncached(const MapDraw& d, shapes::Point p) {
  const std::uint32_t seed = d.request.seed;
  const auto [r1, r2] = map_noise_pair(0.22f * p.x, 0.22f * p.y, seed, seed ^ 0x9E37u);
  const auto [r3, r4] = map_noise_pair(1.7f * p.x, 1.7f * p.y, seed ^ 0x51EDu, seed ^ 0x2C1Bu);
  const float cx = p.x / 16.0f - 0.5f;
  const float cy = p.y / 16.0f - 0.5f;
  const float ix = std::floor(cx);
  const float iy = std::floor(cy);
  const float fx = cx - ix;
  const float fy = cy - iy;
  const std::int32_t i = base::saturate_cast<std::int32_t>(ix);
  const std::int32_t j = base::saturate_cast<std::int32_t>(iy);
  float a = 0, dx = 0, dy = 0;
  const std::int32_t di[4] = {0, 1, 0, 1};
  const std::int32_t dj[4] = {0, 0, 1, 1};
  const float weight[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  for (int k = 0; k < 4; ++k) {
    const std::int32_t ci = i > INT32_MAX - 1 ? i : i + di[k];
    const std::int32_t cj = j > INT32_MAX - 1 ? j : j + dj[k];
    const MapCell* c = map_cell_at(d, ci, cj);
    if (c == nullptr || c->state == CellState::Absent) {
      // An absent cell counts as the steadiest amplitude and pulls the drift towards none.
      a += weight[k] * 0.04f;
    } else {
      a += weight[k] * c->wobble;
      dx += weight[k] * c->drift_x;
      dy += weight[k] * c->drift_y;
    }
  }
  return {p.x + (r1 + 0.35f * r3) * a + dx, p.y + (r2 + 0.35f * r4) * a + dy};
}

shapes::Point to_screen(const MapViewport& v, shapes::Point q) {
  return {(q.x - v.centre_x) * v.zoom + (v.rect.x + v.rect.w / 2), (q.y - v.centre_y) * v.zoom + (v.rect.y + v.rect.h / 2)};
}

// The state and detail of a tile's cell.
const MapCell* present_cell(const MapDraw& d, std::int32_t x, std::int32_t y) {
  // A cell that passes has a detail to read, since gather gives one to each cell that is not
  // absent.
  const MapCell* c = map_cell_at(d, cell_of(x), cell_of(y));
  return c == nullptr || c->state == CellState::Absent ? nullptr : c;
}

// Full inside, fading towards sides whose neighbouring cell is absent. o is the distance in tiles
// to the nearest such side: with no noise o = 0 gives 0.25, o = 1 gives 0.5 and o = 3 gives 1. As
// the callers here cut at 0.5, the noise makes that border ragged. Diagonal neighbours are not
// looked at.
float coverage_uncached(const MapDraw& d, std::int32_t x, std::int32_t y) {
  const MapCell* c = present_cell(d, x, y);
  if (c == nullptr) return 0.0f;
  const std::int32_t mx = x & 15;
  const std::int32_t my = y & 15;
  auto absent = [&d](std::int32_t cx, std::int32_t cy) {
    const MapCell* n = map_cell_at(d, cx, cy);
    return n == nullptr || n->state == CellState::Absent;
  };
  std::int32_t o = INT32_MAX;
  if (absent(c->cx - 1, c->cy)) o = std::min(o, mx);
  if (absent(c->cx + 1, c->cy)) o = std::min(o, 15 - mx);
  if (absent(c->cx, c->cy - 1)) o = std::min(o, my);
  if (absent(c->cx, c->cy + 1)) o = std::min(o, 15 - my);
  if (o == INT32_MAX) return 1.0f;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const float n = map_noise(0.3f * fx, 0.3f * fy, d.request.seed ^ 0xF7Au);
  return std::clamp((static_cast<float>(o) + 1.0f + 1.6f * n) * 0.25f, 0.0f, 1.0f);
}

// The inputs of the wobble that a cell's 3 x 3 neighbourhood gives: for
// each cell whether it is there, its amplitude and its drift, as bits.
using WobbleInputs = std::array<std::uint32_t, 9 * 4>;

// Comparing these decides whether kept values still hold, so a cell property newly read by the
// wobble or the coverage must be added here, or stale results stay in use.
WobbleInputs wobble_inputs(const MapDraw& d) {
  WobbleInputs out{};
  for (std::int32_t j = 0; j < 3; ++j)
    for (std::int32_t i = 0; i < 3; ++i) {
      const MapCell* c = map_cell_at(d, d.cx - 1 + i, d.cy - 1 + j);
      const auto k = static_cast<std::size_t>(4 * (3 * j + i));
      if (c == nullptr || c->state == CellState::Absent) continue;
      out[k] = 1;
      out[k + 1] = std::bit_cast<std::uint32_t>(c->wobble);
      out[k + 2] = std::bit_cast<std::uint32_t>(c->drift_x);
      out[k + 3] = std::bit_cast<std::uint32_t>(c->drift_y);
    }
  return out;
}

}  // namespace

struct MapKeptWobble {
  std::uint32_t seed = 0;
  WobbleInputs inputs{};
  std::uint64_t bound = 0;  // the store's count of bindings when last bound
  std::array<std::uint8_t, MapSamples::SIDE * MapSamples::SIDE> has_whole{};
  std::array<shapes::Point, MapSamples::SIDE * MapSamples::SIDE> whole{};
  // The cell's own tiles' coverage, which reads only the cell and its four
  // neighbours.
  std::array<std::uint8_t, 256> has_coverage{};
  std::array<float, 256> coverage{};
  // The points off the whole grid inside the cell's box in the order the
  // last recording asked for them: a recording asks again in the same order
  // unless what it draws changed, and from the first point that differs the
  // rest is made again.
  struct Between {
    std::uint64_t bits = 0;
    shapes::Point wobble;
  };
  std::vector<Between> between;
  std::size_t next_between = 0;
};

namespace {

struct KeptWobbleKey {
  std::uint64_t cell = 0;  // map_cell_key
  std::uint32_t seed = 0;
  bool operator==(const KeptWobbleKey&) const = default;
};

void hash_append(base::SipHash13& h, const KeptWobbleKey& k) {
  h.write_int(k.cell);
  h.write_int(k.seed);
}

// Cells kept; past this the ones bound longest ago go.
constexpr std::size_t KEPT_WOBBLE_CELLS = 512;

struct KeptWobbleStore {
  base::HashMap<KeptWobbleKey, std::shared_ptr<MapKeptWobble>> cells;
  std::uint64_t bindings = 0;
};

// The kept wobble of the cell being drawn, bound at the first call after
// the reset from cells; nullptr when nothing is kept.
MapKeptWobble* kept_wobble(const MapDraw& d) {
  MapSamples& s = d.samples;
  if (s.kept) return s.kept.get();
  if (!s.keeps_wobble) return nullptr;
  // Cleared before the checks, so a cell that cannot be bound is tried once per reset.
  s.keeps_wobble = false;
  const MapCell* cell = map_cell_at(d, d.cx, d.cy);
  // The kept arrays are indexed from the samples' origin, so they fit only when the samples sit on
  // the cell being drawn.
  if (cell == nullptr || cell->state == CellState::Absent || cell->cx != d.cx || cell->cy != d.cy ||
      s.x0 != d.cx * 16 - 3 || s.y0 != d.cy * 16 - 3)
    return nullptr;
  KeptWobbleStore& store = shapes::PerThread<KeptWobbleStore>::get();
  const std::uint64_t now = ++store.bindings;
  const KeptWobbleKey key{map_cell_key(cell->sector, cell->index), d.request.seed};
  std::shared_ptr<MapKeptWobble>& slot = store.cells[key];
  if (!slot) slot = std::make_shared<MapKeptWobble>();
  MapKeptWobble& k = *slot;
  const WobbleInputs inputs = wobble_inputs(d);
  if (k.bound == 0 || k.seed != d.request.seed || k.inputs != inputs) {
    k.seed = d.request.seed;
    k.inputs = inputs;
    k.has_whole.fill(0);
    k.has_coverage.fill(0);
    k.between.clear();
  }
  k.next_between = 0;
  k.bound = now;
  // Taken before the erase, which may invalidate slot, and shared, so samples bound elsewhere
  // survive the loss of their entry here.
  s.kept = slot;
  // Past 512 entries those bound 256 or more bindings ago go: at binding 600 an entry bound at 344
  // goes and one at 345 stays. At most 256 remain, so this does not run at each new cell.
  if (store.cells.size() > KEPT_WOBBLE_CELLS)
    std::erase_if(store.cells, [now](const auto& e) { return now - e.second->bound >= KEPT_WOBBLE_CELLS / 2; });
  return s.kept.get();
}

// The wobble of p from the cell's kept wobble, made and kept when missing.
// Kept points lie in the cell's box, whose wobble reads only the 3 x 3
// cells the kept inputs hold.
shapes::Point kept_or_made_wobble(const MapDraw& d, shapes::Point p, bool whole, std::size_t at) {
  MapKeptWobble* k = kept_wobble(d);
  if (k == nullptr) return wobble_uncached(d, p);
  if (whole) {
    if (k->has_whole[at] == 0) {
      k->whole[at] = wobble_uncached(d, p);
      k->has_whole[at] = 1;
    }
    return k->whole[at];
  }
  const MapSamples& s = d.samples;
  const auto x0 = static_cast<float>(s.x0);
  const auto y0 = static_cast<float>(s.y0);
  constexpr auto SPAN = static_cast<float>(MapSamples::SIDE - 1);
  // Written as a negation so that NaN also takes the uncached way.
  if (!(p.x >= x0 && p.x <= x0 + SPAN && p.y >= y0 && p.y <= y0 + SPAN)) return wobble_uncached(d, p);
  const std::uint64_t bits =
      std::uint64_t{std::bit_cast<std::uint32_t>(p.x)} << 32 | std::bit_cast<std::uint32_t>(p.y);
  std::vector<MapKeptWobble::Between>& seen = k->between;
  const std::size_t n = k->next_between++;
  // With A, B, C kept, asking for A and then D returns A, cuts the list back to A and adds D; C is
  // gone and later points are added after D. The list is at least n long here, so resize only
  // shortens it.
  if (n < seen.size() && seen[n].bits == bits) return seen[n].wobble;
  seen.resize(n);
  seen.push_back({bits, wobble_uncached(d, p)});
  return seen.back().wobble;
}

// The coverage of a tile, kept with the wobble for the cell's own tiles.
float kept_or_made_coverage(const MapDraw& d, std::int32_t x, std::int32_t y) {
  const std::int32_t mx = x - d.cx * 16;
  const std::int32_t my = y - d.cy * 16;
  // Tiles in the margin belong to neighbouring cells, and their coverage can depend on cells two
  // away, which the kept inputs do not hold.
  MapKeptWobble* k = mx >= 0 && my >= 0 && mx < 16 && my < 16 ? kept_wobble(d) : nullptr;
  if (k == nullptr) return coverage_uncached(d, x, y);
  const auto at = static_cast<std::size_t>(my * 16 + mx);
  if (k->has_coverage[at] == 0) {
    k->coverage[at] = coverage_uncached(d, x, y);
    k->has_coverage[at] = 1;
  }
  return k->coverage[at];
}

}  // namespace

// Looks first in the samples, which last until the next reset, then in the kept store. Points off
// the whole grid skip the first step, so they reach the kept list in the order of asking.
shapes::Point map_wobble(const MapDraw& d, shapes::Point p) {
  MapSamples& s = d.samples;
  std::size_t at = 0;
  const bool whole = whole_in_grid(s, p, at);
  if (whole && s.has_wobble[at] != 0) return s.wobble[at];
  const shapes::Point w = kept_or_made_wobble(d, p, whole, at);
  if (whole) {
    s.wobble[at] = w;
    s.has_wobble[at] = 1;
  }
  return w;
}

shapes::Point map_point(const MapDraw& d, shapes::Point p) { return to_screen(d.viewport, map_wobble(d, p)); }

float map_coverage(const MapDraw& d, std::int32_t x, std::int32_t y) {
  const std::int32_t gx = x - d.samples.x0;
  const std::int32_t gy = y - d.samples.y0;
  if (gx < 0 || gy < 0 || gx >= MapSamples::SIDE || gy >= MapSamples::SIDE) return coverage_uncached(d, x, y);
  const auto at = static_cast<std::size_t>(gy * MapSamples::SIDE + gx);
  if (d.samples.has_coverage[at] == 0) {
    d.samples.coverage[at] = kept_or_made_coverage(d, x, y);
    d.samples.has_coverage[at] = 1;
  }
  return d.samples.coverage[at];
}

std::uint8_t detail_ground(const game::SketchCell& detail, std::int32_t x, std::int32_t y) {
  const std::uint8_t g = detail.ground[static_cast<std::size_t>((y & 15) * 16 + (x & 15))];
  return g > game::UNKNOWN_GROUND ? game::UNKNOWN_GROUND : g;
}

std::uint8_t map_kind_at(const MapDraw& d, std::int32_t x, std::int32_t y) {
  const MapCell* c = present_cell(d, x, y);
  if (c == nullptr || map_coverage(d, x, y) < 0.5f) return game::UNKNOWN_GROUND;
  return detail_ground(*c->detail, x, y);
}

std::int32_t map_sample_step(float zoom) {
  if (zoom >= 2.5f) return 1;
  // The smallest whole step in tiles that spans at least 2.5 screen units: zoom 1 gives 3, zoom
  // 0.5 gives 5. Zoom 0 divides to infinity, which saturates.
  return std::max(base::saturate_cast<std::int32_t>(std::ceil(2.5f / zoom)), 1);
}

std::optional<shapes::Point> map_thing_place(const MapDraw& d, std::int32_t x, std::int32_t y, MapFeature feature) {
  const MapCell* c = present_cell(d, x, y);
  if (!known_at(c, feature_level(feature)) || map_coverage(d, x, y) < 0.5f) return std::nullopt;
  return to_screen(d.viewport,
                   map_wobble(d, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
}

// bit is the caller's cursor: 0 to begin, and one past the tile found on return. Bit 17 is the
// tile at x + 1, y + 1 of the cell. A tile under half coverage is stepped over.
std::optional<BuiltTile> next_built_tile(const MapDraw& d, const MapCell& cell, std::size_t& bit) {
  if (cell.detail == nullptr) return std::nullopt;
  for (; bit < 256; ++bit) {
    if (!cell.detail->built.test(bit)) continue;
    const BuiltTile t{cell.cx * 16 + static_cast<std::int32_t>(bit % 16), cell.cy * 16 + static_cast<std::int32_t>(bit / 16)};
    // Moved on before the return so that the next call starts after this tile; taken back
    // otherwise because the loop adds one itself.
    ++bit;
    if (map_coverage(d, t.x, t.y) >= 0.5f) return t;
    --bit;
  }
  return std::nullopt;
}

void built_tiles(const MapDraw& d, const MapCell& cell, std::vector<BuiltTile>& out) {
  out.clear();
  std::size_t bit = 0;
  while (const std::optional<BuiltTile> t = next_built_tile(d, cell, bit)) out.push_back(*t);
}

// Must keep the same half-coverage cut as next_built_tile, or outlines would no longer follow the
// fills.
bool tile_is_built(const MapDraw& d, std::int32_t x, std::int32_t y) {
  const MapCell* c = present_cell(d, x, y);
  if (c == nullptr) return false;
  if (!c->detail->built.test(static_cast<std::size_t>((y & 15) * 16 + (x & 15)))) return false;
  return map_coverage(d, x, y) >= 0.5f;
}

void creatures_in_cell(const MapDraw& d, const MapCell& cell, std::vector<const game::MonsterDef*>& out) {
  out.clear();
  for (const game::CreatureMet& met : d.cells.creatures_of(cell)) {
    if (((met.cells >> cell.index) & 1u) == 0) continue;
    // An index the session's definitions do not reach names nothing.
    if (met.creature >= d.request.creatures.size()) continue;
    // The pointers lead into the request's creature list, so out must not outlive it.
    out.push_back(&d.request.creatures[met.creature]);
  }
}

}  // namespace dm::client
