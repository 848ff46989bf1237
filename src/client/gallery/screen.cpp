// What every gallery frame shares; the plain gallery frame follows.
#include "client/gallery/screen.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "shapes/frame.hpp"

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
  draw_text_in_box(box, text, TextStyle{GALLERY_TEXT, size, static_cast<std::uint8_t>(bold ? 1 : 0)}, align);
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

std::uint16_t sector_corner(float c) {
  const float corner = std::floor(c / static_cast<float>(game::SECTOR_SIDE)) * static_cast<float>(game::SECTOR_SIDE);
  return base::saturate_cast<std::uint16_t>(corner);
}

}  // namespace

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

SceneView centred_gallery_view(const shapes::Rect& viewport, float tile, const game::MapLevel& level) {
  const game::FigurePoint middle{(static_cast<float>(level.width) - 1) / 2, (static_cast<float>(level.height) - 1) / 2};
  return centred_gallery_view(viewport, tile, middle, level);
}

SceneView corner_gallery_view(const shapes::Rect& viewport, float tile, const game::MapLevel& level) {
  SceneView view = centred_gallery_view(viewport, tile, game::FigurePoint{}, level);
  view.offset_x = viewport.x;
  view.offset_y = viewport.y;
  return view;
}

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
