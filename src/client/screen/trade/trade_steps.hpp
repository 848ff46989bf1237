#pragma once
// The sell, trade and duel windows' steps over their blocks, as the panel
// table names them.
#include <optional>

#include "client/screen/trade/windows_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

namespace sell_window_step {
std::optional<SellLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const SellLayout& window);
void draw(const PanelDrawing& d, const SellLayout& window);
bool tooltip(const PanelTooltip& t, const SellLayout& window);
}  // namespace sell_window_step

namespace trade_window_step {
std::optional<TradeLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const TradeLayout& window);
void draw(const PanelDrawing& d, const TradeLayout& window);
bool tooltip(const PanelTooltip& t, const TradeLayout& window);
}  // namespace trade_window_step

namespace duel_window_step {
std::optional<DuelLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const DuelLayout& window);
void draw(const PanelDrawing& d, const DuelLayout& window);
bool tooltip(const PanelTooltip& t, const DuelLayout& window);
}  // namespace duel_window_step

struct SellWindowSteps {
  using Block = SellLayout;
  static constexpr auto lay_out = sell_window_step::lay_out;
  static constexpr auto press = sell_window_step::press;
  static constexpr auto draw = sell_window_step::draw;
  static constexpr auto tooltip = sell_window_step::tooltip;
};

struct TradeWindowSteps {
  using Block = TradeLayout;
  static constexpr auto lay_out = trade_window_step::lay_out;
  static constexpr auto press = trade_window_step::press;
  static constexpr auto draw = trade_window_step::draw;
  static constexpr auto tooltip = trade_window_step::tooltip;
};

struct DuelWindowSteps {
  using Block = DuelLayout;
  static constexpr auto lay_out = duel_window_step::lay_out;
  static constexpr auto press = duel_window_step::press;
  static constexpr auto draw = duel_window_step::draw;
  static constexpr auto tooltip = duel_window_step::tooltip;
};

}  // namespace dm::client
