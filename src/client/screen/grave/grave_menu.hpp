#pragma once
// The context menu's options over the grave window: a pile to take or
// examine.
#include <vector>

#include "client/screen/grave/grave.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

// None off the grave's piles.
[[nodiscard]] std::vector<MenuOption> grave_menu(const PanelPointAt& at, const GraveLayout& grave);

}  // namespace dm::client
