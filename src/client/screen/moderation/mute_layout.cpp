/*
 * Turns pointer positions on the mute and unmute dialogs into hits, turns a duration choice into
 * hours, and draws the reason field. Both hit tests ask the panel frame first and the dialog's
 * boxes after, and the first match wins. The duration rule answers with a variant, so a caller has
 * to tell a life mute and a rejected entry apart from a number of hours. Nothing here keeps state
 * between calls.
 */
#include "client/screen/moderation/mute_layout.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/text_field.hpp"

namespace dm::client {

namespace {

constexpr std::uint32_t HOURS_A_WEEK = 168;
constexpr std::uint64_t MOST_WEEKS = 520;

// Reads digits after at most one "+": "2" gives 336 hours and "+520" gives 87360, while "", "+",
// "0", "521" and "++1" are invalid. Leading zeros pass, so "007" is 7 weeks.
MuteHours typed_weeks_hours(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return mute_hours::Invalid{};
  std::uint64_t weeks = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return mute_hours::Invalid{};
    weeks = weeks * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, because a long run of digits could otherwise wrap the 64-bit sum
    // round to a small number that passes the range test below.
    if (weeks > 0xFFFF'FFFFu) return mute_hours::Invalid{};  // past 32 bits
  }
  if (weeks == 0 || weeks > MOST_WEEKS) return mute_hours::Invalid{};
  return mute_hours::Hours{static_cast<std::uint32_t>(weeks) * HOURS_A_WEEK};
}

}  // namespace

MuteDialogHit hit_mute_dialog(const PanelFrame& frame, const MuteDialogBoxes& boxes, float x, float y) {
  using Kind = MuteDialogHit::Kind;
  if (!over_panel(frame, x, y)) return {Kind::Outside};
  if (on_close_button(frame, x, y)) return {Kind::Close};
  if (on_title_bar(frame, x, y)) return {Kind::TitleBar};
  if (point_in_rect(boxes.confirm, x, y)) return {Kind::Confirm};
  if (point_in_rect(boxes.cancel, x, y)) return {Kind::Cancel};
  if (point_in_rect(boxes.reason, x, y)) return {Kind::Reason};
  if (point_in_rect(boxes.typed_weeks, x, y)) return {Kind::TypedWeeks};
  for (std::uint8_t i = 0; i < boxes.durations.size(); ++i)
    if (point_in_rect(boxes.durations[i], x, y)) return {Kind::Duration, i};
  return {Kind::Inside};
}

UnmuteDialogHit hit_unmute_dialog(const PanelFrame& frame, const shapes::Rect& reason, const shapes::Rect& unmute,
                                  const shapes::Rect& cancel, float x, float y) {
  if (!over_panel(frame, x, y)) return UnmuteDialogHit::Outside;
  if (on_close_button(frame, x, y)) return UnmuteDialogHit::Close;
  if (on_title_bar(frame, x, y)) return UnmuteDialogHit::TitleBar;
  if (point_in_rect(unmute, x, y)) return UnmuteDialogHit::Unmute;
  if (point_in_rect(cancel, x, y)) return UnmuteDialogHit::Cancel;
  if (point_in_rect(reason, x, y)) return UnmuteDialogHit::Reason;
  return UnmuteDialogHit::Inside;
}

MuteHours mute_duration_hours(const MuteDurationChoice& choice) {
  if (const auto* preset = std::get_if<mute_choice::Preset>(&choice)) {
    // The index comes with the choice, so it is checked before it reaches the table.
    if (preset->index >= MUTE_PRESETS.size()) return mute_hours::Invalid{};
    const MutePreset& p = MUTE_PRESETS[preset->index];
    // Zero in the table stands for life and must not leave here as a mute of 0 hours.
    if (p.hours == 0) return mute_hours::ForLife{};
    return mute_hours::Hours{p.hours};
  }
  if (const auto* typed = std::get_if<mute_choice::TypedWeeks>(&choice)) return typed_weeks_hours(typed->text);
  return mute_hours::Invalid{};
}

void draw_reason_field(const ReasonFieldLayout& layout, std::string_view text, std::uint64_t caret, bool focused,
                       std::string_view hint) {
  draw_text_fitted(layout.label, "REASON", 11, palette::PALE_TEXT, TextAlign::Left);
  draw_text_in_box(layout.count, fmt::format("{} / {}", text.size(), 100), {palette::DIM_TEXT, 12, false},
                   TextAlign::Right);
  draw_text_field(layout.field, text, caret, focused, 14);
  if (focused || !text.empty()) return;
  const shapes::Rect& f = layout.field;
  draw_text_in_box({f.x + 10, f.y, std::max(f.w - 20, 0.0f), f.h}, hint, {palette::DIM_TEXT, 14, false}, TextAlign::Left);
}

}  // namespace dm::client
