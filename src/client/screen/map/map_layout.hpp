#pragma once
// The map panel's hit test: its layer buttons (as many as the view's detail
// allows), the search field and two further buttons; and the layer tooltip.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// 0..6 a layer button of that index; 11 is not produced.
enum class MapHit : std::uint8_t {
  Close = 7,
  TitleBar = 8,
  Button9 = 9,
  Button10 = 10,
  Search = 12,
  Inside = 13,
  Outside = 14,
};
constexpr MapHit map_layer_hit(std::uint8_t layer) { return static_cast<MapHit>(layer); }
constexpr bool is_map_layer(MapHit hit) { return static_cast<std::uint8_t>(hit) < 7; }

inline constexpr std::array<std::string_view, 7> MAP_LEGEND_LAYERS{
    "Trees", "People", "Workplaces", "Names of the lands", "Landmarks", "Creatures met", "Resources"};

// What the hit test reads of the map's block of the layout.
struct MapPanelBoxes {
  std::optional<shapes::Rect> top_bar;
  std::uint8_t detail = 0;             // reported by the world-map view
  std::optional<shapes::Rect> search;  // the top bar's search field, when shown
  shapes::Rect button9, button10;
};

// The layer buttons the detail allows: 3 above 29, then one more above 34,
// 39, 49 and 59.
std::uint8_t map_layer_button_count(std::uint8_t detail);
shapes::Rect map_layer_button(const shapes::Rect& top_bar, std::uint8_t k);

MapHit hit_map(const PanelFrame& frame, const MapPanelBoxes& boxes, float x, float y);

// Runs hit_map and, over a layer button, draws its name and "Click to show"
// or "Click to hide" by that layer's bit of the hidden layers.
MapHit map_legend_tooltip(const PanelFrame& frame, const MapPanelBoxes& boxes, std::uint8_t hidden_layers, float x,
                          float y);

}  // namespace dm::client
