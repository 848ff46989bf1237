#pragma once
// The client's replay of the make rule for one make: on a copy of the
// player's experience, pack and worn items it says whether the server would
// accept it, and what would change. The session is never touched.
#include <cstdint>
#include <expected>
#include <vector>

#include "client/session/motion/inventory_view.hpp"
#include "game/content/defs.hpp"
#include "game/refusals.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

enum class MakeEffectKind : std::uint8_t { InputTaken = 0, OutputGiven = 1, XpGained = 2, LevelReached = 3 };

struct MakeEffect {
  MakeEffectKind kind = MakeEffectKind::InputTaken;
  const game::ItemDef* item = nullptr;  // inputs and outputs
  std::uint64_t count = 0;
  game::Skill skill{};      // experience and levels
  std::uint32_t amount = 0;  // experience gained
  std::uint8_t level = 0;    // the level reached
  friend bool operator==(const MakeEffect&, const MakeEffect&) = default;
};

// The effects in order, or the first refusal met.
using MakeOutcome = std::expected<std::vector<MakeEffect>, game::Refusal>;

// `xp` is the player's experience per skill, already summed and capped.
MakeOutcome tally_items(const SkillXp& xp, const game::RecipeDef& recipe, const game::Inventory& pack,
                        const game::Equipment& worn);

// The same replay on a working copy the caller keeps: on success it holds
// the pack after the make (piles the server would not hold emptied first).
MakeOutcome tally_items_on(const SkillXp& xp, const game::RecipeDef& recipe, game::Inventory& working,
                           const game::Equipment& worn);

}  // namespace dm::client
