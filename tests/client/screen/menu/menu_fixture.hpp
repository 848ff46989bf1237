#pragma once
// A playing session on one loaded sector of grass, the player standing at
// (10, 10) as "Me", and helpers that put things on tiles.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/screen/menu/menu_option.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing_menu {

using testing_motion::OWN;
inline constexpr game::PlayerId BOB{2, 7};
inline constexpr Tile HERE{10, 10, 0};

inline std::size_t cell(Tile t) { return std::size_t{t.y} % 64 * 64 + std::size_t{t.x} % 64; }

// The session over a sector that the caller may fill first.
inline SessionState playing(const game::Sector& sector = testing_mirror::empty_sector(SectorKey{0, 0, 0})) {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  if (!apply_sector(*s.world, sector)) throw std::runtime_error("the test sector is refused");
  testing_motion::add_player(s, OWN, HERE, "Me");
  s.world->header.own_name = "Me";
  return s;
}

inline void add_ground(SessionState& s, std::uint64_t id, const game::ItemDef& item, Tile tile, std::uint64_t count = 1) {
  GroundItem g;
  g.tile = tile;
  g.item = &item;
  g.id = id;
  g.count = count;
  s.world->ground_items.push_back(g);
}

// The variants of a list by their number, for failure messages.
inline std::string variants(const std::vector<MenuOption>& options) {
  std::string out;
  for (const MenuOption& o : options) out += std::to_string(o.index()) + " ";
  return out;
}

}  // namespace dm::client::testing_menu
