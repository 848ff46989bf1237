/*
 * Words a refusal for the player and works out whether the player holds a usable tool for an
 * action. check_tool finds the skill's level and hands over to check_tool_at, which returns
 * nothing when the action may go ahead and otherwise a refusal that requirement_text can word.
 * Nothing is kept between calls.
 */
#include "client/session/requirements.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

std::string_view name_of(const game::ItemDef* item) { return item ? std::string_view(item->name) : std::string_view(); }

// The game words a missing thing as "requires ..."; the player reads "Needs ...".
std::string with_needs(std::string text) {
  static constexpr std::string_view FROM = "requires";
  static constexpr std::string_view TO = "Needs";
  // The search resumes after the inserted word, so replaced text is not scanned again. The match
  // is case-sensitive.
  for (std::size_t at = text.find(FROM); at != std::string::npos; at = text.find(FROM, at + TO.size()))
    text.replace(at, FROM.size(), TO);
  return text;
}

}  // namespace

std::string requirement_text(const game::Refusal& refusal) {
  using K = game::RefusalKind;
  switch (refusal.kind) {
    case K::NeedsLevel: return fmt::format("Needs {} {}", game::skill_def(refusal.skill).name, refusal.level_needed);
    case K::NeedsItems: return fmt::format("Needs {} {}", refusal.count, name_of(refusal.item));
    case K::NeedsTool: {
      const std::string_view name = refusal.tool ? std::string_view(refusal.tool->name) : std::string_view();
      return fmt::format("Needs {} {}", game::article_for(name), name);
    }
    case K::WearNeedsLevel:
      return fmt::format("{} needs {} {}", name_of(refusal.item), game::skill_def(refusal.skill).name,
                         refusal.level_needed);
    // Keeps the game's own sentence and swaps only the verb, unlike the kinds above, which are
    // worded here from the refusal's fields.
    case K::NeedsItem: return with_needs(game::text(refusal));
    case K::InventoryFull: return "Inventory is full";
    // Naming each kind instead of using a default lets the compiler warn when a new one is not
    // handled. These all fall through to the game's text unchanged.
    case K::NoAmmunition: case K::WrongTool: case K::Depleted: case K::UnknownPlayer: case K::UnknownResource:
    case K::UnknownNpc: case K::UnknownStation: case K::UnknownPassage: case K::NotMadeHere:
    case K::NothingInSlot: case K::CannotChangeHands: case K::NotThereAnymore: case K::GroundFull: case K::Gone:
    case K::DoesNotTrade: case K::NotWanted: case K::TooFarAway: case K::NoLongerHere: case K::Busy:
    case K::NotWhileTrading: case K::NotTrading: case K::DoesNotDoThat: case K::NotInBank: case K::NotWearable:
    case K::NotEdible: case K::StillEating: case K::NotYourGrave: case K::UnknownQuest: case K::QuestNotOpen:
    case K::WrongAmmunition: case K::NotDuringDuel: case K::NotDuellingThem: case K::Locked: case K::NotInFight:
    case K::NotBreakable: case K::SaltMissed: case K::SaltSettling: case K::NothingToBear:
    case K::TooFarToCount: case K::NeedsCartography: case K::NoMap: case K::NoCommission:
    case K::CommissionUnfinished: case K::OnlyTornUp: case K::OnlySheetTornUp: break;
  }
  return game::text(refusal);
}

// The first entry for the skill decides. A skill missing from the list gets the level of zero
// experience, not level 0.
std::uint8_t skill_level_in(std::span<const protocol::SkillXp> skills, game::Skill skill) {
  for (const protocol::SkillXp& entry : skills)
    if (entry.skill == skill) return game::skill_level_for_xp(entry.xp);
  return game::skill_level_for_xp(0);
}

std::optional<game::Refusal> check_tool(std::span<const protocol::SkillXp> skills, const game::ActionDef& action,
                                        std::span<const std::optional<game::ItemStack>> pack, const WornItems& worn) {
  if (!action.tool) return std::nullopt;
  return check_tool_at(skill_level_in(skills, action.skill), action, pack, worn);
}

// Tests the tool condition again because it can be called directly with a known level. With held
// tiers of levels 10 and 20, a level of 12 passes, while a level of 5 is refused naming the level
// 10 tool.
std::optional<game::Refusal> check_tool_at(std::uint8_t level, const game::ActionDef& action,
                                           std::span<const std::optional<game::ItemStack>> pack,
                                           const WornItems& worn) {
  if (!action.tool) return std::nullopt;
  const game::ToolKind& kind = *action.tool;
  // Items are compared by address, so both sides must point at the same definition. Empty pack
  // slots are skipped.
  const auto held = [&](const game::ItemDef* item) {
    if (std::find(worn.begin(), worn.end(), item) != worn.end()) return true;
    return std::any_of(pack.begin(), pack.end(), [item](const auto& stack) { return stack && stack->item == item; });
  };
  // Tiers listed before the least tool do not count, even when held, so the order of the tiers
  // matters. If the least tool is not among them, the search starts at the first tier.
  std::size_t start = 0;
  if (action.least_tool)
    for (std::size_t i = 0; i < kind.tiers.size(); ++i)
      if (kind.tiers[i].item == action.least_tool) {
        start = i;
        break;
      }
  const game::ToolDef* lowest = nullptr;
  for (std::size_t i = start; i < kind.tiers.size(); ++i) {
    const game::ToolDef& tier = kind.tiers[i];
    // The null test comes before the lookup, since a null item could match an empty worn slot. It
    // also makes the dereference of the lowest tier's item below valid.
    if (tier.item == nullptr || !held(tier.item)) continue;
    if (tier.level <= level) return std::nullopt;
    if (lowest == nullptr || tier.level < lowest->level) lowest = &tier;
  }
  // A held tool of too high a level is reported ahead of a missing one, so the player learns which
  // level to reach. With nothing suitable held, the exact least tool is named if the action sets
  // one, else the kind.
  if (lowest != nullptr) return game::Refusal::wear_needs_level(*lowest->item, action.skill, lowest->level, level);
  if (action.least_tool) return game::Refusal::needs_item(*action.least_tool);
  return game::Refusal::needs_tool(kind);
}

}  // namespace dm::client
