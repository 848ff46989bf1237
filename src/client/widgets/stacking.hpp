#pragma once
// Open panels overlap; the one in front gets the pointer.
#include <span>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Where a panel covered by another in front of it finds nothing.
inline constexpr shapes::Point FAR_POINTER{-10000, -10000};

// The pointer as the panel of `kind` sees it: FAR_POINTER when a panel
// before it in the front-first list has the point over it. For a kind not
// open every open panel counts.
shapes::Point pointer_for_panel(std::span<const OpenPanel> front_first, PanelKind kind, float x, float y);

// Whether any open panel has the point over it.
bool over_any_panel(std::span<const OpenPanel> open, float x, float y);

}  // namespace dm::client
