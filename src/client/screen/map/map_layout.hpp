#pragma once
// The map panel's block of the screen layout and its hit test: its layer
// buttons (as many as the view's detail allows), the search field and two
// further buttons; and the layer tooltip.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What the world map is asked to draw: where, around which tile, how close.
struct MapViewPlace {
  shapes::Rect rect;
  shapes::Point centre;  // in tiles
  float zoom = 5;
  std::uint16_t level = 0;
};

struct MapLayout {
  std::optional<shapes::Rect> layer_row;  // only above map level 29
  PanelFrame frame;
  shapes::Rect header_text;
  float divider_y = 0;
  shapes::Rect map_view;
  shapes::Rect resize_grip;
  MapViewPlace view;
  std::uint8_t map_level = 1;
};

// The panel's block while the map is open: the size and view the player
// chose, else the defaults centred on what is known of the player's level.
std::optional<MapLayout> lay_out_map(const PanelSpace& s, const SessionState& state);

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
