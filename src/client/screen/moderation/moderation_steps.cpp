/*
 * Connects the mute and unmute dialogs to the panel passes: layout, presses, drawing and keys. An
 * open flag or field in the moderation state decides whether lay_out yields a block, and
 * takes_keys tests the same condition, so a dialog takes keys exactly while it has a layout. Real
 * work on presses and keys is handed to the mute input functions; the title bar is the exception,
 * answered here with a drag.
 */
#include "client/screen/moderation/moderation_steps.hpp"

#include <array>
#include <cstddef>

#include "client/screen/moderation/draw_mute.hpp"
#include "client/screen/moderation/mute_boxes.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/moderation/mute_layout.hpp"

namespace dm::client {

std::optional<MuteDialogLayout> MuteDialogSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  if (!state.moderation.mute_dialog_open) return std::nullopt;
  const shapes::Rect& v = s.world;
  // The centring offsets are half the panel's size, 460 by 318. A change of size has to be
  // repeated in place_panel, centred and frame_at.
  const shapes::Point p = place_panel(s, PanelKind::MuteDialog, 460, 318, centred(v, 230, 159));
  MuteDialogLayout b;
  b.frame = frame_at(s, p, 460, 318, 46);
  b.duration_label = {p.x + 16, p.y + 56, 200, 18};
  // Cells are 101 wide with a gap of 8, hence steps of 109. The last ends at 343 + 101 = 444,
  // leaving the same margin of 16 as on the left. Index 7 falls in column 343 of the lower row.
  constexpr std::array<float, 4> columns{16, 125, 234, 343};
  for (std::size_t i = 0; i < b.durations.size(); ++i)
    b.durations[i] = {p.x + columns[i % 4], p.y + (i < 4 ? 80.0f : 120.0f), 101, 32};
  // The field and its unit lie inside the eighth cell, which spans 343 to 444, so moving that cell
  // means moving these too.
  b.weeks_field = {p.x + 351, p.y + 125, 34, 22};
  b.weeks_unit = {p.x + 391, p.y + 120, 45, 32};
  b.reason_label = {p.x + 16, p.y + 166, 200, 18};
  b.reason_note = {p.x + 324, p.y + 166, 120, 18};
  b.reason_field = {p.x + 16, p.y + 190, 428, 32};
  b.mute = {p.x + 16, p.y + 262, 300, 34};
  b.cancel = {p.x + 328, p.y + 262, 116, 34};
  return b;
}

ClickOutcome MuteDialogSteps::press(const PanelPressAt& at, const MuteDialogLayout& dialog) {
  const MuteDialogBoxes boxes = mute_dialog_boxes(dialog);
  using K = MuteDialogHit::Kind;
  // The title bar is answered here because a drag needs the frame in the outcome. Other hits go to
  // press_mute_dialog, which repeats the hit test itself. Done is returned even for a press
  // outside.
  switch (hit_mute_dialog(dialog.frame, boxes, at.p.x, at.p.y).kind) {
    case K::TitleBar: return click_outcome::StartTitleDrag{PanelKind::MuteDialog, dialog.frame};
    case K::Close: case K::Duration: case K::TypedWeeks: case K::Reason: case K::Confirm: case K::Cancel:
    case K::Inside: case K::Outside: press_mute_dialog(at.state.moderation, dialog, at.p.x, at.p.y); break;
  }
  return click_outcome::Done{};
}

void MuteDialogSteps::draw(const PanelDrawing& d, const MuteDialogLayout& dialog) {
  draw_mute_dialog(d.state, dialog, d.seen.x, d.seen.y);
}

std::optional<UnmuteDialogLayout> UnmuteDialogSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  if (!state.moderation.unmute_field) return std::nullopt;
  // Half of 420 by 250 centres the panel, as in the mute dialog.
  const shapes::Point p = place_panel(s, PanelKind::UnmuteDialog, 420, 250, centred(s.world, 210, 125));
  UnmuteDialogLayout b;
  b.frame = frame_at(s, p, 420, 250, 46);
  b.name_line = {p.x + 16, p.y + 54, 388, 22};
  b.until_line = {p.x + 16, p.y + 78, 388, 20};
  b.reason_label = {p.x + 16, p.y + 112, 200, 18};
  b.reason_note = {p.x + 284, p.y + 112, 120, 18};
  b.reason_field = {p.x + 16, p.y + 136, 388, 32};
  b.unmute = {p.x + 16, p.y + 196, 260, 34};
  b.cancel = {p.x + 288, p.y + 196, 116, 34};
  return b;
}

ClickOutcome UnmuteDialogSteps::press(const PanelPressAt& at, const UnmuteDialogLayout& dialog) {
  using H = UnmuteDialogHit;
  // Same split as for the mute dialog: the title bar starts a drag, and the rest goes to
  // press_unmute_dialog.
  switch (hit_unmute_dialog(dialog.frame, dialog.reason_field, dialog.unmute, dialog.cancel, at.p.x, at.p.y)) {
    case H::TitleBar: return click_outcome::StartTitleDrag{PanelKind::UnmuteDialog, dialog.frame};
    case H::Close: case H::Reason: case H::Unmute: case H::Cancel: case H::Inside: case H::Outside:
      press_unmute_dialog(at.state.moderation, dialog, at.p.x, at.p.y); break;
  }
  return click_outcome::Done{};
}

void UnmuteDialogSteps::draw(const PanelDrawing& d, const UnmuteDialogLayout& dialog) {
  draw_unmute_dialog(d.state, dialog, d.seen.x, d.seen.y);
}

bool MuteDialogSteps::takes_keys(const SessionState& state) { return state.moderation.mute_dialog_open; }

void MuteDialogSteps::typed_keys(const PanelKeys& k) { type_into_mute_dialog(k.state, k.keys); }

bool UnmuteDialogSteps::takes_keys(const SessionState& state) { return state.moderation.unmute_field.has_value(); }

// Shares its function with the mute dialog; type_into_mute_dialog picks the target by
// mute_dialog_open.
void UnmuteDialogSteps::typed_keys(const PanelKeys& k) { type_into_mute_dialog(k.state, k.keys); }

}  // namespace dm::client
