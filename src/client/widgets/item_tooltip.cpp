/*
 * Builds the text and colours of item tooltips and draws nothing itself. The bank tooltip puts the
 * lines of requirement_lines between the name and the count, so unmet needs are read first. Coins
 * are recognised by the address of the catalog's own entry, not by name, so a copied definition
 * would read as an ordinary item.
 */
#include "client/widgets/item_tooltip.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/session/motion/trade_offers.hpp"
#include "client/session/requirements.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {

std::vector<TooltipLine> item_tooltip_lines(const game::ItemDef& item, std::uint64_t count) {
  namespace colour = tooltip_colour;
  if (&item == &game::items::coins) return {{"Coins", colour::WHITE}, {coins_text(count), colour::GOLD}};
  // Counts of 0 and 1 both fall through to the bare name.
  if (count >= 2) return {{fmt::format("{} \u00d7 {}", item.name, format_thousands(count)), colour::WHITE}};
  return {{std::string(item.name), colour::WHITE}};
}

std::vector<TooltipLine> requirement_lines(const game::EquipDef* equip, const SkillXp& xp) {
  namespace colour = tooltip_colour;
  std::vector<TooltipLine> lines;
  if (equip == nullptr) return lines;
  for (const game::Requirement& need : equip->requires_) {
    const auto skill = static_cast<std::size_t>(need.skill);
    // A skill index past the end of the table reads as 0 xp, which keeps the access in bounds.
    const std::uint32_t have = skill < xp.size() ? xp[skill] : 0;
    if (game::skill_level_for_xp(have) < need.level)
      lines.push_back({requirement_text(game::Refusal::needs_level(need.skill, need.level, game::skill_level_for_xp(have))), colour::WARNING});
  }
  return lines;
}

std::vector<TooltipLine> bank_item_tooltip(const game::ItemDef& item, std::uint64_t count,
                                           BankQuantity quantity_choice, const SkillXp& xp) {
  namespace colour = tooltip_colour;
  static constexpr std::array<std::string_view, 5> QUANTITY{"1", "5", "10", "X", "all"};
  std::vector<TooltipLine> lines{{std::string(item.name), colour::WHITE}};
  for (TooltipLine& line : requirement_lines(item.equip, xp)) lines.push_back(std::move(line));
  if (&item == &game::items::coins)
    lines.push_back({fmt::format("{} in the bank", coins_text(count)), colour::GOLD});
  else
    lines.push_back({fmt::format("{} in the bank", format_thousands(count)), colour::GREY});
  // The enum's value is the index, unchecked, so the choices must run from 0 to 4 in the order of
  // these labels.
  const std::string_view amount = QUANTITY[static_cast<std::size_t>(quantity_choice)];
  lines.push_back({fmt::format("Click: withdraw {} \u00b7 Right-click: more", amount), colour::DIM});
  return lines;
}

std::optional<TooltipLine> sell_price_text(const game::NpcDef& buyer, const game::ItemDef& item) {
  const auto p = usable_price(&buyer, &item);
  if (!p) return std::nullopt;
  // A price covers p->per pieces. At 2 coins for 5 the line names both numbers, since a price for
  // one would not be whole.
  if (p->per == 1) return TooltipLine{fmt::format("{} pays {} each", buyer.name, coins_text(p->coins)), tooltip_colour::GOLD};
  return TooltipLine{fmt::format("{} pays {} for {}", buyer.name, coins_text(p->coins), p->per), tooltip_colour::GOLD};
}

}  // namespace dm::client
