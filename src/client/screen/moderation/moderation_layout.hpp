#pragma once
// The mute and unmute dialogs' blocks of the screen layout.
#include <array>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct MuteDialogLayout {
  PanelFrame frame;
  shapes::Rect duration_label;
  std::array<shapes::Rect, 8> durations;  // the seven fixed ones, then the typed one
  shapes::Rect weeks_field;
  shapes::Rect weeks_unit;
  shapes::Rect reason_label;
  shapes::Rect reason_note;
  shapes::Rect reason_field;
  shapes::Rect mute;
  shapes::Rect cancel;
};

struct UnmuteDialogLayout {
  PanelFrame frame;
  shapes::Rect name_line;
  shapes::Rect until_line;
  shapes::Rect reason_label;
  shapes::Rect reason_note;
  shapes::Rect reason_field;
  shapes::Rect unmute;
  shapes::Rect cancel;
};

}  // namespace dm::client
