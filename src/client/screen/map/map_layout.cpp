#include "client/screen/map/map_layout.hpp"

#include <vector>

#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"

namespace dm::client {

std::uint8_t map_layer_button_count(std::uint8_t detail) {
  if (detail > 59) return 7;
  if (detail > 49) return 6;
  if (detail > 39) return 5;
  if (detail > 34) return 4;
  if (detail > 29) return 3;
  return 0;
}

shapes::Rect map_layer_button(const shapes::Rect& top_bar, std::uint8_t k) {
  return {top_bar.x + 4 + 32.0f * k, top_bar.y + top_bar.h / 2 - 13, 26, 26};
}

MapHit hit_map(const PanelFrame& frame, const MapPanelBoxes& boxes, float x, float y) {
  if (!over_panel(frame, x, y)) return MapHit::Outside;
  if (on_close_button(frame, x, y)) return MapHit::Close;
  if (on_title_bar(frame, x, y)) return MapHit::TitleBar;
  if (boxes.top_bar) {
    const std::uint8_t count = map_layer_button_count(boxes.detail);
    for (std::uint8_t k = 0; k < count; ++k)
      if (point_in_rect(map_layer_button(*boxes.top_bar, k), x, y)) return map_layer_hit(k);
  }
  if (boxes.search && point_in_rect(*boxes.search, x, y)) return MapHit::Search;
  if (point_in_rect(boxes.button9, x, y)) return MapHit::Button9;
  if (point_in_rect(boxes.button10, x, y)) return MapHit::Button10;
  return MapHit::Inside;
}

MapHit map_legend_tooltip(const PanelFrame& frame, const MapPanelBoxes& boxes, std::uint8_t hidden_layers, float x,
                          float y) {
  const MapHit hit = hit_map(frame, boxes, x, y);
  if (!is_map_layer(hit)) return hit;
  const auto layer = static_cast<std::uint8_t>(hit);
  const bool hidden = ((hidden_layers >> layer) & 1u) != 0;
  std::vector<TooltipLine> lines{
      {std::string(MAP_LEGEND_LAYERS[layer]), palette::LIGHT_TEXT},
      {hidden ? "Click to show" : "Click to hide", palette::DIM_TEXT},
  };
  draw_tooltip(lines, x, y);
  drop_tooltip(lines);
  return hit;
}

}  // namespace dm::client
