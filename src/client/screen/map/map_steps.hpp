#pragma once
// The map panel's steps over its block, as the panel table names them.
#include "client/screen/map/map_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

namespace map_step {
ClickOutcome press(const PanelPressAt& at, const MapLayout& map);
void draw(const PanelDrawing& d, const MapLayout& map);
bool tooltip(const PanelTooltip& t, const MapLayout& map);
void wheel(const PanelWheel& w, const MapLayout& map);
void let_go(SessionState& state, const MapLayout* map, shapes::Point p);
}  // namespace map_step

struct MapSteps {
  using Block = MapLayout;
  static constexpr auto lay_out = lay_out_map;
  static constexpr auto press = map_step::press;
  static constexpr auto draw = map_step::draw;
  static constexpr auto tooltip = map_step::tooltip;
  static constexpr auto wheel = map_step::wheel;
  static constexpr auto let_go = map_step::let_go;
};

}  // namespace dm::client
