/*
 * Draws one frame of the game screen from back to front, as later shapes cover earlier ones:
 * clear, world, status bar and log, side panel, open panels, then the pointer pass. The inventory
 * view is built once at the start and stays in the session for the length of the pass. One screen
 * layout and one list of open panels serve the hover tests, the drop highlight and the panel
 * drawing, so these agree on what lies under the pointer.
 */
#include "client/screen/frame/draw_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "client/art/text.hpp"
#include "client/input/cursor_slot.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/screen/frame/side_panel.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/pointer_layer.hpp"
#include "client/widgets/palette.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/widgets/stacking.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/small_vector_icon.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {


// Fills the session's inventory view cache for the pass and empties it
// again however the pass is left. The view is written over the storage the
// last pass handed back, and moved in and out, so a warm pass makes none.
class KeptView {
 public:
  // The view is built in the thread's storage and moved into the session only when the build
  // succeeds; otherwise the cache is emptied, so no view from earlier is left to be read.
  explicit KeptView(SessionState& state) : state_(state) {
    if (build_inventory_view(state_, storage()))
      state_.inventory_view.view = std::move(storage());
    else
      state_.inventory_view.view.reset();
  }
  ~KeptView() {
    // Moving the view back keeps its allocated memory for the next pass. The reset that follows is
    // needed because an optional that has been moved from still holds a value.
    if (state_.inventory_view.view) storage() = std::move(*state_.inventory_view.view);
    state_.inventory_view.view.reset();
  }
  // A copy would empty the session's cache a second time, possibly while the pass still reads it.
  KeptView(const KeptView&) = delete;
  KeptView& operator=(const KeptView&) = delete;

 private:
  static InventoryView& storage() {
    // Static to the thread, so it outlives each KeptView, and two threads never share it.
    thread_local InventoryView kept;
    return kept;
  }
  SessionState& state_;
};

// A press that has not yet become a drag doesn't count as held, so hover effects last until the
// drag really starts. An open context menu does count.
bool nothing_held(const ScreenUi& ui) {
  return !ui.context_menu && ui.pack_press.state != PressState::Dragging && ui.panel_press.state != PressState::Dragging &&
         ui.worn_press.state != PressState::Dragging && !ui.title_drag.kind && !ui.resize.kind &&
         ui.map_pan.state == MapPanState::None;
}

// Worn slots are numbered like the equipment parts, so slot index and part are compared directly.
// No item, or one without equip data, fits nowhere.
bool wearable_on(const game::ItemDef* item, std::uint64_t part) {
  return item != nullptr && item->equip != nullptr && static_cast<std::uint64_t>(item->equip->part) == part;
}

bool wearable(const game::ItemDef* item) { return item != nullptr && item->equip != nullptr; }

// What the panels show of the frame's drags: the pile being dragged, the
// open menu's options, and the panel the drop would land on.
PanelDragShown drag_shown(const ScreenUi& ui, std::span<const MenuOption> menu, const DropHighlight& drop,
                          bool any_drag) {
  PanelDragShown shown{.menu = menu, .dragging = any_drag, .drop_on = drop.panel};
  // Only a pile dragged from a panel is reported here; dragged pack and worn items reach the side
  // panel through its own look instead.
  if (ui.panel_press.state == PressState::Dragging) shown.dragged = ui.panel_press.item;
  return shown;
}

}  // namespace

DropHighlight drop_highlight(const SessionState& state, const ScreenUi& ui, const ScreenRegions& regions,
                             const ScreenLayout& layout, shapes::Point pointer) {
  using Kind = DropHighlight::Kind;
  using Target = DropTarget::Kind;
  const bool pack = ui.pack_press.state == PressState::Dragging;
  const bool worn = ui.worn_press.state == PressState::Dragging;
  const bool bank = ui.panel_press.state == PressState::Dragging;
  if (!pack && !worn && !bank) return {};
  // The command buttons are left empty, since a drop is matched against slots and tabs only.
  const SideBarLayout side{regions.side_panel, regions.side_tabs, {regions.side_panel.x, regions.side_panel.y}, {},
                           regions.side_tab};
  const DropTarget t = drop_target_at(state, side, layout, pointer.x, pointer.y);
  const std::optional<std::uint8_t> worn_slot = t.kind == Target::EquipmentSlot ? t.slot : std::nullopt;
  if (pack) {
    const game::ItemDef* item = ui.pack_press.item;
    // A pack item over its own slot gets no highlight: from slot 3 to slot 3 falls through to the
    // empty result, from 3 to 5 lights slot 5.
    if (t.kind == Target::PackSlot && t.pack_slot != ui.pack_press.slot) return {Kind::PackSlot, t.pack_slot};
    if (worn_slot && wearable_on(item, *worn_slot)) return {Kind::WornSlot, *worn_slot};
    // A pack item lights tab 1 only if it can be worn at all; which part it goes on matters only
    // over a worn slot.
    if (t.kind == Target::SideBarTab && t.slot == 1 && wearable(item)) return {Kind::SideTab, 1};
    if (t.panel) return {Kind::Panel, 0, t.panel};
    return {};
  }
  if (worn) {
    // A worn item has left no pack slot behind, so any slot under the pointer lights up. It has no
    // highlight over worn slots, and its tab is 0.
    if (t.kind == Target::PackSlot) return {Kind::PackSlot, t.pack_slot};
    if (t.kind == Target::SideBarTab && t.slot == 0) return {Kind::SideTab, 0};
    if (t.panel) return {Kind::Panel, 0, t.panel};
    return {};
  }
  const game::ItemDef* item = ui.panel_press.item;
  // A pile dragged from a panel gets no highlight while a panel has a drop spot under it, so
  // drop_on is empty for it too.
  if (t.panel) return {};
  if (t.kind == Target::PackSlot) return {Kind::PackSlot, t.pack_slot};
  if (worn_slot && wearable_on(item, *worn_slot)) return {Kind::WornSlot, *worn_slot};
  if (t.kind == Target::SideBarTab && t.slot == 1 && wearable(item)) return {Kind::SideTab, 1};
  return {};
}

bool map_switch_hovered(const HeadsUpLayout& hud, std::span<const OpenPanel> open, shapes::Point pointer) {
  // An open panel over the switch blocks the hover.
  return on_corner_switch(hud.corner_switch, pointer) && !over_any_panel(open, pointer.x, pointer.y);
}

CursorShape game_screen_cursor(const ScreenUi& ui, std::span<const OpenPanel> open, shapes::Point pointer,
                               bool map_switch_hover, bool tile_usable) {
  CursorShape shape = CursorShape::Default;
  bool moving = ui.title_drag.kind.has_value() || ui.map_pan.state != MapPanState::None;
  // The pointer is tested against each frame in turn, so one title bar under it is enough.
  for (const OpenPanel& panel : open) moving = moving || grabs_title_bar(panel.frame, pointer.x, pointer.y);
  if (moving) shape = CursorShape::Move;
  // Set last so that it beats Move. During a title drag or a map pan nothing_held is false, so
  // Move stays.
  if (nothing_held(ui) && (map_switch_hover || tile_usable)) shape = CursorShape::Pointer;
  return shape;
}

void draw_game_screen(SessionState& state, const GameScreenInputs& inputs) {
  // Comes first, so the view is in the session for all that is drawn below, and is taken out again
  // when the function returns.
  const KeptView kept(state);
  // Stands in when the frame passes no ui; as a local of the whole function it outlives the
  // reference to it.
  const ScreenUi fresh_ui;
  const ScreenUi& ui = inputs.ui != nullptr ? *inputs.ui : fresh_ui;
  const shapes::Point pointer = inputs.pointer;

  // Opaque black over everything, so nothing of the last frame shows where the world leaves gaps.
  shapes::push_clear(shapes::shape_list(), {0, 0, 0, 1});
  draw_world_overlays(state, inputs.scene_view, inputs.heads_up, inputs.time);
  const ScreenLayout layout = layout_screen(state, inputs.regions, ui.places, inputs.screen);
  const OpenPanels open = open_panel_frames(layout);

  bool switch_hover = false;
  if (const std::optional<shapes::Point> c = inputs.heads_up.corner_switch) {
    switch_hover = map_switch_hovered(inputs.heads_up, open, pointer);
    const float r = CORNER_SWITCH_RADIUS;
    // The ring is gold while the map is open, hovered or not, and otherwise only under the
    // pointer.
    shapes::fill_ring(c->x, c->y, r, 18.5f, state.map_open || switch_hover ? palette::GOLD : palette::DIM_TEXT);
    shapes::fill_regular_polygon(c->x, c->y, 72, r, palette::FRAME);
    draw_small_vector_icon(c->x, c->y, 23.8f);
  }
  // The tile is looked up last, so a drag or a pointer off the world spares the search for its
  // options.
  const bool tile_usable = nothing_held(ui) && inputs.hovered_tile && usable_option_under_pointer(state, *inputs.hovered_tile);
  const CursorShape cursor = game_screen_cursor(ui, open, pointer, switch_hover, tile_usable);
  // The default shape is not written, which leaves the slot as it was before the pass.
  if (cursor != CursorShape::Default) access_cursor_slot() = static_cast<std::uint8_t>(cursor);

  const ScreenRegions& r = inputs.regions;
  const DropHighlight drop = drop_highlight(state, ui, r, layout, pointer);
  // A selected pack slot also silences the tooltips, though it doesn't count as held.
  const bool tooltips = nothing_held(ui) && !over_any_panel(open, pointer.x, pointer.y) && !state.selected_pack_slot;

  draw_status_bar(state, r, inputs.clock_text, inputs.side_text, pointer);
  // An open quest dialogue takes the log's place; it draws itself there.
  if (!state.open_dialog || state.open_dialog->mode == DialogueMode::Closed)
    draw_log_panel(state, r, layout.open_block<PanelKind::AmountPicker>() != nullptr, pointer);
  draw_quest_dialogue(r.chat_panel, state, pointer);

  SidePanelLook side;
  side.drop = drop;
  if (ui.pack_press.state == PressState::Dragging) side.dragged_pack_slot = ui.pack_press.slot;
  // Capped before the cast to a byte, which would wrap: slot 260 would become 4, but is passed on
  // as 8.
  if (ui.worn_press.state == PressState::Dragging)
    side.dragged_worn_slot = static_cast<std::uint8_t>(std::min<std::uint64_t>(ui.worn_press.slot, 8));
  side.any_drag = ui.pack_press.state == PressState::Dragging || ui.panel_press.state == PressState::Dragging ||
                  ui.worn_press.state == PressState::Dragging;
  side.tooltips = tooltips;
  side.pointer = pointer;
  draw_side_panel(r, state, side);

  // The bar gets the same tooltip rule as the side panel above it.
  SideBarLook bar{r.side_tab_strip, r.side_tabs, static_cast<std::uint8_t>(r.side_tab), std::nullopt, tooltips};
  if (drop.kind == DropHighlight::Kind::SideTab) bar.drop_tab = static_cast<std::uint8_t>(drop.index);
  (void)draw_side_bar(bar, pointer.x, pointer.y);

  // The drawing holds only a span over these options, so the vector has to live until the panels
  // are drawn.
  std::vector<MenuOption> menu;
  if (ui.context_menu)
    for (const MenuEntry& row : ui.context_menu->rows) menu.push_back(row.option);
  PanelDrawing drawing{state, pointer, pointer, market_pointer(layout, pointer), inputs.wall_clock,
                       drag_shown(ui, menu, drop, side.any_drag)};
  for (const PanelKind kind : DRAW_ORDER) {
    const PanelRow& row = panel_row(kind);
    // No frame in the layout means the panel is not up, so its draw step must not run.
    if (row.frame(layout) == nullptr) continue;
    // Set anew for each panel before its draw, because one drawing object is passed to all of
    // them; otherwise a panel would react to the pointer worked out for the one before.
    drawing.seen = pointer_for_panel(open, kind, pointer.x, pointer.y);
    row.draw(drawing, layout);
  }
  draw_pointer_pass(state, inputs, layout);
}

}  // namespace dm::client
