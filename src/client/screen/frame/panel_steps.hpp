#pragma once
// What the screen's passes hand an open panel, and the small steps that turn
// those into the panel's own calls. The panel table names one step of each
// pass for every kind; the panels keep their own signatures.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "client/screen/bank/draw_bank.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What a left press on a panel amounts to.
namespace click_outcome {
struct Done { std::optional<protocol::ClientMessage> request; };
struct NotConsumed {};
struct StartTitleDrag { PanelKind kind; PanelFrame frame; };
struct PressBankPile { const game::ItemDef* item; };
struct StartResize { PanelKind kind; PanelSize size; };
}  // namespace click_outcome
using ClickOutcome = std::variant<click_outcome::Done, click_outcome::NotConsumed, click_outcome::StartTitleDrag,
                                  click_outcome::PressBankPile, click_outcome::StartResize>;

// A left press on the open panel `panel`.
struct PanelPressAt {
  SessionState& state;
  ScreenUi& ui;
  const ScreenLayout& layout;
  const OpenPanel& panel;
  shapes::Point p;
  std::uint64_t now;  // wall clock, whole seconds
  double time;        // seconds since start
};

// What the drawing pass gives every open panel.
struct PanelDrawing {
  const SessionState& state;
  const ScreenLayout& layout;
  std::span<const OpenPanel> open;  // front first
  shapes::Point pointer;
  shapes::Point seen;  // the pointer as this panel sees it: far off where a panel in front has it
  std::uint64_t wall_clock;
  BankDragInfo bank_drag;
};

// One frame's wheel, as every list it may scroll reads it.
struct WheelFrame {
  float x = 0, y = 0;
  float wheel = 0;  // 0 when the wheel did not move (or gave no number)
  bool turned = false;
  bool covered = false;
};

// What the pointer pass asks an open panel's tooltip about.
struct PanelTooltip {
  const SessionState& state;
  const ScreenLayout& layout;
  const PanelFrame& frame;
  shapes::Point p;
  shapes::Point seen;  // the pointer as this panel sees it: far off where a panel in front has it
  std::uint64_t wall_clock;
};

// The wheel over an open panel; `in_front` when that panel is the front one
// under the pointer and no menu covers it.
struct PanelWheel {
  SessionState& state;
  ScreenUi& ui;
  const ScreenLayout& layout;
  const WheelFrame& f;
  bool in_front;
};

// The lay-out steps: each fills its panel's block while the panel is open.
namespace layout_step {
void make_dialog(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void sell_window(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void amount_picker(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void mute_dialog(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void unmute_dialog(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void trade_window(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void duel_window(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void bank(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void market(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void grave(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void quest_complete(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void conversations(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void town_book(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void map(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
void landlord_sheet(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
}  // namespace layout_step

// The press steps: a modal dialog takes every press while open, a panel the
// presses that land on it.
namespace press_step {
ClickOutcome mute_dialog(const PanelPressAt& at);
ClickOutcome unmute_dialog(const PanelPressAt& at);
ClickOutcome amount_picker(const PanelPressAt& at);
ClickOutcome sell_window(const PanelPressAt& at);
ClickOutcome trade_window(const PanelPressAt& at);
ClickOutcome duel_window(const PanelPressAt& at);
ClickOutcome bank(const PanelPressAt& at);
ClickOutcome market(const PanelPressAt& at);
ClickOutcome town_book(const PanelPressAt& at);
ClickOutcome conversations(const PanelPressAt& at);
ClickOutcome map(const PanelPressAt& at);
ClickOutcome make_dialog(const PanelPressAt& at);
ClickOutcome grave(const PanelPressAt& at);
ClickOutcome quest_complete(const PanelPressAt& at);
ClickOutcome landlord_sheet(const PanelPressAt& at);
}  // namespace press_step

// On every left press, open or not, a panel's text fields that the press
// misses let the keyboard go.
namespace let_go_step {
void bank(SessionState& state, const ScreenLayout& layout, shapes::Point p);
void market(SessionState& state, const ScreenLayout& layout, shapes::Point p);
void conversations(SessionState& state, const ScreenLayout& layout, shapes::Point p);
void map(SessionState& state, const ScreenLayout& layout, shapes::Point p);
}  // namespace let_go_step

// The drawing steps, each run only while its panel is open.
namespace draw_step {
void make_dialog(const PanelDrawing& d);
void sell_window(const PanelDrawing& d);
void amount_picker(const PanelDrawing& d);
void mute_dialog(const PanelDrawing& d);
void unmute_dialog(const PanelDrawing& d);
void trade_window(const PanelDrawing& d);
void duel_window(const PanelDrawing& d);
void bank(const PanelDrawing& d);
void market(const PanelDrawing& d);
void grave(const PanelDrawing& d);
void quest_complete(const PanelDrawing& d);
void conversations(const PanelDrawing& d);
void town_book(const PanelDrawing& d);
void map(const PanelDrawing& d);
void landlord_sheet(const PanelDrawing& d);
}  // namespace draw_step

// The tooltip steps: each draws its panel's tooltip when the panel reports
// the pointer on it, and says whether it did.
namespace tooltip_step {
bool modal_dialog(const PanelTooltip& t);  // nothing drawn, and nothing behind it either
bool trade_window(const PanelTooltip& t);
bool duel_window(const PanelTooltip& t);
bool make_dialog(const PanelTooltip& t);
bool sell_window(const PanelTooltip& t);
bool bank(const PanelTooltip& t);
bool grave(const PanelTooltip& t);
bool market(const PanelTooltip& t);
bool map(const PanelTooltip& t);
}  // namespace tooltip_step

// The wheel steps of the panels with something to scroll or zoom; each
// keeps its own offsets within their limits every frame, wheel or not.
namespace wheel_step {
void make_dialog(const PanelWheel& w);
void bank(const PanelWheel& w);
void market(const PanelWheel& w);
void conversations(const PanelWheel& w);
void town_book(const PanelWheel& w);
void map(const PanelWheel& w);
}  // namespace wheel_step

}  // namespace dm::client
