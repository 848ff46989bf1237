/*
 * Changes the moderation state in answer to requests, keys and presses in the mute and unmute
 * dialogs. open_mute_dialog turns a pending request into one open dialog, the press and key
 * functions edit its fields, and confirm_mute checks them and appends an order. An open mute
 * dialog takes precedence over the unmute field wherever both are tested. Closing goes through
 * close_mute_dialogs, whether the dialog was confirmed or cancelled.
 */
#include "client/screen/moderation/mute_input.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "client/art/text.hpp"
#include "client/input/frame_input.hpp"
#include "client/screen/moderation/mute_boxes.hpp"
#include "client/text/text_entry.hpp"
#include "client/session/moderation.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {
namespace {

// One key into a field of the dialogs, through the field's own rule.
void edit_with(TextEntry& field, CharFilter filter, std::uint32_t key) {
  // The text is moved out and back to avoid a copy, so field.text must not be read between these
  // steps. The caret has to be written back with it.
  TextInput input{std::move(field.text), filter, field.caret, field.limit};
  edit_text_input(input, key);
  field.text = std::move(input.text);
  field.caret = input.caret;
}

void place_caret(TextEntry& field, const shapes::Rect& box, std::uint16_t size, bool bold, float x) {
  // The colour is left blank since the style serves for measuring here. Size and weight must equal
  // those of the drawn text.
  field.caret = caret_index_at(box, TextStyle{{}, size, bold}, field.text,
                               field.caret, x);
}

shapes::Rect text_box_of(const shapes::Rect& field, float inset) {
  return {field.x + inset, field.y, std::max(field.w - 2 * inset, 0.0f), field.h};
}

}  // namespace

MuteDurationChoice mute_choice_of(const Moderation& moderation) {
  switch (moderation.choice) {
    case MuteDurationKind::Preset: return mute_choice::Preset{moderation.preset};
    case MuteDurationKind::TypedWeeks: return mute_choice::TypedWeeks{moderation.weeks_field.text};
    case MuteDurationKind::Nothing: break;
  }
  return mute_choice::Nothing{};
}

// Checks the trimmed text, which is also what confirm_mute sends. Blanks alone fail, and so does
// any byte outside 0x20 to 0x7E, including the bytes of accented letters in UTF-8.
bool mute_reason_ok(std::string_view reason) {
  const std::string_view trimmed = trim_white_space(reason);
  if (trimmed.empty() || trimmed.size() > MUTE_REASON_LIMIT) return false;
  return std::ranges::all_of(trimmed, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

void open_mute_dialog(Moderation& moderation) {
  // Takes the request and clears it in one step, so calling this again without a new request does
  // nothing.
  const MuteRequest request = std::exchange(moderation.request, MuteRequest::None);
  const PlayerName name = moderation.request_name;
  switch (request) {
    case MuteRequest::None: return;
    case MuteRequest::Unmute:
      if (find_muted(moderation, name) == nullptr) return;
      // Closing comes before the new target and field are set, so that it applies to the old
      // dialog and not to the one being opened.
      close_mute_dialogs(moderation);
      moderation.unmute_target = name;
      moderation.unmute_field = printable_entry(MUTE_REASON_LIMIT);
      return;
    case MuteRequest::Mute:
      // Drops an open unmute dialog, then resets choice, texts and focus so nothing carries over
      // from the previous player. The old preset index may stay, as it is not read while the
      // choice is Nothing.
      moderation.unmute_field.reset();
      moderation.mute_target = name;
      moderation.mute_dialog_open = true;
      moderation.choice = MuteDurationKind::Nothing;
      moderation.weeks_field = printable_entry(MUTE_WEEKS_LIMIT);
      moderation.reason_field = printable_entry(MUTE_REASON_LIMIT);
      moderation.focus = MuteFocus::Neither;
      return;
  }
}

// Serves both dialogs. If a check fails it returns with the dialog and its text untouched, so the
// moderator can go on editing.
void confirm_mute(Moderation& moderation) {
  if (!moderation.mute_dialog_open) {
    if (!moderation.unmute_field || !mute_reason_ok(moderation.unmute_field->text)) return;
    moderation.orders.emplace_back(protocol::mute_order::Unmute{
        held_name_text(moderation.unmute_target), std::string(trim_white_space(moderation.unmute_field->text))});
    close_mute_dialogs(moderation);
    return;
  }
  const MuteHours hours = mute_duration_hours(mute_choice_of(moderation));
  if (std::holds_alternative<mute_hours::Invalid>(hours) || !mute_reason_ok(moderation.reason_field.text)) return;
  // Stays empty when the duration is valid but is not a number of hours.
  std::optional<std::uint32_t> span;
  if (const auto* h = std::get_if<mute_hours::Hours>(&hours)) span = h->hours;
  moderation.orders.emplace_back(protocol::mute_order::Mute{held_name_text(moderation.mute_target), span,
                                                            std::string(trim_white_space(moderation.reason_field.text))});
  close_mute_dialogs(moderation);
}

void type_into_mute_dialog(SessionState& state, std::span<const std::uint32_t> keys) {
  Moderation& m = state.moderation;
  if (!m.mute_dialog_open && !m.unmute_field) return;
  for (const std::uint32_t key : keys) {
    if (key == KEY_SUBMIT) {
      // Submit and cancel end the batch; keys after them in the same span are dropped.
      confirm_mute(m);
      return;
    }
    if (key == KEY_CANCEL) {
      close_mute_dialogs(m);
      return;
    }
    if (!m.mute_dialog_open) {
      // The dereference holds because the guard above lets a closed mute dialog through only with
      // an unmute field present, and editing does not close it.
      edit_with(*m.unmute_field, ascii_char_ok, key);
      continue;
    }
    switch (m.focus) {
      case MuteFocus::Weeks: edit_with(m.weeks_field, digit_char_ok, key); break;
      case MuteFocus::Reason: edit_with(m.reason_field, ascii_char_ok, key); break;
      case MuteFocus::Neither: break;  // no field takes the key
    }
  }
}

void press_mute_dialog(Moderation& moderation, const MuteDialogLayout& block, float x, float y) {
  if (!moderation.mute_dialog_open) return;
  const MuteDialogBoxes boxes = mute_dialog_boxes(block);
  using Kind = MuteDialogHit::Kind;
  const MuteDialogHit hit = hit_mute_dialog(block.frame, boxes, x, y);
  switch (hit.kind) {
    case Kind::Close:
    case Kind::Cancel:
    case Kind::Outside: close_mute_dialogs(moderation); return;
    case Kind::Duration:
      moderation.choice = MuteDurationKind::Preset;
      moderation.preset = hit.index;
      // Without focus, later keys go to no field. The typed weeks stay in place but do not count
      // while a preset is chosen.
      moderation.focus = MuteFocus::Neither;
      return;
    case Kind::TypedWeeks:
      moderation.choice = MuteDurationKind::TypedWeeks;
      moderation.focus = MuteFocus::Weeks;
      // The whole cell selects typed weeks, but the caret moves only for a press within the inner
      // field. A press on the unit beside it leaves the caret where it was.
      if (point_in_rect(block.weeks_field, x, y))
        place_caret(moderation.weeks_field, text_box_of(block.weeks_field, 5), 13, true, x);
      return;
    case Kind::Reason:
      moderation.focus = MuteFocus::Reason;
      place_caret(moderation.reason_field, text_box_of(block.reason_field, 10), 14, false, x);
      return;
    case Kind::Confirm: confirm_mute(moderation); return;
    case Kind::TitleBar:
    case Kind::Inside: return;
  }
}

void press_unmute_dialog(Moderation& moderation, const UnmuteDialogLayout& block, float x, float y) {
  if (!moderation.unmute_field) return;
  switch (hit_unmute_dialog(block.frame, block.reason_field, block.unmute, block.cancel, x, y)) {
    case UnmuteDialogHit::Close:
    case UnmuteDialogHit::Cancel:
    case UnmuteDialogHit::Outside: close_mute_dialogs(moderation); return;
    case UnmuteDialogHit::Reason:
      // No focus to set here, since the unmute dialog has just this one field.
      place_caret(*moderation.unmute_field, text_box_of(block.reason_field, 10), 14, false, x);
      return;
    case UnmuteDialogHit::Unmute: confirm_mute(moderation); return;
    case UnmuteDialogHit::TitleBar:
    case UnmuteDialogHit::Inside: return;
  }
}

}  // namespace dm::client
