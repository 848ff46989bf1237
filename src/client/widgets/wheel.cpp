/*
 * Turns wheel amounts into scroll offsets and zoom levels, and works out how far lists can scroll.
 * The scrolling functions go through take_steps, which spends whole steps and leaves the fraction
 * in a remainder that the caller keeps between frames. The limit functions rebuild the content
 * height from fixed row heights and gaps, so they hold only while the drawing uses the same
 * numbers.
 */
#include "client/widgets/wheel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.hpp"
#include "client/session/social/friends.hpp"

namespace dm::client {

namespace {

constexpr float SMALLEST_TILE = 12.5f;
constexpr float LARGEST_TILE = 47.0f;
constexpr float SHEET_ROW = 48.0f;
constexpr float SHEET_GAP = 22.0f;

// The whole steps of v, towards zero; the small slack lets 0.4 + 0.4 + 0.2
// count as one.
float whole_steps(float v) {
  const float magnitude = std::floor(std::fabs(v) + 0.001f);
  return v < 0 ? -magnitude : magnitude;
}

float take_steps(float d, float& remainder) {
  // A turn the other way drops the old fraction, so it answers at once: a remainder of 0.5 and d =
  // -1 give one step back, not -0.5 and no step.
  if (d * remainder < 0) remainder = 0;
  const float v = remainder + d;
  const float steps = whole_steps(v);
  remainder = v - steps;
  // A wheel amount that is no number leaves no remainder behind.
  if (!std::isfinite(remainder)) remainder = 0;
  return std::isfinite(steps) ? steps : 0.0f;
}

std::uint64_t rows_reached(const SheetTab& tab, std::uint8_t level) {
  return static_cast<std::uint64_t>(
      std::count_if(tab.rows.begin(), tab.rows.end(), [&](const SheetRow& r) { return r.level <= level; }));
}

}  // namespace

void scroll_whole_steps(float d, float& remainder, float& offset, float limit, float step) {
  const float l = std::max(0.0f, limit);
  const float steps = take_steps(d, remainder);
  // std::min and std::max can hand a NaN back, so it is replaced before the arithmetic.
  if (std::isnan(offset)) offset = l;
  // The offset is brought under the limit before the step: with 200 held, a limit of 100 and a
  // step of 20, one step back gives 80 at once.
  if (steps != 0) offset = std::min(l, std::max(0.0f, std::min(offset, l) + steps * step));
  else offset = std::min(offset, l);
}

void scroll_down_list(const WheelFrame& f, float& remainder, float& offset, float limit, float step) {
  scroll_whole_steps(-f.wheel, remainder, offset, limit, step);
}

void scroll_log_lines(float d, float& remainder, std::uint64_t& offset, std::uint64_t total) {
  const float steps = take_steps(d, remainder);
  const std::uint64_t from = std::min(offset, total);
  const auto by = base::saturate_cast<std::uint64_t>(std::fabs(steps));
  offset = steps < 0 ? base::saturating_sub(from, by) : std::min(total, base::saturating_add(from, by));
}

float world_zoom(float tile_size, float wheel, std::optional<float> ui_scale, float view_w, float view_h) {
  const float s = ui_scale.value_or(1.0f);
  const float b = s * std::max(view_w, view_h);
  const float n = std::ceil(21.0f * s);
  // The tile size at which n tiles span the longer side: at scale 1, a view 840 wide gives 840 /
  // 21 = 40.
  float t = b / n;
  if (std::isfinite(t) && n > 0) {
    // The division can land a hair low; a few float steps put it right.
    for (int k = 0; k < 64 && std::ceil(b / t) > n; ++k) t = std::nextafter(t, std::numeric_limits<float>::infinity());
  } else {
    t = LARGEST_TILE;  // a scale or view that is no number allows the default range
  }
  const float top = std::clamp(t, SMALLEST_TILE, LARGEST_TILE);
  const float zoomed = std::pow(0.9f, wheel) * std::min(top, tile_size);
  return std::min(top, std::max(SMALLEST_TILE, zoomed));
}

MapView zoom_map_view(const MapView& view, const shapes::Rect& area, float pointer_x, float pointer_y, float wheel,
                      const std::optional<MapBounds>& bounds) {
  const float scale = std::clamp(view.scale * std::pow(1.2f, wheel), 1.0f, 14.0f);
  const float dx = pointer_x - (area.x + area.w / 2);
  const float dy = pointer_y - (area.y + area.h / 2);
  // The map point under the pointer is centre + dx / scale and must come out the same at both
  // scales: centre 10, dx 60 and scale 2 give 40, so at scale 3 the centre becomes 40 - 20 = 20.
  MapView out{view.x + dx / view.scale - dx / scale, view.y + dy / view.scale - dy / scale, scale};
  if (bounds) {
    // std::clamp needs an upper bound no lower than its lower one, which the inner max ensures.
    out.x = std::clamp(out.x, bounds->x_from - 24, std::max(bounds->x_from - 24, bounds->x_to + 24));
    out.y = std::clamp(out.y, bounds->y_from - 24, std::max(bounds->y_from - 24, bounds->y_to + 24));
  }
  return out;
}

float make_list_scroll_limit(bool cards_shown, std::uint64_t cards, std::uint64_t columns, float panel_height) {
  if (!cards_shown || cards == 0 || columns == 0) return 0.0f;
  // Rounded up: seven cards in three columns make 3 rows and 208 of content. In a panel of 300
  // that passes 198, so 202 is visible and the limit is 6.
  const auto rows = static_cast<float>((cards + columns - 1) / columns);
  const float content = rows * 64 + (rows - 1) * 8;
  const float visible = panel_height - 86 - (content > panel_height - 102 ? 12.0f : 16.0f);
  return std::max(0.0f, content - std::max(0.0f, visible));
}

float skill_sheet_scroll_limit(const SkillSheet& sheet, float rows_height) {
  if (sheet.selected_tab >= sheet.tabs.size()) return 0.0f;
  const auto rows = static_cast<float>(sheet.tabs[sheet.selected_tab].rows.size());
  return std::max(0.0f, rows * SHEET_ROW + SHEET_GAP - rows_height);
}

void fit_skill_sheet_scroll(SkillSheet& sheet, float rows_height, std::uint8_t player_level) {
  const float limit = skill_sheet_scroll_limit(sheet, rows_height);
  if (sheet.level_into_view) {
    sheet.level_into_view = false;
    const auto reached =
        sheet.selected_tab < sheet.tabs.size() ? rows_reached(sheet.tabs[sheet.selected_tab], player_level) : 0;
    const float reach = SHEET_ROW * static_cast<float>(reached);
    // With 9 rows reached and a height of 300, 22 + 432 does not fit, so the scroll is 432 - 48 =
    // 384, or the limit if that is less. The count marks a place only while the rows are in order
    // of level.
    sheet.scroll = rows_height >= SHEET_GAP + reach ? 0.0f : std::min(limit, std::max(0.0f, reach - SHEET_ROW));
    return;
  }
  sheet.scroll = std::clamp(std::isnan(sheet.scroll) ? limit : sheet.scroll, 0.0f, limit);
}

float friends_scroll_limit(std::span<const Friend> friends, float panel_height) {
  float content = 0;
  for (const FriendGroup& group : friend_groups(friends))
    if (!group.friends.empty()) content += 26 + 32 * static_cast<float>(group.friends.size());
  const float view = panel_height - 78 - 12;
  return std::max(0.0f, content - view);
}

}  // namespace dm::client
