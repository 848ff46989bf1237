/*
 * Turns the session's duel window into the round timer's content, tests whether the pointer is on
 * the icon, and builds the tooltip. pending_duel_timer supplies a value only while the duel window
 * has its timer set; duel_timer_under passes that value on or drops it, and duel_timer_tooltip
 * formats what is left.
 */
#include "client/screen/trade/duel_timer.hpp"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/art/text.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

inline constexpr shapes::Colour AT_RISK{1, 0.419608f, 0.368627f, 1};
// A tooltip's lines are at 15 and 14.
inline constexpr std::uint16_t TOOLTIP_LEAST_SIZE = 14;

}  // namespace

std::uint64_t duel_seconds_left(std::uint64_t start_tick, double display_tick, double tick_seconds) {
  double remaining = static_cast<double>(start_tick) - display_tick;
  // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
  if (!(remaining > 0)) remaining = 0;  // passed, or no number
  // The tick length as whole seconds and nanoseconds; a length that is no
  // finite positive number counts as none.
  double tick = 0;
  if (std::isfinite(tick_seconds) && tick_seconds > 0) {
    const double whole = std::floor(tick_seconds);
    const double nanos = std::floor((tick_seconds - whole) * 1e9);
    tick = whole + nanos / 1'000'000'000.0;
  }
  // Three ticks of 0.5 make 1.5, shown as 2, so any time left above zero shows at least 1.
  return base::saturate_cast<std::uint64_t>(std::ceil(remaining * tick));
}

std::optional<PendingDuel> pending_duel_timer(const SessionState& state) {
  // DuelWindowSteps::lay_out gives no window once the timer is set, so the duel shows either as a
  // window or as this icon.
  if (!state.duel_window || !state.duel_window->timer) return std::nullopt;
  const DuelWindow& duel = *state.duel_window;
  PendingDuel pending;
  pending.name = duel.name;
  pending.seconds_left = duel_seconds_left(duel.start_tick, state.display_tick, state.nominal_tick_interval);
  pending.at_risk = duel.risk_mine && duel.risk_theirs;
  return pending;
}

std::optional<PendingDuel> duel_timer_under(std::optional<PendingDuel> duel, shapes::Point centre, float pointer_x,
                                            float pointer_y) {
  if (!duel) return std::nullopt;
  const double dx = static_cast<double>(pointer_x) - centre.x, dy = static_cast<double>(pointer_y) - centre.y;
  // Compares squares, so no root is needed: an offset of 8 and 15 gives 64 + 225 = 289 = 17²,
  // still inside. A NaN offset counts as outside.
  if (!(dx * dx + dy * dy <= 17.0 * 17.0)) return std::nullopt;
  return duel;
}

std::vector<TooltipLine> duel_timer_tooltip(const PendingDuel& duel) {
  // 125 seconds read "2:05 left"; minutes are not split into hours, so 3600 read "60:00 left".
  std::vector<TooltipLine> lines{
      {fmt::format("Duel with {}", text_that_can_show(duel.name, shapes::current_view().logical_width(), TOOLTIP_LEAST_SIZE)),
       tooltip_colour::WHITE},
      {fmt::format("{}:{:02} left", duel.seconds_left / 60, duel.seconds_left % 60), tooltip_colour::GREY}};
  if (duel.at_risk) lines.push_back({"Items at risk", AT_RISK});
  return lines;
}

}  // namespace dm::client
