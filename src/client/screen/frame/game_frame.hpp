#pragma once
// One frame of the game mode, on the user-interface thread: the inbox
// drained and applied, the clocks moved on, typed keys routed to the one
// field that has the keyboard, and the frame's requests posted in their
// fixed order. It never ends the session itself; the caller reads the phase
// afterwards.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/screen/frame/inbox.hpp"
#include "client/screen/frame/requests.hpp"
#include "client/screen/frame/world_view.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct ScriptProgress;
struct ScriptedActions;

// What the frame reads of the command line.
struct FrameOptions {
  std::optional<std::string> say;
  std::optional<std::string> attack;
  std::optional<std::string> screenshot;
  std::optional<float> span;
  std::optional<std::array<float, 2>> mouse;
  std::optional<std::array<float, 2>> drag;
  bool right_click = false;
  bool bank = false;
  std::string server;
};

// Where a scripted attack points, once found.
struct AttackPointer {
  std::uint32_t set = 0;
  float x = 0.0f;
  float y = 0.0f;
};

// The one-shot marks of the scripted actions that the frame sets.
struct FrameScript {
  AttackPointer& attack;
  bool& said;
  bool& right_click_done;
  bool& drag_done;
  // The scripted actions pass's record and options; without them it is skipped.
  ScriptProgress* progress = nullptr;
  const ScriptedActions* actions = nullptr;
};

void run_game_frame(SessionInbox& inbox, SessionRequests& requests, SessionState& state, ScreenUi& ui,
                    const FrameOptions& options, FrameScript script, std::span<const std::uint32_t> keys,
                    const PointerInput& pointer, float frame_time);

// The frame in its stages, as `run_game_frame` runs them: the model brought
// up to date and the screen's geometry; the layout (`layout_screen`); the
// input over that layout and the requests posted; the drawing. Apart so that
// the model's share of a frame can be measured without the screen's.
struct FrameGeometry {
  ScreenRegions regions;
  shapes::Rect screen;
  SceneView scene;
  std::array<float, 2> drawn{};  // the player's drawn position in tiles
  shapes::Point at;              // the frame's pointer
  std::uint64_t wall_clock = 0;  // seconds since 1970
  HeadsUpLayout heads_up;        // what the pointer tests and the drawing share
};

// The inbox, the typed keys and the scripted say, the clocks, the fight
// pause, the countdowns, the orders come due, the figures turned, and the
// frame's geometry and pointer. What is said goes onto the frame's requests.
[[nodiscard]] FrameGeometry advance_game_frame(SessionInbox& inbox, FrameRequests& asked, SessionState& state,
                                               const FrameOptions& options, FrameScript script,
                                               std::span<const std::uint32_t> keys, const PointerInput& pointer,
                                               float frame_time);

// Over the frame's layout: the sketch cells, the tile under the pointer, the
// scripted and the panels' input, and the frame's requests (`asked`, with
// what this input builds) posted in their order. Gives the tile under the
// pointer.
std::optional<game::Tile> handle_game_frame_input(SessionRequests& requests, FrameRequests asked,
                                                  SessionState& state, ScreenUi& ui,
                                                  const FrameOptions& options, FrameScript script,
                                                  const FrameGeometry& geometry, const ScreenLayout& layout,
                                                  const PointerInput& pointer);

// The clock text and the game screen drawn.
void draw_game_frame(SessionState& state, ScreenUi& ui, const FrameOptions& options, const FrameGeometry& geometry,
                     std::optional<game::Tile> tile);

// Whether the point lies over the world view's heads-up display (the hit
// point gauge, the duel timer, the XP marks, the sketching switch) or over an
// open panel, where it points at no tile.
[[nodiscard]] bool over_heads_up_display(const SessionState& state, const HeadsUpLayout& hud,
                                         const ScreenLayout& layout, shapes::Point p);

// The larger of the horizontal and vertical distances from the point to the
// rectangle, 0 inside.
[[nodiscard]] float distance_outside(const shapes::Rect& r, shapes::Point p);

// The frame's typed keys handed to the one receiver that has the keyboard;
// a finished chat line goes onto the frame's says.
void route_typed_keys(SessionState& state, FrameRequests& asked, std::span<const std::uint32_t> keys);

}  // namespace dm::client
