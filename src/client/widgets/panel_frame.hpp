#pragma once
// The head of every panel's and dialog's block of the screen layout, and the
// kinds that tell the open panels apart.
#include <cstddef>
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::client {

struct PanelFrame {
  shapes::Rect area;       // the region the panel must stay in
  shapes::Rect rect;       // the panel's own box
  shapes::Rect close;      // its close button
  shapes::Rect title_bar;  // the strip it is dragged by
  friend bool operator==(const PanelFrame&, const PanelFrame&) = default;
};

// The frame of a panel whose box is `box`: the close button 26 square, 10 in
// from the box's top and 12 from its right; the title bar across the top,
// `title_height` tall, ending 4 short of the close button.
PanelFrame panel_frame_at(const shapes::Rect& area, const shapes::Rect& box, float title_height);

// The openings every panel's hit test asks about first, in this order:
// over the panel at all (inside both its area and its box), then its close
// button, then its title bar.
bool over_panel(const PanelFrame& frame, float x, float y);
bool on_close_button(const PanelFrame& frame, float x, float y);
bool on_title_bar(const PanelFrame& frame, float x, float y);

// Over the panel, on its title bar and clear of its close button: where a
// press starts dragging the panel.
bool grabs_title_bar(const PanelFrame& frame, float x, float y);

enum class PanelKind : std::uint8_t {
  MakeDialog = 0,
  SellWindow = 1,
  AmountPicker = 2,
  MuteDialog = 3,
  UnmuteDialog = 4,
  TradeWindow = 5,
  DuelWindow = 6,
  Bank = 7,
  Market = 8,
  Grave = 9,
  QuestComplete = 10,
  Conversations = 11,
  TownBook = 12,
  Map = 13,
  LandlordSheet = 14,
  Count,  // not a panel: how many kinds there are; a new kind goes before it
};

inline constexpr std::size_t PANEL_KIND_COUNT = static_cast<std::size_t>(PanelKind::Count);

// One open panel as the stacking order lists it.
struct OpenPanel {
  PanelKind kind;
  PanelFrame frame;
};

}  // namespace dm::client
