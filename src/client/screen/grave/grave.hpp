#pragma once
// The grave window's hit test, tooltip and piles, and the tooltip lines that
// every item cell of the game screen shares: a plain pile, a bank pile, and
// the skill needs the player does not meet.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/session/motion/inventory_view.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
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

struct GraveLayout {
  PanelFrame frame;
  shapes::Rect take_all;
  std::uint64_t cells = 0;
};

struct GraveHit {
  enum class Tag : std::uint8_t { Close = 0, TitleBar = 1, Item = 2, TakeAll = 3, Inside = 4, Outside = 5 };
  Tag tag = Tag::Outside;
  std::uint64_t index = 0;
  friend bool operator==(const GraveHit&, const GraveHit&) = default;
};

// Cell i: 8 a row on a 52 pitch, 48 square.
shapes::Rect grave_cell(const GraveLayout& layout, std::uint64_t i);

GraveHit hit_grave(const GraveLayout& layout, float x, float y);

// None unless the grave window is open; empty without an inventory view.
std::optional<std::vector<game::ItemStack>> grave_items(const SessionState& state);

std::vector<TooltipLine> grave_tooltip_lines(const GraveLayout& layout, const SessionState& state, float x, float y);
void grave_tooltip(const GraveLayout& layout, const SessionState& state, float x, float y);

// The player's XP per skill: the world's sums, all 0 without a world.
SkillXp player_skill_xp(const SessionState& state);

std::vector<TooltipLine> item_tooltip_lines(const game::ItemDef& item, std::uint64_t count);

// The name, the unmet needs, the count in the bank and the click hint.
std::vector<TooltipLine> bank_item_tooltip(const game::ItemDef& item, std::uint64_t count,
                                           std::uint8_t quantity_choice, const SkillXp& xp);

// One warning line per requirement whose level the player lacks.
std::vector<TooltipLine> requirement_lines(const game::EquipDef* equip, const SkillXp& xp);

}  // namespace dm::client
