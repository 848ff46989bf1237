#pragma once
// What the game screen's passes hand an open panel, narrowed to what a panel
// may see: the session, the pointer and the clocks, with the panel's own
// block of the layout beside them. A panel's steps take these, each panel in
// its own folder; the panel table in the frame binds them to its block.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/map_pan.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What a left press on a panel amounts to. The frame carries out what
// reaches past the panel: the gestures it keeps, the walk it plans for an
// order, and a grave pile taken as the menu's Take takes it.
namespace click_outcome {
struct Done { std::optional<protocol::ClientMessage> request; };
struct NotConsumed {};
struct StartTitleDrag { PanelKind kind; PanelFrame frame; };
struct PressBankPile { const game::ItemDef* item; };
struct StartResize { PanelKind kind; PanelSize size; };
struct StartMapPan { MapPan pan; };
struct Walk { protocol::ClientAction order; };
struct TakeGravePile { const game::ItemDef* item; std::uint64_t index; };
}  // namespace click_outcome
using ClickOutcome = std::variant<click_outcome::Done, click_outcome::NotConsumed, click_outcome::StartTitleDrag,
                                  click_outcome::PressBankPile, click_outcome::StartResize,
                                  click_outcome::StartMapPan, click_outcome::Walk, click_outcome::TakeGravePile>;

// A left press on an open panel.
struct PanelPressAt {
  SessionState& state;
  shapes::Point p;
  std::uint64_t now;  // wall clock, whole seconds
  double time;        // seconds since start
};

// What the bank's piles show of a drag under way.
struct BankDragInfo {
  const game::ItemDef* dragged = nullptr;    // the item of a bank pile being dragged
  const game::ItemDef* menu_item = nullptr;  // the open menu's bank pile
  bool dragging = false;                     // any pile is being dragged
  bool drop_on_bank = false;                 // the frame's drop target is the bank grid
};

// What the drawing pass gives every open panel.
struct PanelDrawing {
  const SessionState& state;
  shapes::Point pointer;
  shapes::Point seen;          // the pointer as this panel sees it: far off where a panel in front has it
  shapes::Point behind_modal;  // the pointer, far off while an open modal dialog has it
  std::uint64_t wall_clock;
  BankDragInfo bank_drag;
};

// What the pointer pass asks an open panel's tooltip about.
struct PanelTooltip {
  const SessionState& state;
  shapes::Point p;
  shapes::Point seen;  // the pointer as this panel sees it: far off where a panel in front has it
  std::uint64_t wall_clock;
};

// One frame's wheel, as every list it may scroll reads it.
struct WheelFrame {
  float x = 0, y = 0;
  float wheel = 0;  // 0 when the wheel did not move (or gave no number)
  bool turned = false;
  bool covered = false;
};

// The wheel over an open panel; `in_front` when that panel is the front one
// under the pointer and no menu covers it. The map keeps its zoom in the
// places.
struct PanelWheel {
  SessionState& state;
  PanelPlaces& places;
  const WheelFrame& f;
  bool in_front;
};

// All the frame's typed keys, for the one field that has the keyboard; the
// chat line's say goes onto `said`. A field takes them by two steps,
// `takes_keys` (whether it has the keyboard; the frame asks the receivers
// in their order, before the screen is laid out) and `typed_keys`:
//   bool takes_keys(const SessionState&);
//   void typed_keys(const PanelKeys&);
struct PanelKeys {
  SessionState& state;
  std::span<const std::uint32_t> keys;
  std::vector<protocol::client_message::Say>& said;
};

// One panel's steps over its block, as a struct of static members the
// panel table reads: `Block`, the block's type; `lay_out`, the block while
// the panel is open and none while it is closed; `press`; `draw`; and where
// the panel has them `tooltip` (drawn when the pointer is on the panel;
// says whether it was), `wheel` (run every frame the panel is open, wheel
// or not) and `let_go` (the panel's text fields that a press misses let the
// keyboard go; run whether the panel is open or not, with its block or
// none):
//   std::optional<Block> lay_out(const PanelSpace&, const SessionState&);
//   ClickOutcome press(const PanelPressAt&, const Block&);
//   void draw(const PanelDrawing&, const Block&);
//   bool tooltip(const PanelTooltip&, const Block&);
//   void wheel(const PanelWheel&, const Block&);
//   void let_go(SessionState&, const Block*, shapes::Point);

// The tooltip step of a modal dialog: nothing drawn, and nothing behind it
// either while the pointer is on it.
template <class Block>
bool modal_dialog_tooltip(const PanelTooltip& t, const Block& block) {
  return over_panel(block.frame, t.p.x, t.p.y);
}

}  // namespace dm::client
