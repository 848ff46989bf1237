// What every gallery frame shares; the plain gallery frame follows.
#include "client/gallery/screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/stack_amount.hpp"
#include "client/art/pictures.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/gallery/pawns.hpp"
#include "client/gallery/tile_set.hpp"
#include "client/gallery/world.hpp"
#include "game/content/tables.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

using base::PI;

const std::array<CompassSide, 8> COMPASS_SIDES = {{
    {"N", 0, -1, 3 * PI / 2},
    {"NE", 1, -1, 7 * PI / 4},
    {"E", 1, 0, 0.0f},
    {"SE", 1, 1, PI / 4},
    {"S", 0, 1, PI / 2},
    {"SW", -1, 1, 3 * PI / 4},
    {"W", -1, 0, PI},
    {"NW", -1, -1, 5 * PI / 4},
}};

void clear_gallery_screen() {
  const shapes::Colour c = GALLERY_BACKGROUND;
  shapes::push_clear(shapes::shape_list(), {c.r, c.g, c.b, c.a});
}

GallerySize gallery_logical_size() {
  const shapes::FrameView view = shapes::current_view();
  return {view.logical_width(), view.logical_height()};
}

void draw_gallery_text(float x, float baseline, float width, std::string_view text, std::uint16_t size, bool bold,
                       TextAlign align) {
  const shapes::Rect box = measure_text_line(x, baseline, width, size, bold);
  draw_text_in_box(box, text, TextStyle{GALLERY_TEXT, size, bold}, align);
}

void draw_gallery_title(std::string_view title, float logical_width) {
  draw_gallery_text(16, 24, logical_width - 32, title, 20, true);
}

game::MapLevel gallery_level(const game::Sketch& map) {
  const game::Area* area = map.map.area(0);
  if (area == nullptr) base::stop_program("a map of the ground");
  return area->level;
}

namespace {

// Rounds down to a multiple of the sector side; a negative coordinate floors below zero and the
// cast then holds it at 0.
std::uint16_t sector_corner(float c) {
  const float corner = std::floor(c / static_cast<float>(game::SECTOR_SIDE)) * static_cast<float>(game::SECTOR_SIDE);
  return base::saturate_cast<std::uint16_t>(corner);
}

}  // namespace

// The 0.5 aims at the middle of the centre's tile, since whole coordinates name tiles and not
// their edges. With a viewport 400 wide at x 0, 20 pixels a tile, centre 3 and origin 0, the
// offset is 200 - 3.5 * 20 = 130, so tile 3 spans 190 to 210 round the middle.
SceneView centred_gallery_view(const shapes::Rect& viewport, float tile, game::FigurePoint centre,
                               const game::MapLevel& level) {
  SceneView view;
  view.viewport = viewport;
  view.tile_size = tile;
  view.origin_x = sector_corner(centre.x);
  view.origin_y = sector_corner(centre.y);
  view.offset_x = viewport.x + viewport.w / 2 - (centre.x - static_cast<float>(view.origin_x) + 0.5f) * tile;
  view.offset_y = viewport.y + viewport.h / 2 - (centre.y - static_cast<float>(view.origin_y) + 0.5f) * tile;
  view.level = level.level;
  view.sector_x = level.origin_sector_x;
  view.sector_y = level.origin_sector_y;
  view.level_width = level.width;
  view.level_height = level.height;
  return view;
}

// The -1 pairs with the half tile the other overload adds: 20 tiles give 9.5, and 0.5 more is 10,
// the exact midline.
SceneView centred_gallery_view(const shapes::Rect& viewport, float tile, const game::MapLevel& level) {
  const game::FigurePoint middle{(static_cast<float>(level.width) - 1) / 2, (static_cast<float>(level.height) - 1) / 2};
  return centred_gallery_view(viewport, tile, middle, level);
}

game::Roamer gallery_person(std::string_view name, game::PersonKind kind, float x, float y, float facing) {
  game::Roamer p;
  p.kind = kind;
  p.name = name;
  p.x = x;
  p.y = y;
  p.facing = facing;
  return p;
}

// Borrows the origin and level fields of the centred view, then overwrites both offsets, so the
// origin tile's corner lands on the viewport's.
SceneView corner_gallery_view(const shapes::Rect& viewport, float tile, const game::MapLevel& level) {
  SceneView view = centred_gallery_view(viewport, tile, game::FigurePoint{}, level);
  view.offset_x = viewport.x;
  view.offset_y = viewport.y;
  return view;
}

// Idle people leave no record, yet the seed counts them: with an offset of 100 the person at index
// 3 gets 103 even if the three before are idle. Adding someone early in the list therefore shifts
// the later seeds.
std::vector<WorkStrike> gallery_work_records(std::span<const game::Roamer> people, std::uint32_t id_offset) {
  std::vector<WorkStrike> records;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const game::Roamer& p = people[i];
    if (p.activity == game::FigureActivity::None) continue;
    WorkStrike w;
    w.target_kind = p.activity == game::FigureActivity::Station ? 1 : 0;
    if (const auto* node = std::get_if<const game::NodeDef*>(&p.activity_def)) w.node = *node;
    if (const auto* station = std::get_if<const game::StationDef*>(&p.activity_def)) w.station = *station;
    w.worker_x = p.x;
    w.worker_y = p.y;
    w.age = 0.1f;
    w.seed = static_cast<std::uint32_t>(i) + id_offset;
    w.tile = game::Tile{base::saturate_cast<std::uint16_t>(p.target.x), base::saturate_cast<std::uint16_t>(p.target.y), 0};
    records.push_back(w);
  }
  return records;
}

}  // namespace dm::client

namespace dm::client {
namespace {

constexpr float REFERENCE_PITCH = 42;
// Largest first, since the layout takes the first that fits; each pitch is a cell plus its 2-unit
// gap.
constexpr std::array<float, 10> PITCHES = {58, 54, 50, 46, 42, 38, 34, 30, 26, 22};
constexpr float MAP_W = 20, MAP_H = 56;
constexpr float VIEW2_TILE = 21;

// Saturates, so a negative quotient on a tiny screen becomes 0 instead of a huge count.
std::size_t whole(float v) { return base::saturate_cast<std::size_t>(std::floor(v)); }
std::size_t ceil_div(std::size_t a, std::size_t b) { return b == 0 ? 0 : (a + b - 1) / b; }

const shapes::Colour CELL_FRAME = rgb(42, 46, 53);
const shapes::Colour CELL_INSIDE = rgb(18, 20, 24);
constexpr shapes::Colour CELL_SHADE{0, 0, 0, 0.35f};

}  // namespace

// Settles the grid's width first, then the cell size, then what is left for skills and views. For
// 1280 x 720 and 100 cells the items may take a = 429.3 of height: 10 rows at the reference pitch,
// hence 10 columns and a width of 418. Pitches 58 to 46 need more rows than fit; 42 needs 10 and
// has 10, so cells are 40 and the grid starts at x 846.
PlainGalleryLayout plain_gallery_layout(float w, float h, std::size_t cells) {
  PlainGalleryLayout l;
  const float a = (h - 16 - 40 - 20) * 2 / 3;
  const std::size_t r0 = std::max<std::size_t>(whole(a / REFERENCE_PITCH), 1);
  l.items_w = std::clamp(static_cast<float>(ceil_div(cells, r0)) * REFERENCE_PITCH - 2, 308.0f, 838.0f);

  // Kept when no pitch in the table fits; the grid may then show only the first cells.
  l.cell = 16;
  for (float p : PITCHES) {
    const std::size_t columns = whole((l.items_w + 2) / p);
    if (ceil_div(cells, columns) <= whole(a / p)) {
      l.cell = p - 2;
      break;
    }
  }
  l.pitch = l.cell + 2;
  l.columns = whole((l.items_w + 2) / l.pitch);
  // A screen too low for one row has none, not a negative count.
  l.rows = whole(a / l.pitch);
  l.shown = std::min(l.columns * l.rows, cells);
  l.items_x = w - 16 - l.items_w;

  l.skills_top = 60 + l.pitch * static_cast<float>(ceil_div(l.shown, l.columns)) + 20;
  const float room = h - 16 - l.skills_top;
  // Each limit is three rows of that height with their 2-unit gaps: 222 is 3 * 74. In the example
  // the skills start at 500, which leaves 204 and gives rows of 64.
  l.skill_row = room >= 222 ? 72 : room >= 198 ? 64 : room >= 174 ? 56 : 48;

  // View 1 holds the whole 20 x 56 map, so the tighter side decides, in whole units: the example
  // allows 40.3 by width but 11.86 by height, giving 11.
  l.tile = std::min(std::floor(std::min((l.items_x - 24 - 16) / MAP_W, (h - 56) / MAP_H)), 48.0f);
  l.view1 = {16, 40, MAP_W * l.tile, MAP_H * l.tile};
  const float x2 = MAP_W * l.tile + 16 + 24;
  const float w2 = std::min(VIEW2_TILE * MAP_W, l.items_x - 24 - x2);
  l.has_view2 = w2 >= 120;
  l.view2 = {x2, 40, w2, h - 56};
  l.label_unit = l.has_view2 ? VIEW2_TILE : l.tile;
  // Both cases point at map column 10: view 2 starts at column 6, so that column is 4 tiles in.
  l.label_x0 = l.has_view2 ? x2 + 4 * VIEW2_TILE : 10 * l.tile + 16;
  return l;
}

// Each edge is floored on its own, so one box's right edge is the next one's left, with no gap or
// overlap: a width of 418 from 846 gives edges at 846, 929, 1013, 1096, 1180 and 1264.
shapes::Rect plain_gallery_skill_box(const PlainGalleryLayout& l, std::size_t j) {
  const float column = static_cast<float>(j % 5), row = static_cast<float>(j / 5);
  const float left = std::floor(column * l.items_w / 5 + l.items_x);
  const float right = std::floor((column + 1) * l.items_w / 5 + l.items_x);
  return {left, l.skills_top + row * (l.skill_row + 2), right - left, l.skill_row};
}

// Builds one scene and draws it through up to two views, then adds the grid and skills from the
// same layout. The work records are derived from the people, so the people must be set first.
void run_gallery_screen(float time) {
  clear_gallery_screen();
  // The map never changes: parsed once, not every frame.
  static const game::Sketch map = plain_gallery_map();
  const game::MapLevel level = gallery_level(map);
  const std::vector<GalleryNodeMark> marks = world_gallery_marks(map.nodes);
  const std::vector<ItemCell> cells = plain_gallery_item_cells();
  const game::EmptyTileSource no_walls;

  SceneContents contents;
  contents.nodes = plain_gallery_nodes(marks);
  contents.stations = plain_gallery_stations(map.stations);
  contents.ground_items = plain_gallery_ground_items();
  contents.people = plain_gallery_people(time);
  contents.work_strikes = gallery_work_records(contents.people, 0);
  contents.targets = plain_gallery_targets(marks);
  // The scene keeps plain pointers to the map and the tile source; both must outlive the draws
  // below.
  contents.map = &map.map;
  contents.tile_source = &no_walls;
  contents.clock = time;

  const GallerySize screen = gallery_logical_size();
  const PlainGalleryLayout l = plain_gallery_layout(screen.w, screen.h, cells.size());

  draw_gallery_title("Gallery", screen.w);

  const float u = l.label_unit, x0 = l.label_x0;
  // Labels start 2 tiles apart but are nearly 4 wide, so neighbours alternate between two
  // baselines; two on one line are 4 tiles apart and their boxes do not touch.
  const float w = 4 * u - 2;
  draw_gallery_text(x0 + 1, 34, w, "full", 11, false);
  draw_gallery_text(x0 + 2 * u + 1, 19, w, "depleted", 11, false);
  draw_gallery_text(x0 + 4 * u + 1, 34, w, "locked", 11, false);
  draw_gallery_text(x0 + 6 * u + 1, 19, w, "targeted", 11, false);

  // A view under one pixel a tile shows nothing worth drawing.
  if (l.tile >= 1) draw_world_scene(contents, centred_gallery_view(l.view1, l.tile, level));
  if (l.has_view2) {
    // Puts column 6 and row 0 in the view's top-left corner: 420 wide is 20 tiles, so the centre
    // is 6 + 9.5 = 15.5.
    const game::FigurePoint centre{6 + (l.view2.w / VIEW2_TILE - 1) / 2, (l.view2.h / VIEW2_TILE - 1) / 2};
    draw_world_scene(contents, centred_gallery_view(l.view2, VIEW2_TILE, centre, level));
  }

  const std::string caption =
      l.shown == cells.size() ? std::string("Items") : fmt::format("Items, the first {} of {}", l.shown, cells.size());
  draw_gallery_text(l.items_x, 52, screen.w - 16 - l.items_x, caption, 15, true);

  for (std::size_t i = 0; i < l.shown; ++i) {
    const shapes::Rect c{l.items_x + static_cast<float>(i % l.columns) * l.pitch,
                         60 + static_cast<float>(i / l.columns) * l.pitch, l.cell, l.cell};
    shapes::fill_rounded_rect(c, 7, CELL_FRAME);
    shapes::fill_rounded_rect({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, 6, CELL_INSIDE);
    shapes::fill_rect(c.x + 7, c.y + 1, c.w - 14, 2, CELL_SHADE);
    draw_item(*cells[i].item, cells[i].count, c.x + c.w / 2, c.y + c.h / 2 + c.h / 28, c.w);
    if (cells[i].count > 1 && c.w >= 40) draw_stack_amount(c, cells[i].count);
  }

  const float skills_left = plain_gallery_skill_box(l, 0).x;
  draw_gallery_text(skills_left, l.skills_top - 8, screen.w - 16 - skills_left, "Skills", 15, true);
  for (std::size_t j = 0; j < game::all_skills.size(); ++j) {
    const shapes::Rect b = plain_gallery_skill_box(l, j);
    // The icon's size is the row less 24, which leaves room for the name: 40 in a row of 64.
    draw_skill_icon(static_cast<std::uint8_t>(j), b.x + b.w / 2, b.y + (b.h - 24) / 2, b.h - 24);
    draw_gallery_text(b.x, b.y + b.h - 6, b.w, game::skill_def(game::all_skills[j]).name, 13, false,
                      TextAlign::Centre);
  }
}

}  // namespace dm::client
