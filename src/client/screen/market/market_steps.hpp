#pragma once
// The market panel's steps over its block, as the panel table names them.
#include <optional>

#include "client/screen/market/market_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct MarketSteps {
  using Block = MarketLayout;
  static std::optional<MarketLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const MarketLayout& market);
  static void draw(const PanelDrawing& d, const MarketLayout& market);
  static bool tooltip(const PanelTooltip& t, const MarketLayout& market);
  static void wheel(const PanelWheel& w, const MarketLayout& market);
  static void let_go(SessionState& state, const MarketLayout* market, shapes::Point p);
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
  // A pack slot clicked while the market is open: the item, coins aside,
  // is priced for sale by the pack's whole count.
  static std::optional<PackClickAnswer> pack_click(const PackSlotAt& at);
};

}  // namespace dm::client
