#pragma once
// The market panel's steps over its block, as the panel table names them.
#include <optional>

#include "client/screen/market/market_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

namespace market_step {
std::optional<MarketLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const MarketLayout& market);
void draw(const PanelDrawing& d, const MarketLayout& market);
bool tooltip(const PanelTooltip& t, const MarketLayout& market);
void wheel(const PanelWheel& w, const MarketLayout& market);
void let_go(SessionState& state, const MarketLayout* market, shapes::Point p);
}  // namespace market_step

struct MarketSteps {
  using Block = MarketLayout;
  static constexpr auto lay_out = market_step::lay_out;
  static constexpr auto press = market_step::press;
  static constexpr auto draw = market_step::draw;
  static constexpr auto tooltip = market_step::tooltip;
  static constexpr auto wheel = market_step::wheel;
  static constexpr auto let_go = market_step::let_go;
};

}  // namespace dm::client
