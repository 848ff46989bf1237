#pragma once
// The wheel's arithmetic: lists scroll by whole steps, keeping the unspent
// fraction for the next frame, and the world and the map zoom.
#include <cstdint>
#include <optional>
#include <span>

#include "client/session/session_state.hpp"
#include "client/session/player_name.hpp"
#include "client/widgets/panel_passes.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// One frame's wheel amount d (already signed for the list) over a list whose
// offset may not pass the limit: the offset moves by whole steps of `step`.
void scroll_whole_steps(float d, float& remainder, float& offset, float limit, float step);

// A list scrolled against the wheel's sense: turning the wheel towards the
// player moves further down the list.
void scroll_down_list(const WheelFrame& f, float& remainder, float& offset, float limit, float step);

// The chat log's whole lines, counted back from the newest.
void scroll_log_lines(float d, float& remainder, std::uint64_t& offset, std::uint64_t total);

// The world's tile size after a wheel amount: a positive one makes tiles
// smaller; never below 12.5, never above what the view allows (at most 47).
[[nodiscard]] float world_zoom(float tile_size, float wheel, std::optional<float> ui_scale, float view_w,
                               float view_h);

struct MapBounds {
  float x_from = 0, x_to = 0, y_from = 0, y_to = 0;  // tiles
};
struct MapView {
  float x = 0, y = 0;  // the centre, in tiles
  float scale = 1;     // pixels a tile
  friend bool operator==(const MapView&, const MapView&) = default;
};

// The map zoomed about the pointer (the map point under it stays put), its
// centre kept within 24 tiles of the known part of the level.
[[nodiscard]] MapView zoom_map_view(const MapView& view, const shapes::Rect& area, float pointer_x, float pointer_y,
                                    float wheel, const std::optional<MapBounds>& bounds);

// The make dialog's card list: content only in the view of one product's
// recipes (`cards` of them in `columns`).
[[nodiscard]] float make_list_scroll_limit(bool cards_shown, std::uint64_t cards, std::uint64_t columns,
                                           float panel_height);

// Keeps the sheet's scroll within its limit; once after opening, brings the
// row of the player's level into view.
void fit_skill_sheet_scroll(SkillSheet& sheet, float rows_height, std::uint8_t player_level);
// The sheet's largest scroll for its shown section.
[[nodiscard]] float skill_sheet_scroll_limit(const SkillSheet& sheet, float rows_height);

// The friends list's largest scroll in a side panel of that height.
[[nodiscard]] float friends_scroll_limit(std::span<const Friend> friends, float panel_height);

}  // namespace dm::client
