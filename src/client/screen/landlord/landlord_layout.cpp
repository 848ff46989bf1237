/*
 * Places the Landlord's sheet as a 440 by 392 panel and measures its parts from the corner `p`;
 * the marks share the bottom strip with the two lines, so each mark takes 26 off the lines' width.
 */
#include "client/screen/landlord/landlord_layout.hpp"

#include <cstdint>

#include "client/art/text.hpp"

namespace dm::client {
namespace {

LandlordSheetLayout sheet_block(const PanelSpace& s, std::uint8_t marks) {
  const shapes::Point p = place_panel(s, PanelKind::LandlordSheet, 440, 392, centred(s.world, 220, 196));
  const float m = static_cast<float>(marks);
  LandlordSheetLayout b;
  // The row is anchored on the right: three marks stand at p.x + 359, 385 and 411, and the last is
  // at 411 for other counts too.
  for (std::uint8_t i = 0; i < marks; ++i) b.marks.push_back({p.x + 437 - 26 * m + 26 * static_cast<float>(i), p.y + 348});
  b.frame = frame_at(s, p, 440, 392, 44);
  b.title = measure_text_line(p.x + 16, p.y + 28, 378, 16, true);
  b.content = {p.x + 10, p.y + 52, 420, 262};
  b.first_line = measure_text_line(p.x + 16, p.y + 344, 396 - 26 * m, 15, true);
  b.second_line = measure_text_line(p.x + 16, p.y + 366, 396 - 26 * m, 14, false);
  return b;
}

}  // namespace

std::optional<LandlordSheetLayout> lay_out_landlord_sheet(const PanelSpace& s, const SessionState& state) {
  if (!state.sheet_open || !state.sheet_sketches) return std::nullopt;
  return sheet_block(s, state.commission ? state.commission->first : 0);
}

}  // namespace dm::client
