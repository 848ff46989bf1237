#pragma once
// The open right-click menu: its rows, each an option and how it reads,
// and its box in logical pixels. Row i spans x + 4 to x + width - 4 and
// y + 24 + 22 i to y + 24 + 22 (i + 1).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/widgets/colour_class.hpp"
#include "client/widgets/menu_option.hpp"

namespace dm::client {

struct OptionLabel {
  std::optional<std::string> name;
  ColourClass name_class = ColourClass::Plain;
  std::optional<std::string> second;  // only for a use on something
  ColourClass second_class = ColourClass::Plain;
  std::string_view verb;  // a static text
  friend bool operator==(const OptionLabel&, const OptionLabel&) = default;
};

// One row of a menu.
struct MenuEntry {
  MenuOption option;
  OptionLabel label;
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

struct ContextMenu {
  std::vector<MenuEntry> rows;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace dm::client
