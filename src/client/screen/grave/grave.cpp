#include "client/screen/grave/grave.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/session/requirements.hpp"
#include "client/widgets/button.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using GraveTag = GraveHit::Tag;
namespace colour = tooltip_colour;

}  // namespace

shapes::Rect grave_cell(const GraveLayout& layout, std::uint64_t i) {
  const shapes::Rect& inner = layout.frame.rect;
  return {inner.x + 16 + static_cast<float>(i % 8) * 52, inner.y + 54 + static_cast<float>(i / 8) * 52, 48, 48};
}

GraveHit hit_grave(const GraveLayout& layout, float x, float y) {
  const PanelFrame& f = layout.frame;
  if (!over_panel(f, x, y)) return {};
  if (point_in_rect(f.close, x, y)) return {GraveTag::Close};
  if (point_in_rect(f.title_bar, x, y)) return {GraveTag::TitleBar};
  if (point_in_rect(layout.take_all, x, y)) return {GraveTag::TakeAll};
  for (std::uint64_t i = 0; i < layout.cells; ++i)
    if (point_in_rect(grave_cell(layout, i), x, y)) return {GraveTag::Item, i};
  return {GraveTag::Inside};
}

std::optional<std::vector<game::ItemStack>> grave_items(const SessionState& state) {
  if (!state.open_grave) return std::nullopt;
  std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return std::vector<game::ItemStack>{};
  return std::move(view->grave);
}

std::vector<TooltipLine> grave_tooltip_lines(const GraveLayout& layout, const SessionState& state, float x, float y) {
  const GraveHit hit = hit_grave(layout, x, y);
  if (hit.tag == GraveTag::TakeAll) return {{"Take all", colour::WHITE}};
  if (hit.tag != GraveTag::Item) return {};
  const auto piles = grave_items(state);
  if (!piles || hit.index >= piles->size()) return {};
  const game::ItemStack& pile = (*piles)[hit.index];
  if (pile.item == nullptr) return {};
  return item_tooltip_lines(*pile.item, pile.count);
}

void grave_tooltip(const GraveLayout& layout, const SessionState& state, float x, float y) {
  std::vector<TooltipLine> lines = grave_tooltip_lines(layout, state, x, y);
  if (lines.empty()) return;
  draw_tooltip(lines, x, y);
  drop_tooltip(lines);
}

SkillXp player_skill_xp(const SessionState& state) {
  if (!state.world) return SkillXp{};
  return skill_experience(state.world->header);
}

std::vector<TooltipLine> item_tooltip_lines(const game::ItemDef& item, std::uint64_t count) {
  if (&item == &game::items::coins) return {{"Coins", colour::WHITE}, {coins_text(count), colour::GOLD}};
  if (count >= 2) return {{fmt::format("{} \u00d7 {}", item.name, format_thousands(count)), colour::WHITE}};
  return {{std::string(item.name), colour::WHITE}};
}

std::vector<TooltipLine> requirement_lines(const game::EquipDef* equip, const SkillXp& xp) {
  std::vector<TooltipLine> lines;
  if (equip == nullptr) return lines;
  for (const game::Requirement& need : equip->requires_) {
    const auto skill = static_cast<std::size_t>(need.skill);
    const std::uint32_t have = skill < xp.size() ? xp[skill] : 0;
    if (game::skill_level_for_xp(have) < need.level)
      lines.push_back({requirement_text(game::Refusal::needs_level(need.skill, need.level, game::skill_level_for_xp(have))), colour::WARNING});
  }
  return lines;
}

std::vector<TooltipLine> bank_item_tooltip(const game::ItemDef& item, std::uint64_t count,
                                           std::uint8_t quantity_choice, const SkillXp& xp) {
  static constexpr std::array<std::string_view, 5> QUANTITY{"1", "5", "10", "X", "all"};
  std::vector<TooltipLine> lines{{std::string(item.name), colour::WHITE}};
  for (TooltipLine& line : requirement_lines(item.equip, xp)) lines.push_back(std::move(line));
  if (&item == &game::items::coins)
    lines.push_back({fmt::format("{} in the bank", coins_text(count)), colour::GOLD});
  else
    lines.push_back({fmt::format("{} in the bank", format_thousands(count)), colour::GREY});
  // A choice the buttons do not offer reads as the first.
  const std::string_view amount = quantity_choice < QUANTITY.size() ? QUANTITY[quantity_choice] : QUANTITY[0];
  lines.push_back({fmt::format("Click: withdraw {} \u00b7 Right-click: more", amount), colour::DIM});
  return lines;
}

}  // namespace dm::client
