#pragma once
// Stand-ins for two services of the screen's input pass until they land;
// delete this file then.
#include <cstdint>
#include <optional>
#include <string>

#include "client/panels/side_bar.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// The pack slot under the point: a grid of 4 columns on a 60 pitch, cells
// of 56, from the page's origin + (12, 26); none unless the pack is shown.
std::optional<std::uint64_t> pack_slot_rects(const SideBarLayout& layout, float x, float y, std::uint64_t slots);

// The text of one unmet skill need: "Needs {} {}".
std::string requirement_text(game::Skill skill, std::uint8_t level);

}  // namespace dm::client
