/*
 * Runs one frame in stages: session updates, keys and clocks first, then the geometry, the layout,
 * the input and the drawing. FrameGeometry is filled once and handed to the later stages, so they
 * share one pointer, scene and set of regions. Messages gather in FrameRequests through the first
 * stages and are posted together at the end of the input. FrameScript is passed by value but holds
 * references, so one-shot marks set in any stage reach the caller and last into the next frame.
 */
#include "client/screen/frame/game_frame.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "client/session/conversations.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/moderation/mute_input.hpp"
#include "client/screen/frame/pointer_input.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/screen/frame/order_targets.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/session/motion/facing.hpp"
#include "client/screen/book/suggestion_lines.hpp"
#include "client/screen/frame/draw_screen.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/screen/world/xp_marks.hpp"
#include "client/screen/trade/duel_timer.hpp"
#include "client/input/frame_input.hpp"
#include "client/screen/frame/clocks.hpp"
#include "client/screen/frame/requests.hpp"
#include "client/screen/frame/scripted_actions.hpp"
#include "client/screen/frame/sketch_requests.hpp"
#include "client/screen/frame/world_view.hpp"
#include "client/session/market/quotes.hpp"
#include "client/session/updates/link_answers.hpp"
#include "client/session/timed_openings.hpp"
#include "protocol/wire/text_rules.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

// How far, in logical units, the pointer may stray outside the context menu before the menu
// closes.
constexpr float MENU_SLACK = 16.0f;

// The logical screen and the explicit scale, when one is set.
struct LogicalScreen {
  float width = 0.0f;
  float height = 0.0f;
  std::optional<float> scale;
};
// With an explicit scale the size is divided by it: 1600 by 900 at scale 2 gives 800 by 450.
// Otherwise the scale is worked out from the screen size and left out of the result, and the scene
// view is then given 1.
LogicalScreen logical_screen() {
  const shapes::ViewScale& slot = shapes::access_ui_scale();
  if (const auto* e = std::get_if<shapes::Explicit>(&slot)) return {e->width / e->scale, e->height / e->scale, e->scale};
  const shapes::ScreenSize size = shapes::access_screen_size();
  const float s = shapes::ui_scale(size.width, size.height);
  return {size.width / s, size.height / s, std::nullopt};
}

// Unlike any_dragging this also counts a press that is not yet a drag, which is enough to mark the
// scripted drag as done.
bool any_drag(const ScreenUi& ui) {
  return ui.panel_press.state != PressState::None || ui.worn_press.state != PressState::None ||
         ui.pack_press.state != PressState::None;
}

// Points a scripted attack at the fought monster once it stands still on a
// tile next to the standing player.
void aim_scripted_attack(const SessionState& state, const SceneView& scene, std::array<float, 2> drawn,
                         AttackPointer& pointer) {
  if (!state.fights.opponent || !state.world) return;
  const WorldHeader& header = state.world->header;
  const std::uint32_t m = state.fights.opponent->first;
  // The opponent has to be among the monsters of the current header; one that is not there cannot
  // be aimed at.
  if (std::none_of(header.monsters.begin(), header.monsters.end(), [&](const HeaderMonster& h) { return h.id == m; }))
    return;
  // Steps still pending mean the player is about to move, and a point worked out now would soon be
  // off.
  if (!header.pending_steps.empty()) return;
  const Tile own = header.own_tile;
  // An exact comparison is meant: the drawn position equals the tile only when the player is not
  // between two tiles. Tile numbers up to 65535 are exact in a float.
  if (drawn[0] != static_cast<float>(own.x) || drawn[1] != static_cast<float>(own.y)) return;
  for (const RoamerPlace& r : roamer_places(state)) {
    if (r.monster != m || r.dying != 0) continue;
    // A fraction in either coordinate means the monster is still between tiles.
    if (r.x != std::round(r.x) || r.y != std::round(r.y)) continue;
    const float rx = std::clamp(r.x, 0.0f, 65535.0f);
    const float ry = std::clamp(r.y, 0.0f, 65535.0f);
    const float dx = std::abs(rx - static_cast<float>(own.x));
    const float dy = std::abs(ry - static_cast<float>(own.y));
    // The larger distance being 1 admits the eight tiles around the player, diagonals included;
    // the player's own tile gives 0 and is passed over.
    if (std::max(dx, dy) != 1.0f) continue;
    // The half tile aims at the middle. With offset 10, origin 100, tile size 32 and the monster
    // at 103, x is 10 + 3.5 * 32 = 122.
    pointer.x = scene.offset_x + (rx - static_cast<float>(scene.origin_x) + 0.5f) * scene.tile_size;
    pointer.y = scene.offset_y + (ry - static_cast<float>(scene.origin_y) + 0.5f) * scene.tile_size;
    // The caller searches only while this is 0, so the point found stays as it is in later frames,
    // even if the monster moves.
    pointer.set = 1;
    return;
  }
}

}  // namespace

// At most one of the two outer terms on each axis is positive, and the zero covers a point between
// the edges. A point 10 to the right and 5 below gives 10, not the diagonal length.
float distance_outside(const shapes::Rect& r, shapes::Point p) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
  return std::max(dx, dy);
}

bool over_heads_up_display(const SessionState& state, const HeadsUpLayout& hud, const ScreenLayout& layout,
                           shapes::Point p) {
  if (on_own_state_ring(hud, p)) return true;
  if (duel_timer_under(pending_duel_timer(state), hud.duel_timer_centre, p.x, p.y)) return true;
  if (hit_xp_marks(hud, p.x, p.y) != NO_XP_MARK) return true;
  if (on_corner_switch(hud.corner_switch, p)) return true;
  // Goes by the layout passed in, so a panel opened later in the same frame does not count here.
  for (const OpenPanel& panel : open_panel_frames(layout))
    if (over_panel(panel.frame, p.x, p.y)) return true;
  return false;
}

// Runs after the inbox has been applied, so the receiver is picked from the state the updates
// left.
void route_typed_keys(SessionState& state, FrameRequests& asked, std::span<const std::uint32_t> keys) {
  key_receiver(state).typed_keys({state, keys, asked.said});
}

FrameGeometry advance_game_frame(SessionInbox& inbox, FrameRequests& asked, SessionState& state,
                                 const FrameOptions& options, FrameScript script, std::span<const std::uint32_t> keys,
                                 const PointerInput& pointer, float frame_time) {
  // 1. Everything the session thread sent, in order.
  install_arrival_opener(&open_order_target);
  // Set, like the opener above, before the inbox and the orders are worked through, so nothing
  // later in the frame finds it unset.
  install_suggestion_wrap(&wrap_suggestion);
  std::vector<protocol::InboxItem> items = drain_session_inbox(inbox);
  // Each item is moved from as it is applied, in order of arrival; the emptied shells are then
  // cleared.
  for (protocol::InboxItem& item : items) apply_inbox_item(state, std::move(item));
  discard_inbox_items(items);

  // 2. The mute dialog the menu asked for.
  if (is_playing(state) && state.world && state.moderation.moderator.value_or(false))
    open_mute_dialog(state.moderation);

  // 3, 4. Typed keys, then the scripted say once playing.
  route_typed_keys(state, asked, keys);
  // The mark is set only when the text passes the check and play has begun, so until then the say
  // is tried again each frame. It goes behind lines typed in the same frame.
  if (options.say) {
    if (std::optional<std::string> text = protocol::check_short_text(*options.say)) {
      if (!script.said && is_playing(state)) {
        script.said = true;
        asked.said.push_back(protocol::client_message::Say{0, std::move(*text)});
      }
    }
  }

  // 5-9. The clocks, the fight pause, the windows' countdowns, what has come
  // due, and the figures turned.
  advance_motion_clock(state, frame_time);
  // The motion clock has to move first, so that this and the steps after it work with the new
  // time.
  advance_fight_pause(state);
  advance_window_countdowns(state, frame_time);
  advance_orders(state);
  if (state.world) turn_figures(state, frame_time);

  // 10-12. The wall clock, the screen's regions and the world view.
  FrameGeometry g;
  g.wall_clock = wall_clock_seconds(std::chrono::system_clock::now());
  const LogicalScreen logical = logical_screen();
  g.regions = screen_regions(logical.width, logical.height, state.side_tab);
  g.screen = shapes::Rect{0.0f, 0.0f, logical.width, logical.height};
  // The span option counts only for a screenshot; otherwise the session's own zoom applies.
  const float zoom = options.screenshot ? options.span.value_or(SCREENSHOT_SPAN) : state.zoom;
  g.drawn = own_draw_position(state);
  // Before a world has arrived an empty level stands in, so the geometry is still filled in.
  const game::MapLevel shown = state.world ? state.world->current_level.level : game::MapLevel{};
  g.scene = frame_scene_view(g.regions.world_view, zoom, logical.scale.value_or(1.0f), g.drawn[0], g.drawn[1], shown);
  g.heads_up = lay_out_heads_up(state, g.regions.world_view);

  // 13. The frame's pointer: a scripted attack points at its monster.
  if (!options.mouse && options.attack && options.right_click && script.attack.set == 0)
    aim_scripted_attack(state, g.scene, g.drawn, script.attack);
  // Once a scripted attack has its point, that point replaces the real pointer for hit tests and
  // drawing alike, for as long as the mark stays 1.
  g.at = script.attack.set == 1 ? shapes::Point{script.attack.x, script.attack.y} : shapes::Point{pointer.x, pointer.y};
  return g;
}

// Takes the requests by value because it posts them: what the earlier stage gathered and what is
// built here leave together. The order inside matters, since the scripted steps change the state
// and the menu that the panel input then meets.
std::optional<game::Tile> handle_game_frame_input(SessionRequests& requests, FrameRequests asked,
                                                  SessionState& state, ScreenUi& ui,
                                                  const FrameOptions& options, FrameScript script,
                                                  const FrameGeometry& g, const ScreenLayout& layout,
                                                  const PointerInput& pointer) {
  const ScreenRegions& regions = g.regions;
  const shapes::Rect& screen = g.screen;
  const shapes::Point at = g.at;
  // Only the position is replaced; the time and the rest stay as read from the real pointer.
  PointerInput frame_pointer = pointer;
  frame_pointer.x = at.x;
  frame_pointer.y = at.y;

  // 15, 16. The sketch cells the map panel shows, the tile under the pointer.
  const MapLayout* map = layout.open_block<PanelKind::Map>();
  // Cells are asked for only while the map panel is open and sketching is on, and only for the
  // view it shows.
  if (map && state.map_sketches.sketching) {
    const MapViewPlace& view = map->view;
    queue_sketch_cells(state.map_sketches,
                       SketchView{view.rect.w, view.rect.h, view.centre.x, view.centre.y, view.zoom, view.level});
  }
  // Found once, before any input changes the state; the menu, the panel input and the drawing all
  // use this same tile.
  const std::optional<game::Tile> tile =
      over_heads_up_display(state, g.heads_up, layout, at) ? std::nullopt : tile_at_pointer(g.scene, at.x, at.y);

  // 17-20. The scripted actions, the context menu left behind, the scripted
  // right-click and drag, and the panels' input.
  std::vector<protocol::ClientMessage>& built = asked.built;
  // Needs both the record and the options. These messages stand ahead of the panels' own in the
  // list.
  if (script.progress != nullptr && script.actions != nullptr)
    for (protocol::ClientMessage& m :
         run_scripted_actions(*script.progress, state, *script.actions, regions, ui, screen, pointer.time))
      built.push_back(std::move(m));
  if (ui.context_menu) {
    const ContextMenu& m = *ui.context_menu;
    // For a menu from x 200 to 300, a pointer level with it at 316 keeps it open and one at 317
    // closes it.
    if (distance_outside(shapes::Rect{m.x, m.y, m.width, m.height}, at) > MENU_SLACK) ui.context_menu.reset();
  }
  // When the bank option is given, the scripted right-click and drag wait for the bank panel to be
  // there.
  const bool bank_ready = state.bank_panel.has_value() || !options.bank;
  // An attack script without a mouse option also waits until the monster has been aimed at, or the
  // menu would open at the wrong point.
  if (options.right_click && is_playing(state) && bank_ready && !ui.context_menu && !script.right_click_done &&
      (script.attack.set == 1 || !options.attack || options.mouse)) {
    // Laid out again because the scripted actions above may have changed what the given layout was
    // made from.
    const ScreenLayout again = layout_screen(state, regions, ui.places, screen);
    ui.context_menu = open_context_menu(state, regions, again, screen, tile, at.x, at.y);
    // Marked only when a menu did open, so a click that opened none is tried again next frame.
    if (ui.context_menu) script.right_click_done = true;
  }
  if (options.drag && bank_ready && !script.drag_done && is_playing(state)) {
    const ScreenLayout again = layout_screen(state, regions, ui.places, screen);
    // A pointer made up at the option's point, with no tile and a wall clock of 0. The messages it
    // gives are dropped; what counts is the press it leaves in `ui`.
    PointerInput made{(*options.drag)[0], (*options.drag)[1], pointer.time, 0.0f, false, true, true, false};
    (void)handle_panel_input(state, ui, regions, screen, again, std::nullopt, 0, made);
    // Without a press taking hold the drag is not done and is made again next frame.
    if (any_drag(ui)) script.drag_done = true;
  }
  for (protocol::ClientMessage& m : handle_panel_input(state, ui, regions, screen, layout, tile, g.wall_clock,
                                                       frame_pointer))
    built.push_back(std::move(m));

  // 21. What was said, the queues and the frame's own requests.
  post_frame_requests(state, requests, std::move(asked));
  // `asked` has been moved from by now; only the tile is left to give back.
  return tile;
}

void draw_game_frame(SessionState& state, ScreenUi& ui, const FrameOptions& options, const FrameGeometry& g,
                     std::optional<game::Tile> tile) {
  // 22, 23. The clock text and the drawing.
  const std::string clock = clock_text(std::chrono::system_clock::now());
  GameScreenInputs inputs{tile,     g.regions, g.scene, &ui, options.server, clock, g.screen, g.at,
                          static_cast<float>(shapes::access_frame_clock().time)};
  // Taken from the geometry rather than laid out again, so the gauge and marks are drawn where the
  // pointer tests looked for them.
  inputs.heads_up = g.heads_up;
  draw_game_screen(state, inputs);
}

void run_game_frame(SessionInbox& inbox, SessionRequests& requests, SessionState& state, ScreenUi& ui,
                    const FrameOptions& options, FrameScript script, std::span<const std::uint32_t> keys,
                    const PointerInput& pointer, float frame_time) {
  // Lives for one frame: filled by the first stage, then handed over whole to the input stage.
  FrameRequests asked;
  const FrameGeometry g = advance_game_frame(inbox, asked, state, options, script, keys, pointer, frame_time);
  // 14. The layout the pointer pass starts from; a press that changes what it
  // reads lays it out again, and the drawing lays out what the input left.
  const ScreenLayout layout = layout_screen(state, g.regions, ui.places, g.screen);
  const std::optional<game::Tile> tile =
      handle_game_frame_input(requests, std::move(asked), state, ui, options, script, g, layout, pointer);
  draw_game_frame(state, ui, options, g, tile);
}

}  // namespace dm::client
