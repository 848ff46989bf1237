#pragma once
// Every decor definition's category and its kind within it, and the
// footprint a placed piece covers. Matching is by the definition's address.
#include <cstdint>

#include "game/content/defs.hpp"
#include "game/state/shape.hpp"

namespace dm::client {

enum class DecorCategory : std::uint8_t {
  Square,
  Market,
  Bank,
  Forge,
  Tavern,
  Walls,
  Houses,
  Signs,
  Archery,
  Mine,
  Dormeur,
  Harbour,
  Farm,
  Foothills,
  Street,
  Curio,
  Study,
  Wallow,
  None,  // in no table: draws nothing
};

// The position of a piece within its category, from 0.
using DecorKind = std::uint8_t;

struct DecorClass {
  DecorCategory category = DecorCategory::None;
  DecorKind kind = 0;
  friend constexpr bool operator==(const DecorClass&, const DecorClass&) = default;
};

// A definition in no table gives (None, 6).
DecorClass classify_decor(const game::DecorDef& def);

// Tiles across and down after the rotation; odd quarter turns swap them.
struct DecorFootprint {
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  friend constexpr bool operator==(const DecorFootprint&, const DecorFootprint&) = default;
};

DecorFootprint decor_footprint(const game::Shape& shape, std::uint8_t rotation);

}  // namespace dm::client
