#pragma once
// The panels the game screen knows, one row a kind, indexed by the kind and
// made from the list of panels (panel_list.hpp): whether the panel is open
// and where, and the step each pass takes for it. The passes walk the open
// panels through these rows, the pointer's front first (STACKING_ORDER),
// the drawing in DRAW_ORDER and the tooltips in TOOLTIP_ORDER, each order
// the list's, checked against the rows. The typed keys go to the first
// receiver of KEY_ORDER whose field has the keyboard.
#include <span>
#include <vector>

#include "client/screen/frame/panel_list.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct PanelRow {
  PanelKind kind;
  void (*lay_out)(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
  const PanelFrame* (*frame)(const ScreenLayout& layout);  // none while the panel is closed
  // A modal dialog takes every press while it is open, wherever it lands,
  // and keeps the pointer from the panels behind it.
  bool modal = false;
  ClickOutcome (*press)(const PanelPressAt& at, const ScreenLayout& layout) = nullptr;
  void (*draw)(const PanelDrawing& d, const ScreenLayout& layout) = nullptr;
  bool (*tooltip)(const PanelTooltip& t, const ScreenLayout& layout) = nullptr;  // none for a panel with no tooltip of its own
  void (*wheel)(const PanelWheel& w, const ScreenLayout& layout) = nullptr;      // none for a panel the wheel leaves alone
  // The panel's text fields let the keyboard go when a press misses them;
  // none for a panel without such fields. Runs whether the panel is open or not.
  void (*let_go)(SessionState& state, const ScreenLayout& layout, shapes::Point p) = nullptr;
  // The context menu's options over the panel's block; none for a panel
  // that offers none.
  std::vector<MenuOption> (*menu)(const PanelPointAt& at, const ScreenLayout& layout) = nullptr;
  // Where a dragged pile would land on the panel; none for a panel that
  // takes no pile.
  std::optional<PanelDropSpot> (*drop)(const PanelPointAt& at, const ScreenLayout& layout) = nullptr;
  // What a pile let go on that spot does; none for a panel that takes no pile.
  std::optional<protocol::ClientMessage> (*on_drop)(const PanelDrop& d) = nullptr;
  // The pack's click and menu while this panel is the one the pack serves;
  // none for a panel the pack never serves.
  std::optional<PackClickAnswer> (*pack_click)(const PackSlotAt& at) = nullptr;
  std::optional<std::vector<MenuOption>> (*pack_menu)(const PackSlotMenuAt& at) = nullptr;
  // What one of the panel's own piles, pressed on it, does when let go;
  // none for a panel whose press drags no pile.
  std::optional<MenuOption> (*release_pile)(const OwnPileRelease& r) = nullptr;
  PanelResizing resizing{};
};

// Front first: the order in which a point finds the panel it is over.
extern const std::span<const PanelKind> STACKING_ORDER;

// The panels in the order they are drawn, the back one first.
extern const std::span<const PanelKind> DRAW_ORDER;

// The panels the pointer pass asks in turn for a tooltip; the first that
// reports the pointer on it decides.
extern const std::span<const PanelKind> TOOLTIP_ORDER;

// One receiver of the frame's typed keys.
struct KeyReceiverRow {
  bool (*takes_keys)(const SessionState& state);  // whether its field has the keyboard
  void (*typed_keys)(const PanelKeys& k);
};

// The receivers in the order they are asked (KeyOrder, panel_list.hpp).
extern const std::span<const KeyReceiverRow> KEY_ORDER;

// The first receiver whose field has the keyboard: the chat line when no
// other has.
const KeyReceiverRow& key_receiver(const SessionState& state);

// The kind's row.
const PanelRow& panel_row(PanelKind kind);

// Every row, in the kinds' order.
std::span<const PanelRow> panel_rows();

// Rows in the kinds' order, the table's own unless a test hands in others.
using PanelRows = std::span<const PanelRow>;

// What the first panel the pack serves, asked in the stacking order, makes
// of a click or a right press on a pack slot; none while the pack serves
// none, so it answers itself.
std::optional<PackClickAnswer> pack_click_answer(PanelRows rows, const PackSlotAt& at);
std::optional<std::vector<MenuOption>> pack_menu_answer(PanelRows rows, const PackSlotMenuAt& at);

}  // namespace dm::client
