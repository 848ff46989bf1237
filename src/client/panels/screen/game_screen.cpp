/*
 * Draws one frame of the game screen into the shape list from back to front: a clear, the world,
 * the map switch, the bars, then the open panels. One layout is worked out per pass; the panels
 * are drawn from it and the list of open frames for the pointer tests is taken from it, so hover
 * and picture agree. The place of the map switch, its hover test and the cursor choice are
 * functions of their arguments alone.
 */
#include "client/panels/screen/game_screen.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "client/art/text.hpp"
#include "client/input/cursor_slot.hpp"
#include "client/layout/layout_screen.hpp"
#include "client/layout/screen_layout.hpp"
#include "client/motion/inventory_view.hpp"
#include "client/panels/bank_panel.hpp"
#include "client/panels/market/market.hpp"
#include "client/panels/screen/map_window.hpp"
#include "client/panels/screen/world_overlays.hpp"
#include "client/panels/stacking.hpp"
#include "client/session/first_quest.hpp"
#include "client/widgets/panel.hpp"
#include "client/widgets/small_vector_icon.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

constexpr shapes::Colour rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}
constexpr shapes::Colour FRAME_DARK = rgb(11, 12, 15);
constexpr shapes::Colour FRAME = rgb(27, 30, 35);
constexpr shapes::Colour TOP_LINE = rgb(44, 49, 58);
constexpr shapes::Colour LIGHT_TEXT = rgb(235, 231, 220);
constexpr shapes::Colour DIM_TEXT = rgb(108, 114, 122);
constexpr shapes::Colour GOLD = rgb(242, 201, 76);

// All four edges count as inside, so a point on an edge shared by two rectangles lies in both.
bool inside(const shapes::Rect& r, float x, float y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

// Fills the session's inventory view cache for the pass and empties it
// again however the pass is left.
class KeptView {
 public:
  explicit KeptView(SessionState& state) : state_(state) { state_.inventory_view.view = build_inventory_view(state_); }
  ~KeptView() { state_.inventory_view.view.reset(); }
  // A copy would empty the cache when the first of the two objects went away, while the other
  // still relied on it.
  KeptView(const KeptView&) = delete;
  KeptView& operator=(const KeptView&) = delete;

 private:
  SessionState& state_;
};

// A region whose own drawing has not landed yet: its box and rim.
void draw_region(const shapes::Rect& r) {
  shapes::fill_rect(r.x, r.y, r.w, r.h, FRAME_DARK);
  // The rim is one unit high but never higher than the region, so a region of zero height gets no
  // line below itself.
  shapes::fill_rect(r.x, r.y, r.w, std::fmin(r.h, 1.0f), TOP_LINE);
}

// A panel whose own drawing has not landed yet: its frame and its name.
void draw_panel_placeholder(const PanelFrame& frame, std::string_view name, shapes::Point pointer) {
  const float title_end = draw_panel_frame(frame, TOP_LINE, true, frame.rect.y + frame.title_bar.h, pointer.x, pointer.y);
  // The name starts 16 in from the left edge and may run up to title_end: a frame at x 100 whose
  // title ends at 300 leaves 184. In a frame too narrow for that, the width becomes zero instead
  // of negative.
  const shapes::Rect title = measure_text_line(frame.rect.x + 16, frame.rect.y + 28,
                                               std::fmax(title_end - frame.rect.x - 16, 0.0f), 16, true);
  draw_text_in_box(title, name, TextStyle{LIGHT_TEXT, 16, 1}, TextAlign::Left);
}

// Takes any layout block that has a frame member. An empty optional draws nothing, which spares
// the callers a check of their own.
template <class Block>
void draw_placeholder_of(const std::optional<Block>& block, std::string_view name, shapes::Point pointer) {
  if (block) draw_panel_placeholder(block->frame, name, pointer);
}

// A press counts as holding something only once its state is Dragging; an open context menu counts
// too, although nothing is being moved.
bool nothing_held(const ScreenUi& ui) {
  return !ui.context_menu && ui.pack_press.state != PressState::Dragging && ui.bank_press.state != PressState::Dragging &&
         ui.worn_press.state != PressState::Dragging && !ui.title_drag.kind && !ui.resize.kind &&
         ui.map_pan.state == MapPanState::None;
}

// The point must lie in the area, the frame and the title bar at once, so a bar reaching past the
// other two counts only where they overlap. The close button is cut out, as it is there to be
// clicked and not to move the panel.
bool on_title_bar(const PanelFrame& f, float x, float y) {
  return inside(f.area, x, y) && inside(f.rect, x, y) && inside(f.title_bar, x, y) && !inside(f.close, x, y);
}

}  // namespace

// The centre sits 12 plus the radius of 17 in from the top right corner: a view at (0, 0) that is
// 800 wide puts it at (771, 29). Drawing and hover test both ask here, so they cannot drift apart.
shapes::Point map_switch_centre(const shapes::Rect& world_view) {
  return {world_view.x + world_view.w - 12 - 17, world_view.y + 12 + 17};
}

// Compares squared distances, which needs no square root. The disc tested has the radius of the
// filled face, 17, so the ring around it does not react, and a panel lying over the switch blocks
// the hover.
bool map_switch_hovered(const shapes::Rect& world_view, std::span<const OpenPanel> open, shapes::Point pointer) {
  const shapes::Point c = map_switch_centre(world_view);
  const float dx = pointer.x - c.x;
  const float dy = pointer.y - c.y;
  return dx * dx + dy * dy <= 17.0f * 17.0f && !over_any_panel(open, pointer.x, pointer.y);
}

// The hand is decided last and so wins over the move cursor when both apply. During a title drag
// or a map pan nothing_held is false, which keeps the move cursor whatever lies under the pointer.
CursorShape game_screen_cursor(const ScreenUi& ui, std::span<const OpenPanel> open, shapes::Point pointer,
                               bool map_switch_hover, bool tile_usable) {
  CursorShape shape = CursorShape::Default;
  bool moving = ui.title_drag.kind.has_value() || ui.map_pan.state != MapPanState::None;
  for (const OpenPanel& panel : open) moving = moving || on_title_bar(panel.frame, pointer.x, pointer.y);
  if (moving) shape = CursorShape::Move;
  if (nothing_held(ui) && (map_switch_hover || tile_usable)) shape = CursorShape::Pointer;
  return shape;
}

void draw_game_screen(SessionState& state, const GameScreenInputs& inputs) {
  // Has to stand first and have a name: it then lives to the end of the function, and the
  // overlays, the layout and the panels below all run with the cached view in place.
  const KeptView kept(state);
  // Stands in when the caller passes no ui. It is a local of the whole function because the
  // reference below may be bound to it until the end.
  const ScreenUi fresh_ui;
  const ScreenUi& ui = inputs.ui != nullptr ? *inputs.ui : fresh_ui;
  const shapes::Point pointer = inputs.pointer;

  shapes::push_clear(shapes::shape_list(), {0, 0, 0, 1});
  draw_world_overlays(state, inputs.scene_view, inputs.time);
  const ScreenLayout layout = layout_screen(state, inputs.regions, ui.places, inputs.screen);
  const std::vector<OpenPanel> open = open_panel_frames(layout);

  bool switch_hover = false;
  // Until this is done the switch is neither drawn nor hoverable, and switch_hover stays false for
  // the cursor choice below.
  if (mind_the_paces_done(state)) {
    const shapes::Point c = map_switch_centre(inputs.scene_view.viewport);
    switch_hover = map_switch_hovered(inputs.scene_view.viewport, open, pointer);
    shapes::fill_ring(c.x, c.y, 17, 18.5f, state.map_open != 0 || switch_hover ? GOLD : DIM_TEXT);
    shapes::fill_regular_polygon(c.x, c.y, 72, 17, FRAME);
    draw_small_vector_icon(c.x, c.y, 23.8f);
  }
  // Whether a world tile offers an action depends on the menu's options,
  // which are not drawn from here yet; only the map switch shows the hand.
  const CursorShape cursor = game_screen_cursor(ui, open, pointer, switch_hover, false);
  // A default result leaves the slot alone, so a shape already put there is not overwritten.
  if (cursor != CursorShape::Default) access_cursor_slot() = static_cast<std::uint8_t>(cursor);

  const ScreenRegions& r = inputs.regions;
  draw_region(r.top_bar);
  draw_text_in_box(r.clock, inputs.clock_text, TextStyle{LIGHT_TEXT, 13, 1}, TextAlign::Centre);
  draw_region(r.chat_panel);
  draw_region(r.side_panel);
  draw_region(r.side_tab_strip);
  // The tabs come after their strip, whose fill would otherwise cover them.
  for (const shapes::Rect& tab : r.side_tabs) shapes::fill_rounded_rect(tab, 6, FRAME);

  const auto seen_by = [&](PanelKind kind) {
    const shapes::Point p = pointer_for_panel(open, kind, pointer.x, pointer.y);
    return p;
  };
  // Each draw lands over the ones before it, so the order of these lines decides which panel
  // covers which: the map lies lowest, the Unmute panel highest.
  if (layout.map) draw_map_panel(state, *layout.map, seen_by(PanelKind::Map));
  if (layout.conversations) draw_conversations_panel(state, *layout.conversations, seen_by(PanelKind::Conversations));
  draw_placeholder_of(layout.landlord_sheet, "The Landlord's sheet", pointer);
  // The name is worked out even while this panel is closed, since arguments are evaluated before
  // the call; make_dialog must therefore be checked before its title is read.
  draw_placeholder_of(layout.make, state.make_dialog ? std::string_view(state.make_dialog->title) : "Make", pointer);
  draw_placeholder_of(layout.sell, "Sell", pointer);
  draw_placeholder_of(layout.trade, "Trade", pointer);
  draw_placeholder_of(layout.duel, "Duel", pointer);
  if (layout.bank) draw_bank(*layout.bank, state, BankDragInfo{}, pointer.x, pointer.y);
  if (layout.grave) draw_grave_window(state, *layout.grave, seen_by(PanelKind::Grave));
  if (layout.quest_complete) draw_quest_complete_window(state, *layout.quest_complete, seen_by(PanelKind::QuestComplete));
  draw_placeholder_of(layout.town_book, "Town Book", pointer);
  if (layout.market) {
    const shapes::Point seen = pointer_for_panel(open, PanelKind::Market, pointer.x, pointer.y);
    draw_market(layout.market->frame, layout.market->page, state, inputs.wall_clock, seen.x, seen.y);
  }
  draw_placeholder_of(layout.mute, "Mute", pointer);
  draw_placeholder_of(layout.amount_picker, "How many?", pointer);
  draw_placeholder_of(layout.unmute, "Unmute", pointer);
}

}  // namespace dm::client
