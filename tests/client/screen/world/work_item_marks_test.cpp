// What the player makes at a station, as the world update tells it: the
// items gained fly from the station to the player, with a dust puff when the
// making failed, on the station's own level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/world/world_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "game/content/catalog.hpp"
#include "game/engine/body.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace e = game::world_event;
namespace items = game::items;

struct WorkFlight {
  ItemFlightKind kind;
  const game::ItemDef* item;
  std::uint64_t count;
  const game::StationDef* station;
  Tile tile;
  friend bool operator==(const WorkFlight&, const WorkFlight&) = default;
};

std::string work_text(const std::vector<WorkFlight>& flights) {
  std::string out;
  for (const WorkFlight& f : flights)
    out += std::to_string(static_cast<int>(f.kind)) + " " + std::string(f.item->key) + " x" + std::to_string(f.count) +
           " at " + std::to_string(f.tile.x) + "," + std::to_string(f.tile.y) + " on " + std::to_string(f.tile.level) +
           "; ";
  return out;
}

constexpr std::uint64_t FURNACE_ID = 500;

// The fixture moved to `level`, the player at work facing a furnace on the
// tile east of it; the next update carries `events`, and the world scene is
// drawn at its tick.
std::vector<WorkFlight> flown_at_work(const std::vector<game::WorldEvent>& events, std::uint16_t level) {
  SessionState s = fixture();
  WorldMirror& m = *s.world;
  m.current_level = testing_mirror::level_of(level, 0, 0);
  m.header.own_tile.level = level;
  for (HeaderPlayer& p : m.header.players) p.tile.level = level;
  const Tile furnace{101, 100, level};
  m.stations.push_back(StationEntry{&game::stations::furnace, FURNACE_ID, furnace.x, furnace.y, level, 0});
  m.stations_by_tile.insert_or_assign(furnace, FURNACE_ID);
  HeaderPlayer& me = m.header.players.front();
  me.facing = game::direction_between(me.tile, furnace);
  next_update(s, events);
  s.display_tick = static_cast<double>(s.world->header.tick);
  const game::EmptyTileSource tiles;
  const WorldScene scene = world_scene(s, view_over({100, 100, level}), tiles, 0.0f);
  std::vector<WorkFlight> out;
  for (const ItemFlight& f : scene.contents.item_flights) out.push_back({f.kind, f.item, f.count, f.station, f.tile});
  return out;
}

TEST(WorkItemMarks, WhatTheWorkGivesFliesFromTheStationOnItsLevel) {
  const e::ItemsGained bar{&items::iron_bar, 1};
  const e::XpGained smithing{game::Skill::Smithing, 12};
  using K = ItemFlightKind;
  struct Case {
    const char* name;
    std::vector<game::WorldEvent> events;
    std::uint16_t level;
    std::vector<WorkFlight> flown;
  };
  const auto from_furnace = [](K kind, std::uint16_t level) {
    return std::vector<WorkFlight>{{kind, &items::iron_bar, 1, &game::stations::furnace, Tile{101, 100, level}}};
  };
  const std::vector<Case> cases = {
      {"a bar made", {smithing, bar}, 0, from_furnace(K::Gathered, 0)},
      {"a bar made on an upper level", {smithing, bar}, 2, from_furnace(K::Gathered, 2)},
      {"a failed make puffs dust, its XP or not", {e::MakeFailed{}, smithing, bar}, 0,
       from_furnace(K::GatheredDusty, 0)},
      {"a failed make on an upper level", {bar, e::MakeFailed{}}, 1, from_furnace(K::GatheredDusty, 1)},
      {"map-making's XP is no work's yield", {e::XpGained{game::Skill::Cartography, 5}, bar}, 0, {}},
      {"items without XP or a failure", {bar}, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<WorkFlight> flown = flown_at_work(c.events, c.level);
    EXPECT_EQ(flown, c.flown) << c.name << ": " << work_text(flown);
  }
}

}  // namespace
}  // namespace dm::client
