#pragma once
// The sell, trade and duel windows' steps over their blocks, as the panel
// table names them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/screen/trade/windows_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct SellWindowSteps {
  using Block = SellLayout;
  static std::optional<SellLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const SellLayout& window);
  static void draw(const PanelDrawing& d, const SellLayout& window);
  static bool tooltip(const PanelTooltip& t, const SellLayout& window);
  static std::vector<MenuOption> menu(const PanelPointAt& at, const SellLayout& window);  // offer_menus.cpp
  static std::optional<PackClickAnswer> pack_click(const PackSlotAt& at);                // offer_menus.cpp
  static std::optional<std::vector<MenuOption>> pack_menu(const PackSlotMenuAt& at);      // offer_menus.cpp
};

struct TradeWindowSteps {
  using Block = TradeLayout;
  static std::optional<TradeLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const TradeLayout& window);
  static void draw(const PanelDrawing& d, const TradeLayout& window);
  static bool tooltip(const PanelTooltip& t, const TradeLayout& window);
  static std::vector<MenuOption> menu(const PanelPointAt& at, const TradeLayout& window);  // offer_menus.cpp
  static std::optional<PackClickAnswer> pack_click(const PackSlotAt& at);                 // offer_menus.cpp
  static std::optional<std::vector<MenuOption>> pack_menu(const PackSlotMenuAt& at);       // offer_menus.cpp
};

using PackSlots = std::span<const std::optional<game::ItemStack>>;

// A pack slot's options while a trade is open: offer 1, 5, 10, all or X,
// Examine and Cancel; none for an empty slot.
[[nodiscard]] std::vector<MenuOption> trade_offer_options(PackSlots slots, std::uint64_t slot);
// The same while selling to a person, the offers only for an item they
// buy.
[[nodiscard]] std::vector<MenuOption> sell_offer_options(PackSlots slots, std::uint64_t slot,
                                                         const game::NpcDef* buyer);

struct DuelWindowSteps {
  using Block = DuelLayout;
  static std::optional<DuelLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const DuelLayout& window);
  static void draw(const PanelDrawing& d, const DuelLayout& window);
  static bool tooltip(const PanelTooltip& t, const DuelLayout& window);
};

}  // namespace dm::client
