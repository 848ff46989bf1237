#pragma once
// A session with a small world for the motion tests: one level, the player
// {1, 1}, and helpers that place players, people and stations.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "client/session/mirror/mirror_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing_motion {

inline game::ItemStack stack(const game::ItemDef& item, std::uint64_t count = 1) { return {&item, count}; }

inline constexpr game::PlayerId OWN{1, 1};

// A pack as text, "-" for an empty slot: stacks have no equality of their own.
inline std::string pack_text(const game::Inventory& pack) {
  std::string out;
  for (const auto& slot : pack) {
    if (!out.empty()) out += ", ";
    out += slot ? std::string(slot->item->key) + " x" + std::to_string(slot->count) : std::string("-");
  }
  return out;
}

inline SessionState session_with_world(std::uint64_t tick = 100) {
  SessionState s = new_session_state();
  WorldHeader header;
  header.tick = tick;
  s.world = testing_mirror::mirror_for(testing_mirror::level_of(0, 0, 0), std::move(header));
  s.display_tick = static_cast<double>(tick);
  return s;
}

inline HeaderPlayer& add_player(SessionState& s, game::PlayerId id, Tile tile, std::string name = "someone") {
  HeaderPlayer p;
  p.id = id;
  p.tile = tile;
  p.name = std::move(name);
  return s.world->header.players.emplace_back(std::move(p));
}

// Ids grow with the list, so it stays sorted.
inline NpcEntry& add_npc(SessionState& s, const game::NpcDef& npc, const game::OutfitDef& look, Tile tile,
                         std::uint8_t rotation = 0, bool roams = false) {
  NpcEntry e;
  e.id = 1000 + s.world->npcs.size();
  e.npc = &npc;
  e.look = &look;
  e.tile_xy = pack_xy(tile);
  e.level = tile.level;
  e.rotation = rotation;
  e.roams = roams;
  return s.world->npcs.emplace_back(e);
}

inline void add_station(WorldMirror& m, const game::StationDef& station, Tile tile) {
  const std::uint64_t id = 5000 + m.stations.size();
  m.stations.push_back(StationEntry{&station, id, tile.x, tile.y, tile.level, 0});
  m.stations_by_tile.insert_or_assign(tile, id);
}

// Playing, with knives and sinew in the pack (slots 1, 3, 4, 6) and 30 logs
// and 12 sinew in the bank's two tabs.
inline SessionState playing_with_bank() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.slots[1] = game::ItemStack{&game::items::knife, 1};
  view.slots[3] = game::ItemStack{&game::items::sinew, 5};
  view.slots[4] = game::ItemStack{&game::items::knife, 1};
  view.slots[6] = game::ItemStack{&game::items::sinew, 4};
  view.bank = {{{&game::items::logs, 30}}, {{&game::items::sinew, 12}}};
  state.inventory_view.view = std::move(view);
  return state;
}

inline constexpr Tile HERE{10, 10, 0};

// Playing on one loaded sector of grass that the caller may fill first, the
// player standing at HERE as "Me".
inline SessionState playing(const game::Sector& sector = testing_mirror::empty_sector(SectorKey{0, 0, 0})) {
  SessionState s = session_with_world();
  s.phase = session_phase::Playing{};
  if (!apply_sector(*s.world, sector)) throw std::runtime_error("the test sector is refused");
  add_player(s, OWN, HERE, "Me");
  s.world->header.own_name = "Me";
  return s;
}

}  // namespace dm::client::testing_motion
