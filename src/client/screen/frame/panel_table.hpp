#pragma once
// The panels the game screen knows, one row a kind, indexed by the kind:
// whether the panel is open and where, and the step each pass takes for it.
// The passes walk the open panels through these rows, the pointer's front
// first (STACKING_ORDER), the drawing in DRAW_ORDER and the tooltips in
// TOOLTIP_ORDER; a new panel is its own folder, one row here and its place
// in those orders.
#include <array>
#include <optional>
#include <span>

#include "client/screen/frame/panel_steps.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/panel_frame.hpp"

namespace dm::client {

// A panel the player resizes by its corner grip: the least size, and where
// the chosen size is kept.
struct PanelResizing {
  PanelSize smallest{};
  std::optional<PanelSize> PanelPlaces::*size = nullptr;  // none for a panel of fixed size
};

struct PanelRow {
  PanelKind kind;
  void (*lay_out)(const PanelSpace& s, const SessionState& state, ScreenLayout& layout);
  const PanelFrame* (*frame)(const ScreenLayout& layout);  // none while the panel is closed
  // A modal dialog takes every press while it is open, wherever it lands,
  // and keeps the pointer from the panels behind it.
  bool modal = false;
  ClickOutcome (*press)(const PanelPressAt& at) = nullptr;
  void (*draw)(const PanelDrawing& d) = nullptr;
  bool (*tooltip)(const PanelTooltip& t) = nullptr;  // none for a panel with no tooltip of its own
  void (*wheel)(const PanelWheel& w) = nullptr;       // none for a panel the wheel leaves alone
  // The panel's text fields let the keyboard go when a press misses them;
  // none for a panel without such fields. Runs whether the panel is open or not.
  void (*let_go)(SessionState& state, const ScreenLayout& layout, shapes::Point p) = nullptr;
  PanelResizing resizing{};
};

// The panels in the order they are drawn, the back one first; the front
// first order a point finds them in is STACKING_ORDER.
inline constexpr std::array<PanelKind, PANEL_KIND_COUNT> DRAW_ORDER{
    PanelKind::Map,        PanelKind::Conversations, PanelKind::LandlordSheet, PanelKind::MakeDialog,
    PanelKind::SellWindow, PanelKind::TradeWindow,   PanelKind::DuelWindow,    PanelKind::Bank,
    PanelKind::Grave,      PanelKind::QuestComplete, PanelKind::TownBook,      PanelKind::Market,
    PanelKind::MuteDialog, PanelKind::AmountPicker,  PanelKind::UnmuteDialog,
};

// The panels the pointer pass asks in turn for a tooltip; the first that
// reports the pointer on it decides.
inline constexpr std::array<PanelKind, 11> TOOLTIP_ORDER{
    PanelKind::AmountPicker, PanelKind::MuteDialog, PanelKind::UnmuteDialog, PanelKind::TradeWindow,
    PanelKind::DuelWindow,   PanelKind::MakeDialog, PanelKind::SellWindow,   PanelKind::Bank,
    PanelKind::Grave,        PanelKind::Market,     PanelKind::Map,
};

// The kind's row.
const PanelRow& panel_row(PanelKind kind);

// Every row, in the kinds' order.
std::span<const PanelRow> panel_rows();

}  // namespace dm::client
