// A frame's worth of creatures: 100 of mixed kinds, facings and poses, ten
// of them fading through the offscreen target. Goal: under 1.5 ms a frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <vector>

#include "client/art/monsters/bodies.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm;

game::MonsterDef monster(const char* key, std::vector<game::RawLink> body = {game::RawLink{}}) {
  game::MonsterDef def;
  def.key = key;
  def.body = std::move(body);
  return def;
}

struct Placed {
  const game::MonsterDef* def;
  float x, y, facing;
  game::CreaturePose pose;
};

void BM_HundredCreatures(benchmark::State& state) {
  game::RawLink second;
  second.behind = 1;
  const std::array defs{monster("chicken"), monster("cow"), monster("chicken"), monster("cow"),
                        monster("wyvern"), monster("great_serpent", {game::RawLink{}, second})};
  std::vector<Placed> creatures;
  for (std::size_t i = 0; i < 100; ++i) {
    game::CreaturePose pose;
    if (i % 3 == 1) {
      pose.moving = 1;
      pose.walk_phase = 0.37f * static_cast<float>(i);
    }
    if (i % 7 == 2) pose.attack_swing = 0.8f;
    if (i % 10 == 5) {
      pose.dying = 1;
      pose.fall = 0.5f;
      pose.alpha = 0.6f;
    }
    creatures.push_back({&defs[i % defs.size()], 40.0f + 60.0f * static_cast<float>(i % 20),
                         60.0f + 110.0f * static_cast<float>(i / 20), 0.63f * static_cast<float>(i), pose});
  }
  shapes::ShapeList& list = shapes::shape_list();
  for (auto _ : state) {
    for (const Placed& c : creatures) client::draw_creature(*c.def, c.x, c.y, c.facing, 48, c.pose, 1.25f);
    benchmark::DoNotOptimize(list.vertices.data());
    shapes::clear_shape_list(list);
  }
  (void)shapes::take_texture_requests();
}
BENCHMARK(BM_HundredCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace
