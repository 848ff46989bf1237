#pragma once
// The map panel's steps over its block, as the panel table names them.
#include "client/screen/map/map_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct MapSteps {
  using Block = MapLayout;
  static constexpr auto lay_out = lay_out_map;
  static ClickOutcome press(const PanelPressAt& at, const MapLayout& map);
  static void draw(const PanelDrawing& d, const MapLayout& map);
  static bool tooltip(const PanelTooltip& t, const MapLayout& map);
  static void wheel(const PanelWheel& w, const MapLayout& map);
  static void let_go(SessionState& state, const MapLayout* map, shapes::Point p);
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
