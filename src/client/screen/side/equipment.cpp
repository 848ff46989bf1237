#include "client/screen/side/equipment.hpp"

namespace dm::client {

EquipmentLayout layout_equipment(float x, float y, float w) {
  const float cx = x + w / 2;
  EquipmentLayout out;
  out.panel = {x, y, w, 0};
  const auto slot = [](float sx, float sy) { return shapes::Rect{sx, sy, 56, 56}; };
  out.slots = {
      slot(cx - 100, y + 100),  // weapon
      slot(cx + 44, y + 100),   // shield
      slot(cx - 28, y + 34),    // head
      slot(cx - 28, y + 100),   // body
      slot(cx - 28, y + 166),   // legs
      slot(cx - 100, y + 232),  // hands
      slot(cx - 28, y + 232),   // feet
      slot(cx + 44, y + 166),   // ammunition
  };
  out.lines = {{
      {cx, y + 62, cx, y + 128},            // head to body
      {cx - 72, y + 128, cx + 72, y + 128},  // weapon to shield
      {cx, y + 128, cx, y + 194},           // body to legs
      {cx, y + 194, cx, y + 260},           // legs to feet
      {cx - 72, y + 128, cx - 72, y + 260},  // weapon to hands
  }};
  out.divider_y = y + 306;
  out.stats = {x + 12, y + 318, w - 24, 140};
  for (std::size_t k = 0; k < out.stat_rows.size(); ++k) {
    const float ry = y + 323 + 26.0f * static_cast<float>(k);
    out.stat_rows[k] = {{x + 24, ry, 130, 26}, {x + 154, ry, w - 178, 26}};
  }
  return out;
}

}  // namespace dm::client
