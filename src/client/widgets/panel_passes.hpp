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
#include "client/widgets/menu_option.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What a left press on a panel amounts to. The frame carries out what
// reaches past the panel: the gestures it keeps (a pile pressed is one: a
// drag may carry it off), the walk it plans for an order, and an option
// carried out as the menu's row of it would be.
namespace click_outcome {
struct Done { std::optional<protocol::ClientMessage> request; };
struct NotConsumed {};
struct StartTitleDrag { PanelKind kind; PanelFrame frame; };
struct PressPile { PanelKind panel; const game::ItemDef* item; };
struct StartResize { PanelKind kind; PanelSize size; };
struct StartMapPan { MapPan pan; };
struct Walk { protocol::ClientAction order; };
struct Choose { MenuOption option; };
}  // namespace click_outcome
using ClickOutcome = std::variant<click_outcome::Done, click_outcome::NotConsumed, click_outcome::StartTitleDrag,
                                  click_outcome::PressPile, click_outcome::StartResize, click_outcome::StartMapPan,
                                  click_outcome::Walk, click_outcome::Choose>;

// A left press on an open panel.
struct PanelPressAt {
  SessionState& state;
  shapes::Point p;
  std::uint64_t now;  // wall clock, whole seconds
  double time;        // seconds since start
};

// What the panels show of the frame's drags and of its open menu.
struct PanelDragShown {
  const game::ItemDef* dragged = nullptr;  // the item of a panel's own pile being dragged
  std::span<const MenuOption> menu;        // the open menu's options, empty while none is open
  bool dragging = false;                   // any pile is being dragged
  std::optional<PanelKind> drop_on;        // the panel the frame's drop would land on
};

// What the drawing pass gives every open panel.
struct PanelDrawing {
  const SessionState& state;
  shapes::Point pointer;
  shapes::Point seen;          // the pointer as this panel sees it: far off where a panel in front has it
  shapes::Point behind_modal;  // the pointer, far off while an open modal dialog has it
  std::uint64_t wall_clock;
  PanelDragShown drag;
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

// A point over an open panel: where a dragged pile is, or a right press.
struct PanelPointAt {
  const SessionState& state;
  shapes::Point p;
};

// A place for a pile in a panel: the part of it (a tab) and the position there.
struct PilePlace {
  std::uint64_t part = 0;
  std::uint64_t position = 0;
  friend bool operator==(const PilePlace&, const PilePlace&) = default;
};

// What a pile dragged over a panel would land on there.
struct PanelDropSpot {
  std::optional<std::uint64_t> takes_into;  // the part a pile brought in from outside goes into; none where refused
  const game::ItemDef* pile = nullptr;      // the panel's own pile under the point
  std::optional<PilePlace> moves_to;        // where a pile of the panel's own let go here goes
  friend bool operator==(const PanelDropSpot&, const PanelDropSpot&) = default;
};

// A pile let go from outside a panel: from a pack slot or from a worn part.
namespace dropped_pile {
struct FromPack {
  std::uint64_t slot = 0;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  friend bool operator==(const FromPack&, const FromPack&) = default;
};
struct FromWorn {
  std::uint8_t part = 0;
  friend bool operator==(const FromWorn&, const FromWorn&) = default;
};
}  // namespace dropped_pile
using DroppedPile = std::variant<dropped_pile::FromPack, dropped_pile::FromWorn>;

// A pile let go on the spot a panel's `drop` step found its own, for its
// `on_drop` step to turn into the panel's own requests or model changes.
struct PanelDrop {
  SessionState& state;
  PanelDropSpot spot;
  DroppedPile pile;
};

// Where one of a panel's own piles (its press step's PressPile) was let go,
// as the frame finds it.
struct OwnPileLanding {
  bool dragged = false;                    // else let go where it was pressed: a click on it
  std::optional<std::uint64_t> pack_slot;  // on a pack slot
  bool wears = false;                      // on the worn slot it fits, or on the worn tab
  std::optional<PanelDropSpot> spot;       // on its own panel: what that panel's drop step finds there
  friend bool operator==(const OwnPileLanding&, const OwnPileLanding&) = default;
};

// A panel's own pile let go, for its `release_pile` step.
struct OwnPileRelease {
  SessionState& state;
  const game::ItemDef* item;
  OwnPileLanding at;
};

// A pack slot clicked or right-pressed, for the panels the pack may serve:
// the pack as shown and the slot.
struct PackSlotAt {
  SessionState& state;
  const game::Inventory& slots;
  std::uint64_t slot;
};
struct PackSlotMenuAt {
  const SessionState& state;
  const game::Inventory& slots;
  std::uint64_t slot;
};

// What a panel the pack serves makes of a click on a slot: the option
// carried out as the menu's row of it would be; none does nothing more
// (the panel may have changed its own model).
struct PackClickAnswer {
  std::optional<MenuOption> option;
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
// or not), `let_go` (the panel's text fields that a press misses let the
// keyboard go; run whether the panel is open or not, with its block or
// none), `menu` (the context menu's options over the panel's block; empty
// lets the panels behind and then the world answer) and `drop` (where a
// dragged pile would land; none where the point is not the panel's):
//   std::optional<Block> lay_out(const PanelSpace&, const SessionState&);
//   ClickOutcome press(const PanelPressAt&, const Block&);
//   void draw(const PanelDrawing&, const Block&);
//   bool tooltip(const PanelTooltip&, const Block&);
//   void wheel(const PanelWheel&, const Block&);
//   void let_go(SessionState&, const Block*, shapes::Point);
//   std::vector<MenuOption> menu(const PanelPointAt&, const Block&);
//   std::optional<PanelDropSpot> drop(const PanelPointAt&, const Block&);
// Steps beside those that need no block: `on_drop` (what a pile let go on
// the panel's drop spot does), and the pack steps, asked in the stacking
// order while the pack's slots are clicked or right-pressed: `pack_click`
// and `pack_menu`, none while the panel is not the one the pack serves, so
// the next panel, and last the pack itself, answers:
//   std::optional<protocol::ClientMessage> on_drop(const PanelDrop&);
//   std::optional<PackClickAnswer> pack_click(const PackSlotAt&);
//   std::optional<std::vector<MenuOption>> pack_menu(const PackSlotMenuAt&);
// and, for a panel whose press step drags its own piles (PressPile), what
// such a pile let go does: the option carried out as if chosen, or none
// when the panel did it all itself:
//   std::optional<MenuOption> release_pile(const OwnPileRelease&);

// The tooltip step of a modal dialog: nothing drawn, and nothing behind it
// either while the pointer is on it.
template <class Block>
bool modal_dialog_tooltip(const PanelTooltip& t, const Block& block) {
  return over_panel(block.frame, t.p.x, t.p.y);
}

}  // namespace dm::client
