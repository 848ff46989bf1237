// A person's answer that takes or hands over items: the world update turns
// the items that changed hands into marks, and the world scene flies them
// between the player and the middle of the person's footprint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/world/world_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace e = game::world_event;
namespace items = game::items;

struct Flown {
  ItemFlightKind kind;
  const game::ItemDef* item;
  std::uint64_t count;
  Tile tile;
  friend bool operator==(const Flown&, const Flown&) = default;
};

std::string text(const std::vector<Flown>& flights) {
  std::string out;
  for (const Flown& f : flights)
    out += std::to_string(static_cast<int>(f.kind)) + " " + std::string(f.item->key) + " x" + std::to_string(f.count) +
           " at " + std::to_string(f.tile.x) + "," + std::to_string(f.tile.y) +
           " on " + std::to_string(f.tile.level) + "; ";
  return out;
}

// The fixture moved to `level`, with a person lying three tiles wide and
// two deep, turned once so that it lies two wide and three deep, at
// (96, 97), and a person of one tile beside it; the next update carries
// `events`, and the world scene is drawn at its tick.
std::vector<Flown> flown_after(const std::vector<game::WorldEvent>& events, std::uint16_t level = 0,
                               std::uint64_t* person = nullptr) {
  SessionState s = fixture();
  s.world->current_level = testing_mirror::level_of(level, 0, 0);
  s.world->header.own_tile.level = level;
  for (HeaderPlayer& p : s.world->header.players) p.tile.level = level;
  const NpcEntry& judge =
      testing_motion::add_npc(s, game::npcs::gardien, game::outfits::dormeur_judge, {96, 97, level}, 1);
  if (person != nullptr) *person = judge.id;
  testing_motion::add_npc(s, game::npcs::gardien, game::outfits::wool_robe, {104, 97, level});  // the next id
  next_update(s, events);
  s.display_tick = static_cast<double>(s.world->header.tick);
  const game::EmptyTileSource tiles;
  const WorldScene scene = world_scene(s, view_over({100, 100, level}), tiles, 0.0f);
  std::vector<Flown> out;
  for (const ItemFlight& f : scene.contents.item_flights) {
    EXPECT_EQ(f.actor_x, 100.0f) << "from or to where the player stands";
    EXPECT_EQ(f.actor_y, 100.0f);
    out.push_back({f.kind, f.item, f.count, f.tile});
  }
  return out;
}

std::uint64_t judge_id() {
  std::uint64_t id = 0;
  (void)flown_after({}, 0, &id);
  return id;
}

TEST(PersonItemMarks, WhatChangedHandsFliesBetweenThePlayerAndThePersonsMiddle) {
  const std::uint64_t judge = judge_id();
  const Tile middle{96, 98, 0};  // turned once: two wide, three deep
  const e::ItemsLost paid{&items::coins, 30};
  const e::ItemsGained bought{&items::knife, 1};
  const e::ItemsGained change{&items::coins, 2};
  struct Case {
    const char* name;
    std::vector<game::WorldEvent> events;
    std::vector<Flown> flown;
    std::uint16_t level = 0;  // where the player and the people stand
  };
  using K = ItemFlightKind;
  const std::vector<Case> cases = {
      {"a purchase: the price goes to the person, the goods come back, in event order",
       {paid, e::NpcAnswers{judge, game::NpcAnswer::Bought}, bought, change},
       {{K::Dropped, &items::coins, 30, middle}, {K::PickedUp, &items::knife, 1, middle},
        {K::PickedUp, &items::coins, 2, middle}}},
      {"a taking back", {e::NpcAnswers{judge, game::NpcAnswer::TakenBack}, e::ItemsLost{&items::knife, 1}},
       {{K::Dropped, &items::knife, 1, middle}}},
      {"a gift is no exchange", {e::NpcAnswers{judge, game::NpcAnswer::Gift}, bought}, {}},
      {"no room is no exchange", {e::NpcAnswers{judge, game::NpcAnswer::NoRoom}, bought}, {}},
      {"items without an answer", {paid, bought}, {}},
      {"an answer of someone not in view", {e::NpcAnswers{judge + 50, game::NpcAnswer::Bought}, bought}, {}},
      {"the first exchanging answer of a listed person decides",
       {e::NpcAnswers{judge + 50, game::NpcAnswer::Bought}, e::NpcAnswers{judge, game::NpcAnswer::Gift},
        e::NpcAnswers{judge, game::NpcAnswer::Bought}, e::NpcAnswers{judge + 1, game::NpcAnswer::Bought}, bought},
       {{K::PickedUp, &items::knife, 1, middle}}},
      {"the other person's answer", {e::NpcAnswers{judge + 1, game::NpcAnswer::Bought}, bought},
       {{K::PickedUp, &items::knife, 1, Tile{104, 97, 0}}}},
      {"a purchase on an upper level stays on it",
       {paid, e::NpcAnswers{judge, game::NpcAnswer::Bought}, bought},
       {{K::Dropped, &items::coins, 30, Tile{96, 98, 2}}, {K::PickedUp, &items::knife, 1, Tile{96, 98, 2}}},
       2},
  };
  for (const Case& c : cases) {
    const std::vector<Flown> flown = flown_after(c.events, c.level);
    EXPECT_EQ(flown, c.flown) << c.name << ": " << text(flown);
  }
}

}  // namespace
}  // namespace dm::client
