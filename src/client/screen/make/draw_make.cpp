/*
 * Paints the make dialog from a ready layout and the session state, changing neither. The frame
 * comes first and yields the limit for the title line; then come the button, titles and quantity
 * choices, and last one of three bodies chosen by the list mode: scrolling rows, material tiles or
 * tall cards. Each card goes through draw_recipe, which checks whether it can be made, works out
 * its quantity, lays it out and draws it. Hover is worked out from the pointer on every call, so
 * nothing is remembered between frames except the empty pack and equipment used when there is no
 * inventory view.
 */
#include "client/screen/make/draw_make.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/text.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/make/cards.hpp"
#include "client/screen/make/make_check.hpp"
#include "client/widgets/text_box.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {

using palette::bytes;

// The index is the choice handed to make_quantity, so the order must match its cases: 0, 1 and 2
// give 1, 5 and 10, and 3 gives what the pack allows.
constexpr std::array<std::string_view, 4> QUANTITY_LABELS = {"1", "5", "10", "All"};

// Adds up every slot that holds the item, since it may lie in several. Items are compared by
// address, not by name or content.
std::uint64_t held(const game::Inventory& pack, const game::ItemDef* item) {
  std::uint64_t n = 0;
  for (const std::optional<game::ItemStack>& slot : pack) {
    // The room left is compared before adding, so the sum stops at the maximum instead of wrapping
    // round to a small number.
    if (slot && slot->item == item)
      n = slot->count > std::numeric_limits<std::uint64_t>::max() - n ? std::numeric_limits<std::uint64_t>::max()
                                                                      : n + slot->count;
  }
  return n;
}

// The chosen button keeps its look under the pointer; only the others respond to hover. The fixed
// inner sizes assume buttons of 44 by 24: 41 + 2 × 1.5 and 42 + 2 × 1 both make 44. If
// make_quantity_button changes its size, these must follow.
void draw_quantity_buttons(const shapes::Rect& r, std::uint8_t chosen, shapes::Point pointer) {
  for (std::uint8_t k = 0; k < QUANTITY_LABELS.size(); ++k) {
    const shapes::Rect b = make_quantity_button(r, k);
    const bool on = k == chosen;
    if (on) {
      shapes::fill_rounded_rect(b, 7, palette::SELECTED_RIM);
      shapes::fill_rounded_rect({b.x + 1.5f, b.y + 1.5f, 41, 21}, 5.5f, palette::SELECTED_BODY);
    } else {
      shapes::fill_rounded_rect(b, 7, palette::RIM_DARK);
      const bool over = point_in_rect(b, pointer.x, pointer.y);
      shapes::fill_rounded_rect({b.x + 1, b.y + 1, 42, 22}, 6, over ? palette::FACE_HOVER : palette::FACE);
    }
    draw_text_in_box({b.x + 4, b.y, 36, 24}, QUANTITY_LABELS[k], {on ? palette::GOLD : palette::LIGHT_TEXT, 14, true},
                     TextAlign::Centre);
  }
}

// The inner sizes assume a tile of 138 by 104, with a rim of 1 on each side. Hover takes
// precedence over has for the tile's face, but an item the player lacks keeps its veil and pale
// name either way.
void draw_material_tile(const shapes::Rect& t, const game::ItemDef* item, bool has, bool hovered) {
  if (hovered) {
    shapes::fill_rounded_rect(t, 8, palette::with_alpha(palette::GOLD, 0.7f));
    shapes::fill_rounded_rect({t.x + 1, t.y + 1, 136, 102}, 7, palette::HOVER_BODY);
  } else {
    shapes::fill_rounded_rect(t, 8, has ? palette::FIELD_RIM : bytes(32, 35, 40));
    shapes::fill_rounded_rect({t.x + 1, t.y + 1, 136, 102}, 7, has ? palette::FACE : bytes(21, 23, 27));
  }
  // Centred across the tile: 41 + 56 + 41 = 138.
  const shapes::Rect well{t.x + 41, t.y + 10, 56, 56};
  shapes::fill_rounded_rect(well, 7, palette::FIELD_RIM);
  shapes::fill_rounded_rect({well.x + 1, well.y + 1, 54, 54}, 6, palette::PANEL_BODY);
  shapes::fill_rect(well.x + 7, well.y + 1, 42, 2, palette::SHADOW_STRIP);
  // The picture sits 2 below the well's middle, the same drop draw_skill_badge gives a badge 56
  // high. A null item leaves the well empty and the name blank.
  if (item) draw_item_art(item_art_of(*item), well.x + 28, well.y + 30, 56);
  // Painted after the picture so that it darkens it.
  if (!has) shapes::fill_rounded_rect({well.x + 1, well.y + 1, 54, 54}, 6, palette::VEIL);
  draw_text_in_box(text_box(t.x + 8, t.y + 90, 122, 14, true), item ? item->name : std::string_view(),
                   {has ? palette::LIGHT_TEXT : palette::PALE_TEXT, 14, true}, TextAlign::Centre);
}

// Keeps the outputs' order, which matters because draw_skill_badge shows the first one. Null items
// are passed on, and that function tests for them.
std::vector<const game::ItemDef*> products(const game::RecipeDef& recipe) {
  std::vector<const game::ItemDef*> out;
  for (const game::ItemStack& s : recipe.action.outputs) out.push_back(s.item);
  return out;
}

// Holds references only, so it must not outlive the locals of draw_make_dialog. Built once per
// draw, it has every card judged by the same experience, pack and equipment.
struct MakeContext {
  const SkillXp& xp;
  const game::Inventory& pack;
  const game::Equipment& worn;
  std::uint8_t choice;
};

// A tall card of the station's recipes, or a short row of one material's.
void draw_recipe(const shapes::Rect& card, const game::RecipeDef& recipe, const MakeContext& c, bool row,
                 bool hovered) {
  // The check takes no quantity, so a card can light up as makeable while the pack holds too
  // little for the chosen number. draw_skill_line shows that shortage on the inputs instead.
  const bool makeable = tally_items(c.xp, recipe, c.pack, c.worn).has_value();
  const std::uint64_t n = make_quantity(recipe, c.choice, c.pack);
  // A recipe that can't be made gets no hover look, so the highlight marks only what is makeable.
  if (makeable && hovered) {
    shapes::fill_rounded_rect(card, 8, palette::with_alpha(palette::GOLD, 0.7f));
    shapes::fill_rounded_rect({card.x + 1, card.y + 1, card.w - 2, card.h - 2}, 7, palette::HOVER_BODY);
  } else {
    shapes::fill_rounded_rect(card, 8, palette::FIELD_RIM);
    shapes::fill_rounded_rect({card.x + 1, card.y + 1, card.w - 2, card.h - 2}, 7, bytes(27, 30, 35));
  }
  if (row) draw_skill_badge({card.x + 8, card.y + 8, 48, 48}, products(recipe), makeable, 6);
  else draw_skill_badge({card.x + 10, card.y + 18, 56, 56}, products(recipe), makeable, 7);
  // The tooltip makes this same choice from the list mode; both must agree for its picture squares
  // to match what is drawn here.
  const RecipeCard laid = row ? layout_recipe_card(card.x, card.y, card.w, recipe, n)
                              : layout_recipe_card_compact(card.x, card.y, card.w, recipe, n);
  draw_skill_line(laid, recipe, n, makeable, c.xp, c.pack);
}

// The rows' scroll bar down the dialog's right edge, for a list taller than its view.
void draw_rows_scroll_bar(const shapes::Rect& r, float visible, float content, float scroll) {
  // The thumb takes the same share of the track as the view takes of the content. With 200 visible
  // of 400, the track is 196 and the thumb 98; a scroll of 100 puts it 49 down, and the full
  // scroll of 200 puts its end on the track's end. The caller draws the bar only when content
  // exceeds visible, so the division is never by zero.
  const shapes::Rect track{r.x + r.w - 11, r.y + 88, 6, visible - 4};
  shapes::fill_rounded_rect(track, 3, palette::FIELD_RIM);
  shapes::fill_rounded_rect({track.x + 1, track.y + 1, 4, track.h - 2}, 2, palette::PANEL_BODY);
  shapes::fill_rounded_rect({track.x, track.y + scroll / content * track.h, 6, visible / content * track.h}, 3,
                            palette::RULE);
}

}  // namespace

void draw_make_dialog(const MakeLayout& layout, const SessionState& state, shapes::Point pointer) {
  if (!state.make_dialog || !state.world) return;
  const MakeDialog& dialog = *state.make_dialog;
  const shapes::Rect& r = layout.frame.rect;
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  static const game::Inventory no_pack;
  static const game::Equipment no_worn{};
  const InventoryView* view = state.inventory_view.view ? &*state.inventory_view.view : nullptr;
  const game::Inventory& pack = view ? view->slots : no_pack;
  const game::Equipment& worn = view ? view->worn : no_worn;
  const SkillXp xp = skill_experience(state.world->header);

  // The limit is an x position, not a width, so the starting x is subtracted wherever it is used
  // below.
  const float limit = draw_panel_frame(layout.frame, palette::GOLD, false, 0, pointer.x, pointer.y);
  float title_x = x + 16;
  if (layout.has_button) {
    const shapes::Rect& b = layout.button;
    shapes::fill_rounded_rect(b, 7, palette::RIM_DARK);
    const bool over = point_in_rect(b, pointer.x, pointer.y);
    shapes::fill_rounded_rect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 6, over ? palette::FACE_HOVER : palette::FACE);
    const float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // The middle point is the leftmost, so the chevron points left.
    const std::array<shapes::Point, 3> chevron{{{cx + 4, cy - 7}, {cx - 3, cy}, {cx + 4, cy + 7}}};
    shapes::stroke_polyline(chevron, 2.4f, palette::LIGHT_TEXT);
    title_x = x + 52;
  }
  // The title takes its own width but never runs past the limit. The subtitle starts 10 after the
  // title's end and gets only what remains.
  const float title_w = std::min(text_width(dialog.title, 16, true), std::max(limit - title_x, 0.0f));
  const float title_end = draw_text_in_box(text_box(title_x, y + 28, title_w, 16, true), dialog.title,
                                           {palette::LIGHT_TEXT, 16, true}, TextAlign::Left);
  // The picked tile is used as an index next, so it is checked against the list first. A null tile
  // falls back to the question.
  const bool picked = dialog.picked && dialog.picked_tile < dialog.tiles.size();
  const std::string_view subtitle =
      picked && dialog.tiles[dialog.picked_tile] ? dialog.tiles[dialog.picked_tile]->name
                                                 : std::string_view("What would you like to make?");
  draw_text_in_box(text_box(title_end + 10, y + 28, limit - (title_end + 10), 13, false), subtitle,
                   {palette::PALE_TEXT, 13, false}, TextAlign::Left);
  draw_text_fitted(text_box(x + 16, y + 62, w - 32, 11, true), "Quantity", 11, palette::PALE_TEXT, TextAlign::Left);
  draw_quantity_buttons(r, state.make_quantity_choice, pointer);
  shapes::fill_rect(x + 8, y + 76, w - 16, 1, palette::RULE);

  const MakeHit hit = hit_make_dialog(layout, pointer.x, pointer.y);
  const MakeContext context{xp, pack, worn, state.make_quantity_choice};
  if (layout.list_mode == MakeListMode::Rows) {
    const std::vector<const game::RecipeDef*> recipes = recipes_for_product(dialog, dialog.picked_tile);
    const float content = make_list_content_height(recipes.size(), layout.columns);
    // Rows start 86 down, and the space below them is 12 if they overflow the view with the usual
    // 16. At a height of 400, content of 350 gets 302 and content of 200 gets 298. Content of 300
    // also gets 302, so it fits without a scroll bar.
    const float visible = std::max(h - 86 - (content > h - 102 ? 12.0f : 16.0f), 0.0f);
    // The clip rect is shared by all drawing, so the old one is kept and put back after the rows;
    // otherwise whatever is drawn next would be cut to this list.
    const shapes::ClipRect before = shapes::clip_rect_slot();
    shapes::set_clip_rect({1, {x + 1, y + 86, w - 2, visible}});
    for (std::size_t j = 0; j < recipes.size(); ++j) {
      const std::optional<shapes::Rect> card = make_card_rect(layout, j);
      // Skipped entries still use up their index, so j stays in step with the hit test and
      // make_card_rect.
      if (!card || recipes[j] == nullptr) continue;
      const bool over = hit.tag == MakeHitTag::Card && hit.index == j;
      draw_recipe(*card, *recipes[j], context, true, over);
    }
    shapes::set_clip_rect(before);
    if (content > visible) draw_rows_scroll_bar(r, visible, content, layout.scroll);
  } else if (layout.list_mode == MakeListMode::Tiles) {
    for (std::size_t i = 0; i < dialog.tiles.size(); ++i) {
      const bool over = hit.tag == MakeHitTag::Tile && hit.index == i;
      // Holding a single one is enough to light the tile; whether any of its recipes can be made
      // isn't asked here.
      draw_material_tile(make_tile_rect(r, i), dialog.tiles[i], held(pack, dialog.tiles[i]) > 0, over);
    }
  } else {
    for (std::size_t j = 0; j < dialog.recipes.size(); ++j) {
      const std::optional<shapes::Rect> card = make_card_rect(layout, j);
      if (!card || dialog.recipes[j] == nullptr) continue;
      draw_recipe(*card, *dialog.recipes[j], context, false, point_in_rect(*card, pointer.x, pointer.y));
    }
  }
}

}  // namespace dm::client
