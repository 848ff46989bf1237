#pragma once
// What the pointer itself shows, drawn last over the game screen: the open
// context menu, the tooltip of the panel under the pointer or the hover text
// over the world, the label of an item held for use, and the dragged items.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/screen/frame/screen_layout.hpp"
#include "client/widgets/context_menu.hpp"
#include "client/screen/frame/draw_screen.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/view_record.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The pointer the market and the bank see: hidden while an open amount
// picker, mute or unmute dialog has the pointer on it.
[[nodiscard]] shapes::Point market_pointer(const ScreenLayout& layout, shapes::Point pointer);

// The box of the label of an item held for use: its pieces' bold widths
// plus 16, at most the screen width - 4, 18 right of and below the pointer,
// kept 2 from the right edge and 24 from the bottom.
[[nodiscard]] shapes::Rect use_label_rect(const OptionLabel& label, shapes::Point pointer, float screen_w,
                                          float screen_h);

// The pass itself; it changes nothing.
void draw_pointer_pass(const SessionState& state, const GameScreenInputs& inputs, const ScreenLayout& layout);

// The lines of the hover text over a world tile: what a left click there
// would do; none over plain ground or outside a running game.
[[nodiscard]] std::vector<TooltipLine> hover_text_lines(const SessionState& state, game::Tile tile);

// What a left click on the tile would do, as a tooltip at (x, y); nothing
// over plain ground, while an item is held, or outside a running game.
void draw_hover_text(const SessionState& state, std::optional<game::Tile> tile, float x, float y);

// A depleted resource's "back in {:.1f}s": the ticks until it is back, none
// once that tick has passed, at the given seconds a tick.
[[nodiscard]] std::string back_in_text(std::uint64_t respawn_tick, std::uint64_t tick, double tick_seconds);

// "{} / {} XP" with the experience and where the next level begins; "{} XP"
// at the top level.
[[nodiscard]] std::vector<TooltipLine> skill_xp_tooltip(std::span<const protocol::SkillXp> skills, game::Skill skill);

}  // namespace dm::client
