#include "client/art/atlas/memo.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/art/atlas/built.hpp"
#include "client/art/atlas/ground.hpp"
#include "client/art/atlas/marks.hpp"
#include "client/art/hash.hpp"
#include "shapes/clip.hpp"
#include "shapes/mesh_builder.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

struct KeptCell {
  const MapCell* cell = nullptr;
  MapMemoEntry* entry = nullptr;
};

struct SectorGroup {
  game::SectorKey sector;
  std::vector<KeptCell> cells;
};

struct MapViewState {
  std::array<MapMemoSlot, MAP_MEMO_SLOTS> slots;
  // A slot's entries of the zoom just left, whose storage the first frame
  // at the new zoom takes over; emptied at the end of every drawing.
  std::array<base::HashMap<std::uint64_t, MapMemoEntry>, MAP_MEMO_SLOTS> stale;
  // The recording's list of pieces, kept for its capacity.
  std::vector<shapes::ShapeMesh> pieces;
  MapCells cells;
  std::vector<KeptCell> kept;
  std::vector<SectorGroup> groups;
  std::size_t groups_used = 0;
  MapSamples samples;
  bool borrowed = false;
};

MapViewState& state() { return shapes::PerThread<MapViewState>::get(); }

// The view's state held for one drawing; a nested drawing stops the program.
class MapViewBorrow {
 public:
  MapViewBorrow() : state_(state()) {
    if (state_.borrowed) base::stop_program("already borrowed: the map memo is in use");
    state_.borrowed = true;
  }
  ~MapViewBorrow() { state_.borrowed = false; }
  MapViewBorrow(const MapViewBorrow&) = delete;
  MapViewBorrow& operator=(const MapViewBorrow&) = delete;
  MapViewState& get() { return state_; }

 private:
  MapViewState& state_;
};

constexpr std::int64_t floor_div16(std::int64_t v) { return v >= 0 ? v / 16 : -((-v + 15) / 16); }

const Colour STAIN{0.93764704f, 0.8745098f, 0.7247059f, 0.35f};
const Colour COMPASS_RING{0.7015686f, 0.6439216f, 0.5380392f, 1.0f};

void draw_parchment(const MapViewRequest& request, const shapes::Rect& r) {
  shapes::fill_rect(r.x, r.y, r.w, r.h, MAP_PARCHMENT);
  const std::uint32_t s = request.seed * 1442695041u + 1508930695u;
  for (std::uint32_t i = 0; i < 7; ++i) {
    const std::uint32_t a = (i * 374761393u) ^ s;
    const float f1 = unit_hash(a ^ 0x27D4EB2Fu);
    const float f2 = unit_hash(a ^ 0x4FA9D65Eu);
    const float f3 = unit_hash(a ^ 0x777EC18Du);
    const float radius = (0.08f + 0.12f * f3) * std::min(r.w, r.h);
    shapes::fill_ellipse(r.x + f1 * r.w, r.y + f2 * r.h, 1.4f * radius, radius, STAIN);
  }
  constexpr std::array<float, 6> VIGNETTE{0.16f, 0.135f, 0.11f, 0.085f, 0.06f, 0.035f};
  for (std::size_t i = 0; i < VIGNETTE.size(); ++i) {
    const float k = static_cast<float>(i);
    shapes::draw_rect_outline(r.x + 3 * k, r.y + 3 * k, r.w - 6 * k, r.h - 6 * k, 3,
                              Colour{0.9019608f, 0.8235294f, 0.6431373f, VIGNETTE[i]});
  }
}

void fan_triangle(Point a, Point b, Point c, const Colour& colour) {
  const std::array<Point, 3> tri{a, b, c};
  shapes::fill_polygon_fan((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, tri, colour);
}

void draw_compass(const shapes::Rect& r) {
  const Point c{r.x + 40, r.y + r.h - 38};
  std::array<Point, 25> ring;
  for (std::size_t j = 0; j < ring.size(); ++j) {
    const float a = static_cast<float>(j % 24) * 15.0f * std::numbers::pi_v<float> / 180.0f;
    ring[j] = {c.x + 13.64f * std::cos(a), c.y + 13.64f * std::sin(a)};
  }
  shapes::stroke_polyline(ring, 1.0f, COMPASS_RING);
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4 - std::numbers::pi_v<float> / 2;
    const Point dir{std::cos(a), std::sin(a)};
    const Point side{-std::sin(a), std::cos(a)};
    const bool even = k % 2 == 0;
    const float length = even ? 22.0f : 12.1f;
    const float half = even ? 4.4f : 2.86f;
    const Point tip{c.x + length * dir.x, c.y + length * dir.y};
    const Point p1{c.x + half * side.x, c.y + half * side.y};
    const Point p2{c.x - half * side.x, c.y - half * side.y};
    fan_triangle(c, tip, p1, MAP_PARCHMENT);
    fan_triangle(c, tip, p2, MAP_INK);
    const std::array<Point, 3> edge{p1, tip, p2};
    shapes::stroke_polyline(edge, 1.0f, MAP_INK);
  }
  const std::array<Point, 4> n{Point{c.x - 3, c.y - 25}, Point{c.x - 3, c.y - 31}, Point{c.x + 3, c.y - 25},
                               Point{c.x + 3, c.y - 31}};
  shapes::stroke_polyline(n, 1.2f, MAP_INK);
}

// Merges recorded pieces as they come, by the collecting builder's rules:
// a piece that would pass a limit first flushes what has indices, and
// vertices without indices are dropped only when they would push the next
// piece's indices past u16. The n-th mesh is written into spares[n].
class MapMerger {
 public:
  explicit MapMerger(std::span<shapes::ShapeMesh> spares) : spares_(spares) { out_.reserve(spares.size()); }

  void add(std::span<const shapes::ShapeVertex> vertices, std::span<const std::uint16_t> indices) {
    if (!started_) start();
    const std::size_t v = vertices.size();
    const std::size_t i = indices.size();
    if ((current_.vertices.size() + v > shapes::BUILDER_VERTEX_LIMIT ||
         current_.indices.size() + i > shapes::BUILDER_INDEX_LIMIT) &&
        !current_.indices.empty()) {
      emit();
      start();
    }
    if (current_.vertices.size() + v > 65536 && current_.indices.empty()) current_.vertices.clear();
    const std::size_t base = current_.vertices.size();
    current_.vertices.insert(current_.vertices.end(), vertices.begin(), vertices.end());
    const std::size_t from = current_.indices.size();
    current_.indices.insert(current_.indices.end(), indices.begin(), indices.end());
    // (base + index) mod 2^16, as the builder narrows it.
    const auto shift = static_cast<std::uint16_t>(base);
    std::uint16_t* idx = current_.indices.data() + from;
    for (std::size_t k = 0; k < i; ++k) idx[k] = static_cast<std::uint16_t>(idx[k] + shift);
  }

  std::vector<shapes::ShapeMesh> finish() {
    if (started_ && !current_.indices.empty()) emit();
    return std::move(out_);
  }

 private:
  void start() {
    started_ = true;
    current_ = {};
    const std::size_t n = out_.size();
    reused_ = n < spares_.size();
    if (reused_) {
      current_ = std::move(spares_[n]);
      current_.vertices.clear();
      current_.indices.clear();
    }
  }
  // A new mesh is held at its size, as the builder leaves one; one on kept
  // storage gives it back only past twice its size, so meshes that differ a
  // little from zoom to zoom settle on storage that holds either.
  void emit() {
    const bool reused = reused_;
    auto trim = [reused](auto& items) {
      if (items.capacity() > (reused ? 2 * items.size() + 64 : items.size())) items.shrink_to_fit();
    };
    trim(current_.vertices);
    trim(current_.indices);
    out_.push_back(std::move(current_));
  }

  std::span<shapes::ShapeMesh> spares_;
  std::vector<shapes::ShapeMesh> out_;
  shapes::ShapeMesh current_;
  bool started_ = false;
  bool reused_ = false;  // current_ holds a spare's storage
};

// The merge of the layer being recorded for the memo, if one is.
MapMerger*& active_merger() {
  struct Active {
    MapMerger* merger = nullptr;
  };
  return shapes::PerThread<Active>::get().merger;
}

void take_recorded_piece(void* merger, std::span<const shapes::ShapeVertex> vertices,
                         std::span<const std::uint16_t> indices) {
  static_cast<MapMerger*>(merger)->add(vertices, indices);
}

// Hands the pieces recorded so far to the active merge and frees them;
// from here the recording's pieces go straight to the merge until a
// recording inside unsets that.
void pass_recorded_pieces(MapMerger& merger) {
  shapes::ShapeRecording& recording = shapes::recording_slot();
  if (!recording) return;
  for (const shapes::ShapeMesh& piece : *recording) merger.add(piece.vertices, piece.indices);
  recording->clear();
  shapes::record_sink_slot() = shapes::RecordSink{&take_recorded_piece, &merger};
}

// A recorded layer's meshes when nothing but the memo holds them (no list
// refers to them), so that a re-recording may take over their storage.
// They were made as a mutable vector (see record_layer).
std::vector<shapes::ShapeMesh>* unshared_meshes(MapLayerSlot& slot) {
  auto* meshes = std::get_if<MapLayerMeshes>(&slot);
  if (meshes == nullptr || !*meshes || meshes->use_count() != 1) return nullptr;
  return const_cast<std::vector<shapes::ShapeMesh>*>(meshes->get());
}

// One layer of one cell recorded relative to its sector's origin and
// merged; live when something in it could not be recorded. `old` is an
// earlier recording of the same layer, whose storage is reused.
MapLayerSlot record_layer(MapLayer layer, const MapDraw& d, std::vector<shapes::ShapeMesh>& pieces,
                          MapLayerSlot* old) {
  bool& seen = shapes::textured_quad_seen();
  const bool old_seen = std::exchange(seen, false);
  // An outer recording and its transform wait while this one is made.
  std::optional<shapes::RecordTransform> old_transform = std::exchange(shapes::record_transform_slot(), std::nullopt);
  std::span<shapes::ShapeMesh> spares;
  if (old != nullptr)
    if (std::vector<shapes::ShapeMesh>* m = unshared_meshes(*old)) spares = *m;
  MapMerger merger(spares);
  pieces.clear();
  shapes::ShapeRecording outer = shapes::swap_recording(std::move(pieces));
  MapMerger* const outer_merger = std::exchange(active_merger(), &merger);
  pass_recorded_pieces(merger);
  draw_map_layer(layer, d);
  pass_recorded_pieces(merger);
  active_merger() = outer_merger;
  shapes::ShapeRecording made = shapes::swap_recording(std::move(outer));
  shapes::record_transform_slot() = old_transform;
  const bool incomplete = std::exchange(seen, old_seen);
  if (made) pieces = std::move(*made);
  if (incomplete) return MapLive{};
  std::vector<shapes::ShapeMesh> merged = merger.finish();
  if (merged.empty()) return std::monostate{};
  // Made mutable, so that unshared_meshes may hand its storage on later.
  return MapLayerMeshes(std::make_shared<std::vector<shapes::ShapeMesh>>(std::move(merged)));
}

MapMemoEntry record_cell(MapViewState& s, const MapViewRequest& request, const MapViewport& viewport,
                         const MapCell& cell, std::uint64_t stamp, MapMemoEntry* old) {
  MapMemoEntry entry;
  entry.stamp = stamp;
  s.samples.reset(s.cells, cell.cx, cell.cy);
  MapViewport at_sector;
  at_sector.rect = {0, 0, 0, 0};
  at_sector.centre_x = static_cast<float>(cell.sector.x) * 64.0f;
  at_sector.centre_y = static_cast<float>(cell.sector.y) * 64.0f;
  at_sector.zoom = viewport.zoom;
  const MapDraw d{s.cells, request, at_sector, s.samples, cell.cx, cell.cy};
  for (MapLayer layer = 0; layer <= 8; ++layer)
    entry.layers[layer] = record_layer(layer, d, s.pieces, old == nullptr ? nullptr : &old->layers[layer]);
  entry.layers[9] = MapLive{};
  entry.layers[10] = MapLive{};
  return entry;
}

Point group_offset(const game::SectorKey& sector, const MapViewport& v) {
  return {(static_cast<float>(sector.x) * 64.0f - v.centre_x) * v.zoom + (v.rect.x + v.rect.w / 2),
          (static_cast<float>(sector.y) * 64.0f - v.centre_y) * v.zoom + (v.rect.y + v.rect.h / 2)};
}

// The recorded meshes of one layer of a group's cells, moved by one offset.
void replay_memo_cells(MapLayer layer, const SectorGroup& group, Point offset) {
  if (!shapes::recording_slot()) {
    shapes::ShapeList& list = shapes::shape_list();
    const std::uint32_t previous = list.transform;
    list.transforms.push_back(list.transforms[previous] * shapes::Matrix4::translation(offset.x, offset.y, 0.0f));
    list.transform = static_cast<std::uint32_t>(list.transforms.size() - 1);
    for (const KeptCell& k : group.cells)
      if (const auto* meshes = std::get_if<MapLayerMeshes>(&k.entry->layers[layer]))
        for (const shapes::ShapeMesh& mesh : **meshes)
          if (!mesh.indices.empty()) shapes::append_stored_mesh(list, *meshes, mesh.vertices, mesh.indices);
    list.transform = previous;
    return;
  }
  // A recording gets copies.
  auto push_all = [&] {
    for (const KeptCell& k : group.cells)
      if (const auto* meshes = std::get_if<MapLayerMeshes>(&k.entry->layers[layer]))
        for (const shapes::ShapeMesh& mesh : **meshes) shapes::push_mesh(mesh);
  };
  std::optional<shapes::RecordTransform>& slot = shapes::record_transform_slot();
  const std::optional<shapes::RecordTransform> previous = slot;
  const shapes::RecordTransform outer = previous.value_or(shapes::RecordTransform{});
  slot = shapes::RecordTransform{offset.x * outer.scale + outer.offset_x, offset.y * outer.scale + outer.offset_y,
                                 outer.scale};
  push_all();
  shapes::record_transform_slot() = previous;
}

bool group_has_meshes(MapLayer layer, const SectorGroup& group) {
  return std::any_of(group.cells.begin(), group.cells.end(), [layer](const KeptCell& k) {
    return std::holds_alternative<MapLayerMeshes>(k.entry->layers[layer]);
  });
}

void draw_memo_layer(MapLayer layer, std::span<const SectorGroup> groups, const MapCells& cells,
                     const MapViewRequest& request, const MapViewport& viewport, MapSamples& samples) {
  for (const SectorGroup& group : groups) {
    if (group_has_meshes(layer, group)) replay_memo_cells(layer, group, group_offset(group.sector, viewport));
    for (const KeptCell& k : group.cells) {
      if (!std::holds_alternative<MapLive>(k.entry->layers[layer])) continue;
      samples.reset(k.cell->cx, k.cell->cy);
      draw_map_layer(layer, MapDraw{cells, request, viewport, samples, k.cell->cx, k.cell->cy});
    }
  }
}

// The cells worth keeping, in list order: present, and within 8 tiles of
// the visible range.
void visible_map_cells(const MapCells& cells, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
                       std::vector<KeptCell>& out) {
  out.clear();
  for (const MapCells::Sector& s : cells.sectors()) {
    for (const MapCell& c : s.cells) {
      if (c.state == CellState::Absent || cells.at(c.cx, c.cy) != &c) continue;
      const std::int64_t tx = std::int64_t{c.cx} * 16;
      const std::int64_t ty = std::int64_t{c.cy} * 16;
      if (tx < x1 + 8 && tx + 16 > x0 - 8 && ty < y1 + 8 && ty + 16 > y0 - 8) out.push_back({&c, nullptr});
    }
  }
  // Row by row from the top, left to right in a row.
  std::sort(out.begin(), out.end(), [](const KeptCell& a, const KeptCell& b) {
    return a.cell->cy != b.cell->cy ? a.cell->cy < b.cell->cy : a.cell->cx < b.cell->cx;
  });
}

std::uint64_t neighbourhood_stamp(const MapCells& cells, const MapCell& c) {
  std::uint64_t best = 0;
  for (std::int32_t dy = -1; dy <= 1; ++dy)
    for (std::int32_t dx = -1; dx <= 1; ++dx) best = std::max(best, cells.stamp_at(c.cx + dx, c.cy + dy));
  return best;
}

MapMemoSlot& memo_slot(MapViewState& s, MemoSlot slot) {
  const std::size_t i = std::to_underlying(slot);
  if (i >= MAP_MEMO_SLOTS) base::stop_program("the map's memo slot is 0 or 1");
  return s.slots[i];
}

}  // namespace

void draw_map_layer(MapLayer layer, const MapDraw& d) {
  const MapCell* cell = d.cells.at(d.cx, d.cy);
  if (cell == nullptr || cell->state == CellState::Absent) return;
  switch (layer) {
    case 0: draw_map_ground(d); break;
    case 1: draw_map_coasts(d); break;
    case 2: draw_map_buildings(d); break;
    case 3: draw_map_building_outlines(d); break;
    case 4: draw_map_walls(d); break;
    case 5: draw_map_guesses(d); break;
    case 6: draw_map_creature_areas(d); break;
    case 7: draw_map_signs(d); break;
    case 8: draw_map_creature_pictures(d); break;
    case 9: draw_map_region_name(d); break;
    case 10: draw_map_search(d); break;
    default: break;
  }
}

void draw_map_view(const MapViewRequest& request, const MapViewport& viewport) {
  MapViewBorrow borrow;
  MapViewState& s = borrow.get();
  const shapes::ClipRect caller_clip = shapes::clip_rect_slot();
  shapes::set_clip_rect({1, viewport.rect});
  const shapes::Rect& r = viewport.rect;
  const float zoom = viewport.zoom;
  draw_parchment(request, r);
  // A zoom that is no number or not above 0 shows no cell at all.
  if (!(std::isfinite(zoom) && zoom > 0) || request.knowledge == nullptr) {
    draw_compass(r);
    shapes::set_clip_rect(caller_clip);
    return;
  }
  const float hx = r.w / (2 * zoom) + 2;
  const float hy = r.h / (2 * zoom) + 2;
  const std::int64_t x0 = base::saturate_cast<std::int32_t>(std::floor(viewport.centre_x - hx));
  const std::int64_t x1 = base::saturate_cast<std::int32_t>(std::ceil(viewport.centre_x + hx));
  const std::int64_t y0 = base::saturate_cast<std::int32_t>(std::floor(viewport.centre_y - hy));
  const std::int64_t y1 = base::saturate_cast<std::int32_t>(std::ceil(viewport.centre_y + hy));
  s.cells.gather(request, floor_div16(x0) - 2, floor_div16(x1 - 1) + 2, floor_div16(y0) - 2, floor_div16(y1 - 1) + 2);

  MapMemoSlot& slot = memo_slot(s, request.memo_slot);
  const std::uint32_t zoom_bits = std::bit_cast<std::uint32_t>(zoom);
  base::HashMap<std::uint64_t, MapMemoEntry>& stale = s.stale[std::to_underlying(request.memo_slot)];
  if (!slot.valid || slot.zoom_bits != zoom_bits || slot.seed != request.seed ||
      slot.hidden_signs != request.hidden_signs) {
    // The old recordings draw nothing more, but their storage is taken over.
    stale.clear();
    stale.swap(slot.entries);
    slot.zoom_bits = zoom_bits;
    slot.seed = request.seed;
    slot.hidden_signs = request.hidden_signs;
    slot.valid = true;
  }
  ++slot.frame;

  visible_map_cells(s.cells, x0, x1, y0, y1, s.kept);
  for (KeptCell& k : s.kept) {
    const std::uint64_t stamp = neighbourhood_stamp(s.cells, *k.cell);
    const std::uint64_t key = map_cell_key(k.cell->sector, k.cell->index);
    auto it = slot.entries.find(key);
    if (it == slot.entries.end() || it->second.stamp != stamp) {
      MapMemoEntry* old = it == slot.entries.end() ? nullptr : &it->second;
      if (old == nullptr)
        if (auto st = stale.find(key); st != stale.end()) old = &st->second;
      MapMemoEntry made = record_cell(s, request, viewport, *k.cell, stamp, old);
      it = slot.entries.insert_or_assign(key, std::move(made)).first;
    }
    it->second.last_used = slot.frame;
    k.entry = &it->second;
  }

  // Groups by sector in the order first met; their vectors are kept.
  s.groups_used = 0;
  for (const KeptCell& k : s.kept) {
    auto found = std::find_if(s.groups.begin(), s.groups.begin() + static_cast<std::ptrdiff_t>(s.groups_used),
                              [&](const SectorGroup& g) { return g.sector == k.cell->sector; });
    if (found == s.groups.begin() + static_cast<std::ptrdiff_t>(s.groups_used)) {
      if (s.groups_used == s.groups.size()) s.groups.emplace_back();
      found = s.groups.begin() + static_cast<std::ptrdiff_t>(s.groups_used++);
      found->sector = k.cell->sector;
      found->cells.clear();
    }
    found->cells.push_back(k);
  }
  const std::span<const SectorGroup> groups(s.groups.data(), s.groups_used);
  for (MapLayer layer = 0; layer <= 5; ++layer) draw_memo_layer(layer, groups, s.cells, request, viewport, s.samples);
  draw_compass(r);
  for (MapLayer layer = 6; layer < MAP_LAYER_COUNT; ++layer)
    draw_memo_layer(layer, groups, s.cells, request, viewport, s.samples);

  std::erase_if(slot.entries,
                [frame = slot.frame](const auto& e) { return frame - e.second.last_used >= MAP_MEMO_FRAMES; });
  stale.clear();
  shapes::set_clip_rect(caller_clip);
}

std::vector<shapes::ShapeMesh> merge_map_pieces(std::span<const shapes::ShapeMesh> pieces,
                                                std::span<shapes::ShapeMesh> spares) {
  MapMerger merger(spares);
  for (const shapes::ShapeMesh& piece : pieces) merger.add(piece.vertices, piece.indices);
  return merger.finish();
}

void pass_map_pieces() {
  if (MapMerger* merger = active_merger()) pass_recorded_pieces(*merger);
}

void fill_map_quad(Point a, Point b, Point c, Point d, const Colour& colour) {
  MapMerger* merger = active_merger();
  if (merger == nullptr || !shapes::recording_slot() || shapes::record_transform_slot()) {
    shapes::fill_quad(a, b, c, d, colour);
    return;
  }
  // The piece fill_quad records, without the trip through the recording.
  pass_recorded_pieces(*merger);
  const std::array<std::uint8_t, 4> rgba = shapes::to_rgba8(colour);
  auto corner = [&rgba](Point p) {
    return shapes::ShapeVertex{p.x, p.y, 0.0f, 0.0f, 0.0f, rgba[0], rgba[1], rgba[2], rgba[3]};
  };
  const std::array<shapes::ShapeVertex, 4> vertices{corner(a), corner(b), corner(c), corner(d)};
  static constexpr std::array<std::uint16_t, 6> ORDER{0, 1, 2, 0, 2, 3};
  merger->add(vertices, ORDER);
}

const MapMemoSlot& map_memo_slot(MemoSlot slot) { return memo_slot(state(), slot); }

}  // namespace dm::client
