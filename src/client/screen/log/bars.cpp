/*
 * Draws the top status bar and the log panel, and tells which log message lies under a point.
 * Drawing and hit-testing both take their rows from log_rows, so with the same state and regions a
 * press finds the message drawn there. The bar is laid out from both ends, with the status line
 * starting after the "Stop" button and the tick ending before the side text. The session state
 * comes in as const, though log_rows may renew the wrapping kept in the log's lines.
 */
#include "client/screen/log/bars.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/art/fitted_text.hpp"
#include "client/art/text.hpp"
#include "client/screen/log/status_line.hpp"
#include "client/widgets/side_frame.hpp"
#include "client/screen/log/log_view.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/text_field.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

using palette::bytes;
using shapes::Colour;
using shapes::Rect;

constexpr Colour GLOBAL_CHAT = bytes(115, 242, 153);
constexpr Colour LOCAL_CHAT = bytes(255, 255, 115);

// `k` of the way from `from` to `to`, opaque.
Colour mix(const Colour& from, const Colour& to, float k) {
  return {from.r + k * (to.r - from.r), from.g + k * (to.g - from.g), from.b + k * (to.b - from.b), 1.0f};
}

// "Stop" is live while there is something to break off: steps still to walk, a target of kind 1 or
// 2 (which status_text words as gathering and station work), a fight, an open trade offer or a
// trade opening that is due.
bool stop_enabled(const SessionState& state) {
  if (!is_playing(state) || !state.world) return false;
  const bool walking = !state.world->header.pending_steps.empty();
  const bool working = state.target_mark.kind == 1 || state.target_mark.kind == 2;
  return walking || working || fought_monster(state) != nullptr || state.current_trade_offer.has_value() ||
         state.pending_trade_opening.due;
}

// The width is the text plus 28: 20 on the left, where the gold polygon sits, and 8 on the right.
// The second fill lies 1 inside the first, which leaves a rim of 1.
void draw_boxed_label(std::string_view text, float x, float y) {
  const float tw = text_width(text, 13, true);
  shapes::fill_rounded_rect({x, y, tw + 28, 20}, 10, {0.485294f, 0.419412f, 0.209608f, 1});
  shapes::fill_rounded_rect({x + 1, y + 1, tw + 26, 18}, 9, {0.193569f, 0.177804f, 0.122667f, 1});
  shapes::fill_regular_polygon(x + 11, y + 10, 8, 3.5f, palette::GOLD);
  draw_text_in_box({x + 20, y, tw, 20}, text, TextStyle{palette::GOLD, 13, true}, TextAlign::Left);
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later. Kinds that break out get the plain light text.
Colour log_colour(const LogLine& line) {
  using enum LogLineKind;
  switch (line.kind) {
    case LevelReached: case QuestNews: case TownBookNews: return bytes(242, 201, 76);
    case Information: case FriendRequest: return bytes(140, 188, 255);
    case Refusal: return palette::STOP;
    case Chat: return line.scope == protocol::ChatScope::Global ? GLOBAL_CHAT : LOCAL_CHAT;
    case PersonSays: return bytes(246, 214, 107);
    case TradeRequest: return bytes(212, 140, 255);
    case DuelChallenge: case DuelResult: return bytes(255, 107, 94);
    case MarketNews: return bytes(127, 224, 196);
    case Whisper: return bytes(255, 154, 213);
    case QuestPoints: case Description: break;
  }
  return palette::LIGHT_TEXT;
}

// Includes Whisper and FriendRequest, the two kinds log_line_command turns into commands; a kind
// added there needs adding here too, or its lines give no hint that they can be pressed.
bool underlined_on_hover(LogLineKind kind) {
  using enum LogLineKind;
  switch (kind) {
    case TradeRequest: case DuelChallenge: case Whisper: case FriendRequest: return true;
    case QuestPoints: case LevelReached: case Information: case Refusal: case Chat: case PersonSays: case Description:
    case MarketNews: case QuestNews: case DuelResult: case TownBookNews: break;
  }
  return false;
}

}  // namespace

// The label is 16 wider than its text, 8 on each side. draw_status_bar repeats that sum to set the
// tick's label by its right edge, so the two must change together.
void draw_hud_label(std::string_view text, float x, float y, const Colour& colour, bool bold) {
  const float w = text_width(text, 13, bold) + 16;
  shapes::fill_rounded_rect({x, y, w, 20}, 10, mix(palette::FRAME, colour, 0.3f));
  shapes::fill_rounded_rect({x + 1, y + 1, w - 2, 18}, 9, mix(palette::PANEL_BODY, colour, 0.1f));
  draw_text_in_box({x + 8, y, w - 16, 20}, text, TextStyle{colour, 13, bold},
                   TextAlign::Left);
}

void draw_status_bar(const SessionState& state, const ScreenRegions& regions, std::string_view clock_text,
                     std::string_view side_text, shapes::Point pointer) {
  const Rect& t = regions.top_bar;
  draw_side_frame(t);
  draw_text_in_box(regions.clock, clock_text, TextStyle{palette::LIGHT_TEXT, 14, true}, TextAlign::Left);
  const bool running = state.world && state.world->header.running;
  draw_labelled_box(regions.run_button, "Run", running ? LabelMark::SwitchOn : LabelMark::SwitchOff, is_playing(state),
                    pointer.x, pointer.y);
  draw_labelled_box(regions.stop_button, "Stop", LabelMark::Stop, stop_enabled(state), pointer.x, pointer.y);

  // The side text is measured first because its left edge `s` bounds what stands to its left. With
  // the bar ending at 1000 and a text 100 wide, `s` is 888 and the tick's label ends at 874.
  const float side_w = text_width(side_text, 13, false);
  const float s = t.x + t.w - 12 - side_w;
  draw_text_in_box({s, t.y, side_w, t.h}, side_text, TextStyle{palette::DIM_TEXT, 13, false}, TextAlign::Right);

  const float x0 = regions.stop_button.x + regions.stop_button.w + 12;
  // On a narrow bar the side text can reach past the "Stop" button; the width is then held at 0
  // instead of going negative.
  const Rect middle{x0, t.y, std::max(0.0f, s - 14 - x0), t.h};
  if (const auto* ended = std::get_if<session_phase::Ended>(&state.phase)) {
    draw_text_in_box(middle, ended->reason, TextStyle{palette::STOP, 14, true}, TextAlign::Left);
    return;
  }
  if (!is_playing(state) || !state.world) {
    draw_text_in_box(middle, "Connecting...", TextStyle{palette::PALE_TEXT, 14, false}, TextAlign::Left);
    return;
  }
  const float y = t.y + (t.h - 20) / 2;
  // Kept between frames so that the string's storage is used again; status_text rewrites both the
  // text and the boxed flag, so nothing of the last frame shows through.
  thread_local StatusText status;
  // The label runs right from x0 and the screen ends it: a name is read as
  // far as can show before the screen's edge, a glyph's reach beyond it.
  status_text(state, status, shapes::current_view().logical_width() - x0 + 2.0f * STATUS_SIZE);
  if (status.boxed) draw_boxed_label(status.text, x0, y);
  else draw_hud_label(status.text, x0, y, palette::PALE_TEXT, false);
  const std::string tick = fmt::format("Tick {}", state.world->header.tick);
  const float tw = text_width(tick, 13, true);
  // Drawn after the status label, so the tick stays readable where a long status runs under it.
  draw_hud_label(tick, s - 14 - (tw + 16), y, palette::LIGHT_TEXT, true);
}

// Decides only how the field looks. Which keys reach the chat line is settled separately in
// chat_entry, so a new field that takes the keyboard has to be considered in both places.
bool chat_line_drawn_focused(const SessionState& state, bool amount_picker_open) {
  if (!is_playing(state) || amount_picker_open) return false;
  if (state.moderation.mute_dialog_open || state.moderation.unmute_field) return false;
  if (state.bank_panel && state.bank_panel->search_focus) return false;
  if (const std::optional<MarketSession>& market = state.market_panel.session) {
    if (market->search_focus) return false;
    if (market->shown != nullptr && market->form && market->form->focus != FormFocus::Neither) return false;
  }
  const Conversations& talk = state.conversations;
  if (talk.name_focus) return false;
  // A message field's focus counts only while its panel is open, unfolded and holds a
  // conversation; a focus flag left set on a hidden field does not take the chat line's.
  return !(talk.message_focus && talk.panel_open && !talk.panel_folded && !talk.open.empty());
}

LogRows log_rows(const SessionState& state, const ScreenRegions& regions) {
  const Rect& l = regions.chat_panel;
  LogRows rows;
  rows.top = l.y + 26;
  // The chat line's top edge is the lower limit, so the number of rows follows from the space
  // between the panel's head and the chat line.
  const LogBox box{l.y, l.w, regions.chat_line.y};
  rows.rows = visible_log_lines(box);
  std::vector<LogViewEntry> entries = log_view_lines(box, state.log);
  std::size_t used = 0;
  for (const LogViewEntry& e : entries) used += e.lines.size();
  // Empty rows go on top. With 10 rows and messages of 2 and 3 lines, 5 rows are used and the
  // messages start at rows 5 and 7. The min keeps the unsigned subtraction from wrapping round.
  std::size_t row = rows.rows - std::min(used, rows.rows);
  for (LogViewEntry& e : entries) {
    // Counted before the lines are moved out below, which leaves `e.lines` empty.
    const std::size_t n = e.lines.size();
    rows.shown.push_back({e.message, row, std::move(e.lines)});
    row += n;
  }
  return rows;
}

std::optional<std::size_t> log_line_at(const SessionState& state, const ScreenRegions& regions,
                                       shapes::Point pointer) {
  const Rect& l = regions.chat_panel;
  if (pointer.x < l.x || pointer.x > l.x + l.w) return std::nullopt;
  const LogRows rows = log_rows(state, regions);
  for (const ShownLogMessage& m : rows.shown) {
    // With rows.top at 100, a message of two lines whose first row is 5 covers y from 190 to 226,
    // so a wrapped message answers on each of its lines.
    const float top = rows.top + 18 * static_cast<float>(m.first_row);
    const float bottom = top + 18 * static_cast<float>(m.lines.size());
    if (pointer.y >= top && pointer.y <= bottom && m.message < state.log.lines.size()) return m.message;
  }
  return std::nullopt;
}

void draw_log_panel(const SessionState& state, const ScreenRegions& regions, bool amount_picker_open,
                    shapes::Point pointer) {
  const Rect& l = regions.chat_panel;
  draw_side_frame(l);
  draw_text_fitted(measure_text_line(l.x + 12, l.y + 19, l.w - 24, 11, true), "Log", 11, palette::PALE_TEXT, TextAlign::Left);

  const Rect& b = regions.chat_scope;
  const bool global = state.chat_scope == protocol::ChatScope::Global;
  const Colour c = global ? GLOBAL_CHAT : LOCAL_CHAT;
  // Under the pointer the scope button's rim takes 0.75 of the chat colour instead of 0.45; its
  // body does not change.
  const float k = point_in_rect(b, pointer.x, pointer.y) ? 0.75f : 0.45f;
  shapes::fill_rounded_rect(b, b.h / 2, mix(palette::FRAME, c, k));
  shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, std::max(b.h / 2 - 1, 0.0f),
                            mix(palette::PANEL_BODY, c, 0.12f));
  draw_text_in_box({b.x + 4, b.y, b.w - 8, b.h}, global ? "Global" : "Local", TextStyle{c, 13, true},
                   TextAlign::Centre);

  draw_text_field(regions.chat_line, state.chat_input.text, state.chat_input.caret,
                  chat_line_drawn_focused(state, amount_picker_open), 14);

  const LogRows rows = log_rows(state, regions);
  // Holds a message, not a row, so hovering one line of a wrapped message underlines the whole of
  // it.
  std::optional<std::size_t> hovered;
  if (pointer.x >= l.x && pointer.x <= l.x + l.w)
    for (const ShownLogMessage& m : rows.shown)
      for (std::size_t i = 0; i < m.lines.size(); ++i) {
        const float top = rows.top + 18 * static_cast<float>(m.first_row + i);
        if (pointer.y >= top && pointer.y <= top + 18) hovered = m.message;
      }
  for (const ShownLogMessage& m : rows.shown) {
    // The index needs no check here, since log_rows has just taken it from this same log.
    const LogLine& line = state.log.lines[m.message];
    const Colour colour = log_colour(line);
    const bool underline = hovered == m.message && underlined_on_hover(line.kind);
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
      // The baseline lies 13 below the top of an 18 high row.
      const float baseline = rows.top + 18 * static_cast<float>(m.first_row + i) + 13;
      const Rect box = measure_text_line(l.x + 12, baseline, l.w - 24, 14, false);
      const float end = draw_text_in_box(box, m.lines[i], TextStyle{colour, 14, false}, TextAlign::Left);
      // The stroke is 1.2 thick and centred 3 below the baseline, hence the 0.6. It runs to where
      // the drawn text ended, and an empty line gets a width of 0.
      if (underline) shapes::fill_rect(box.x, baseline + 3 - 0.6f, std::max(0.0f, end - box.x), 1.2f, colour);
    }
  }
}

}  // namespace dm::client
