#pragma once
// Where a pile dragged over the bank would land: a tab that exists, the
// new-tab button or the grid take one brought in from outside; a pile of
// the bank's own moves onto another pile's place, into a new tab or to the
// end of a tab.
#include <optional>

#include "client/screen/bank/bank_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

// None where the point is not on the bank.
std::optional<PanelDropSpot> bank_drop_spot(const PanelPointAt& at, const BankLayout& bank);

}  // namespace dm::client
