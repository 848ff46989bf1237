/*
 * Draws the friends page and the bar of five side tabs, each from its own entry function. The page
 * draws its name field and count first, then the scrolled list inside a clip, where each row is a
 * group heading, a friend or a question about removing one. The bar draws its tabs, reports the
 * one under the pointer and adds a tooltip if asked. Both read the state they are given without
 * changing it, and use the pointer only for hover looks and that report.
 */
#include "client/screen/side/friends_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/angles.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/text.hpp"
#include "client/widgets/satchel_glyph.hpp"
#include "client/widgets/side_frame.hpp"
#include "client/widgets/quest_card.hpp"
#include "client/session/social/friends.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/text_field.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/registry.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {

using palette::bytes;
using shapes::Point;
using shapes::Rect;

using base::PI;

void rounded(const Rect& r, float radius, const shapes::Colour& c) { shapes::fill_rounded_rect(r, radius, c); }

void marker(FriendState state, float mx, float my) {
  switch (state) {
    case FriendState::Online: {
      shapes::ScratchMesh m;
      shapes::write_regular_polygon(m.mesh(), mx, my, 5, 14, 0, INK);
      // The green disc goes over a dark one with a radius 1 larger, which leaves a thin rim.
      shapes::write_regular_polygon(m.mesh(), mx, my, 4, 14, 0, bytes(108, 201, 90));
      m.push();
      break;
    }
    case FriendState::Offline: shapes::draw_circle_outline(mx, my, 3.5f, 1.5f, palette::DIM_TEXT); break;
    case FriendState::Pending: {
      shapes::ScratchMesh m;
      // Six dashes of 30 degrees with gaps of 30 make a broken ring: the second runs from 60 to 90
      // degrees. The dashes are straight, which hardly shows at a radius of 3.5.
      for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * 60.0f * PI / 180.0f;
        const float b = a + 30.0f * PI / 180.0f;
        shapes::write_line(m.mesh(), {mx + 3.5f * std::cos(a), my + 3.5f * std::sin(a)},
                           {mx + 3.5f * std::cos(b), my + 3.5f * std::sin(b)}, 1.5f, palette::DIM_TEXT);
      }
      m.push();
      break;
    }
  }
}

void confirm_row(const Rect& r, const PlayerName& name, float px, float py) {
  rounded(r, 6, palette::RAISED_ROW);
  draw_text_in_box({r.x + 10, r.y, r.w - 158, r.h}, fmt::format("Remove {}?", player_name_text(name)),
                   {palette::LIGHT_TEXT, 14, true}, TextAlign::Left);
  // Both buttons are placed from the right edge: Remove from 142 to 76 before it, Cancel from 70
  // to 10. The question's box ends 6 before Remove, so a change to one width must carry over to
  // the others.
  const float bx = r.x + r.w - 142, by = r.y + (r.h - 22) / 2;
  const Rect button{bx, by, 66, 22};
  rounded(button, 6, palette::RIM_DARK);
  rounded({bx + 1, by + 1, 64, 20}, 5, point_in_rect(button, px, py) ? palette::FACE_HOVER : palette::FACE);
  draw_text_in_box({bx + 10, by, 46, 22}, "Remove", {palette::STOP, 12, true}, TextAlign::Centre);
  draw_flat_button({r.x + r.w - 70, by, 60, 22}, "Cancel", true, px, py, 12);
}

void friend_row(const Rect& r, const Friend& f, float px, float py) {
  if (point_in_rect(r, px, py)) rounded(r, 6, palette::RAISED_ROW);
  marker(f.state, r.x + 14, r.y + r.h / 2);
  const bool online = f.state == FriendState::Online;
  // Friends who are neither online nor offline get the dimmest colour, and only online names are
  // bold.
  const shapes::Colour colour = online                              ? palette::LIGHT_TEXT
                                : f.state == FriendState::Offline ? palette::PALE_TEXT
                                                                  : palette::DIM_TEXT;
  draw_text_in_box({r.x + 28, r.y, r.w - 38, r.h}, player_name_text(f.name), {colour, 14, online},
                   TextAlign::Left);
}

// Indexed by the number behind FriendState, so the words must keep the order of its values.
constexpr std::array<std::string_view, 3> GROUP_WORDS = {"Online", "Offline", "Pending"};
// Indexed by tab number, the same numbers tab_icon switches on; reorder both together.
constexpr std::array<std::string_view, 5> TAB_WORDS = {"Inventory", "Equipment", "Skills", "Quests", "Social"};

void bar_chart(Point c) {
  // The shapes are given in a square of 56 units about the centre and drawn at 31, so each unit is
  // about 0.55.
  const float u = 31.0f / 56.0f;
  struct Bar {
    float x, y, dot_x, dot_y;
  };
  constexpr std::array<Bar, 3> bars = {{{-15, 4, -13, 6.5f}, {-4.5f, -5, -2.5f, -2.5f}, {6, -15, 8, -12.5f}}};
  for (const Bar& b : bars) {
    // The height is measured down to a shared base 16 units below the centre, so only the tops
    // differ: tops at 4, -5 and -15 give bars of 12, 21 and 31 units.
    const float x = c.x + b.x * u, y = c.y + b.y * u, w = 9 * u, h = c.y + 16 * u - y;
    shapes::fill_rect(x, y, w, h, bytes(90, 160, 74));
    shapes::fill_rect(x, y, 3.5f * u, h, bytes(134, 197, 106));
    const std::array<Point, 4> corners = {Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}};
    shapes::stroke_closed_polyline(corners, 1.4f * u, INK);
    shapes::ScratchMesh m;
    shapes::write_regular_polygon(m.mesh(), c.x + b.dot_x * u, c.y + b.dot_y * u, 1.1f * u, 8, 0, bytes(195, 232, 168));
    m.push();
  }
  shapes::ScratchMesh m;
  shapes::write_line(m.mesh(), {c.x - 18 * u, c.y + 16.5f * u}, {c.x + 18 * u, c.y + 16.5f * u}, 2 * u, INK);
  m.push();
}

void bubble(Point c, float v, Rect box, float inner_w, const shapes::Colour& fill, std::array<Point, 3> tail) {
  const auto at = [&](float x, float y) { return Point{c.x + x * v, c.y + y * v}; };
  const Point corner = at(box.x, box.y);
  rounded({corner.x, corner.y, box.w * v, box.h * v}, 4.2f * v, INK);
  // The fill is inset by 1.4 on each side. Its height of 11.2 fits only boxes 14 high, and
  // `inner_w` must be the box's width less 2.8, as in 18 and 15.2.
  rounded({corner.x + 1.4f * v, corner.y + 1.4f * v, inner_w * v, 11.2f * v}, 2.8f * v, fill);
  const std::array<Point, 3> t = {at(tail[0].x, tail[0].y), at(tail[1].x, tail[1].y), at(tail[2].x, tail[2].y)};
  shapes::fill_triangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, fill);
  // The line is left open: it follows the two sides that meet at the tip and leaves out the tail's
  // base along the box.
  shapes::stroke_polyline(t, 1.4f * v, INK);
}

void speech_bubbles(Point c) {
  const float v = 31.0f / 32.0f;
  bubble(c, v, {-4, -13, 18, 14}, 15.2f, palette::GOLD, {Point{9, 1}, Point{10, 6}, Point{4, 1}});
  const shapes::Colour paper = bytes(247, 243, 234);
  // Drawn second because the boxes overlap and the pale bubble belongs in front. Its three dots
  // are centred in it, at -4.5 across and 3 down.
  bubble(c, v, {-15, -4, 21, 14}, 18.2f, paper, {Point{-5, 10}, Point{-10, 14}, Point{-9, 10}});
  shapes::ScratchMesh m;
  for (const float x : {-9.0f, -4.5f, 0.0f}) shapes::write_regular_polygon(m.mesh(), c.x + x * v, c.y + 3 * v, 1.4f * v, 8, 0, INK);
  m.push();
}

void tab_icon(std::uint8_t tab, Point c) {
  switch (tab) {
    case 0: draw_button_glyph(c.x, c.y, 31); break;
    case 1:
      // If the item is not in the registry, the tab is drawn without a picture.
      if (const game::ItemDef* helm = game::item_by_key("iron_full_helm"))
        draw_item_art(item_art_of(*helm), c.x, c.y + 0.830357f, 37.2f);
      break;
    case 2: bar_chart(c); break;
    case 3: draw_quest_complete(c.x, c.y, 31); break;
    default: speech_bubbles(c); break;
  }
}

}  // namespace

void draw_friends_view(const Rect& p, const SessionState& state, float px, float py) {
  draw_side_frame(p);
  const TextEntry& field = state.conversations.name;
  const bool focused = state.conversations.name_focus;
  draw_text_field({p.x + 12, p.y + 12, p.w - 64, 32}, field.text, field.caret, focused, 15);
  // The hint gives way as soon as the field has focus, even before anything is typed.
  if (field.text.empty() && !focused)
    draw_text_in_box({p.x + 22, p.y + 12, std::max(0.0f, p.w - 84), 32}, "Add a friend", {palette::DIM_TEXT, 14, false},
                     TextAlign::Left);
  draw_flat_button({p.x + p.w - 44, p.y + 12, 32, 32}, "+", true, px, py, 20);
  draw_text_fitted(measure_text_line(p.x + 12, p.y + 71, p.w - 108, 11, true), "Friends", 11, palette::PALE_TEXT,
                   TextAlign::Left);
  draw_text_in_box(measure_text_line(p.x + p.w - 92, p.y + 71, 80, 12, false),
                   fmt::format("{} / {}", state.friends.size(), 100), {palette::PALE_TEXT, 12, false}, TextAlign::Right);

  // The list starts below the headings and stops 12 above the panel's bottom edge.
  const Rect list{p.x, p.y + 78, p.w, p.h - 90};
  const shapes::ClipRect before = shapes::clip_rect_slot();
  shapes::set_clip_rect({1, list});
  const auto groups = friend_groups(state.friends);
  for (const FriendRow& row : layout_friend_rows(list.x, list.w, list.y, groups, state.friends_scroll)) {
    const Rect& r = row.box;
    // Rows wholly outside the list are skipped to save work. Those cut by an edge are still drawn,
    // and the clip trims them.
    if (r.y > list.y + list.h || r.y + r.h < list.y) continue;
    if (const auto* header = std::get_if<FriendState>(&row.entry)) {
      draw_text_fitted(measure_text_line(r.x, r.y + r.h - 7, r.w, 11, true),
                       GROUP_WORDS[static_cast<std::size_t>(*header)], 11, palette::PALE_TEXT, TextAlign::Left);
      continue;
    }
    const Friend& f = std::get<Friend>(row.entry);
    // The question takes the place of the friend's row in the same box, so the rows below do not
    // move.
    if (state.pending_friend_removal && *state.pending_friend_removal == f.name) confirm_row(r, f.name, px, py);
    else friend_row(r, f, px, py);
  }
  shapes::set_clip_rect(before);
}

std::optional<std::uint8_t> draw_side_bar(const SideBarLook& look, float px, float py) {
  draw_side_frame(look.bar);
  std::optional<std::uint8_t> hovered;
  for (std::uint8_t tab = 0; tab < 5; ++tab) {
    const Rect& r = look.tabs[tab];
    const bool inside = point_in_rect(r, px, py);
    // A tab can be a drop target, shown and hovered at once. The drop look wins over the shown
    // look, and hover changes only a tab that is neither.
    if (look.drop_tab == tab) {
      rounded(r, 8, palette::GOLD);
      rounded({r.x + 2, r.y + 2, r.w - 4, r.h - 4}, 6, palette::DROP_BODY);
    } else if (look.shown == tab) {
      rounded(r, 8, palette::SELECTED_RIM);
      rounded({r.x + 1.5f, r.y + 1.5f, r.w - 3, r.h - 3}, 6.5f, palette::SELECTED_BODY);
    } else {
      rounded(r, 8, palette::RIM_DARK);
      rounded({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 7, inside ? palette::FACE_HOVER : palette::FACE);
    }
    if (inside) hovered = tab;
    tab_icon(tab, {r.x + r.w / 2, r.y + r.h / 2});
  }
  // Drawn after the loop so that no later tab covers it. The hovered tab is returned even when
  // tooltips are off.
  if (hovered && look.tooltips) draw_tooltip({{std::string(TAB_WORDS[*hovered]), palette::LIGHT_TEXT}}, px, py);
  return hovered;
}

}  // namespace dm::client
