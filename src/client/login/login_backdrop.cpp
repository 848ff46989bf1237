/*
 * Turns the thread's town sketch into one frame of the world scene. The time moves a camera round
 * the spawn tile, the view is worked out so that the camera point lands in the middle of the
 * screen, and the contents gather what the sketch holds. The contents borrow the map and the tile
 * source, so both have to outlive the draw call.
 */
#include "client/login/login_backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/login/backdrop.hpp"
#include "client/gallery/tile_set.hpp"
#include "game/state/shape.hpp"

namespace dm::client {
namespace {

// The view's origin tile: the camera's tile rounded down to a whole sector.
std::uint16_t origin_of(float camera) {
  // Sectors are 64 tiles wide: a camera at 70.5 gives 64, one at 30 gives 0. A slightly negative
  // camera would floor to -64, which the clamp below brings back to 0.
  const float sector = std::floor(camera / 64.0f) * 64.0f;
  return base::saturate_cast<std::uint16_t>(std::clamp(sector, 0.0f, 65535.0f));
}

const game::Area& first_level(const game::Sketch& backdrop) {
  // Levels may be absent, so the first one present is taken; a map without any stops the program.
  for (const std::optional<game::Area>& level : backdrop.map.levels)
    if (level) return *level;
  base::stop_program("a map of the ground");
}

// A person stands in the middle of its footprint.
game::Roamer standing_person(const game::PlacedNpc& person) {
  game::Roamer r;
  r.kind = game::PersonKind::Dressed;
  r.outfit = person.look;
  float a = 0.0f, b = 0.0f;
  if (person.look != nullptr) {
    const std::size_t w = game::rotated_width(person.look->body, person.rotation);
    const std::size_t h = game::rotated_height(person.look->body, person.rotation);
    // Width 2 at tile 10 gives x = 10.5. The zero test keeps the unsigned subtraction from
    // wrapping to a huge number.
    a = w == 0 ? 0.0f : static_cast<float>(w - 1);
    b = h == 0 ? 0.0f : static_cast<float>(h - 1);
  }
  r.x = static_cast<float>(person.tile.x) + a / 2.0f;
  r.y = static_cast<float>(person.tile.y) + b / 2.0f;
  return r;
}

}  // namespace

// At 0.04 radians a second one round takes about 157 seconds; at t = 0 the camera is 6 tiles to
// the right of the spawn.
shapes::Point backdrop_camera(game::Tile spawn, float t) {
  return {static_cast<float>(spawn.x) + 6.0f * std::cos(0.04f * t),
          static_cast<float>(spawn.y) + 4.0f * std::sin(0.04f * t)};
}

float backdrop_tile_size(float width, float height, float scale) {
  // Rounding up happens in pixels, before dividing by the scale. For 1920 by 1080 at scale 1.5,
  // 115.2 becomes 116 pixels, or about 77.3 logical units.
  return std::max(std::ceil(std::max(width, height) * scale / 25.0f), std::ceil(21.0f * scale)) / scale;
}

SceneView backdrop_view(const game::Sketch& backdrop, float width, float height, float scale, float t) {
  const game::Area& ground = first_level(backdrop);
  base::require(!backdrop.spawns.empty(), "the backdrop has a spawn tile");
  const shapes::Point camera = backdrop_camera(backdrop.spawns.front(), t);
  SceneView v;
  v.viewport = {0, 0, width, height};
  v.tile_size = backdrop_tile_size(width, height, scale);
  v.origin_x = origin_of(camera.x);
  v.origin_y = origin_of(camera.y);
  // The added half tile aims at the tile's centre. With width 1920, tile size 77, origin 0 and
  // camera 24 the offset is -926.5, so tile 24 spans 921.5 to 998.5 round the middle at 960.
  v.offset_x = width / 2 - v.tile_size * (camera.x - static_cast<float>(v.origin_x) + 0.5f);
  v.offset_y = height / 2 - v.tile_size * (camera.y - static_cast<float>(v.origin_y) + 0.5f);
  v.level = ground.level.level;
  v.sector_x = ground.level.origin_sector_x;
  v.sector_y = ground.level.origin_sector_y;
  v.level_width = ground.level.width;
  v.level_height = ground.level.height;
  return v;
}

SceneContents backdrop_contents(const game::Sketch& backdrop, const game::TileSource& tiles, float t) {
  SceneContents c;
  c.nodes.reserve(backdrop.nodes.size());
  for (const game::PlacedNode& node : backdrop.nodes) c.nodes.push_back({node.node, node.tile, false, false});
  c.stations = backdrop.stations;
  c.decor = backdrop.decor;
  c.walls = backdrop.walls;
  c.people.reserve(backdrop.people.size());
  for (const game::PlacedNpc& person : backdrop.people) c.people.push_back(standing_person(person));
  c.map = &backdrop.map;
  c.tile_source = &tiles;
  c.clock = t;
  return c;
}

void draw_login_backdrop(float width, float height, float scale, float t) {
  const game::Sketch& backdrop = access_backdrop();
  // Held in a named local because the scene contents keep its address while the scene is drawn.
  const GalleryTileSet tiles = gallery_tile_set(backdrop.walls);
  draw_world_scene(backdrop_contents(backdrop, tiles, t), backdrop_view(backdrop, width, height, scale, t));
}

}  // namespace dm::client
