#pragma once
// The Landlord's commission sheet: what he asks for (an item to draw, or a
// place to visit pictured on a small map with a red cross), or, with no
// commission, a word to bring the sheet back; a row of marks counts the
// commissions done.
#include <string>
#include <string_view>

#include "client/screen/landlord/landlord_layout.hpp"
#include "client/session/session_state.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// "Here" within 3 tiles on both axes; otherwise the nearest of the eight
// compass points from `from` to `to`, y growing southward.
std::string_view commission_direction(game::Tile from, game::Tile to);
// By the larger axis distance: "a short walk" below 40, "a walk" below 120,
// "a long walk" from there.
std::string_view commission_distance(game::Tile from, game::Tile to);

// A place's name after its article, in lower case, then capitalised:
// "An old mill", "A quarry".
std::string commission_place_line(std::string_view place);

struct CommissionLines {
  std::string first;
  std::string second;
};
// The sheet's two lines for the commission in hand, or for none.
CommissionLines commission_lines(const SessionState& state);

void draw_landlord_sheet(const SessionState& state, const LandlordSheetLayout& sheet, shapes::Point pointer);

}  // namespace dm::client
