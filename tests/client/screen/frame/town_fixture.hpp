#pragma once
// The busy town: the town gallery's map as the world's sector, 50 people and
// 30 creatures walking and fighting in it through two world updates, piles
// on the ground, a full pack and the market window open at the broker's.
#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/gallery/town.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/mirror/mirror_tiles.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing_town {

using namespace testing_world;

inline constexpr Tile TOWN_OWN{33, 15, 0};
inline constexpr std::uint32_t TOWN_PEOPLE = 50;
inline constexpr std::uint32_t TOWN_CREATURES = 30;
inline constexpr std::uint32_t TOWN_FIGHTS = 15;  // the first creatures, each at a person's side
inline constexpr std::uint32_t FIRST_CREATURE = 2000;
inline constexpr float TOWN_W = 1280, TOWN_H = 720;

// The frame context and the list, as the program's frame sets them, with
// the pointer at `pointer`.
inline void begin_town_frame(shapes::Point pointer) {
  shapes::set_screen_size(TOWN_W, TOWN_H);
  shapes::set_frame_clock(12.5, pointer);
  shapes::set_view_scale(shapes::Explicit{TOWN_W, TOWN_H, 1});
  update_glyph_atlases(TOWN_W, TOWN_H);
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  list.allow_references = true;
  shapes::push_set_target(list, 0, 0, shapes::Rect{0, 0, TOWN_W, TOWN_H});
  shapes::set_clip_rect(shapes::ClipRect{});
}

// The town gallery's map as sector (0, 0): its ground (grass past its
// edge), decor, walls, passages and stall keepers.
inline game::Sector town_sector() {
  const game::Sketch map = town_gallery_map();
  game::Sector s = testing_mirror::empty_sector(SectorKey{0, 0, 0});
  const game::Area* area = map.map.area(0);
  if (area == nullptr) throw std::runtime_error("the town has no ground");
  for (std::uint16_t y = 0; y < area->level.height && y < 64; ++y)
    for (std::uint16_t x = 0; x < area->level.width && x < 64; ++x)
      s.ground[y * 64u + x] = map.map.ground_at(Tile{x, y, 0});
  s.nodes = map.nodes;
  s.people = map.people;
  s.stations = map.stations;
  s.decor = map.decor;
  s.walls = map.walls;
  s.passages = map.passages;
  return s;
}

inline game::PlayerId town_person(std::uint32_t i) { return game::PlayerId{i + 2, 1}; }

// Where the town's people and creatures stand at tick 1000 and 1001: every
// odd person and every loose creature a tile further east at 1001, so that a
// frame between the two ticks finds them walking; each fighting creature
// stands south of an even, standing person.
inline Tile town_person_tile(std::uint32_t i, std::uint64_t tick) {
  const auto step = static_cast<std::uint16_t>(tick > 1000 && i % 2 == 1 ? 1 : 0);
  return Tile{static_cast<std::uint16_t>(24 + i % 10 * 2 + step), static_cast<std::uint16_t>(9 + i / 10 * 2), 0};
}
inline Tile town_creature_tile(std::uint32_t j, std::uint64_t tick) {
  if (j < TOWN_FIGHTS) {
    const Tile p = town_person_tile(2 * j, tick);
    return Tile{p.x, static_cast<std::uint16_t>(p.y + 1), 0};
  }
  const auto step = static_cast<std::uint16_t>(tick > 1000 ? 1 : 0);
  return Tile{static_cast<std::uint16_t>(24 + (j - TOWN_FIGHTS) * 2 % 20 + step),
              static_cast<std::uint16_t>(19 + (j - TOWN_FIGHTS) / 10), 0};
}

inline WorldHeader town_header(std::uint64_t tick) {
  WorldHeader h = header_at(tick, TOWN_OWN);
  const std::span<const game::ItemDef* const> gear = game::gear_by_skill(game::Skill::Melee);
  for (std::uint32_t i = 0; i < TOWN_PEOPLE; ++i) {
    HeaderPlayer p = player(town_person(i), town_person_tile(i, tick));
    p.name = "Towner" + std::to_string(i);
    // Half of them in some of the melee gear.
    for (std::size_t k = i; i % 2 == 0 && k < gear.size(); k += 5)
      if (gear[k]->equip != nullptr) p.worn.worn[static_cast<std::size_t>(gear[k]->equip->part)] = gear[k];
    if (i < 2 * TOWN_FIGHTS && i % 2 == 0) p.health = static_cast<std::uint8_t>(120 + i);
    h.players.push_back(std::move(p));
  }
  for (std::uint32_t j = 0; j < TOWN_CREATURES; ++j)
    h.monsters.push_back(monster(FIRST_CREATURE + j, j % 3 == 0 ? SERPENT : COW, town_creature_tile(j, tick), 6));
  return h;
}

// A blow each way between every fighting creature and its person.
inline std::vector<game::WorldEvent> town_blows() {
  std::vector<game::WorldEvent> blows;
  for (std::uint32_t j = 0; j < TOWN_FIGHTS; ++j) {
    const game::Fighter person = town_person(2 * j), creature = FIRST_CREATURE + j;
    blows.push_back(game::world_event::Hit{person, creature, 1 + j % 3});
    blows.push_back(game::world_event::Hit{creature, person, j % 2});
  }
  return blows;
}

// Of every material, a pile: the pack's and the ground's items.
inline std::vector<const game::ItemDef*> town_items() {
  std::vector<const game::ItemDef*> items;
  for (const game::ItemDef* item : game::material_items()) items.push_back(item);
  for (const game::ItemDef* item : game::gear_by_skill(game::Skill::Ranged)) items.push_back(item);
  return items;
}

// The town through the updates the session applies: two ticks of the 50
// people and 30 creatures, with blows in both; 40 piles on the ground, a
// full pack, the market window open at the broker's and the pack shown in
// the side panel. The display clock stands half-way between the two ticks.
inline SessionState busy_town_session() {
  SessionState s = grass_session();
  forget_sector(*s.world, SectorKey{0, 0, 0});
  if (!apply_sector(*s.world, town_sector())) throw std::runtime_error("the town sector is refused");
  const std::vector<const game::ItemDef*> items = town_items();
  s.world->pack.assign(28, std::nullopt);
  for (std::size_t k = 0; k < s.world->pack.size(); ++k)
    s.world->pack[k] = game::ItemStack{items[k % items.size()], 1 + k % 4};
  for (std::uint64_t tick : {1000, 1001}) {
    apply_motion_clock(s, tick);
    apply_world_update(s, town_header(tick), town_blows());
    s.now += NOMINAL_TICK;
  }
  for (std::uint32_t i = 0; i < 40; ++i) {
    GroundItem g;
    g.tile = Tile{static_cast<std::uint16_t>(25 + i % 10 * 2), static_cast<std::uint16_t>(10 + i / 10 * 2), 0};
    g.item = items[(i * 7) % items.size()];
    g.id = 5000 + i;
    g.count = 1 + i % 3;
    s.world->ground_items.push_back(g);
  }
  s.world->header.ground_pile_count = 40;
  const auto broker = std::find_if(s.world->npcs.begin(), s.world->npcs.end(),
                                   [](const NpcEntry& n) { return n.npc == &game::npcs::broker; });
  if (broker == s.world->npcs.end()) throw std::runtime_error("the town has no broker");
  s.bank = BankTabs{{{&game::items::coins, 12'345}, {&game::items::logs, 40}}};
  s.market_panel.session.emplace();
  s.market_panel.session->broker = broker->id;
  s.side_tab = SideTab::Inventory;
  s.now = s.last_tick_time + 0.58 * s.smoothed_tick_interval;
  s.display_tick = 1000.5;
  return s;
}

}  // namespace dm::client::testing_town
