/*
 * Compares the commission's target tile with the tile the held sheet was made for.
 */
#include "client/session/landlord_sheet.hpp"

namespace dm::client {

bool sheet_out_of_date(const SessionState& state) {
  if (!state.commission || state.commission->requested) return false;
  const protocol::CommissionInfo& c = *state.commission;
  // A named place's tile takes precedence.
  const game::Tile place = c.named_place ? c.named_place->tile : c.place;
  return !state.sheet_sketches || !(place == state.sheet_tile);
}

}  // namespace dm::client
