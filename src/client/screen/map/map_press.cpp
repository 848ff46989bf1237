/*
 * Turns a left press on the map panel into a change of session state or into the start of a drag.
 * The open result list is asked first, then hit_map decides among the panel's parts. Layer
 * toggles, closing, focusing and choosing a result finish here, while resizing and panning are
 * returned as outcomes carrying their starting values. A press outside the panel is handed back as
 * not consumed.
 */
#include "client/screen/map/map_press.hpp"

#include <algorithm>
#include <vector>

#include "client/art/text.hpp"
#include "client/session/corner_switch.hpp"
#include "client/screen/map/known_bounds.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/map/map_search.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {

std::optional<shapes::Rect> known_map_bounds(const SessionState& state, game::Level level) {
  return known_map_bounds(state.map_sketches, level);
}

void focus_map_search(SessionState& state) { state.map_sketches.search_focus = true; }

ClickOutcome click_map_panel(SessionState& state, const MapLayout& map, float x, float y, double now) {
  // The list hangs over the map view, so without this check first a press on a result would start
  // a pan. A press on the list's padding has no row but is still consumed.
  if (const std::optional<MapResultPress> press = map_search_result_at(state, map, x, y)) {
    if (press->row) {
      const std::optional<std::vector<MapSearchResult>> results = map_search_results(state);
      // The names are built anew here, so the row is checked against this list before it is used.
      if (results && *press->row < results->size()) {
        state.map_sketches.chosen_result = (*results)[*press->row].name;
        state.map_sketches.chosen_time = now;
      }
    }
    return click_outcome::Done{};
  }
  const MapPanelBoxes boxes = map_panel_boxes(map);
  const MapHit hit = hit_map(map.frame, boxes, x, y);
  if (is_map_layer(hit)) {
    // The exclusive or flips one layer's bit: hit 2 flips the value 4 and leaves the others alone.
    state.map_layers = static_cast<std::uint8_t>(state.map_layers ^ (1u << static_cast<std::uint8_t>(hit)));
    return click_outcome::Done{};
  }
  switch (hit) {
    case MapHit::Close:
      toggle_corner_switch(state);
      return click_outcome::Done{};
    case MapHit::Button9:
      return click_outcome::StartResize{PanelKind::Map, {map.frame.rect.w, map.frame.rect.h}};
    case MapHit::Button10: {
      // The pan starts with the known bounds, the press point and the view as they are now; a
      // level with nothing known pans unbounded.
      const std::optional<shapes::Rect> bounds = known_map_bounds(state, map.view.level);
      return click_outcome::StartMapPan{{bounds ? MapPanState::Bounded : MapPanState::Unbounded,
                                         bounds.value_or(shapes::Rect{}), {x, y}, map.view.centre, map.view.zoom}};
    }
    case MapHit::Search: {
      // Search is returned only when the box is set, so the dereference holds.
      const shapes::Rect& f = *boxes.search;
      // The text starts 30 in from the left and stops 10 short of the right edge. The caret lands
      // correctly only if the drawn text uses the same box and style.
      const shapes::Rect text_box{f.x + 30, f.y, std::max(0.0f, f.w - 40), f.h};
      TextEntry& field = state.map_sketches.search_field;
      field.caret = caret_index_at(text_box, TextStyle{{}, 14, false}, field.text, field.caret, x);
      focus_map_search(state);
      return click_outcome::Done{};
    }
    case MapHit::Outside:
      return click_outcome::NotConsumed{};
    case MapHit::TitleBar: case MapHit::Inside:
      break;
  }
  return click_outcome::Done{};
}

}  // namespace dm::client
