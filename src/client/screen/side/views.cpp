/*
 * Draws the pack tab and the worn-items tab from the session state and one frame's look, and
 * changes neither. Both views paint the frame and title, then the cells in slot order, each cell's
 * background before its item and any marks over that. While looping they only remember the item
 * under the pointer; its tooltip comes last, so that no later cell covers it. The pack view reads
 * the open trade windows to decide on dimming, prices and offer badges, while the worn view turns
 * the same equipment into five totals through equipment_stat_values.
 */
#include "client/screen/side/views.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/stack_amount.hpp"
#include "client/art/text.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/side/equipment.hpp"
#include "client/screen/side/equipment_placeholders.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "client/screen/side/pack_hints.hpp"
#include "client/screen/side/skills_tab.hpp"
#include "client/screen/side/friends_view.hpp"
#include "client/widgets/side_frame.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {

using palette::bytes;
using shapes::Colour;
using shapes::Rect;

constexpr Colour RED = bytes(229, 83, 75);
constexpr Colour MARKED_BODY{0.211137f, 0.192f, 0.126745f, 1};

enum class Look : std::uint8_t { Plain, Drop, Marked, WornHover };

// Rims are not stroked: the whole cell is filled in the rim colour and a smaller body is laid over
// it. The body's corner radius shrinks by the same amount as its inset (7 to 6 at 1, 7 to 5.5 at
// 1.5, 7 to 5 at 2), which keeps the rim even round the corners, so change the two together.
void draw_cell(const Rect& c, Look look) {
  switch (look) {
    case Look::Plain:
      shapes::fill_rounded_rect(c, 7, palette::FIELD_RIM);
      shapes::fill_rounded_rect({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, 6, palette::PANEL_BODY);
      // Starts 7 in from either side, the corner radius, so the strip stays off the rounded
      // corners.
      shapes::fill_rect(c.x + 7, c.y + 1, c.w - 14, 2, palette::SHADOW_STRIP);
      break;
    case Look::Drop:
      shapes::fill_rounded_rect(c, 7, palette::GOLD);
      shapes::fill_rounded_rect({c.x + 2, c.y + 2, c.w - 4, c.h - 4}, 5, palette::DROP_BODY);
      break;
    case Look::Marked:
      shapes::fill_rounded_rect(c, 7, palette::SELECTED_RIM);
      shapes::fill_rounded_rect({c.x + 1.5f, c.y + 1.5f, c.w - 3, c.h - 3}, 5.5f, MARKED_BODY);
      break;
    case Look::WornHover:
      shapes::fill_rounded_rect(c, 7, palette::SELECTED_RIM);
      shapes::fill_rounded_rect({c.x + 1.5f, c.y + 1.5f, c.w - 3, c.h - 3}, 5.5f, palette::PANEL_BODY);
      break;
  }
}

// Goes over an item already drawn, which shows through at 30%. The inset of 1 leaves the cell's
// rim untouched.
void dragged_veil(const Rect& c) {
  shapes::fill_rounded_rect({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, 6, palette::with_alpha(palette::PANEL_BODY, 0.7f));
}

void draw_title(const Rect& p, std::string_view title) {
  draw_text_fitted(measure_text_line(p.x + 12, p.y + 19, p.w - 24, 11, true), title, 11, palette::PALE_TEXT, TextAlign::Left);
}

// The value of a signed stat row: "+{}" or "−{}".
std::string signed_text(std::int64_t v) {
  // Zero counts as positive and reads "+0". A negative value is negated first because the format
  // string brings its own minus sign.
  return v >= 0 ? fmt::format("+{}", v) : fmt::format("\u2212{}", -v);
}

// The text is right-aligned by hand, since the coin must sit just left of wherever the text
// begins.
void price_tag(const Rect& c, const game::Price& price) {
  const CompactAmount amount = format_compact_amount(price.coins);
  // A price for one piece shows the amount alone; one set per 100 pieces gets "/100" after it.
  const std::string t = price.per == 1 ? amount.text : fmt::format("{}/{}", amount.text, price.per);
  const float baseline = c.y + c.h - 6;
  const Rect box = measure_text_line(c.x + 16, baseline, c.w - 21, 11, true);
  const float tw = text_width(t, 11, true);
  // A text wider than the box is held to the box, so tx never falls left of box.x. With a box of
  // 35 and a text of 20, m is 20 and tx is box.x + 15.
  const float m = std::isnan(tw) ? box.w : std::min(box.w, tw);
  const float tx = box.x + box.w - m;
  draw_item_art(item_art_of(game::items::coins), tx - 7, baseline - 4, 20);
  // The black copy, one pixel right and down, must come first to lie under the gold text as its
  // shadow.
  draw_text_in_box(measure_text_line(tx + 1, baseline + 1, m, 11, true), t, TextStyle{{0, 0, 0, 1}, 11, true},
                   TextAlign::Left);
  draw_text_in_box(measure_text_line(tx, baseline, m, 11, true), t, TextStyle{palette::GOLD, 11, true}, TextAlign::Left);
}

void offered_badge(const Rect& c, std::uint64_t offered) {
  const std::string t = format_compact_amount(offered).text;
  const float tw = text_width(t, 11, true);
  // The right edge stays 2 inside the cell and the badge grows leftwards. In a cell 56 wide, a
  // text of 12 gives p = c.x + 34 and a pill of 20 that ends at c.x + 54.
  const float p = c.x + c.w - 2 - (tw + 8);
  shapes::fill_rounded_rect({p - 1, c.y + 2, tw + 10, 16}, 8, {0, 0, 0, 1});
  shapes::fill_rounded_rect({p, c.y + 3, tw + 8, 14}, 7, palette::GOLD);
  draw_text_in_box({p + 4, c.y + 3, tw, 14}, t, TextStyle{palette::DARK_BUTTON_TEXT, 11, true}, TextAlign::Left);
}

bool item_tooltips(const SessionState& state, const SidePanelLook& look) { return look.tooltips && state.world; }

}  // namespace

// The division is done on integers before the cast, giving whole columns and rows: slot 6 is
// column 2, row 1, at panel.x + 132, panel.y + 86. The slot is not checked against the pack's
// size.
Rect pack_cell(const Rect& panel, std::uint64_t slot) {
  return {panel.x + 12 + 60 * static_cast<float>(slot % 4), panel.y + 26 + 60 * static_cast<float>(slot / 4), 56, 56};
}

// A deposit word takes precedence over the count. The count is of occupied slots, not of pieces,
// so a pile of 500 adds one.
TitleNote inventory_title_note(const SessionState& state, const game::Inventory& pack) {
  if (const std::optional<std::string_view> word = deposit_word(state))
    return {fmt::format("Click: deposit {}", *word), true};
  const auto filled = std::count_if(pack.begin(), pack.end(), [](const auto& slot) { return slot.has_value(); });
  return {fmt::format("{}/{}", filled, pack.size()), false};
}

// The weapon's style selects which accuracy bonus of each worn item counts and whether the
// ammunition adds its damage. The row order is accuracy, damage, then the three armours, and
// draw_equipment_view labels the rows by that order.
std::array<StatValue, 5> equipment_stat_values(const game::Equipment& worn) {
  using game::EquipPart;
  const game::ItemDef* weapon = worn.worn[static_cast<std::size_t>(EquipPart::Weapon)];
  // With no weapon, or one without equip data, the style falls back to melee.
  const auto s = static_cast<std::size_t>(weapon && weapon->equip ? weapon->equip->style : game::CombatStyle::Melee);
  std::int64_t accuracy = 0, damage = 0;
  std::array<std::int64_t, 3> armour{};
  // Remembers a single penalty that the total may hide: items giving +10 and -3 for the style add
  // up to +7, which is then shown in palette::STOP and not in the plain colour.
  bool negative = false;
  // Stops before Ammo, which has its own rule below, so a part numbered after Ammo would be left
  // out of the totals.
  for (std::size_t part = 0; part < static_cast<std::size_t>(EquipPart::Ammo); ++part) {
    const game::ItemDef* item = worn.worn[part];
    if (!item || !item->equip) continue;
    const game::EquipDef& e = *item->equip;
    accuracy += std::int64_t{e.accuracy} + e.with[s];
    damage += e.damage;
    for (std::size_t k = 0; k < 3; ++k) armour[k] += e.against[k];
    negative = negative || e.with[s] < 0;
  }
  const game::ItemDef* ammo = worn.worn[static_cast<std::size_t>(EquipPart::Ammo)];
  // Ammunition adds damage only, and only when its style matches the weapon's; its accuracy and
  // armour values are not counted.
  if (ammo && ammo->equip && static_cast<std::size_t>(ammo->equip->style) == s) damage += ammo->equip->damage;

  std::array<StatValue, 5> rows;
  rows[0] = {signed_text(accuracy), accuracy < 0 ? RED : (negative ? palette::STOP : palette::LIGHT_TEXT)};
  rows[1] = {fmt::format("+{}", damage), palette::LIGHT_TEXT};
  for (std::size_t k = 0; k < 3; ++k) rows[2 + k] = {signed_text(armour[k]), armour[k] < 0 ? RED : palette::LIGHT_TEXT};
  return rows;
}

// Without a view, or with a pack of no slots, only the frame and title appear.
void draw_inventory_view(const Rect& p, const SessionState& state, const SidePanelLook& look) {
  draw_side_frame(p);
  draw_title(p, "Inventory");
  std::optional<InventoryView> made;
  const InventoryView* view = current_view(state, made);
  if (!view || view->slots.empty()) return;
  const game::Inventory& pack = view->slots;

  const TitleNote note = inventory_title_note(state, pack);
  draw_text_in_box(measure_text_line(p.x + p.w / 2, p.y + 19, p.w / 2 - 12, 12, note.gold), note.text,
                   TextStyle{note.gold ? palette::GOLD : palette::DIM_TEXT, 12, note.gold},
                   TextAlign::Right);

  const std::vector<std::uint64_t> offered = offered_counts(state, pack);
  // Stays null in a trade between players, which turns off prices and the dimming of unpriced
  // items; piles offered in full are still dimmed.
  const game::NpcDef* merchant = state.npc_trade_panel ? state.npc_trade_panel->buyer : nullptr;
  const bool window_open = state.npc_trade_panel.has_value() || state.current_trade_offer.has_value();
  struct Hovered {
    const game::ItemDef* item;
    std::uint64_t count, offered;
  };
  std::optional<Hovered> hovered;

  for (std::uint64_t k = 0; k < pack.size(); ++k) {
    const Rect c = pack_cell(p, k);
    // The list of offers may be shorter than the pack; slots past its end count as nothing
    // offered.
    const std::uint64_t off = k < offered.size() ? offered[k] : 0;
    const bool used = state.selected_pack_slot && state.selected_pack_slot->first == k;
    const bool dragged = look.dragged_pack_slot == k;
    Look cell_look = Look::Plain;
    // The drop look outranks the marked one, but the cell a pile is being dragged from is never
    // shown as its own target.
    if (look.drop.kind == DropHighlight::Kind::PackSlot && look.drop.index == k && !dragged) cell_look = Look::Drop;
    else if (used || off > 0) cell_look = Look::Marked;
    draw_cell(c, cell_look);
    if (!pack[k] || !pack[k]->item) continue;
    const game::ItemDef& item = *pack[k]->item;
    const std::uint64_t n = pack[k]->count;
    // Reached only for filled cells, so an empty one yields no tooltip.
    if (point_in_rect(c, look.pointer.x, look.pointer.y)) hovered = Hovered{&item, n, off};
    // The centre is lowered by 2 in a cell 56 wide, and in proportion at other widths.
    draw_item(item, n, c.x + c.w / 2, c.y + c.h / 2 + 2 * c.w / 56, c.w);
    if (n >= 2) draw_stack_amount(c, n);
    const std::optional<game::Price> price = merchant ? game::npc_price(*merchant, item) : std::nullopt;
    // With 10 of 10 offered the pile is dimmed and has neither price nor badge; with 4 of 10 it
    // keeps its price and gets a badge for the 4.
    const bool all_offered = off >= n;
    // The drag veil replaces the dimming, so the two never stack on one cell.
    if (dragged) dragged_veil(c);
    else if (window_open && (all_offered || (merchant && !price)))
      shapes::fill_rounded_rect({c.x + 2, c.y + 2, c.w - 4, c.h - 4}, 6, {0.03f, 0.04f, 0.055f, 0.58f});
    if (price && !all_offered) price_tag(c, *price);
    if (off > 0 && !all_offered) offered_badge(c, off);
  }

  if (hovered && item_tooltips(state, look)) {
    // Tooltip lines run from the item itself, through what it requires, to what the open window
    // says of it.
    const SkillXp xp = player_skill_xp(state);
    std::vector<TooltipLine> lines = item_tooltip_lines(*hovered->item, hovered->count);
    for (TooltipLine& line : requirement_lines(hovered->item->equip, xp)) lines.push_back(std::move(line));
    for (TooltipLine& line : pack_window_lines(state, *hovered->item, hovered->count, hovered->offered))
      lines.push_back(std::move(line));
    draw_tooltip(lines, look.pointer.x, look.pointer.y);
  }
}

// With no view the worn set is empty, so the slots and the stat rows are still drawn, the signed
// rows at "+0".
void draw_equipment_view(const Rect& p, const SessionState& state, const SidePanelLook& look) {
  draw_side_frame(p);
  draw_title(p, "Equipment");
  const EquipmentLayout layout = layout_equipment(p.x, p.y, p.w);
  // Drawn ahead of the cells, which cover any part of a line that runs beneath them.
  for (const EquipmentLine& line : layout.lines) {
    const std::array<shapes::Point, 2> points{{{line.x1, line.y1}, {line.x2, line.y2}}};
    shapes::stroke_polyline(points, 3, palette::RULE);
  }
  const std::optional<InventoryView> view = current_view_copy(state);
  const game::Equipment worn = view ? view->worn : game::Equipment{};
  const game::ItemDef* remembered = nullptr;
  // One index serves the layout, the worn array and the drag and drop marks, so their slot orders
  // must agree.
  for (std::uint8_t slot = 0; slot < layout.slots.size(); ++slot) {
    const Rect& c = layout.slots[slot];
    const game::ItemDef* item = worn.worn[slot];
    const bool drop = look.drop.kind == DropHighlight::Kind::WornSlot && look.drop.index == slot;
    Look cell_look = drop ? Look::Drop : Look::Plain;
    // During any drag the hover look is withheld, and with it the tooltip, since remembered is set
    // only here.
    if (item && point_in_rect(c, look.pointer.x, look.pointer.y) && !drop && !look.any_drag) {
      cell_look = Look::WornHover;
      remembered = item;
    }
    draw_cell(c, cell_look);
    if (item) {
      draw_item_art(item_art_of(*item), c.x + c.w / 2, c.y + c.h / 2 + 2 * c.w / 56, c.w);
      // Only ammunition carries a count; other parts pass 1 and so show no number.
      const std::uint64_t count = slot == static_cast<std::uint8_t>(game::EquipPart::Ammo) ? worn.ammo_count : 1;
      if (count >= 2) draw_stack_amount(c, count);
      if (look.dragged_worn_slot == slot) dragged_veil(c);
    } else {
      // The colour handed over is the body draw_cell has just used for this look, so the two have
      // to change together.
      draw_skill_icon_box(slot, c, drop ? palette::DROP_BODY : palette::PANEL_BODY);
    }
  }
  shapes::fill_rect(p.x + 8, p.y + 306, p.w - 16, 1, palette::RULE);
  // Five rows of 26 take 130 of the 140, leaving 5 above and below.
  draw_cell({p.x + 12, p.y + 318, p.w - 24, 140}, Look::Plain);

  static constexpr std::array<std::string_view, 5> LABELS = {"Accuracy", "Damage", "Armour vs melee",
                                                             "Armour vs ranged", "Armour vs magic"};
  const std::array<StatValue, 5> values = equipment_stat_values(worn);
  for (std::size_t k = 0; k < 5; ++k) {
    const float y = p.y + 323 + 26 * static_cast<float>(k);
    draw_text_in_box({p.x + 24, y, 130, 26}, LABELS[k], TextStyle{palette::PALE_TEXT, 14, false}, TextAlign::Left);
    draw_text_in_box({p.x + 154, y, p.w - 178, 26}, values[k].text, TextStyle{values[k].colour, 14, true},
                     TextAlign::Right);
  }

  if (remembered && item_tooltips(state, look)) {
    std::vector<TooltipLine> lines{{std::string(remembered->name), palette::LIGHT_TEXT}};
    for (TooltipLine& line : requirement_lines(remembered->equip, player_skill_xp(state))) lines.push_back(std::move(line));
    draw_tooltip(lines, look.pointer.x, look.pointer.y);
  }
}

}  // namespace dm::client
