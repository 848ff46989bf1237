#pragma once
// The tooltip lines that every item cell of the game screen shares: a plain
// pile, a bank pile, and the skill needs the player does not meet.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The colours of item tooltips.
namespace tooltip_colour {
inline constexpr shapes::Colour WHITE{0.921569f, 0.905882f, 0.862745f, 1};
inline constexpr shapes::Colour GOLD{0.94902f, 0.788235f, 0.298039f, 1};
inline constexpr shapes::Colour GREY{0.603922f, 0.627451f, 0.65098f, 1};
inline constexpr shapes::Colour DIM{0.423529f, 0.447059f, 0.478431f, 1};
inline constexpr shapes::Colour WARNING{1, 0.54902f, 0.4f, 1};
}  // namespace tooltip_colour

std::vector<TooltipLine> item_tooltip_lines(const game::ItemDef& item, std::uint64_t count);

// The name, the unmet needs, the count in the bank and the click hint.
std::vector<TooltipLine> bank_item_tooltip(const game::ItemDef& item, std::uint64_t count,
                                           BankQuantity quantity_choice, const SkillXp& xp);

// One warning line per requirement whose level the player lacks.
std::vector<TooltipLine> requirement_lines(const game::EquipDef* equip, const SkillXp& xp);

// "{} pays {} each", or "{} pays {} for {}"; none when the buyer does not buy it.
std::optional<TooltipLine> sell_price_text(const game::NpcDef& buyer, const game::ItemDef& item);

}  // namespace dm::client
