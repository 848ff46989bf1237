/*
 * Places the parts of the map panel and tells which of them a point falls on. lay_out_map yields
 * nothing while the map is closed; otherwise map_block combines the player's chosen size and view
 * with defaults, and the map level decides whether there is a layer row. hit_map tests the boxes
 * in a fixed order, and map_legend_tooltip builds on its answer.
 */
#include "client/screen/map/map_layout.hpp"

#include <algorithm>
#include <vector>

#include "client/screen/map/known_bounds.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "game/content/registry.hpp"

#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"

namespace dm::client {
namespace {

// The centre of the known cells of a level, in tiles; none when none is known.
std::optional<shapes::Point> known_centre(const MapSketches& sketches, game::Level level) {
  const std::optional<shapes::Rect> known = known_map_bounds(sketches, level);
  if (!known) return std::nullopt;
  return shapes::Point{known->x + known->w / 2, known->y + known->h / 2};
}

// Wearing the item with this key adds the bonus once the level has reached least.
struct AtlasBonus {
  std::string_view key;
  std::uint32_t least;
  std::uint32_t bonus;
};
constexpr std::array<AtlasBonus, 3> ATLASES{{
    {"bound_atlas", 60, 5},
    {"illuminated_atlas", 75, 10},
    {"master_atlas", 90, 15},
}};

// Level 1 stands in while there is no world. A level of 60 with the bound_atlas worn becomes 65,
// while 59 stays 59.
std::uint8_t map_level(const SessionState& state) {
  if (!state.world) return 1;
  std::uint32_t level = game::skill_level_for_xp(skill_experience(state.world->header)[12]);
  std::optional<InventoryView> made;
  if (const InventoryView* view = current_view(state, made)) {
    const game::ItemDef* shield = view->worn.worn[1];
    // The keys differ, so at most one entry matches and the raised level cannot earn a second
    // bonus.
    for (const AtlasBonus& atlas : ATLASES)
      if (shield != nullptr && shield->key == atlas.key && level >= atlas.least) level += atlas.bonus;
  }
  // The cap of 200 keeps the cast to eight bits lossless.
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(std::min<std::uint32_t>(level, 255), 200));
}

MapLayout map_block(const PanelSpace& s, const SessionState& state) {
  const game::Level level = state.world ? state.world->header.own_tile.level : 0;
  // A centre the player has set wins, then the middle of the known cells, then tile 0, 0.
  const shapes::Point centre =
      s.places.map_centre.value_or(known_centre(state.map_sketches, level).value_or(shapes::Point{0, 0}));
  const float zoom = std::clamp(s.places.map_scale.value_or(5.0f), 1.0f, 14.0f);
  const std::uint8_t l = map_level(state);
  const PanelSize stored = s.places.map_size.value_or(PanelSize{820, 500});
  // The stored size shrinks to the screen but not below 360 by 260: a stored width of 820 becomes
  // 600 on a screen 600 wide, and 360 on one 300 wide.
  const float w = min_num(max_num(stored.w, 360), max_num(s.screen.w, 360));
  const float h = min_num(max_num(stored.h, 260), max_num(s.screen.h, 260));
  // Height taken above the map: the title bar's 44, or 80 where the layer row ends, at 50 + 30.
  const float r = l > 29 ? 80.0f : 44.0f;
  const shapes::Point p = place_panel(s, PanelKind::Map, w, h, {s.world.x + 12, s.world.y + 10});
  MapLayout b;
  if (l > 29) b.layer_row = shapes::Rect{p.x + 8, p.y + 50, w - 16, 30};
  b.frame = frame_at(s, p, w, h, 44);
  b.header_text = {p.x + 16, p.y + 10, max_num(w - 84, 0), 26};
  b.divider_y = p.y + 44;
  // The 14 taken off the height is the gap of 6 above the map and 8 below it.
  b.map_view = {p.x + 8, p.y + r + 6, w - 16, h - r - 14};
  b.resize_grip = {p.x + w - 18, p.y + h - 18, 16, 16};
  b.view = {b.map_view, centre, zoom, level};
  b.map_level = l;
  return b;
}

}  // namespace

std::optional<MapLayout> lay_out_map(const PanelSpace& s, const SessionState& state) {
  if (!state.map_open) return std::nullopt;
  return map_block(s, state);
}

// Zero up to 29 matches map_block, which adds the layer row from level 30.
std::uint8_t map_layer_button_count(std::uint8_t detail) {
  if (detail > 59) return 7;
  if (detail > 49) return 6;
  if (detail > 39) return 5;
  if (detail > 34) return 4;
  if (detail > 29) return 3;
  return 0;
}

// Buttons are 26 wide and start 32 apart. The seventh ends at 4 + 6 * 32 + 26 = 222, inside the
// 236 that map_search_rect keeps free for them.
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
  // The grip overlaps the corner of the map view, so it has to be tested first or a press there
  // would count as the map.
  if (point_in_rect(boxes.button9, x, y)) return MapHit::Button9;
  if (point_in_rect(boxes.button10, x, y)) return MapHit::Button10;
  return MapHit::Inside;
}

MapHit map_legend_tooltip(const PanelFrame& frame, const MapPanelBoxes& boxes, std::uint8_t hidden_layers, float x,
                          float y) {
  const MapHit hit = hit_map(frame, boxes, x, y);
  // Past this point the hit is 0 to 6 and can index the seven legend names.
  if (!is_map_layer(hit)) return hit;
  const auto layer = static_cast<std::uint8_t>(hit);
  // A set bit means hidden; click_map_panel flips the same bit.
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
