// One busy world tick: 200 players and 300 monsters in sight (a third of
// them three-link serpents), everyone a step further each tick, and 400
// events of blows, shots, XP, items and trade news.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../../tests/client/session/updates/world_fixture.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/content/catalog.hpp"

namespace {

using namespace dm;
using namespace dm::client;
using namespace dm::client::testing_world;
namespace e = game::world_event;

// The player's own figure counts as one of these: index 0 is OWN, so a header lists 199 others.
// Health is set from the index through an 8-bit cast, so a count above 256 would wrap.
constexpr std::uint32_t PLAYERS = 200;
constexpr std::uint32_t MONSTERS = 300;
constexpr std::uint32_t EVENTS = 400;

game::PlayerId player_id(std::uint32_t i) { return i == 0 ? OWN : game::PlayerId{i + 1, 1}; }

// Only the parity of the tick moves anything, so two headers, one even and one odd, are enough to
// keep figures shifting back and forth between updates.
WorldHeader busy_header(std::uint64_t tick) {
  const auto step = static_cast<std::uint16_t>(tick % 2);
  WorldHeader h = header_at(tick, {static_cast<std::uint16_t>(96 + step), 96, 0});
  h.hitpoints = 40;
  h.skills = {{game::Skill::Melee, 5000}, {game::Skill::Mining, 900}};
  for (std::uint32_t i = 1; i < PLAYERS; ++i) {
    // On odd ticks a player stands 0, 1 or 2 tiles further east by i % 3. Player 41 is at x 61,
    // then 63, in row 61; player 42 stays at 62.
    HeaderPlayer p = player(player_id(i), {static_cast<std::uint16_t>(60 + i % 40 + step * (i % 3)),
                                           static_cast<std::uint16_t>(60 + i / 40), 0});
    p.name = "player" + std::to_string(i);
    p.health = static_cast<std::uint8_t>(i);
    h.players.push_back(std::move(p));
  }
  for (std::uint32_t i = 0; i < MONSTERS; ++i) {
    const bool serpent = i % 3 == 0;
    HeaderMonster m = monster(1000 + i, serpent ? SERPENT : COW,
                              {static_cast<std::uint16_t>(110 + i % 30 + step), static_cast<std::uint16_t>(70 + i / 30 * 2), 0},
                              5 + i % 5);
    if (serpent) {
      m.trail.steps = {6, 6, 8, 8, 8, 8, 8, 8};
      m.trail.count = 2;
      m.facing = 2;
    }
    h.monsters.push_back(m);
  }
  return h;
}

// Ids wrap at the same counts busy_header uses, so each event names figures present in the header:
// i = 301 gives player index 101 and monster 1001.
std::vector<game::WorldEvent> busy_events() {
  std::vector<game::WorldEvent> events;
  // Each pass adds exactly one event, so the 400 split evenly into 50 of each of the eight kinds.
  for (std::uint32_t i = 0; events.size() < EVENTS; ++i) {
    const FighterKey someone{player_id(i % PLAYERS)};
    const FighterKey beast{1000 + i % MONSTERS};
    switch (i % 8) {
      case 0: events.push_back(e::Hit{someone, beast, i % 7}); break;
      case 1: events.push_back(e::Shot{someone, beast, &game::items::bronze_arrows}); break;
      case 2: events.push_back(e::Hit{beast, someone, 1}); break;
      case 3: events.push_back(e::Shot{beast, someone, nullptr}); break;
      // Here i is 4, 12, 20 and so on, so the two skills alternate, and both are in the header's
      // skill list.
      case 4: events.push_back(e::XpGained{i % 16 < 8 ? game::Skill::Melee : game::Skill::Mining, 12}); break;
      case 5: events.push_back(e::ItemsGained{&game::items::iron_bar, 1}); break;
      case 6: events.push_back(e::PlayerLevelledUp{player_id(i % PLAYERS)}); break;
      default: events.push_back(e::TradeNews{game::trade_stage::NoRoom{player_id(1)}}); break;
    }
  }
  return events;
}

void BM_ApplyWorldUpdate(benchmark::State& bench) {
  // One session takes every update, so what earlier ticks leave in it carries over into later
  // ones.
  SessionState s = grass_session();
  const std::vector<game::WorldEvent> events = busy_events();
  const WorldHeader even = busy_header(0);
  const WorldHeader odd = busy_header(1);
  std::uint64_t tick = 1000;
  for (auto _ : bench) {
    // A header arrives moved out of its decoded message, so copying it here
    // is the benchmark's own set-up and stays out of the time.
    bench.PauseTiming();
    WorldHeader h = tick % 2 == 0 ? even : odd;
    // The copy still holds tick 0 or 1; the running tick replaces it so that updates keep
    // advancing.
    h.tick = tick;
    s.display_tick = static_cast<double>(tick) - 1.0;
    bench.ResumeTiming();
    apply_world_update(s, std::move(h), events);
    ++tick;
    benchmark::DoNotOptimize(s.fights.shots.data());
  }
}
BENCHMARK(BM_ApplyWorldUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
