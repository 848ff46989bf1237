#pragma once
// The two charts' inputs gathered from the session: the book lines and the
// trading days of the shown item, so that the chart art reads no session.
#include <cstdint>
#include <utility>
#include <vector>

#include "client/art/depth/depth.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "game/market/history.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The live quote's book when the market shows this item and the quote is
// for it; else an empty chart.
DepthChart depth_chart_data(const SessionState& state, const game::ItemDef& item, const shapes::Rect& area);

// The item's days (the live quote's while it is shown, else its kept
// history's) and today's day number, never before the newest day reported.
std::pair<std::vector<game::HistoryDay>, std::uint64_t> history_days(const SessionState& state,
                                                                      const game::ItemDef& item, std::uint64_t now);

}  // namespace dm::client
