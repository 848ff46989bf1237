// The options of every tile of a crowded sector: 500 things on 64 x 64
// tiles (the generator's nodes, people, stations and decor, then players,
// monsters and ground items up to the count). One iteration is one tile.
#include <benchmark/benchmark.h>

#include "client/screen/menu/options.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace {

using namespace dm;
using namespace dm::client;

SessionState crowded() {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  const game::Sector sector = testing_mirror::full_sector(7, SectorKey{0, 0, 0});
  // What the generator made counts towards the 500, so the loop below only fills the gap. The
  // player "Me" is not in the count.
  std::size_t things = sector.nodes.size() + sector.people.size() + sector.stations.size() + sector.decor.size();
  (void)apply_sector(*s.world, sector);
  testing_motion::add_player(s, game::PlayerId{1, 1}, Tile{32, 32, 0}, "Me");
  game::Monster rat;
  rat.name = "Rat";
  rat.body = game::plain_body();
  s.world->monster_kinds.push_back(rat);
  std::uint32_t n = 0;
  const auto items = game::material_items();
  while (things < 500) {
    // Both factors are odd, so 64 steps in a row give 64 different tiles and then the pattern
    // repeats. As 64 % 3 is 1, the next thing on a tile is of another sort: n = 6 puts a player on
    // (30, 2) and n = 70 a monster.
    const Tile t{static_cast<std::uint16_t>(n * 37 % 64), static_cast<std::uint16_t>(n * 11 % 64), 0};
    switch (n % 3) {
      case 0:
        // Numbers from 100 up keep these players apart from "Me", who has 1.
        testing_motion::add_player(s, game::PlayerId{100 + n, 1}, t, "p" + std::to_string(n));
        break;
      case 1: {
        HeaderMonster m;
        m.id = n;
        m.tile = t;
        s.world->header.monsters.push_back(m);
        break;
      }
      default: {
        GroundItem g;
        g.tile = t;
        // The remainder needs at least one material item in the list.
        g.item = items[n % items.size()];
        g.id = n;
        g.count = 1;
        s.world->ground_items.push_back(g);
        break;
      }
    }
    ++n;
    ++things;
  }
  return s;
}

void BM_MenuOptionsAtEveryTile(benchmark::State& bench) {
  const SessionState s = crowded();
  std::uint32_t tile = 0;
  for (auto _ : bench) {
    // Walks the sector row by row: 64 gives (0, 1), and 4096 starts again at (0, 0). Crowded and
    // empty tiles are averaged together, so the figure settles only over many full rounds.
    const Tile t{static_cast<std::uint16_t>(tile % 64), static_cast<std::uint16_t>(tile / 64 % 64), 0};
    benchmark::DoNotOptimize(menu_options_at(s, t));
    ++tile;
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_MenuOptionsAtEveryTile);

}  // namespace
