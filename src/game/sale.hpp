#pragma once
// Selling pack items to a person who buys them.
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "game/content/defs.hpp"
#include "game/refusals.hpp"
#include "game/state/inventory.hpp"

namespace dm::game {

struct SoldStack {
  std::uint64_t slot = 0;
  const ItemDef* item = nullptr;
  std::uint64_t count = 0;
  friend bool operator==(const SoldStack&, const SoldStack&) = default;
};

enum class SaleLineKind : std::uint8_t { Gave, Got };

struct SaleLine {
  SaleLineKind kind = SaleLineKind::Gave;
  const ItemDef* item = nullptr;
  std::uint64_t count = 0;
  friend bool operator==(const SaleLine&, const SaleLine&) = default;
};

// On success the pack holds the result; on a refusal it is unchanged.
[[nodiscard]] std::expected<std::vector<SaleLine>, Refusal> sell_to_npc(Inventory& pack, const NpcDef& npc,
                                                                       std::span<const SoldStack> sold);

}  // namespace dm::game
