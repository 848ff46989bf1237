#pragma once
// The equipment page's geometry: eight slots set out as a figure, the lines
// that join them, and the box of five stat rows underneath. The drawing, the
// input pass and the drag targets all use this one layout.
#include <array>

#include "shapes/list.hpp"

namespace dm::client {

struct EquipmentLine {
  float x1, y1, x2, y2;
  friend bool operator==(const EquipmentLine&, const EquipmentLine&) = default;
};

struct StatRow {
  shapes::Rect label, value;
};

struct EquipmentLayout {
  std::array<EquipmentLine, 5> lines;
  shapes::Rect panel;
  // In the order of the equipment parts: Weapon, Shield, Head, Body, Legs,
  // Hands, Feet, Ammo.
  std::array<shapes::Rect, 8> slots;
  shapes::Rect stats;
  float divider_y = 0;
  // Accuracy, Damage, Armour vs melee, Armour vs ranged, Armour vs magic.
  std::array<StatRow, 5> stat_rows;
};

// The panel's height is not used.
EquipmentLayout layout_equipment(float x, float y, float w);

}  // namespace dm::client
