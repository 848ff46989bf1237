/*
 * Draws the map panel from back to front: frame and title, the map itself, the layer buttons, the
 * search field with its results, and the grip. Later shapes cover earlier ones, so the results
 * have to come after the map they overlap. The session is only read; what the map needs from it is
 * gathered into one request. The creature definitions in that request live in a buffer that the
 * next call on the same thread refills.
 */
#include "client/screen/map/draw_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/atlas/marks.hpp"
#include "client/art/atlas/memo.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/text.hpp"
#include "game/monster_art.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/map/map_search.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/widgets/screen_colours.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/resize_grip.hpp"
#include "game/content/registry.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

using screen_colours::PARCHMENT;
using screen_colours::SHEET_INK;

// The map level at which each layer's button appears, indexed by layer; at level 32 the first
// three are shown. The index is also the layer's bit in map_layers and its icon number, so the
// order must not change alone.
constexpr std::array<std::uint8_t, 7> LAYER_LEVELS{15, 20, 30, 35, 40, 50, 60};

// Draws around the centre given, with coordinates growing downwards. A new layer needs its own
// case, or it would get the ore picture of the default.
void draw_layer_icon(std::uint8_t layer, float cx, float cy) {
  switch (layer) {
    case 0: draw_map_mark(cx, cy, 18.2f); break;
    case 1:
      // A head above a body that widens from 4 to 9.
      shapes::fill_circle(cx, cy - 4, 2.912f, SHEET_INK);
      shapes::fill_quad({cx - 2, cy - 1}, {cx + 2, cy - 1}, {cx + 4.5f, cy + 6}, {cx - 4.5f, cy + 6}, SHEET_INK);
      break;
    case 2:
      // A ring 1.4 thick around radius 7.28, with a dot in the middle.
      shapes::fill_ring(cx, cy, 7.28f - 0.7f, 7.28f + 0.7f, SHEET_INK);
      shapes::fill_circle(cx, cy, 2.548f, SHEET_INK);
      break;
    case 3:
      shapes::draw_line(cx - 7.28f, cy - 3, cx + 7.28f, cy - 3, 1.6f, SHEET_INK);
      // The lower line starts at the same left edge but is 8.74 long against 14.56 for the upper.
      shapes::draw_line(cx - 7.28f, cy + 3, cx - 7.28f + 8.74f, cy + 3, 1.6f, SHEET_INK);
      break;
    case 4:
      shapes::fill_triangle(cx - 8, cy + 6, cx + 8, cy + 6, cx, cy - 7, {0.7745f, 0.7176f, 0.6039f, 1});
      // The outline follows the fill so that its full width stays visible.
      shapes::draw_line(cx - 8, cy + 6, cx + 8, cy + 6, 1.2f, SHEET_INK);
      shapes::draw_line(cx + 8, cy + 6, cx, cy - 7, 1.2f, SHEET_INK);
      shapes::draw_line(cx, cy - 7, cx - 8, cy + 6, 1.2f, SHEET_INK);
      break;
    case 5:
      shapes::fill_circle(cx, cy + 2.5f, 3.64f, SHEET_INK);
      // Four small dots in an arc over the larger one, mirrored left and right.
      for (const auto& [dx, dy] : std::array<std::pair<float, float>, 4>{{{-5, -2}, {-2, -5.5f}, {2, -5.5f}, {5, -2}}})
        shapes::fill_circle(cx + dx, cy + dy, 1.456f, SHEET_INK);
      break;
    default:
      // If the registry has no such item, the button is left without an icon.
      if (const game::ItemDef* ore = game::item_by_key("copper_ore")) draw_item_art(item_art_of(*ore), cx, cy, 21.84f);
      break;
  }
}

}  // namespace

std::span<const game::MonsterDef> map_creature_definitions(const SessionState& state) {
  // Kept per thread so that a frame refills the storage of the one before.
  thread_local std::vector<game::MonsterDef> definitions;
  if (!state.world) return {};
  const std::vector<game::Monster>& kinds = state.world->monster_kinds;
  // Elements kept from the last call are not cleared, so fill_monster_for_art has to overwrite
  // whatever the map reads.
  definitions.resize(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) game::fill_monster_for_art(kinds[i], definitions[i]);
  return definitions;
}

void draw_map_panel(const SessionState& state, const MapLayout& map, shapes::Point p) {
  (void)draw_panel_frame(map.frame, palette::GOLD, true, map.divider_y, p.x, p.y);
  draw_text_in_box(map.header_text, "Map", TextStyle{palette::LIGHT_TEXT, 16, true}, TextAlign::Left);

  const std::optional<shapes::Rect> search = map_search_rect(map);
  std::string chosen;
  MapViewRequest request;
  // Points into the per-thread buffer, so map_creature_definitions must not be called again before
  // draw_map_view has run.
  request.creatures = map_creature_definitions(state);
  request.knowledge = &state.map_sketches;
  request.level = map.view.level;
  request.hidden_signs = state.map_layers;
  // The whole name's hash, taken as the name arrived: a long name is not read each frame.
  if (state.world) request.seed = static_cast<std::uint32_t>(state.world->header.own_name.fnv1a_hash());
  // A chosen result is passed to the map only while the panel has a place for the search field.
  if (search && state.map_sketches.chosen_result) {
    chosen = *state.map_sketches.chosen_result;
    request.search = MapSearch{chosen, state.map_sketches.chosen_time};
  }
  draw_map_view(request, MapViewport{map.view.rect, map.view.centre.x, map.view.centre.y, map.view.zoom});

  if (map.layer_row) {
    std::uint8_t j = 0;
    for (std::uint8_t layer = 0; layer < 7; ++layer) {
      if (map.map_level < LAYER_LEVELS[layer]) continue;
      // j counts the buttons drawn, while layer picks the bit and the icon. A layer skipped for
      // its level therefore leaves no gap in the row.
      const shapes::Rect b = map_layer_button(*map.layer_row, j++);
      // A set bit means hidden: a value of 5 hides layers 0 and 2.
      const bool shown = ((state.map_layers >> layer) & 1u) == 0;
      // The pointer's gold wins over the colours for shown and hidden.
      const shapes::Colour outer = point_in_rect(b, p) ? palette::GOLD : shown ? rgb(242, 201, 76, 0.55f) : rgb(108, 114, 122, 0.6f);
      shapes::fill_rounded_rect(b, 7, outer);
      // The inset of 1.5 leaves the outer colour as a rim around a 23 wide face.
      shapes::fill_rounded_rect({b.x + 1.5f, b.y + 1.5f, 23, 23}, 5.5f, shown ? PARCHMENT : palette::PANEL_BODY);
      draw_layer_icon(layer, b.x + 13, b.y + 13);
      // Laid over the icon as well, so a hidden layer looks dimmed but can still be recognised.
      if (!shown) shapes::fill_rounded_rect(b, 7, rgb(18, 20, 24, 0.65f));
    }
  }

  if (search) {
    const MapSketches& m = state.map_sketches;
    draw_search_field(*search, m.search_field.text, m.search_field.caret, "Search the map", m.search_focus);
    if (const std::optional<MapResultsBox> box = map_results_box(state, map)) {
      const shapes::Rect& r = box->box;
      shapes::fill_rounded_rect(r, 8, palette::RIM_DARK);
      shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 7, rgb(18, 20, 24, 0.96f));
      // Without results the list is empty, and the loop below checks both counts, so a box with
      // more rows than results reads nothing past the end.
      const std::vector<MapSearchResult> results = map_search_results(state).value_or(std::vector<MapSearchResult>{});
      if (box->rows == 0) {
        draw_text_in_box({r.x + 10, r.y + 8, r.w - 78, 24}, "Nothing noticed by that name", TextStyle{palette::DIM_TEXT, 14, false},
                         TextAlign::Left);
      }
      for (std::size_t j = 0; j < box->rows && j < results.size(); ++j) {
        // Rows are 24 high without gaps, so the third starts 4 + 48 = 52 below the top of the box.
        const shapes::Rect row{r.x + 4, r.y + 4 + 24 * static_cast<float>(j), r.w - 8, 24};
        // The choice is matched by name, not by position, so it stays marked when the order of
        // results changes. It also takes precedence over the pointer's highlight.
        if (m.chosen_result && *m.chosen_result == results[j].name) {
          shapes::fill_rounded_rect(row, 5, rgb(242, 201, 76, 0.8f));
          shapes::fill_rounded_rect({row.x + 1, row.y + 1, row.w - 2, 22}, 4, {0.2111f, 0.192f, 0.1267f, 1});
        } else if (point_in_rect(row, p)) {
          shapes::fill_rounded_rect(row, 5, rgb(235, 231, 220, 0.08f));
        }
        // The name starts at 6 and ends 72 before the row's right edge, just where the 66 wide
        // count begins, so the two boxes do not overlap.
        draw_text_in_box({row.x + 6, row.y, row.w - 78, 24}, results[j].name, TextStyle{palette::LIGHT_TEXT, 14, false}, TextAlign::Left);
        draw_text_in_box({row.x + row.w - 6 - 66, row.y, 66, 24}, map_result_count_text(results[j].count),
                         TextStyle{palette::GOLD, 14, true}, TextAlign::Right);
      }
    }
  }
  draw_grip(map.resize_grip);
}

}  // namespace dm::client
