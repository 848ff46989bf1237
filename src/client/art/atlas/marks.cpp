/*
 * Draws what stands on the land of one map cell: trees, marks for workplaces, ways down,
 * landmarks, people and resources, creature hatching and pictures, the region's name and the
 * search highlight. The layer functions test hidden signs, knowledge level and zoom, get a screen
 * position from map_thing_place, and hand it to small drawing helpers. The search layer repeats
 * the placing of marks and creatures so that its rings land on them, and itself draws those the
 * other layers left out. Creature lists and pictures go through buffers shared by scratch(), so
 * their contents last only until the next function fills them.
 */
#include "client/art/atlas/marks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "client/art/creature_kinds.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/pawns/persons.hpp"
#include "client/art/stations/station.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "game/figures.hpp"
#include "shapes/frame.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour TREE_GREEN{0.7882353f, 0.8117647f, 0.6039216f, 1.0f};
const Colour CAIRN_STONE{0.7745098f, 0.7176471f, 0.6039216f, 1.0f};
const Colour HATCH{0.75262743f, 0.6955294f, 0.5841569f, 1.0f};
// The parchment colour at alpha 0.9, so the map shows faintly through the label.
const Colour LABEL_BACK{0.95686275f, 0.9019608f, 0.76862746f, 0.9f};
const Colour HIGHLIGHT{0.9490196f, 0.7882353f, 0.29803923f, 1.0f};

// These are the values compared with a mark record's kind, so renumbering them would change what
// existing records mean.
constexpr std::uint16_t WORKPLACE = 0, WAY_DOWN = 1, LANDMARK = 2, PERSON = 3, RESOURCE = 4;
// Upper bounds for the indexes in mark records. WORKPLACES is also the size of the table below;
// the other two are checked together with the sizes of the registries.
constexpr std::size_t WORKPLACES = 8, PEOPLE = 26, OUTFITS = 30;

// The workplaces a mark's index names, in the map's order.
const std::array<const game::StationDef*, WORKPLACES>& workplaces() {
  // A mark's index is a position in this table, so moving an entry changes both the icon drawn for
  // a mark and the name a search finds it by.
  static const std::array<const game::StationDef*, WORKPLACES> table{
      &game::stations::furnace, &game::stations::anvil,         &game::stations::campfire,
      &game::stations::hearth,  &game::stations::archery_bench, &game::stations::alchemy_table,
      &game::stations::lectern, &game::stations::drafting_table};
  return table;
}

// The sign bit and the feature of a mark kind; none past the kinds.
struct MarkKindRow {
  std::uint8_t hide_bit;
  MapFeature feature;
};
// Ways down share the hide bit and the feature of landmarks, so both appear and vanish together.
// Callers must skip a kind that has no row.
std::optional<MarkKindRow> mark_kind(std::uint16_t kind) {
  switch (kind) {
    case WORKPLACE: return MarkKindRow{HIDE_WORKPLACES, MapFeature::Workplaces};
    case WAY_DOWN:
    case LANDMARK: return MarkKindRow{HIDE_LANDMARKS, MapFeature::Landmarks};
    case PERSON: return MarkKindRow{HIDE_PEOPLE, MapFeature::People};
    case RESOURCE: return MarkKindRow{HIDE_RESOURCES, MapFeature::Resources};
    default: return std::nullopt;
  }
}

// Size of a sign in pixels, held between 9 and 16: zoom 2.5 gives 5.75, raised to 9; zoom 5 gives
// 11.5; from about zoom 7 it stays at 16.
float sign_size(float zoom) { return std::min(std::max(2.3f * zoom, 9.0f), 16.0f); }

const MapCell& cell_here(const MapDraw& d) { return *d.cells.at(d.cx, d.cy); }

// Turns a tile index within the cell into a tile of the world.
std::int32_t mark_x(const MapDraw& d, std::uint8_t tile) { return d.cx * 16 + game::cell_tile_x(tile); }
std::int32_t mark_y(const MapDraw& d, std::uint8_t tile) { return d.cy * 16 + game::cell_tile_y(tile); }

// The 25 points of a circle in steps of 15 degrees, the last the first.
std::array<Point, 25> ring_points(float x, float y, float r) {
  std::array<Point, 25> pts;
  for (std::size_t j = 0; j < pts.size(); ++j) {
    // The modulo gives the last point the very angle of the first, so the ring closes without a
    // rounding gap.
    const float a = static_cast<float>(j % 24) * 15.0f * std::numbers::pi_v<float> / 180.0f;
    pts[j] = {x + r * std::cos(a), y + r * std::sin(a)};
  }
  return pts;
}

void draw_workplace(const MapDraw& d, const game::SketchMarkRecord& mark, const MapCell* cell, float x, float y,
                    float z) {
  // The sign itself appears from level 30, but the station's own icon only from 45. Until then, or
  // when the index is outside the table, a ring with a dot stands for any workplace.
  if (mark.index < WORKPLACES && known_at(cell, 45)) {
    draw_station_icon(*workplaces()[mark.index], x, y, z);
    return;
  }
  (void)d;
  shapes::stroke_polyline(ring_points(x, y, 0.4f * z), 1.4f, MAP_INK);
  shapes::fill_circle(x, y, 0.14f * z, MAP_INK);
}

void draw_way_down(float x, float y, float z) {
  const float q = 0.36f * z;
  // The fifth point repeats the first to close the stroke, which is why the corner dots below use
  // only four.
  const std::array<Point, 5> square{Point{x - q, y - q}, Point{x + q, y - q}, Point{x + q, y + q}, Point{x - q, y + q},
                                    Point{x - q, y - q}};
  shapes::stroke_polyline(square, 1.3f, MAP_INK);
  shapes::draw_line(x - q, y - q, x + q, y + q, 1.0f, MAP_INK);
  shapes::draw_line(x + q, y - q, x - q, y + q, 1.0f, MAP_INK);
  for (std::size_t i = 0; i < 4; ++i) shapes::fill_regular_polygon(square[i].x, square[i].y, 8, 0.5f, MAP_INK);
}

void draw_cairn(float x, float y, float z) {
  const float r = 0.42f * z;
  // The tip lies r above the centre and the base 0.8 r below it; at z = 10 that is 4.2 and 3.36.
  const std::array<Point, 3> tri{Point{x - r, y + 0.8f * r}, Point{x, y - r}, Point{x + r, y + 0.8f * r}};
  shapes::fill_polygon_fan(x, y, tri, CAIRN_STONE);
  const std::array<Point, 4> outline{tri[0], tri[1], tri[2], tri[0]};
  shapes::stroke_polyline(outline, 1.2f, MAP_INK);
}

void draw_person(const game::SketchMarkRecord& mark, const MapCell* cell, float x, float y, float z) {
  // People appear as plain figures from level 20 and with their portrait from 55. Both indexes are
  // checked against the constants and the registries before either registry is read; a failed
  // check falls back to the plain figure.
  if (mark.index < PEOPLE && mark.extra < OUTFITS && known_at(cell, 55) && mark.index < game::npc_defs().size() &&
      mark.extra < game::outfit_defs().size()) {
    draw_npc_portrait(game::npc_defs()[mark.index]->name, *game::outfit_defs()[mark.extra], x, y, 1.2f * z);
    return;
  }
  shapes::fill_circle(x, y - 0.22f * z, 0.16f * z, MAP_INK);
  const std::array<Point, 4> body{Point{x - 0.26f * z, y + 0.38f * z}, Point{x - 0.16f * z, y + 0.02f * z},
                                  Point{x + 0.16f * z, y + 0.02f * z}, Point{x + 0.26f * z, y + 0.38f * z}};
  shapes::fill_polygon_fan(x, y + 0.2f * z, body, MAP_INK);
}

void draw_resource(const game::SketchMarkRecord& mark, float x, float y, float z) {
  const game::ItemDef* item = game::item_by_index(mark.index);
  // An index with no item draws nothing, as there is no plain sign for resources.
  if (item == nullptr) return;
  draw_item_art(item_art_of(*item), x, y, 1.3f * z);
}

// The picture box of each kind in units of its drawing size: w, x0, h, y0.
struct PictureBox {
  // x0 and y0 are the box's left and top edges relative to the point the creature is drawn at; w
  // and h are its extent.
  float w, x0, h, y0;
};
std::optional<PictureBox> picture_box(CreatureKind kind) {
  // Rows are looked up by the number of the creature kind, so they must keep that order. A row of
  // 1, -0.5, 1, -0.5 is already centred and changes neither scale nor position.
  static constexpr std::array<PictureBox, CREATURE_KIND_COUNT> BOXES{{
      {0.36f, -0.18f, 0.51f, -0.26f},  // chicken
      {0.66f, -0.34f, 0.7f, -0.36f},   // cow
      {0.6f, -0.3f, 0.6f, -0.28f},     // sheep
      {0.57f, -0.26f, 0.6f, -0.22f},   // barmling
      {0.6f, -0.3f, 0.46f, -0.09f},    // ironshell_tortoise
      {1, -0.5f, 1, -0.5f},            // great_serpent
      {1, -0.5f, 1, -0.5f},            // giant_tortoise
      {1, -0.5f, 1, -0.5f},            // drake
      {1, -0.5f, 1, -0.5f},            // gravelmaw
      {1.04f, -0.52f, 1.21f, -0.71f},  // hollow_warden
      {0.92f, -0.46f, 1.28f, -0.77f},  // cairn
      {1.13f, -0.58f, 0.6f, -0.23f},   // scree_badger
      {1, -0.5f, 1, -0.5f},            // rough_hewn
      {1.36f, -0.68f, 0.62f, -0.3f},   // grumbleback
      {1.14f, -0.38f, 0.9f, -0.56f},   // thistlewisp
      {1.5f, -1.02f, 0.64f, -0.32f},   // dungrumbler
      {1.32f, -0.8f, 1.52f, -1.2f},    // mossbuck
      {0.84f, -0.44f, 1.11f, -0.79f},  // inkcap
      {1.12f, -0.54f, 0.72f, -0.4f},   // loghermit
  }};
  if (kind >= CREATURE_KIND_COUNT) return std::nullopt;
  return BOXES[kind];
}

bool sign_hidden(const MapDraw& d, std::uint8_t bit) { return (d.request.hidden_signs & bit) != 0; }

// Two separate lists because both are in use at once: cell_creature_pictures reads the creatures
// while it fills the pictures its caller passed from here.
struct PictureScratch {
  std::vector<CreaturePicture> pictures;
  std::vector<const game::MonsterDef*> creatures;
};
PictureScratch& scratch() { return shapes::PerThread<PictureScratch>::get(); }

// The name a search matches a mark by, when the cell knows it well enough.
std::optional<std::string_view> searched_name(const game::SketchMarkRecord& mark, const MapCell& cell) {
  // The levels match those at which the map shows the thing itself: resources at 60, portraits at
  // 55, station icons at 45. A search therefore does not reveal who or what a plain sign stands
  // for.
  switch (mark.kind) {
    case RESOURCE: {
      if (!known_at(&cell, 60)) return std::nullopt;
      const game::ItemDef* item = game::item_by_index(mark.index);
      if (item == nullptr) return std::nullopt;
      return item->name;
    }
    case PERSON:
      if (!known_at(&cell, 55) || mark.index >= PEOPLE || mark.index >= game::npc_defs().size()) return std::nullopt;
      return game::npc_defs()[mark.index]->name;
    case WORKPLACE:
      if (!known_at(&cell, 45) || mark.index >= WORKPLACES) return std::nullopt;
      return workplaces()[mark.index]->name;
    default: return std::nullopt;  // landmarks are never matched
  }
}

}  // namespace

void draw_map_mark(float x, float y, float size) {
  // The crown is a circle whose radius swells five times around, between 0.88 r and 1.12 r. At
  // size 10, r is 4.2, the outline lies between about 3.7 and 4.7 from the centre, and the dot
  // below sits 5.4 under it.
  const float r = 0.42f * size;
  std::array<Point, 15> pts;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 14.0f;
    const float rr = r * (1.0f + 0.12f * std::sin(5.0f * a));
    pts[i] = {x + rr * std::cos(a), y + rr * std::sin(a)};
  }
  // Copies the first point exactly, since the sine and cosine of a full turn need not round to the
  // same values. The fill takes the 14 distinct points and the stroke all 15.
  pts[14] = pts[0];
  shapes::fill_polygon_fan(x, y, std::span<const Point>(pts.data(), 14), TREE_GREEN);
  shapes::stroke_polyline(pts, 1.0f, MAP_INK);
  shapes::fill_regular_polygon(x, y + r + 1.2f, 8, 1.0f, MAP_INK);
}

// Tests neither hide bits nor the feature's level: callers settle these first, and the search
// layer uses it on purpose to draw signs that are hidden.
void draw_map_cell_pictures(const MapDraw& d, const game::SketchMarkRecord& mark, float x, float y, float size) {
  const MapCell* cell =
      d.cells.at(cell_of(mark_x(d, mark.tile)), cell_of(mark_y(d, mark.tile)));
  switch (mark.kind) {
    case WORKPLACE: draw_workplace(d, mark, cell, x, y, size); break;
    case WAY_DOWN: draw_way_down(x, y, size); break;
    case LANDMARK: draw_cairn(x, y, size); break;
    case PERSON: draw_person(mark, cell, x, y, size); break;
    case RESOURCE: draw_resource(mark, x, y, size); break;
    default: break;
  }
}

void cell_creature_pictures(const MapDraw& d, std::vector<CreaturePicture>& out) {
  // Cleared before the early returns, so a cell with nothing to show leaves an empty list and not
  // the pictures of the last one.
  out.clear();
  const MapCell* cell = d.cells.at(d.cx, d.cy);
  if (cell == nullptr || cell->state == CellState::Absent) return;
  std::vector<const game::MonsterDef*>& met = scratch().creatures;
  creatures_in_cell(d, *cell, met);
  if (met.empty()) return;
  // All the creatures share one place, taken at tile (8, 8) of the cell; when the creature feature
  // does not show there, none is drawn.
  const std::optional<Point> p = map_thing_place(d, d.cx * 16 + 8, d.cy * 16 + 8, MapFeature::Creatures);
  if (!p) return;
  // A fixed 12 pixels when zoomed out, otherwise 2.4 signs, which is 21.6 to 38.4 pixels.
  const float h = d.viewport.zoom < 2.5f ? 12.0f : sign_size(d.viewport.zoom) * 2.4f;
  const auto n = static_cast<float>(met.size());
  // Sets the pictures in a row centred on the place, 0.9 h apart. Three at zoom 5 have h = 27.6
  // and offsets of -24.84, 0 and 24.84; two at h = 12 stand at -5.4 and 5.4.
  for (std::size_t i = 0; i < met.size(); ++i)
    out.push_back({met[i], p->x + (static_cast<float>(i) - (n - 1) / 2) * 0.9f * h, p->y, h});
}

void draw_map_creatures(const CreaturePicture& picture) {
  const game::MonsterDef& def = *picture.creature;
  const game::CreaturePose still{};
  const std::optional<PictureBox> box = picture_box(creature_kind_by_name(def.key));
  // A creature whose kind has no box is drawn at its plain size, without recentring.
  if (!box) {
    draw_creature(def, picture.x, picture.y, 2.3561945f, picture.size, still, 0.0f);
    return;
  }
  // Scales the longer side of the box to the picture's size, then moves the drawing so that the
  // box's centre falls on the place. The mossbuck at size 38.4 has c = 38.4 / 1.52, about 25.3;
  // its box centre is (-0.14, -0.44), so it is drawn about 3.5 further right and 11.1 lower.
  const float c = picture.size / std::max(box->w, box->h);
  draw_creature(def, picture.x - (box->x0 + box->w / 2) * c, picture.y - (box->y0 + box->h / 2) * c, 2.3561945f, c,
                still, 0.0f);
}

void draw_map_creature_areas(const MapDraw& d) {
  const MapCell& cell = cell_here(d);
  if (sign_hidden(d, HIDE_CREATURES) || !known_at(&cell, 50)) return;
  std::vector<const game::MonsterDef*>& met = scratch().creatures;
  creatures_in_cell(d, cell, met);
  if (met.empty()) return;
  const auto x0 = static_cast<float>(d.cx * 16);
  const auto y0 = static_cast<float>(d.cy * 16);
  // Each line holds the points where x + y within the cell is 4 i, cut off at the cell's sides: i
  // = 1 runs from (0, 4) to (4, 0), i = 4 from corner to corner, i = 6 from (8, 16) to (16, 8). As
  // 16 is a multiple of 4, the hatching runs on into neighbouring cells.
  for (int i = 1; i <= 7; ++i) {
    const auto fi = static_cast<float>(i);
    const Point a{x0 + std::max(4 * fi - 16, 0.0f), y0 + std::min(4 * fi, 16.0f)};
    const Point b{x0 + std::min(4 * fi, 16.0f), y0 + std::max(4 * fi - 16, 0.0f)};
    std::array<Point, 7> pts;
    // Seven points per line let it follow the wobble along its length instead of only at its ends.
    for (std::size_t k = 0; k < pts.size(); ++k) {
      const float t = static_cast<float>(k) / 6.0f;
      pts[k] = map_point(d, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    shapes::stroke_polyline(pts, 1.0f, HATCH);
  }
}

void draw_map_signs(const MapDraw& d) {
  const MapCell& cell = cell_here(d);
  // The state is tested before the detail is read below. Under zoom 2.5 no signs are drawn at all,
  // which the search layer relies on.
  if (d.viewport.zoom < 2.5f || cell.state == CellState::Absent) return;
  const float z = sign_size(d.viewport.zoom);
  if (!sign_hidden(d, HIDE_TREES)) {
    for (const std::uint8_t tree : cell.detail->trees) {
      if (const std::optional<Point> p = map_thing_place(d, mark_x(d, tree), mark_y(d, tree), MapFeature::Trees))
        draw_map_mark(p->x, p->y, z);
      pass_map_pieces();
    }
  }
  // Marks come after the trees and so lie over them.
  for (const game::SketchMarkRecord& mark : cell.detail->marks) {
    const std::optional<MarkKindRow> row = mark_kind(mark.kind);
    // A kind without a row is skipped here, before its feature is needed.
    if (!row || sign_hidden(d, row->hide_bit)) continue;
    if (const std::optional<Point> p = map_thing_place(d, mark_x(d, mark.tile), mark_y(d, mark.tile), row->feature))
      draw_map_cell_pictures(d, mark, p->x, p->y, z);
    pass_map_pieces();
  }
}

void draw_map_creature_pictures(const MapDraw& d) {
  // There is no zoom test, unlike for the signs: creature pictures also show when zoomed out, at
  // their fixed size.
  if (sign_hidden(d, HIDE_CREATURES)) return;
  std::vector<CreaturePicture>& pictures = scratch().pictures;
  cell_creature_pictures(d, pictures);
  for (const CreaturePicture& p : pictures) {
    draw_map_creatures(p);
    pass_map_pieces();
  }
}

void draw_map_region_name(const MapDraw& d) {
  const MapCell& cell = cell_here(d);
  const MapViewport& v = d.viewport;
  // The name belongs to the zoomed-out map and goes away above zoom 3; the negated comparison also
  // turns away a NaN zoom.
  if (!known_at(&cell, 35) || !(v.zoom <= 3.0f) || sign_hidden(d, HIDE_NAMES)) return;
  static constexpr std::array<std::string_view, 2> REGIONS{"Dunmarsh", "Foothills"};
  // A region byte past the two regions names none.
  if (cell.detail->region >= REGIONS.size()) return;
  const std::string_view name = REGIONS[cell.detail->region];
  const std::uint8_t anchor = cell.detail->anchor;
  const Point a = map_point(
      d, {static_cast<float>(mark_x(d, anchor)) + 0.5f, static_cast<float>(mark_y(d, anchor)) + 0.5f});
  const shapes::Rect& r = v.rect;
  // An anchor outside the view gives no label, so the clamping below only shifts names whose
  // anchor can be seen.
  if (!(a.x >= r.x && a.x <= r.x + r.w && a.y >= r.y && a.y <= r.y + r.h)) return;
  // Must come before the clamps: in a smaller view their upper limit would fall below the lower
  // one, which std::clamp does not allow.
  if (r.h < 30 || r.w < 260) return;
  // Keeps the 260 by 30 text box inside the view. In a view from x = 0 to 400 an anchor at 50
  // would put the left edge at -80; it is held at 0, and the name is centred at 130.
  const float left = std::clamp(a.x - 130, r.x, r.x + r.w - 260);
  const float top = std::clamp(a.y - 15, r.y, r.y + r.h - 30);
  // The backing is 9 pixels wider than the text on either side, but never wider than the text box
  // it is centred in.
  const float width = std::min(folded_text_width(name, 20) + 18, 260.0f);
  shapes::fill_rounded_rect({left + 130 - width / 2, top + 3, width, 24}, 8, LABEL_BACK);
  draw_text_fitted({left, top, 260, 30}, name, 20, MAP_INK, TextAlign::Centre);
}

bool search_highlight_on(double since) {
  // Blinks three times a second for four seconds, lit for the first 0.6 of each turn, then stays
  // lit. At 0.1 seconds t is 0.3, lit; at 0.25 it is 0.75, dark.
  if (since >= 4.0) return true;
  const double t = 3.0 * since;
  return t - std::floor(t) < 0.6;
}

void draw_map_search(const MapDraw& d) {
  const MapCell& cell = cell_here(d);
  if (!d.request.search || cell.state != CellState::Known) return;
  const std::string_view text = d.request.search->text;
  const bool on = search_highlight_on(shapes::access_frame_clock().time - d.request.search->time);
  const float z = sign_size(d.viewport.zoom);
  const bool small = d.viewport.zoom < 2.5f;
  for (const game::SketchMarkRecord& mark : cell.detail->marks) {
    const std::optional<std::string_view> name = searched_name(mark, cell);
    // The text must equal the whole name exactly, letter case included; a part of a name finds
    // nothing.
    if (!name || *name != text) continue;
    // Always has a value here, because searched_name returns names only for kinds that have a row.
    const MarkKindRow row = *mark_kind(mark.kind);
    const std::optional<Point> p = map_thing_place(d, mark_x(d, mark.tile), mark_y(d, mark.tile), row.feature);
    if (!p) continue;
    // Draws the sign only where draw_map_signs did not, because of the zoom or a hide bit;
    // otherwise it would be drawn twice.
    if (small || sign_hidden(d, row.hide_bit)) draw_map_cell_pictures(d, mark, p->x, p->y, z);
    if (on) shapes::draw_ellipse_outline(p->x, p->y, 0.9f * z + 3, 0.9f * z + 3, 2.4f, HIGHLIGHT);
  }
  std::vector<CreaturePicture>& pictures = scratch().pictures;
  cell_creature_pictures(d, pictures);
  for (const CreaturePicture& p : pictures) {
    if (p.creature->name != text) continue;
    // Only hiding matters here, since the creature layer draws its pictures at every zoom.
    if (sign_hidden(d, HIDE_CREATURES)) draw_map_creatures(p);
    // The ring follows the picture's size: 10.2 in radius for a picture of 12.
    if (on) shapes::draw_ellipse_outline(p.x, p.y, 0.6f * p.size + 3, 0.6f * p.size + 3, 2.4f, HIGHLIGHT);
  }
}

}  // namespace dm::client
