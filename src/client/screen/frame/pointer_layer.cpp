/*
 * Draws what goes with the pointer over the game screen, and builds the text for it.
 * draw_pointer_pass picks one thing to show in a fixed order: an open context menu, else, with no
 * item held for use, a panel's tooltip, the duel timer, a skill's experience mark, and last the
 * hover text of the world tile. The held item's label and the dragged items are then drawn on top,
 * whichever was picked. While the map is being panned only the menu and the dragged items are
 * drawn. The session and the layout are read through const references.
 */
#include "client/screen/frame/pointer_layer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/art/items/item_art.hpp"
#include "client/art/items/stack_amount.hpp"
#include "client/art/text.hpp"
#include "client/screen/menu/entry_layout.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/menu/option_label.hpp"
#include "client/screen/menu/options.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/draw_bank.hpp"
#include "client/screen/trade/duel_timer.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/widgets/stacking.hpp"
#include "client/screen/world/xp_marks.hpp"
#include "client/session/requirements.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;


// Each row's pieces cut past what the screen, from the menu's left edge,
// can show: a menu as wide as a long name still reads only what shows.
void draw_open_menu(const ContextMenu& menu, shapes::Point pointer) {
  // With a view 800 wide and a menu at x 650 the pieces get 150 to fill, even where menu.width is
  // larger.
  const float reach = shapes::current_view().logical_width() - menu.x;
  std::vector<std::vector<MenuPiece>> rows;
  rows.reserve(menu.rows.size());
  for (const MenuEntry& row : menu.rows) rows.push_back(menu_row_pieces(row.label, reach));
  draw_context_menu({menu.x, menu.y, menu.width, menu.height}, rows, pointer.x, pointer.y);
}

// In the hover text only monsters keep their class colour.
shapes::Colour hover_name_colour(ColourClass c) {
  if (c == ColourClass::MonsterEven || c == ColourClass::MonsterAbove || c == ColourClass::MonsterFarAbove)
    return menu_piece_colour(c);
  return palette::LIGHT_TEXT;
}

// The content's first recipe made at the station, skills in table order.
const game::RecipeDef* first_recipe_at(const game::StationDef& station) {
  // Stations are compared by address, so the argument must be the very definition the recipes
  // point to; a copy would match nothing.
  for (const game::SkillDef* skill : game::skill_table())
    for (const game::RecipeDef* recipe : skill->recipes)
      if (recipe != nullptr && recipe->station == &station) return recipe;
  return nullptr;
}

// Checks the action's tool against the player's skills, pack and worn items. With no inventory
// view the check still runs, on an empty pack and nothing worn. The world is read without a test,
// so callers must have one. `made` is declared outside the if so that it outlives the view
// pointer, which may point into it.
std::optional<game::Refusal> own_tool_refusal(const SessionState& state, const game::ActionDef& action) {
  const std::span<const protocol::SkillXp> skills = state.world->header.skills;
  std::optional<InventoryView> made;
  if (const InventoryView* view = current_view(state, made))
    return check_tool(skills, action, view->slots, view->worn.worn);
  return check_tool(skills, action, {}, WornItems{});
}

// The tick a depleted resource comes back at; none while it can be worked.
// Its first state word is 0 while available, the second the tick it is
// back at.
std::optional<std::uint64_t> respawn_tick_of(const WorldMirror& mirror, std::uint64_t node) {
  for (const NodeState& n : mirror.node_states) {
    if (n.reference != node) continue;
    if (n.leading[0] == 0) return std::nullopt;
    return n.leading[1];
  }
  // A node with no entry in the list counts as one that can be worked.
  return std::nullopt;
}

}  // namespace

// Takes the option a left click would choose and turns it into lines: the target's name first,
// then either what the click does or, in the STOP colour, the requirement that is not met.
// Resources, ground items and stations are looked up again in the mirror by id, and one that is
// not found, or has no definition, gives no lines at all. The remaining options take their words
// from option_label.
std::vector<TooltipLine> hover_text_lines(const SessionState& state, game::Tile tile) {
  if (!is_playing_in_world(state)) return {};
  const WorldMirror& mirror = *state.world;
  const MenuOption option = click_option(menu_options_at(state, tile), tile);
  std::vector<TooltipLine> lines;
  if (const auto* gather = std::get_if<mo::Gather>(&option)) {
    const std::optional<NodeAt> node = node_by_id(mirror, gather->node);
    if (!node || node->def == nullptr) return {};
    lines.push_back({std::string(node->def->name), palette::LIGHT_TEXT});
    const std::optional<std::uint64_t> back_at = respawn_tick_of(mirror, gather->node);
    if (back_at) lines.push_back({back_in_text(*back_at, mirror.header.tick, state.nominal_tick_interval), palette::LIGHT_TEXT});
    const game::ActionDef& action = node->def->action;
    // One line at most comes out of this chain. The level is tested first, so a skill of 12
    // against an action of level 15 shows the "Needs" line and the tool is not looked at. The verb
    // appears only when level and tool both pass and the resource is not depleted; a depleted one
    // then shows just its name and the time left.
    if (skill_level_in(mirror.header.skills, action.skill) < action.level)
      lines.push_back({fmt::format("Needs {} {}", game::skill_def(action.skill).name, action.level), palette::STOP});
    else if (const std::optional<game::Refusal> refusal = own_tool_refusal(state, action))
      lines.push_back({requirement_text(*refusal), palette::STOP});
    else if (!back_at)
      lines.push_back({std::string(node->def->verb), palette::PALE_TEXT});
    return lines;
  }
  if (const auto* take = std::get_if<mo::TakeGround>(&option)) {
    const auto it = std::find_if(mirror.ground_items.begin(), mirror.ground_items.end(),
                                 [&](const GroundItem& g) { return g.id == take->ground_item; });
    if (it == mirror.ground_items.end() || it->item == nullptr) return {};
    // A single item shows its bare name; a pile of 5 shows the name followed by "× 5".
    lines.push_back({it->count == 1 ? std::string(it->item->name) : fmt::format("{} × {}", it->item->name, it->count),
                     palette::LIGHT_TEXT});
    lines.push_back({"Take", palette::PALE_TEXT});
    return lines;
  }
  if (const auto* use = std::get_if<mo::UseStation>(&option)) {
    const auto it = std::find_if(mirror.stations.begin(), mirror.stations.end(),
                                 [&](const StationEntry& s) { return s.id == use->station; });
    if (it == mirror.stations.end() || it->station == nullptr) return {};
    lines.push_back({std::string(it->station->name), palette::LIGHT_TEXT});
    const game::RecipeDef* recipe = first_recipe_at(*it->station);
    // Only the station's first recipe is checked. A station without a recipe has no tool to ask
    // for, so it falls through to its verb.
    if (const std::optional<game::Refusal> refusal = recipe ? own_tool_refusal(state, recipe->action) : std::nullopt)
      lines.push_back({requirement_text(*refusal), palette::STOP});
    else
      lines.push_back({std::string(it->station->verb), palette::PALE_TEXT});
    return lines;
  }
  // Walking gives no text, which keeps plain ground free of a tooltip; using an item on something
  // is labelled by draw_use_label instead.
  if (std::holds_alternative<mo::WalkHere>(option) || std::holds_alternative<mo::UseOn>(option)) return {};
  // The tooltip is at most as wide as the screen.
  const OptionLabel label = option_label(mirror, option, shapes::current_view().logical_width());
  if (label.name) lines.push_back({*label.name, hover_name_colour(label.name_class)});
  lines.push_back({std::string(label.verb), palette::PALE_TEXT});
  return lines;
}

namespace {

// Whether the panel tooltips have the pointer; the first that does draws.
bool draw_panel_tooltip(const SessionState& state, const ScreenLayout& layout, std::span<const OpenPanel> open,
                        shapes::Point p, std::uint64_t wall_clock) {
  for (const PanelKind kind : TOOLTIP_ORDER) {
    const PanelRow& row = panel_row(kind);
    const PanelFrame* frame = row.frame(layout);
    if (frame == nullptr) continue;
    // The row gets both the real pointer and the pointer as this panel sees it among the open
    // ones.
    const shapes::Point seen = pointer_for_panel(open, kind, p.x, p.y);
    if (row.tooltip({state, p, seen, wall_clock}, layout)) return true;
  }
  // A panel without a tooltip at this spot still claims the pointer, so the duel timer, the
  // experience marks and the world behind it show no text through it.
  return over_any_panel(open, p.x, p.y);
}

// The options a held item would be used through at the pointer.
std::vector<MenuOption> use_options(const SessionState& state, const GameScreenInputs& inputs) {
  // A hovered tile decides alone; the pack is looked at only when there is none.
  if (inputs.hovered_tile) return menu_options_at(state, *inputs.hovered_tile);
  const auto& held = state.selected_pack_slot;
  std::optional<InventoryView> made;
  const InventoryView* view = current_view(state, made);
  if (!held || !view) return {};
  const std::optional<std::uint64_t> slot =
      pack_slot_rects(inputs.regions, inputs.pointer.x, inputs.pointer.y, view->slots.size());
  if (!slot || !view->slots[*slot] || view->slots[*slot]->item == nullptr) return {};
  // Over the held item's own slot there is nothing to use it on. Cancel alone makes draw_use_label
  // fall back to "Use" and the item's name.
  if (*slot == held->first) return {mo::Cancel{}};
  // UseOn has to come first, because draw_use_label looks only at the front option.
  return {mo::UseOn{mo::UseTarget::PackItem, *slot, view->slots[*slot]->item, held->second, held->first}, mo::Cancel{}};
}

// Labels the pointer while an item is held. With a target under the pointer the label is that of
// the UseOn option; otherwise, over an empty slot for instance, it is "Use" and the held item's
// name.
void draw_use_label(const SessionState& state, const GameScreenInputs& inputs) {
  const auto& held = state.selected_pack_slot;
  if (!held || held->second == nullptr || !state.world) return;
  const std::vector<MenuOption> options = use_options(state, inputs);
  OptionLabel label;
  if (!options.empty() && std::holds_alternative<mo::UseOn>(options.front())) {
    label = option_label(*state.world, options.front());
  } else {
    label.verb = "Use";
    label.name = std::string(held->second->name);
    label.name_class = ColourClass::Item;
  }
  const shapes::Rect box = use_label_rect(label, inputs.pointer, inputs.screen.w, inputs.screen.h);
  const float x = box.x, y = box.y, width = box.w;
  shapes::fill_rounded_rect(box, 11, {0.055f, 0.059f, 0.071f, 0.72f});
  const std::vector<MenuPiece> pieces = menu_row_pieces(label);
  // The inset of 8 on each side is the 16 that use_label_rect adds to the text width: a box at x
  // 100 and 90 wide leaves the text 108 to 182.
  const std::vector<shapes::Rect> boxes = lay_out_menu_entry(label, true, x + 8, x + width - 8, y + 15.5f);
  // Pieces and boxes come from two separate calls, so the loop stops at the shorter list.
  for (std::size_t k = 0; k < pieces.size() && k < boxes.size(); ++k) {
    const TextLayout laid = layout_text_in_box(boxes[k], pieces[k].text, 14, true, TextAlign::Left);
    draw_text_at(laid.text.view(), laid.pen_x, laid.baseline, 14, true, menu_piece_colour(pieces[k].colour_class));
  }
}

// The count of the bank view's pile of the item; 0 when it holds none.
std::uint64_t bank_count_of(const SessionState& state, const game::ItemDef* item) {
  // The first pile whose item has the same address decides; later piles are not added to it.
  if (const std::optional<BankContents> contents = bank_tab_contents(state))
    for (const std::vector<game::ItemStack>& block : contents->blocks)
      for (const game::ItemStack& pile : block)
        if (pile.item == item) return pile.count;
  return 0;
}

// Draws the item of each press that has become a drag: from the pack, from the worn items and from
// the bank.
void draw_dragged_items(const SessionState& state, const ScreenUi& ui, const ScreenLayout& layout, shapes::Point p) {
  std::optional<InventoryView> made;
  const InventoryView* view = current_view(state, made);
  // The slot is looked up in the current view, so one that is now empty or past the end draws
  // nothing.
  if (ui.pack_press.state == PressState::Dragging && view && ui.pack_press.slot < view->slots.size())
    if (const auto& stack = view->slots[ui.pack_press.slot]; stack && stack->item)
      draw_item(*stack->item, stack->count, p.x, p.y, 56);
  if (ui.worn_press.state == PressState::Dragging && ui.worn_press.item != nullptr) {
    std::uint64_t count = 1;
    // Slot 7 holds the ammunition and is the only worn slot drawn with a real count. The max keeps
    // an ammo_count of 0 from being passed on as 0.
    if (ui.worn_press.slot == 7 && view && view->worn.worn[7] != nullptr) count = std::max<std::uint64_t>(1, view->worn.ammo_count);
    draw_item(*ui.worn_press.item, count, p.x, p.y, 56);
  }
  // A drag from the bank is drawn only while the bank's block is in the layout, since the tab
  // tooltip below needs it.
  const BankLayout* bank = layout.open_block<PanelKind::Bank>();
  if (ui.panel_press.state == PressState::Dragging && ui.panel_press.item != nullptr && bank) {
    const game::ItemDef& item = *ui.panel_press.item;
    const std::uint64_t count = bank_count_of(state, &item);
    // The amount's box of 48 starts at p.x - 28, p.y - 30, so its centre is p.x - 4, p.y - 6; the
    // item is drawn at that point, lowered by 12/7, about 1.7.
    draw_item(item, count, p.x - 4, p.y - 6 + 12.0f / 7, 48);
    draw_stack_amount({p.x - 28, p.y - 30, 48, 48}, count);
    // The tab under the pointer shows as a place to drop on.
    bank_tooltip(*bank, state, &item, p.x, p.y);
  }
}

}  // namespace

shapes::Rect use_label_rect(const OptionLabel& label, shapes::Point pointer, float screen_w, float screen_h) {
  float width = 16;
  // Each piece is rounded up on its own, so the sum never falls short of the text.
  for (const TextPiece& piece : menu_entry_pieces(label)) width += std::ceil(text_width(piece.text, 14, true));
  width = std::min(width, screen_w - 4);
  // With a label 90 wide, a screen 800 wide and the pointer at x 700, the wanted 718 gives way to
  // 800 - 90 - 2 = 708. The max with 0 is applied after the min, so on a tiny screen the left edge
  // wins.
  const float x = std::round(std::max(0.0f, std::min(pointer.x + 18, screen_w - width - 2)));
  // The box is 22 high, so stopping 24 above the bottom leaves a gap of 2.
  const float y = std::round(std::max(0.0f, std::min(pointer.y + 18, screen_h - 24)));
  return {x, y, width, 22};
}

shapes::Point market_pointer(const ScreenLayout& layout, shapes::Point pointer) {
  // A point this far off the screen lies in none of the panels' boxes, so callers need no separate
  // case for a hidden pointer.
  if (modal_dialog_has_pointer(layout, pointer.x, pointer.y)) return {-10000, -10000};
  return pointer;
}

void draw_hover_text(const SessionState& state, std::optional<game::Tile> tile, float x, float y) {
  if (!tile) return;
  const std::vector<TooltipLine> lines = hover_text_lines(state, *tile);
  if (!lines.empty()) draw_tooltip(lines, x, y);
}

void draw_pointer_pass(const SessionState& state, const GameScreenInputs& inputs, const ScreenLayout& layout) {
  const ScreenUi fresh;
  // A default ScreenUi stands in when the inputs carry none, so the code below need not test for
  // null.
  const ScreenUi& ui = inputs.ui != nullptr ? *inputs.ui : fresh;
  const shapes::Point p = inputs.pointer;
  // This returns before the tooltips and the held item's label.
  if (ui.map_pan.state != MapPanState::None) {
    if (ui.context_menu) draw_open_menu(*ui.context_menu, p);
    draw_dragged_items(state, ui, layout, p);
    return;
  }
  if (ui.context_menu) {
    draw_open_menu(*ui.context_menu, p);
  } else if (!state.selected_pack_slot) {
    // The open panels are collected once, for the tooltips and for masking the experience marks.
    const OpenPanels open = open_panel_frames(layout);
    if (!draw_panel_tooltip(state, layout, open, p, inputs.wall_clock)) {
      const HeadsUpLayout& hud = inputs.heads_up;
      // Without a world the skill stays NO_XP_MARK, and that is what allows state.world to be read
      // for the skill tooltip below. A mark covered by an open panel is masked in the same way.
      std::uint8_t skill = NO_XP_MARK;
      if (state.world) skill = mask_xp_mark(hit_xp_marks(hud, p.x, p.y), open, p.x, p.y);
      if (const auto duel = duel_timer_under(pending_duel_timer(state), hud.duel_timer_centre, p.x, p.y)) {
        draw_tooltip(duel_timer_tooltip(*duel), p.x, p.y);
      } else if (skill != NO_XP_MARK) {
        draw_tooltip(skill_xp_tooltip(state.world->header.skills, static_cast<game::Skill>(skill)), p.x, p.y);
      } else {
        draw_hover_text(state, inputs.hovered_tile, p.x, p.y);
      }
    }
  }
  // Drawn beside an open context menu too, though a held item has kept the tooltips away.
  draw_use_label(state, inputs);
  draw_dragged_items(state, ui, layout, p);
}

std::string back_in_text(std::uint64_t respawn_tick, std::uint64_t tick, double tick_seconds) {
  // Compared before subtracting, because the unsigned difference would wrap once the tick has
  // passed. Tick 1250 seen from 1220 at 0.6 seconds a tick is 30 ticks, "back in 18.0s"; seen from
  // 1260 it is "back in 0.0s".
  const std::uint64_t ticks = respawn_tick > tick ? respawn_tick - tick : 0;
  return fmt::format("back in {:.1f}s", tick_seconds * static_cast<double>(ticks));
}

std::vector<TooltipLine> skill_xp_tooltip(std::span<const protocol::SkillXp> skills, game::Skill skill) {
  // A skill missing from the list counts as 0 experience.
  std::uint32_t xp = 0;
  for (const protocol::SkillXp& entry : skills)
    if (entry.skill == skill) {
      xp = entry.xp;
      break;
    }
  const std::uint8_t level = game::skill_level_for_xp(xp);
  // Entry L of the table is where level L + 1 begins.
  if (level >= game::MAX_LEVEL) return {{fmt::format("{} XP", xp), palette::LIGHT_TEXT}};
  // At level 10 this reads entry 10, where level 11 begins. The return above keeps the top level,
  // which has no next one, from getting here.
  return {{fmt::format("{} / {} XP", xp, game::xp_thresholds()[level]), palette::LIGHT_TEXT}};
}

}  // namespace dm::client
