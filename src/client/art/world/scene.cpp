/*
 * Turns a view and a frame's contents into the drawn world, layer by layer. The view gives a range
 * of tiles, which is listed row by row; the ends of that list become the corners that decor,
 * walls, nodes, stations and ground items are culled against. Flat things are drawn straight away,
 * while standing ones are collected, sorted and drawn together, with the overlays after them. The
 * working lists are kept per thread and lent out for the length of one scene.
 */
#include "client/art/world/scene.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/classify.hpp"
#include "client/art/terrain/cache.hpp"
#include "client/art/terrain/rock_top.hpp"
#include "client/art/world/art_cache.hpp"
#include "client/art/world/bars.hpp"
#include "client/art/world/darkness.hpp"
#include "client/art/world/draw_list.hpp"
#include "client/art/world/floor_layer.hpp"
#include "client/art/world/ground_marks.hpp"
#include "client/art/world/labels.hpp"
#include "client/art/world/passages.hpp"
#include "client/art/world/scene_items.hpp"
#include "client/art/world/recorded_decor.hpp"
#include "client/art/world/stones.hpp"
#include "client/art/world/target_marks.hpp"
#include "game/state/shape.hpp"
#include "shapes/clip.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

// One axis of the visible range, columns or rows. `end` is exclusive, and `level_first` is where
// the level begins, whatever the view shows.
struct AxisRange {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  std::uint16_t level_first = 0;
};

// NaN (a zero or broken tile size) holds at the lower bound.
float clamp_between(float v, float low, float high) { return std::isnan(v) ? low : std::min(high, std::max(low, v)); }

// Converts a stretch of screen into tiles, adds a tile on either side and clamps to the level.
// With start 0, length 480, offset 0, tile size 48 and origin 100, in a level covering tiles 64 to
// 263, `end` is 10 + 100 + 1 = 111 and `first` is 0 + 100 - 1 = 99: tiles 100 to 109 fill the
// screen, 99 and 110 are the margin.
AxisRange axis_range(float start, float length, float offset, float tile, std::uint16_t origin, std::uint16_t sector,
                     std::uint16_t extent) {
  const std::uint16_t first_tile = game::sector_to_tile(sector);
  const float x0 = static_cast<float>(first_tile);
  // Added in 32 bits, so a level that reaches tile 65535 ends at 65536 instead of wrapping to 0.
  const float x1 = static_cast<float>(std::uint32_t{first_tile} + extent);
  const float o = static_cast<float>(origin);
  const float end = clamp_between(std::ceil((start + length - offset) / tile) + o + 1.0f, x0, x1);
  // Bounded by `end` rather than `x1`, so `first` can't pass it: a view wholly to one side of the
  // level gives an empty range, not a reversed one.
  const float first = clamp_between(std::floor((start - offset) / tile) + o - 1.0f, x0, end);
  return {base::saturate_cast<std::uint32_t>(first), base::saturate_cast<std::uint32_t>(end), first_tile};
}

}  // namespace

VisibleTiles visible_tile_range(const SceneView& view) {
  const shapes::Rect& vp = view.viewport;
  const AxisRange cols =
      axis_range(vp.x, vp.w, view.offset_x, view.tile_size, view.origin_x, view.sector_x, view.level_width);
  const AxisRange rows =
      axis_range(vp.y, vp.h, view.offset_y, view.tile_size, view.origin_y, view.sector_y, view.level_height);
  return {cols.first, cols.end, rows.first, rows.end, view.level, cols.level_first, rows.level_first};
}

namespace {

using game::Tile;

struct MarkedTilesCell {
  MarkedTiles tiles;
  bool borrowed = false;
};

// The thread's set of tiles under nodes and stations, kept for its storage.
class MarkedTilesBorrow {
 public:
  MarkedTilesBorrow() : cell_(shapes::PerThread<MarkedTilesCell>::get()) {
    // The set can't be shared, so a second borrow on the same thread stops the program. It arrives
    // still holding the last user's tiles, and the borrower has to clear it.
    if (cell_.borrowed) base::stop_program("already borrowed: the marked tiles are in use");
    cell_.borrowed = true;
  }
  ~MarkedTilesBorrow() { cell_.borrowed = false; }
  // A copy would lower the flag when it died, while the first borrow was still using the set.
  MarkedTilesBorrow(const MarkedTilesBorrow&) = delete;
  MarkedTilesBorrow& operator=(const MarkedTilesBorrow&) = delete;
  MarkedTiles& tiles() { return cell_.tiles; }

 private:
  MarkedTilesCell& cell_;
};

struct Footprint {
  std::uint32_t w = 1;
  std::uint32_t h = 1;
};

// The box may miss the view by one tile on the left, right and top, and by six rows at the bottom.
// With visible columns 10 to 20, a piece one tile wide is kept at x = 9 (9 + 1 >= 10) and at 21,
// but dropped at 8 and 22. The sums are 64-bit so that they can't wrap near the last tile.
bool box_in_view(Tile at, Footprint f, const VisibleTileCorners& c) {
  const std::int64_t x = at.x, y = at.y;
  return x + f.w >= c.first.x && x <= std::int64_t{c.last.x} + 1 && y + f.h >= c.first.y &&
         y <= std::int64_t{c.last.y} + 6;
}

void visible_tiles_into(const VisibleTiles& r, std::vector<Tile>& tiles) {
  tiles.clear();
  // Must come before the reserve: the unsigned subtractions there would wrap to a huge count if an
  // end lay before its start.
  if (r.first_col >= r.end_col || r.first_row >= r.end_row) return;
  tiles.reserve(static_cast<std::size_t>(r.end_col - r.first_col) * (r.end_row - r.first_row));
  // The counters are wider than a tile coordinate because an end can be 65536; the second test
  // keeps the casts below from wrapping.
  for (std::uint32_t y = r.first_row; y < r.end_row && y <= 65535; ++y)
    for (std::uint32_t x = r.first_col; x < r.end_col && x <= 65535; ++x)
      tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), r.level});
}

// What a scene's drawing sorts and culls into, kept from frame to frame and
// emptied, so that a warm frame's scene makes nothing on the heap.
struct SceneBuffers {
  std::vector<Tile> visible;
  std::vector<game::PlacedDecor> decor;
  std::vector<game::PlacedWall> walls;
  std::vector<SceneNode> nodes;
  std::vector<game::PlacedStation> stations;
  std::vector<SceneGroundItem> items;
  std::vector<game::Roamer> persons;
  std::vector<SceneItem> scene_items;
};

struct SceneBuffersCell {
  SceneBuffers buffers;
  bool borrowed = false;
};

// The thread's buffers while a scene is drawn; a scene drawn inside
// another's drawing gets buffers of its own.
class SceneBuffersBorrow {
 public:
  SceneBuffersBorrow() : cell_(shapes::PerThread<SceneBuffersCell>::get()) {
    if (cell_.borrowed) {
      own_.emplace();
      return;
    }
    cell_.borrowed = true;
  }
  ~SceneBuffersBorrow() {
    // Only the borrow that took the cell gives it back. If a nested one did, a third scene could
    // take the buffers the outer one is still using.
    if (!own_) cell_.borrowed = false;
  }
  SceneBuffersBorrow(const SceneBuffersBorrow&) = delete;
  SceneBuffersBorrow& operator=(const SceneBuffersBorrow&) = delete;
  SceneBuffers& buffers() { return own_ ? *own_ : cell_.buffers; }

 private:
  SceneBuffersCell& cell_;
  std::optional<SceneBuffers> own_;
};

void fill_area(float x, float y, float w, float h, const shapes::Colour& colour) {
  shapes::ScratchMesh scratch;
  shapes::write_rect(scratch.mesh(), {x, y, w, h}, colour);
  scratch.push();
}

// Covers whatever the ground layers drew beyond the level's four edges.
void mask_level_edges(const SceneView& v, const shapes::Colour& colour) {
  const shapes::Rect& vp = v.viewport;
  const std::int64_t x0 = game::sector_to_tile(v.sector_x), y0 = game::sector_to_tile(v.sector_y);
  // Gives the level's last tile, and the + 1 at both calls moves on to the edge behind it: first
  // 64 and extent 200 give 263, so the mask begins where tile 264 would.
  const auto last = [](std::int64_t first, std::uint16_t extent) {
    return static_cast<std::int64_t>(static_cast<std::uint16_t>(first + extent - 1));
  };
  const float top = tile_top(v, y0);
  // Each band is drawn only if the level's edge lies inside the view on that side. A level wholly
  // out of view makes a band longer than the viewport, which is left to the clip to trim.
  if (top > vp.y) fill_area(vp.x, vp.y, vp.w, top - vp.y, colour);
  const float bottom = tile_top(v, last(y0, v.level_height) + 1);
  if (bottom < vp.y + vp.h) fill_area(vp.x, bottom, vp.w, vp.y + vp.h - bottom, colour);
  const float left = tile_left(v, x0);
  if (left > vp.x) fill_area(vp.x, vp.y, left - vp.x, vp.h, colour);
  const float right = tile_left(v, last(x0, v.level_width) + 1);
  if (right < vp.x + vp.w) fill_area(right, vp.y, vp.x + vp.w - right, vp.h, colour);
}

// Copies the entries that pass into `kept`, in their order, and returns that same buffer, so the
// result lasts only until the buffer is next filled. `kept` must not be `all`, since it is emptied
// first. Without corners nothing is visible and the result is empty.
template <class T, class Keep>
const std::vector<T>& culled(const std::vector<T>& all, const std::optional<VisibleTileCorners>& corners, Keep keep,
                             std::vector<T>& kept) {
  kept.clear();
  if (!corners) return kept;
  for (const T& one : all)
    if (keep(one, *corners)) kept.push_back(one);
  return kept;
}

}  // namespace

bool decor_in_view(const game::PlacedDecor& piece, const VisibleTileCorners& corners) {
  // Composing reads the layer of each culled piece without a null check and relies on this.
  if (piece.decor == nullptr) return false;
  const DecorFootprint f = decor_footprint(piece.decor->shape, piece.rotation);
  // A footprint of zero still counts as the piece's own tile.
  return box_in_view(piece.tile, {std::max<std::uint32_t>(f.w, 1), std::max<std::uint32_t>(f.h, 1)}, corners);
}

bool wall_in_view(const game::PlacedWall& wall, const VisibleTileCorners& corners) {
  return box_in_view(wall.tile, {}, corners);
}

bool tile_in_view(Tile t, const VisibleTileCorners& c) {
  return c.first.x <= t.x && t.x <= c.last.x && c.first.y <= t.y && t.y <= c.last.y;
}

// Stations get no margin beyond the corners, unlike decor: one cell must lie on a visible tile,
// and the walk stops at the first that does.
bool station_in_view(const game::PlacedStation& station, const VisibleTileCorners& corners) {
  if (station.station == nullptr) return false;
  game::ShapeTiles cells(station.station->shape, station.rotation, station.tile);
  while (const std::optional<Tile> cell = game::next_shape_tile(cells)) {
    if (tile_in_view(*cell, corners)) return true;
  }
  return false;
}

shapes::Colour scene_background(bool alt_palette) {
  return alt_palette ? CAVE_BACKGROUND : shapes::Colour{0.04f, 0.05f, 0.07f, 1.0f};
}

void draw_world_scene(const SceneContents& contents, const SceneView& view) {
  // Reads the current clip as it is constructed, so it has to stand before the new clip is set.
  struct Restore {
    shapes::ClipRect kept = shapes::clip_rect_slot();
    ~Restore() { shapes::set_clip_rect(kept); }
  } restore;
  shapes::set_clip_rect({1, view.viewport});
  compose_world_scene(contents, view);
}

// Later calls paint over earlier ones, so moving a call changes what covers what. Passages,
// people, creatures, graves and targets are not culled here; they are passed on whole.
void compose_world_scene(const SceneContents& contents, const SceneView& view) {
  // Stones, bushes and rock tops take the map by reference and get this empty one when there is
  // none; the terrain is given the pointer itself, null included.
  static const game::AreaList NO_MAP;
  const game::AreaList& map = contents.map ? *contents.map : NO_MAP;
  // The same colour fills the view and later masks the level's edges, so the two join without a
  // seam.
  const shapes::Colour background = scene_background(contents.alt_palette);
  fill_area(view.viewport.x, view.viewport.y, view.viewport.w, view.viewport.h, background);

  // Must outlive the culled lists below, which are references into its buffers.
  SceneBuffersBorrow borrow;
  SceneBuffers& kept = borrow.buffers();
  visible_tiles_into(visible_tile_range(view), kept.visible);
  const std::vector<Tile>& visible = kept.visible;
  {
    // The block hands the set back as soon as the terrain is drawn.
    MarkedTilesBorrow marked;
    marked.tiles().clear();
    for (const SceneNode& node : contents.nodes) marked.tiles().insert(node.tile);
    // Marks only the station's own tile, not the rest of its footprint. Nodes and stations out of
    // view are marked too, since culling comes later.
    for (const game::PlacedStation& station : contents.stations) marked.tiles().insert(station.tile);
    draw_terrain(view, visible, marked.tiles(),
                 {contents.map, contents.clock, contents.alt_palette, contents.terrain_cache_key});
  }

  std::optional<VisibleTileCorners> corners;
  // Holds because the list is a full rectangle in row order: for columns 99 to 110 and rows 40 to
  // 47 the front is (99, 40) and the back (110, 47).
  if (!visible.empty()) corners = VisibleTileCorners{visible.front(), visible.back()};
  const std::vector<game::PlacedDecor>& decor = culled(contents.decor, corners, decor_in_view, kept.decor);
  const std::vector<game::PlacedWall>& walls = culled(contents.walls, corners, wall_in_view, kept.walls);

  // Floor pieces are drawn here, under everything that stands, yet `decor` keeps them when it goes
  // on to the collector and the darkness.
  for (const game::PlacedDecor& piece : decor) {
    if (piece.decor->layer == game::DecorLayer::Floor) {
      draw_decor_cached(piece, view, contents.terrain_cache_key, contents.clock);
    }
  }
  for (const ScenePassage& passage : contents.passages) {
    // Standing passages wait for the sorted pass.
    if (passage.standing || passage.passage == nullptr) continue;
    const float x = tile_left(view, passage.tile.x), y = tile_top(view, passage.tile.y);
    // The size is the distance to the next tile's edges, not `tile_size`, so rounding leaves no
    // gap to the neighbours.
    draw_passage(*passage.passage, false, passage.rotation,
                 {x, y, tile_left(view, std::int64_t{passage.tile.x} + 1) - x,
                  tile_top(view, std::int64_t{passage.tile.y} + 1) - y});
  }
  // After the ground layers, to cover what they spill, and before the items and figures, which may
  // reach over the level's edge uncut.
  mask_level_edges(view, background);

  const std::vector<SceneNode>& nodes = culled(
      contents.nodes, corners, [](const SceneNode& n, const VisibleTileCorners& c) { return tile_in_view(n.tile, c); },
      kept.nodes);
  const std::vector<game::PlacedStation>& stations = culled(contents.stations, corners, station_in_view, kept.stations);
  const std::vector<SceneGroundItem>& items = culled(
      contents.ground_items, corners,
      [](const SceneGroundItem& g, const VisibleTileCorners& c) { return tile_in_view(g.tile, c); }, kept.items);

  draw_ground_items(items, view);
  draw_path_dots(contents.path_tiles, view);
  draw_highlighted_tiles(contents.lists.highlight_tiles, view);
  draw_target_marks(contents.targets, view, contents.clock);

  std::vector<game::Roamer>& persons = kept.persons;
  // Copied because the loop overwrites the positions, while the contents are read-only here.
  // Collecting, drawing and labelling then all use the moved copies.
  persons.assign(contents.people.begin(), contents.people.end());
  for (game::Roamer& person : persons) {
    const game::FigurePoint at = working_position(person);
    person.x = at.x;
    person.y = at.y;
  }
  const std::vector<ScatterStone> stones = scatter_stones(map, view, visible);
  const std::vector<Bush> bushes = scatter_bushes(map, view, visible);
  const std::vector<RockTopRow> rock_tops = build_rock_top_rows(map, view, visible);
  // The scene items refer to entries of these lists by index, so no list may change between
  // collecting and the last use of the items.
  SceneSources sources;
  sources.stones = stones;
  sources.bushes = bushes;
  sources.rock_tops = rock_tops;
  sources.nodes = nodes;
  sources.stations = stations;
  sources.decor = decor;
  sources.walls = walls;
  sources.passages = contents.passages;
  sources.graves = contents.lists.tile_marks;
  sources.creatures = contents.lists.creatures;
  sources.people = persons;
  sources.targets = contents.targets;
  std::vector<SceneItem>& scene_items = kept.scene_items;
  collect_scene_items(sources, view, scene_items);
  sort_scene_items(scene_items);
  draw_scene_items(scene_items, sources, contents, view);

  if (contents.darkness) draw_darkness(contents, view, decor);
  // Despite its name this comes after the standing things and the darkness, so it lies over both
  // and is not dimmed.
  draw_floor_layer(contents, view, corners);
  draw_padlocks(nodes, view);
  // Takes the moved copies, so that a name stays with its figure.
  draw_name_labels(scene_items, persons, view);
  draw_health_bars(contents.lists.health_bars, view);
  draw_hit_numbers(contents.lists.hit_numbers, view);
  // Last, once the frame's cached art has been drawn; a scene without a key does not trigger it.
  if (contents.terrain_cache_key) evict_art_cache(contents.clock);
}

}  // namespace dm::client
