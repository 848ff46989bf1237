#pragma once
// A mixed stretch of ground for pictures and benchmarks: a lake with a
// beach and a bridge, meadows with bushes, paths, rock, a paved square of
// street, marble and boards, a yard, and a cave of floor and rock, with
// flat decor strewn over it.
#include <cstdint>
#include <vector>

#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/content/tables.hpp"
#include "game/state/map.hpp"

namespace dm::client::testing {

inline game::GroundKind sample_ground(std::uint32_t x, std::uint32_t y) {
  using K = game::GroundKind;
  const std::uint32_t h = (x * 0x165667B1u) ^ (y * 0x27D4EB2Fu);
  const auto dx = static_cast<float>(x) - 8.0f, dy = static_cast<float>(y) - 7.0f;
  const float lake = dx * dx / 30.0f + dy * dy / 14.0f;
  if (y == 7 && x >= 2 && x <= 14) return lake < 1.0f ? K::Bridge : K::Path;
  if (lake < 1.0f) return K::Water;
  if (lake < 1.5f) return K::Sand;
  if (x >= 18 && x <= 22 && y >= 2 && y <= 6) return y == 2 ? K::Marble : (x == 18 ? K::Boards : K::Street);
  if (x >= 23 && y <= 6) return K::Yard;
  if (y >= 11 && x >= 17) return (x + y) % 5 == 0 || (x > 22 && y > 12) ? K::CaveRock : K::CaveFloor;
  if (x == 16) return K::Path;
  if (y <= 2 && x < 8) return K::Rock;
  return (h >> 28) == 0 ? K::Bushes : K::Grass;
}

inline game::AreaList sample_map(std::uint16_t width, std::uint16_t height) {
  std::vector<game::GroundKind> ground;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) ground.push_back(sample_ground(x % 28, y % 16));
  return game::single_area_map(width, height, ground);
}

inline SceneView sample_view(std::uint16_t width, std::uint16_t height, float tile, shapes::Rect viewport) {
  SceneView v;
  v.viewport = viewport;
  v.tile_size = tile;
  v.offset_x = viewport.x;
  v.offset_y = viewport.y;
  v.level_width = width;
  v.level_height = height;
  return v;
}

// `count` pieces of flat decor spread over the level.
inline std::vector<game::PlacedDecor> sample_decor(std::size_t count, std::uint16_t width, std::uint16_t height) {
  std::vector<const game::DecorDef*> flat;
  for (const game::DecorDef* def : game::decor_defs())
    if (def->layer == game::DecorLayer::Floor) flat.push_back(def);
  std::vector<game::PlacedDecor> decor;
  for (std::uint32_t i = 0; i < count && !flat.empty(); ++i) {
    const std::uint32_t h = i * 2654435761u;
    decor.push_back({flat[i % flat.size()],
                     {static_cast<std::uint16_t>((h >> 8) % width), static_cast<std::uint16_t>((h >> 20) % height), 0},
                     static_cast<std::uint8_t>(i % 4)});
  }
  return decor;
}

}  // namespace dm::client::testing
