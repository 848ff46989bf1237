#pragma once
// The open right-click menu: its rows and its box in logical pixels. Row i
// spans x + 4 to x + width - 4 and y + 24 + 22 i to y + 24 + 22 (i + 1).
#include <vector>

#include "client/screen/menu/option_label.hpp"

namespace dm::client {

struct ContextMenu {
  std::vector<MenuEntry> rows;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace dm::client
