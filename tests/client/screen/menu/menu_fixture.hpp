#pragma once
// The playing session on one loaded sector of grass, and helpers that put
// things on tiles.
#include <cstdint>
#include <string>
#include <vector>

#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/widgets/menu_option.hpp"
#include "game/content/catalog.hpp"

namespace dm::client::testing_menu {

using testing_motion::HERE;
using testing_motion::OWN;
using testing_motion::playing;
inline constexpr game::PlayerId BOB{2, 7};

inline std::size_t cell(Tile t) { return std::size_t{t.y} % 64 * 64 + std::size_t{t.x} % 64; }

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
