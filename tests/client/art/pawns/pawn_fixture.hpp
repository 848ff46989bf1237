/*
 * Builds a dressed person and puts gear on it; both helpers store only addresses, so the outfit
 * and every item must outlive the figure that uses them.
 */
#pragma once
// People built by hand for the figure tests.
#include <cstddef>

#include "game/content/catalog.hpp"
#include "game/figures.hpp"

namespace dm::client::testing_pawns {

inline game::Roamer dressed(const game::OutfitDef& outfit, float facing = 1.5707964f) {
  game::Roamer r;
  r.kind = game::PersonKind::Dressed;
  r.outfit = &outfit;
  r.facing = facing;
  return r;
}

inline void wear(game::Roamer& r, game::EquipPart part, const game::ItemDef& item) {
  r.worn.worn[static_cast<std::size_t>(part)] = &item;
}

}  // namespace dm::client::testing_pawns
