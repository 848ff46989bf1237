#pragma once
// The bank's steps over its block, as the panel table names them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/screen/bank/bank_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct BankSteps {
  using Block = BankLayout;
  static std::optional<BankLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const BankLayout& bank);
  static void draw(const PanelDrawing& d, const BankLayout& bank);
  static bool tooltip(const PanelTooltip& t, const BankLayout& bank);
  static void wheel(const PanelWheel& w, const BankLayout& bank);
  static void let_go(SessionState& state, const BankLayout* bank, shapes::Point p);
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
  static std::vector<MenuOption> menu(const PanelPointAt& at, const BankLayout& bank);    // bank_menu.cpp
  static std::optional<PanelDropSpot> drop(const PanelPointAt& at, const BankLayout& bank);  // bank_drop.cpp
  static std::optional<protocol::ClientMessage> on_drop(const PanelDrop& d);                  // bank_pack.cpp
  static std::optional<MenuOption> release_pile(const OwnPileRelease& r);                     // bank_drop.cpp
  static std::optional<PackClickAnswer> pack_click(const PackSlotAt& at);                     // bank_pack.cpp
  static std::optional<std::vector<MenuOption>> pack_menu(const PackSlotMenuAt& at);           // bank_pack.cpp
};

// A pack slot's options while the bank is open: deposit 1, 5, 10, X or
// all, Examine and Cancel; none for an empty slot.
[[nodiscard]] std::vector<MenuOption> deposit_options(std::span<const std::optional<game::ItemStack>> slots,
                                                      std::uint64_t slot);

// Moves the grid's scroll by that many wheel notches, within its range.
void scroll_bank_by(BankPanel& bank, const BankLayout& block, float notches);

}  // namespace dm::client
