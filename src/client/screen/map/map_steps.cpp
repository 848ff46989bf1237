/*
 * Connects the map panel to the passes that handle presses, drawing, tooltips, the wheel and keys.
 * Most steps forward to the map's own functions with the block that lay_out_map made. The wheel
 * writes a new centre and scale into the panel places, where the next layout picks them up. Search
 * focus decides whether typed keys come here.
 */
#include "client/screen/map/map_steps.hpp"

#include <optional>

#include "client/screen/map/draw_map.hpp"
#include "client/screen/map/known_bounds.hpp"
#include "client/screen/map/map_press.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/map/map_typing.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/wheel.hpp"

namespace dm::client {
namespace {

void zoom_map(SessionState& state, PanelPlaces& places, const MapLayout& map, const WheelFrame& f) {
  // Over the result list the wheel does nothing, although the list lies on top of the map.
  if (!point_in_rect(map.map_view, f.x, f.y) || map_search_result_at(state, map, f.x, f.y).has_value()) return;
  std::optional<MapBounds> bounds;
  // The known rectangle becomes left, right, top and bottom edges; with nothing known, the zoom
  // gets no bounds.
  if (const std::optional<shapes::Rect> known = known_map_bounds(state.map_sketches, map.view.level))
    bounds = MapBounds{known->x, known->x + known->w, known->y, known->y + known->h};
  const MapView before{map.view.centre.x, map.view.centre.y, map.view.zoom};
  const MapView after = zoom_map_view(before, map.map_view, f.x, f.y, f.wheel, bounds);
  // Once stored, this centre replaces the default one in map_block, so the view stops following
  // the known cells.
  places.map_centre = shapes::Point{after.x, after.y};
  places.map_scale = after.scale;
}

}  // namespace

ClickOutcome MapSteps::press(const PanelPressAt& at, const MapLayout& map) {
  return click_map_panel(at.state, map, at.p.x, at.p.y, at.time);
}

void MapSteps::draw(const PanelDrawing& d, const MapLayout& map) { draw_map_panel(d.state, map, d.seen); }

// True anywhere on the panel, not just over a layer button.
bool MapSteps::tooltip(const PanelTooltip& t, const MapLayout& map) {
  // A panel in front of the map hides its legend.
  return map_legend_tooltip(map.frame, map_panel_boxes(map), t.state.map_layers, t.seen.x, t.seen.y) != MapHit::Outside;
}

// The wheel has to have turned and the map has to be in front, so a panel covering it keeps the
// map still.
void MapSteps::wheel(const PanelWheel& w, const MapLayout& map) {
  if (w.f.turned && w.in_front) zoom_map(w.state, w.places, map, w.f);
}

// Focus survives only when the point is on the search field. With no map block there is no field,
// so focus goes too.
void MapSteps::let_go(SessionState& state, const MapLayout* map, shapes::Point p) {
  const bool on_map_search = map && hit_map(map->frame, map_panel_boxes(*map), p.x, p.y) == MapHit::Search;
  if (!on_map_search) state.map_sketches.search_focus = false;
}

bool MapSteps::takes_keys(const SessionState& state) { return state.map_sketches.search_focus; }

void MapSteps::typed_keys(const PanelKeys& k) { type_into_search_field(k.state.map_sketches, k.keys); }

}  // namespace dm::client
