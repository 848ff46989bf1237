#pragma once
// What a dragged item would land on if let go now, worked out once a frame
// by the drawing pass and shown by the side panel and the side bar.
#include <cstdint>
#include <optional>

#include "client/widgets/panel_frame.hpp"

namespace dm::client {

struct DropHighlight {
  enum class Kind : std::uint8_t { PackSlot = 0, WornSlot = 1, SideTab = 2, Panel = 3, None = 4 };
  Kind kind = Kind::None;
  std::uint64_t index = 0;         // the pack slot, the worn slot or the tab
  std::optional<PanelKind> panel;  // for Panel: the panel that takes the pile
  friend bool operator==(const DropHighlight&, const DropHighlight&) = default;
};

}  // namespace dm::client
