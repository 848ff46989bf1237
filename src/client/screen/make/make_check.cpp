/*
 * Replays one make as a chain of steps on an inventory copy: skill levels, tool, inputs out,
 * outputs in, experience added. The first step that fails decides the refusal, so their order is
 * part of the result. Outputs go in after the inputs have left, which lets a slot emptied by an
 * input serve as room for an output.
 */
#include "client/screen/make/make_check.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "base/numeric.hpp"
#include "client/session/requirements.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

// Ceiling on total experience after the gain. The XpGained effect still carries the recipe's full
// amount.
constexpr std::uint32_t XP_CAP = 1'000'000'000;

std::uint8_t level_in(const SkillXp& xp, game::Skill skill) {
  // A skill past the end of the table counts as 0 experience instead of reading out of bounds.
  const auto s = static_cast<std::size_t>(skill);
  return game::skill_level_for_xp(s < xp.size() ? xp[s] : 0);
}

// Piles the server would not hold (empty, or above the item's stack) count as empty.
void drop_unheld_piles(game::Inventory& pack) {
  for (auto& slot : pack)
    if (slot && (!slot->item || slot->count == 0 || slot->count > slot->item->max_stack)) slot.reset();
}

// From the last pile towards the first.
void take_from_pack(game::Inventory& pack, const game::ItemDef& item, std::uint64_t count) {
  for (auto slot = pack.rbegin(); slot != pack.rend() && count > 0; ++slot) {
    if (!*slot || (*slot)->item != &item) continue;
    // Taking 7 from piles of 5 and then 4 empties the last pile and leaves 2 in the first. The
    // caller has already checked that enough is held.
    const std::uint64_t take = std::min(count, (*slot)->count);
    (*slot)->count -= take;
    count -= take;
    if ((*slot)->count == 0) slot->reset();
  }
}

}  // namespace

MakeOutcome tally_items(const SkillXp& xp, const game::RecipeDef& recipe, const game::Inventory& pack,
                        const game::Equipment& worn) {
  game::Inventory copy = pack;
  return tally_items_on(xp, recipe, copy, worn);
}

MakeOutcome tally_items_on(const SkillXp& xp, const game::RecipeDef& recipe, game::Inventory& copy,
                           const game::Equipment& worn) {
  const game::ActionDef& action = recipe.action;
  const std::uint8_t own_level = level_in(xp, action.skill);
  if (own_level < action.level) return std::unexpected(game::Refusal::needs_level(action.skill, action.level, own_level));
  for (const game::Requirement& need : recipe.requires_) {
    const std::uint8_t have = level_in(xp, need.skill);
    if (have < need.level) return std::unexpected(game::Refusal::needs_level(need.skill, need.level, have));
  }

  // Done before the tool check and the counting, so neither relies on such a pile and its slot is
  // free for outputs.
  drop_unheld_piles(copy);
  if (action.tool)
    if (auto refusal = check_tool_at(own_level, action, copy, worn.worn)) return std::unexpected(*refusal);

  std::vector<MakeEffect> effects;
  for (const game::ItemStack& input : action.inputs) {
    // Counts what earlier inputs left: with 4 held, inputs of 3 and 2 of one item fail at the
    // second. A refusal from here on may leave the copy partly changed.
    if (game::held_count(copy, *input.item) < input.count)
      return std::unexpected(game::Refusal::needs_items(*input.item, input.count));
    take_from_pack(copy, *input.item, input.count);
    effects.push_back({MakeEffectKind::InputTaken, input.item, input.count});
  }
  for (const game::ItemStack& output : action.outputs) {
    if (game::put_into_pack(copy, *output.item, output.count) > 0)
      return std::unexpected(game::Refusal(game::RefusalKind::InventoryFull));
    effects.push_back({MakeEffectKind::OutputGiven, output.item, output.count});
  }

  const auto s = static_cast<std::size_t>(action.skill);
  const std::uint32_t before = s < xp.size() ? xp[s] : 0;
  // The saturating add keeps a huge sum from wrapping below the cap; 999,999,990 plus 25 ends at
  // 1,000,000,000.
  const std::uint32_t after = std::min(base::saturating_add(before, action.xp), XP_CAP);
  effects.push_back({.kind = MakeEffectKind::XpGained, .skill = action.skill, .amount = action.xp});
  const std::uint8_t new_level = game::skill_level_for_xp(after);
  if (new_level > game::skill_level_for_xp(before))
    effects.push_back({.kind = MakeEffectKind::LevelReached, .skill = action.skill, .level = new_level});
  return effects;
}

}  // namespace dm::client
