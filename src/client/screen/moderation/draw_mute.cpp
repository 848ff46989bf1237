/*
 * Paints the two moderation dialogs from the session state and the rectangles laid out for them.
 * Each entry point returns without drawing if its dialog is closed or has no layout, then draws
 * the frame, title, fields and buttons in that order. The buttons light up by the same checks that
 * confirm_mute applies, so display and behaviour must change together. Pointer coordinates serve
 * hover looks alone; presses are handled elsewhere.
 */
#include "client/screen/moderation/draw_mute.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/moderation/mute_layout.hpp"
#include "client/session/moderation.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "protocol/wire/when.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using palette::bytes;

// Rim and body of the typed-weeks cell while that choice is active.
constexpr shapes::Colour CUSTOM_RIM{0.6118f, 0.52f, 0.2337f, 1};
constexpr shapes::Colour CUSTOM_BODY{0.1936f, 0.1778f, 0.1227f, 1};

// Shrinks a rectangle on all four sides. Width and height stop at zero, so a box thinner than
// twice the inset never turns negative.
shapes::Rect inset(const shapes::Rect& r, float by) {
  return {r.x + by, r.y + by, std::max(r.w - 2 * by, 0.0f), std::max(r.h - 2 * by, 0.0f)};
}

// "Mute" or "Unmute", the player's name after it and, for the unmute
// dialog, the question mark; all stop at the title limit.
void draw_title(const PanelFrame& frame, float limit, std::string_view word, std::string_view name, bool question) {
  const shapes::Rect& r = frame.rect;
  const float baseline = r.y + 28;
  // Room left up to the title limit. It stops at zero, so a long name squeezes out the question
  // mark instead of giving it a negative width.
  const auto room = [&](float from) { return std::max(limit - from, 0.0f); };
  const float x = r.x + 16;
  // Each piece starts from the x returned by the one before. The name follows after a gap of 8,
  // the question mark directly after the name.
  const float after_word =
      draw_text_in_box(measure_text_line(x, baseline, room(x), 16, true), word, {palette::LIGHT_TEXT, 16, true}, TextAlign::Left);
  const float name_x = after_word + 8;
  const float after_name = draw_text_in_box(measure_text_line(name_x, baseline, room(name_x), 16, true), name,
                                            {palette::OTHER_PLAYER_NAME, 16, true}, TextAlign::Left);
  if (question)
    draw_text_in_box(measure_text_line(after_name, baseline, room(after_name), 16, true), "?",
                     {palette::LIGHT_TEXT, 16, true}, TextAlign::Left);
}

// Empty text passes so that an untouched field is not shown in the STOP colour. This affects the
// colour alone; readiness of the Mute button is decided separately.
bool weeks_text_ok(std::string_view text) {
  return text.empty() || !std::holds_alternative<mute_hours::Invalid>(mute_duration_hours(mute_choice::TypedWeeks{std::string(text)}));
}

void draw_weeks_field(const Moderation& m, const MuteDialogLayout& b) {
  const shapes::Rect& f = b.weeks_field;
  const bool custom = m.choice == MuteDurationKind::TypedWeeks;
  const bool focused = m.focus == MuteFocus::Weeks;
  // Either the choice or the focus gives the gold rim, so the field still looks active when the
  // typing focus has moved on to the reason.
  if (custom || focused) {
    shapes::fill_rounded_rect(f, 5, palette::with_alpha(palette::GOLD, 0.9f));
    shapes::fill_rounded_rect(inset(f, 1), 4, palette::PANEL_BODY);
  } else {
    shapes::fill_rounded_rect(f, 5, palette::FIELD_RIM);
    const shapes::Rect inner = inset(f, 1);
    shapes::fill_rounded_rect(inner, 4, palette::PANEL_BODY);
    shapes::fill_rect(inner.x + 5, inner.y, std::max(inner.w - 10, 0.0f), 2, palette::SHADOW_STRIP);
  }
  const std::string& text = m.weeks_field.text;
  const TextStyle style{weeks_text_ok(text) ? palette::LIGHT_TEXT : palette::STOP, 13, true};
  // The side inset of 5 and the bold size 13 match what press_mute_dialog uses to place the caret.
  // If they differ, a click lands on another character than the one shown.
  const shapes::Rect box{f.x + 5, f.y, std::max(f.w - 10, 0.0f), f.h};
  // Only the part of the text from start to end is drawn, and caret_x gets the same range so that
  // the caret lines up with the visible part.
  const auto [start, end] = caret_scroll_start(box, style, text, m.weeks_field.caret);
  draw_text_in_box(box, std::string_view(text).substr(start, end - start), style, TextAlign::Left);
  const double clock = shapes::access_frame_clock().time;
  // Blinks by the fraction of the clock: at 12.3 the caret is drawn, at 12.7 it is not.
  if (focused && clock - std::floor(clock) < 0.5) {
    const float x = caret_x(box, style, text, m.weeks_field.caret, start, end) + 1.5f;
    shapes::draw_line(x, f.y + 4, x, f.y + f.h - 4, 1.5f, palette::LIGHT_TEXT);
  }
}

}  // namespace

void draw_mute_dialog(const SessionState& state, const std::optional<MuteDialogLayout>& block, float px, float py) {
  const Moderation& m = state.moderation;
  if (!m.mute_dialog_open || !block) return;
  const MuteDialogLayout& b = *block;
  const float limit = draw_panel_frame(b.frame, palette::GOLD, true, b.frame.rect.y + 46, px, py);
  const std::string name = held_name_text(m.mute_target);
  draw_title(b.frame, limit, "Mute", name, false);
  draw_text_fitted(b.duration_label, "FOR HOW LONG", 11, palette::PALE_TEXT, TextAlign::Left);
  const bool typed = m.choice == MuteDurationKind::TypedWeeks;
  // Preset i is drawn in cell i, and cell 7 belongs to the typed weeks. MUTE_PRESETS must
  // therefore hold no more than seven entries.
  for (std::size_t i = 0; i < MUTE_PRESETS.size(); ++i)
    draw_outline_button(b.durations[i], MUTE_PRESETS[i].label, m.choice == MuteDurationKind::Preset && m.preset == i,
                        px, py, 14);
  const shapes::Rect& custom = b.durations[7];
  if (typed) {
    // The body's corner radius is the rim's radius less the inset, 7 - 1.5 = 5.5 here and 7 - 1 =
    // 6 below, which keeps the rim even around the corners.
    shapes::fill_rounded_rect(custom, 7, CUSTOM_RIM);
    shapes::fill_rounded_rect(inset(custom, 1.5f), 5.5f, CUSTOM_BODY);
  } else {
    shapes::fill_rounded_rect(custom, 7, palette::RIM_DARK);
    shapes::fill_rounded_rect(inset(custom, 1), 6, point_in_rect(custom, px, py) ? palette::FACE_HOVER : palette::FACE);
  }
  draw_weeks_field(m, b);
  draw_text_in_box(b.weeks_unit, "weeks", {typed ? palette::GOLD : palette::LIGHT_TEXT, 13, true}, TextAlign::Left);
  draw_reason_field({b.reason_label, b.reason_note, b.reason_field}, m.reason_field.text, m.reason_field.caret,
                    m.focus == MuteFocus::Reason, fmt::format("What {} did: he will read it", name));
  // The same two conditions as in confirm_mute: a valid duration and an acceptable reason. The
  // button is lit exactly when confirming would issue an order.
  const bool ready = !std::holds_alternative<mute_hours::Invalid>(mute_duration_hours(mute_choice_of(m))) &&
                     mute_reason_ok(m.reason_field.text);
  draw_button(b.mute, "Mute", ready, px, py, 16);
  draw_flat_button(b.cancel, "Cancel", true, px, py, 14);
}

void draw_unmute_dialog(const SessionState& state, const std::optional<UnmuteDialogLayout>& block, float px, float py) {
  const Moderation& m = state.moderation;
  if (!m.unmute_field || !block) return;
  const protocol::MuteEntry* entry = find_muted(m, m.unmute_target);
  // The entry is looked up on each draw, so if the player is no longer in the muted list nothing
  // is painted, even with the field still open.
  if (entry == nullptr) return;
  const UnmuteDialogLayout& b = *block;
  const float limit = draw_panel_frame(b.frame, palette::GOLD, true, b.frame.rect.y + 46, px, py);
  draw_title(b.frame, limit, "Unmute", held_name_text(m.unmute_target), true);
  // An entry without hours has no end and is shown as a mute for life.
  const std::string until = entry->hours ? fmt::format("Muted until {}", protocol::format_utc_time(*entry->hours))
                                         : std::string("Muted for life");
  // The box called name_line carries the end of the mute and until_line its reason; the player's
  // name stands in the title.
  draw_text_in_box(b.name_line, until, {palette::LIGHT_TEXT, 14, false}, TextAlign::Left);
  draw_text_in_box(b.until_line, entry->reason, {palette::PALE_TEXT, 13, false}, TextAlign::Left);
  // Always drawn as focused, because this dialog has a single field and its keys go there without
  // a focus check.
  draw_reason_field({b.reason_label, b.reason_note, b.reason_field}, m.unmute_field->text, m.unmute_field->caret, true,
                    "Why you lift it");
  draw_button(b.unmute, "Unmute", mute_reason_ok(m.unmute_field->text), px, py, 16);
  draw_flat_button(b.cancel, "Cancel", true, px, py, 14);
}

}  // namespace dm::client
