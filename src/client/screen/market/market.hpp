#pragma once
// The market window: the frame, its three tabs and the coins line, then the
// page the layout names (the browse grid, an item's page with its chart and
// order form, the open orders or the transactions), and the hover hints.
// It only draws; clicks go through `hit_market` in the input pass, which
// answers from the same geometry.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/screen/market/market_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/tooltip.hpp"

namespace dm::client {

// `now` is seconds since the Unix epoch; the pointer is (−10000, −10000)
// while a modal dialog is open. Nothing is drawn while the market is closed.
void draw_market(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state, std::uint64_t now,
                 float pointer_x, float pointer_y);

// The hint under the pointer and where it is drawn.
struct MarketHint {
  std::vector<TooltipLine> lines;
  float x = 0;
  float y = 0;
};

// None where the pointer shows no hint.
std::optional<MarketHint> market_hint(const PanelFrame& frame, const MarketPageLayout& page,
                                      const SessionState& state, std::uint64_t now, float pointer_x, float pointer_y);

// Draws at most one tooltip: `market_hint`'s.
void market_tooltip(const PanelFrame& frame, const MarketPageLayout& page, const SessionState& state,
                    std::uint64_t now, float pointer_x, float pointer_y);

}  // namespace dm::client
