/*
 * Words and draws the Landlord's commission sheet: a picture, two lines of text and a row of
 * progress marks. commission_lines and draw_landlord_sheet both put a requested item before a
 * named place, and that order must stay the same in both or the text and picture would disagree.
 * The map is drawn only from sketches already held in the session for the right tile; otherwise
 * the sheet is bare parchment, with the item on it if one is asked for.
 */
#include "client/screen/landlord/commission_sheet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/text/case_mapping.hpp"
#include "client/art/atlas/grid.hpp"
#include "client/art/atlas/memo.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/text.hpp"
#include "client/widgets/screen_colours.hpp"
#include "client/widgets/panel.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using screen_colours::PARCHMENT;
using screen_colours::SHEET_INK;
constexpr shapes::Colour CROSS_SHADOW = rgb(94, 16, 20, 0.55f);
constexpr shapes::Colour CROSS = rgb(184, 40, 46);

// Also the side of one tile on the sheet: half of it moves the cross from the tile's corner to its
// middle.
constexpr float SHEET_ZOOM = 6.5f;

// Indexed by eighths of a turn from east. Tile y grows southward, so rising angles run through
// south first, and the order here must not change.
constexpr std::array<std::string_view, 8> DIRECTIONS{"East", "South-east", "South",     "South-west",
                                                     "West", "North-west", "North", "North-east"};

std::int64_t axis(std::uint16_t from, std::uint16_t to) {
  return static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
}

// The longer of the two axis distances, so a diagonal step counts as one: from (10, 10) to (13,
// 18) is 8.
std::int64_t walk_length(game::Tile from, game::Tile to) {
  return std::max(std::abs(axis(from.x, to.x)), std::abs(axis(from.y, to.y)));
}

// The tile the sheet's map must have been made for: the target of a place
// commission, the Landlord's own with none; nothing to picture otherwise.
std::optional<game::Tile> pictured_tile(const protocol::CommissionInfo* commission) {
  if (commission == nullptr) return std::nullopt;
  if (commission->named_place) return commission->named_place->tile;
  return commission->place;
}

void draw_cross(shapes::Point t) {
  // The wider shadow pass comes first so that the red strokes lie on top of it.
  for (const auto& [width, colour] : std::array<std::pair<float, shapes::Colour>, 2>{{{4.2f, CROSS_SHADOW}, {3.0f, CROSS}}}) {
    shapes::draw_line(t.x - 10.4f, t.y - 9.36f, t.x + 10.92f, t.y + 10.4f, width, colour);
    shapes::draw_line(t.x + 9.88f, t.y - 10.92f, t.x - 10.4f, t.y + 9.88f, width, colour);
  }
}

void draw_marks(const LandlordSheetLayout& sheet, std::uint8_t done) {
  for (std::size_t i = 0; i < sheet.marks.size(); ++i) {
    const shapes::Point c = sheet.marks[i];
    // The first `done` marks are ticked and the rest are empty rings. A count above the number of
    // marks just ticks them all.
    if (i < std::size_t{done}) {
      shapes::fill_regular_polygon(c.x, c.y, 72, 9, palette::GOLD);
      shapes::draw_line(c.x - 4, c.y + 0.5f, c.x - 1, c.y + 3.5f, 2.2f, INK);
      shapes::draw_line(c.x - 1, c.y + 3.5f, c.x + 4.5f, c.y - 3.5f, 2.2f, INK);
    } else {
      shapes::fill_ring(c.x, c.y, 7, 9, palette::RULE);
      shapes::fill_circle(c.x, c.y, 7, palette::PANEL_BODY);
    }
  }
}

}  // namespace

std::string_view commission_direction(game::Tile from, game::Tile to) {
  // Below 4 tiles no direction is named, which also keeps two equal tiles, with no angle between
  // them, away from atan2.
  if (walk_length(from, to) < 4) return "Here";
  const double angle = std::atan2(static_cast<double>(axis(from.y, to.y)), static_cast<double>(axis(from.x, to.x)));
  // atan2 gives negative angles for the northern half, so a full turn is added before rounding to
  // the nearest eighth. From (100, 100) to (110, 90), -45 degrees becomes 315, which is 7,
  // North-east. An angle of 350 degrees rounds to 8, and the remainder brings it back to East.
  const double turned = angle < 0 ? angle + 2 * std::numbers::pi : angle;
  const auto octant = static_cast<std::size_t>(std::llround(turned / (std::numbers::pi / 4)));
  return DIRECTIONS[octant % DIRECTIONS.size()];
}

// Bounds count tiles of walk_length: 39 is a short walk, 40 to 119 a walk, and 120 a long one.
std::string_view commission_distance(game::Tile from, game::Tile to) {
  const std::int64_t d = walk_length(from, to);
  if (d < 40) return "a short walk";
  return d < 120 ? "a walk" : "a long walk";
}

// The article follows the first letter of the lowered name, so "Old Mill" becomes "An old mill".
// The emptiness test must come before front() is read.
std::string commission_place_line(std::string_view place) {
  const std::string lower = to_lower_case(place);
  const bool vowel = !lower.empty() && std::string_view("aeiou").find(lower.front()) != std::string_view::npos;
  return capitalize_first(fmt::format("{} {}", vowel ? "an" : "a", lower));
}

CommissionLines commission_lines(const SessionState& state) {
  // A pointer into the session's own commission, null when there is none, so each case below tests
  // it first.
  const protocol::CommissionInfo* c = state.commission ? &*state.commission : nullptr;
  if (c != nullptr && c->requested) {
    const std::string_view name = c->requested->item ? std::string_view(c->requested->item->name) : std::string_view();
    return {fmt::format("{} {}", c->requested->count, plural_noun(name)), "Draw them at the drafting table"};
  }
  if (c != nullptr && c->named_place) {
    const game::Tile target = c->named_place->tile;
    // Both parts are measured from the commission's own place, not from the player, so the line
    // stays the same as the player walks: "South-east: a walk".
    return {commission_place_line(c->named_place->text),
            fmt::format("{}: {}", commission_direction(c->place, target), commission_distance(c->place, target))};
  }
  return {"The Landlord", "Bring him this sheet"};
}

void draw_landlord_sheet(const SessionState& state, const LandlordSheetLayout& sheet, shapes::Point p) {
  const protocol::CommissionInfo* c = state.commission ? &*state.commission : nullptr;
  const CommissionLines lines = commission_lines(state);
  const shapes::Rect& box = sheet.content;
  const float cx = box.x + box.w / 2;
  const float cy = box.y + box.h / 2;

  (void)draw_panel_frame(sheet.frame, palette::GOLD, true, sheet.frame.rect.y + 44, p.x, p.y);
  draw_text_in_box(sheet.title, "The Landlord's commission", TextStyle{palette::LIGHT_TEXT, 16, true}, TextAlign::Left);

  const bool item = c != nullptr && c->requested;
  const std::optional<game::Tile> tile = item ? std::optional<game::Tile>{} : pictured_tile(c);
  // The sketches are used only if they were made for this very tile. After a change of commission
  // the parchment shows until matching ones are held.
  const bool map = tile && state.sheet_sketches && state.sheet_tile == *tile;
  if (map) {
    MapViewRequest request;
    request.knowledge = &*state.sheet_sketches;
    request.seed = SHEET_MAP_SEED;
    request.memo_slot = MemoSlot::CommissionSheet;
    draw_map_view(request, MapViewport{box, static_cast<float>(state.sheet_tile.x),
                                       static_cast<float>(state.sheet_tile.y), SHEET_ZOOM});
    // The cross is clipped to the sheet's box, and the earlier clip is put back so that the text
    // and marks below the picture are not cut off.
    const shapes::ClipRect before = shapes::clip_rect_slot();
    shapes::set_clip_rect({1, box});
    draw_cross({cx + SHEET_ZOOM / 2, cy + SHEET_ZOOM / 2});
    shapes::set_clip_rect(before);
  } else {
    shapes::fill_rounded_rect(box, 2, PARCHMENT);
    if (item && c->requested->item) {
      draw_item_art(item_art_of(*c->requested->item), cx - 46, cy, 120);
      const TextStyle count_style{SHEET_INK, 26, true};
      const shapes::Rect count_box{cx + 20, cy - 20, 120, 40};
      draw_text_in_box(count_box, fmt::format("x {}", c->requested->count), count_style, TextAlign::Left);
    }
  }

  draw_text_in_box(sheet.first_line, lines.first, TextStyle{palette::LIGHT_TEXT, 15, true}, TextAlign::Left);
  draw_text_in_box(sheet.second_line, lines.second, TextStyle{palette::PALE_TEXT, 14, false}, TextAlign::Left);
  // The commission's `second` is the count of marks to tick; without a commission all of them stay
  // empty.
  draw_marks(sheet, c != nullptr ? c->second : std::uint8_t{0});
}

}  // namespace dm::client
