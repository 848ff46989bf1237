#pragma once
// The experience marks of the screen's top right: which one the pointer is on.
#include <cstdint>
#include <span>
#include <vector>

#include "client/art/world/overlays.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"

namespace dm::client {

inline constexpr std::uint8_t NO_XP_MARK = 14;

// The badges of the session's recent gains to show at its display tick, in
// the gains' order.
[[nodiscard]] std::vector<XpMark> current_xp_marks(const SessionState& state);

// The skill of the layout's first shown mark within 17.5 of the pointer,
// else 14: the marks hit are the marks drawn.
std::uint8_t hit_xp_marks(const HeadsUpLayout& hud, float x, float y);

// 14 as well when an open panel has the point over it.
std::uint8_t mask_xp_mark(std::uint8_t hit, std::span<const OpenPanel> open, float x, float y);

}  // namespace dm::client
