// A frame's worth of creatures: 100 of mixed kinds, facings and poses, ten
// of them fading through the offscreen target. Goal: under 1.5 ms a frame.
// And the longest bodies drawn whole, link by link as the world draws a
// living one: a 16-link gravelmaw and a 16-link serpent. Goal: each under
// 150 µs.
// The fauna gallery's walking grid: the six wallow creatures in eight
// facings, standing and walking, 96 in all at 40 pixels a tile. Goal: under
// 3 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "client/art/monsters/bodies.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm;

// Times the drawing of creatures from scenes laid out in full before the timed loop starts, so
// that only drawing and emptying the shared shape list are measured. Two benchmarks build a vector
// of placed creatures, each pointing at a definition made here, and replay it through
// draw_creature; the other two send one winding row of link positions to draw_creature_links.
// Every value is computed from an index, with no randomness, so each pass draws the same scene.
// Each pass must end with the list cleared, or shapes would pile up from one to the next.
game::MonsterDef monster(const char* key, std::vector<game::RawLink> body = {game::RawLink{}}) {
  game::MonsterDef def;
  def.key = key;
  def.body = std::move(body);
  return def;
}

struct Placed {
  // Not owned: the definitions must stay alive and unmoved for as long as the placed creatures are
  // drawn.
  const game::MonsterDef* def;
  float x, y, facing;
  game::CreaturePose pose;
};

void BM_HundredCreatures(benchmark::State& state) {
  game::RawLink second;
  second.behind = 1;
  // Chicken and cow stand in twice to weigh the mix: over 100 creatures the six slots give 34
  // chickens, 34 cows, 16 wyverns and 16 serpents.
  const std::array defs{monster("chicken"), monster("cow"), monster("chicken"), monster("cow"),
                        monster("wyvern"), monster("great_serpent", {game::RawLink{}, second})};
  std::vector<Placed> creatures;
  for (std::size_t i = 0; i < 100; ++i) {
    game::CreaturePose pose;
    // Since 3 divides the six slots, the walkers are those in slots 1 and 4, cows and wyverns. The
    // three conditions are independent, so poses can combine: creature 25 is both walking and
    // dying.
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
    // Twenty to a row; i / 20 must stay an integer division to give the row. Creature 47 lands in
    // column 7 of row 2, at (460, 280).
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

// Sixteen links winding along a trail a tile apart, at 48 pixels a tile.
void draw_sixteen_links(benchmark::State& state, client::CreatureKind kind) {
  std::vector<shapes::Point> positions;
  for (int i = 0; i < 16; ++i) {
    const float step = static_cast<float>(i);
    // The first link is at x = 900 and the last at 180. The step of 48 has to agree with tile_px
    // below for the links to be a tile apart along x.
    positions.push_back({900.0f - 48.0f * step, 360.0f + 30.0f * std::sin(0.8f * step)});
  }
  client::PartsMotion motion;
  motion.tile_px = 48;
  motion.moving = 1;
  motion.walk_phase = 2.4f;
  motion.attack_swing = 0.6f;
  motion.clock = 1.25f;
  shapes::ShapeList& list = shapes::shape_list();
  for (auto _ : state) {
    client::draw_creature_links(positions, {}, kind, 0.2f, motion);
    benchmark::DoNotOptimize(list.vertices.data());
    shapes::clear_shape_list(list);
  }
}

// The kind is a bare number here and in the serpent's benchmark, so both must follow any
// renumbering of the kinds.
void BM_GravelmawSixteenLinks(benchmark::State& state) { draw_sixteen_links(state, 8); }
BENCHMARK(BM_GravelmawSixteenLinks)->Unit(benchmark::kMicrosecond);

void BM_SerpentSixteenLinks(benchmark::State& state) { draw_sixteen_links(state, 5); }
BENCHMARK(BM_SerpentSixteenLinks)->Unit(benchmark::kMicrosecond);

void BM_FaunaWalkingGrid(benchmark::State& state) {
  struct Pair {
    const char *a, *b;
    float y, dy;
  };
  constexpr std::array<Pair, 3> pairs{{{"grumbleback", "thistlewisp", 0.95f, 1.35f},
                                       {"dungrumbler", "mossbuck", 4.55f, 1.75f},
                                       {"inkcap", "loghermit", 8.0f, 1.45f}}};
  constexpr float pi = 3.14159265f;
  constexpr std::array<float, 8> facings{3 * pi / 2, 7 * pi / 4, 0, pi / 4, pi / 2, 3 * pi / 4, pi, 5 * pi / 4};
  constexpr float tile = 40;
  std::vector<game::MonsterDef> defs;
  // All six definitions are pushed before any address is taken below, because a growing vector may
  // move its elements. The order a, b is what makes 2 * row + side find the right one.
  for (const Pair& p : pairs) {
    defs.push_back(monster(p.a));
    defs.push_back(monster(p.b));
  }
  std::vector<Placed> creatures;
  for (std::size_t row = 0; row < pairs.size(); ++row) {
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t i = 0; i < facings.size(); ++i) {
        // Columns are 1.7 tiles apart; the left block spans 0.8 to 12.7 tiles and the right one
        // starts at 14.4, so they do not overlap.
        const float x = static_cast<float>(i) * 1.7f + (side == 0 ? 0.8f : 14.4f);
        game::CreaturePose walking;
        walking.moving = 1;
        walking.walk_phase = static_cast<float>(i) * 0.13f + 2 * 1.25f;
        const game::MonsterDef* def = &defs[2 * row + side];
        creatures.push_back({def, x * tile, pairs[row].y * tile, facings[i], {}});
        creatures.push_back({def, x * tile, (pairs[row].y + pairs[row].dy) * tile, facings[i], walking});
      }
    }
  }
  shapes::ShapeList& list = shapes::shape_list();
  for (auto _ : state) {
    for (const Placed& c : creatures) client::draw_creature(*c.def, c.x, c.y, c.facing, tile, c.pose, 1.25f);
    benchmark::DoNotOptimize(list.vertices.data());
    shapes::clear_shape_list(list);
  }
  state.counters["creatures"] = static_cast<double>(creatures.size());
  // One more frame outside the timing, since the loop leaves the list empty and there would be no
  // vertices to count.
  for (const Placed& c : creatures) client::draw_creature(*c.def, c.x, c.y, c.facing, tile, c.pose, 1.25f);
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
  shapes::clear_shape_list(list);
}
BENCHMARK(BM_FaunaWalkingGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
