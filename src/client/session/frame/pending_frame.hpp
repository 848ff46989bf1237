/*
 * Declares the calls through which a frame passes typed keys, pointer input and scripted actions
 * to the game screen. Calls that take the session by mutable reference may change it. Those that
 * produce requests return them as client messages, which leaves the sending to the caller.
 */
#pragma once
// The game screen input's and drawing's calls that the frame makes, doing
// nothing until the passes that own them are built.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/layout/screen_layout.hpp"
#include "client/layout/screen_ui.hpp"
#include "client/menu/context_menu.hpp"
#include "client/session/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

void open_mute_dialog(Moderation& moderation);
void continue_dialogue(SessionState& state);
// Takes the dialogue rather than the session, so emptying the session's optional remains the
// caller's job, as dialog_keys does.
void drop_open_dialog(DialogueState& dialog);
// The span only views the keys; their storage must outlive the call.
void type_into_mute_dialog(SessionState& state, std::span<const std::uint32_t> keys);
void submit_market_form(SessionState& state);
void type_into_amount_prompt(SessionState& state, std::span<const std::uint32_t> keys);

// The scripted actions' requests of this frame (all Act).
std::vector<protocol::ClientMessage> run_scripted_actions(SessionState& session, const ScreenRegions& regions,
                                                          const ScreenUi& ui, const shapes::Rect& screen, double now);
std::vector<protocol::ClientMessage> handle_panel_input(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                                                        const shapes::Rect& screen, const ScreenLayout& layout,
                                                        std::optional<game::Tile> tile, std::uint64_t wall_clock,
                                                        const PointerInput& pointer);
// The session is const here, so an opened menu reaches the caller only through the result.
std::optional<ContextMenu> open_context_menu(const SessionState& state, const ScreenRegions& regions,
                                             const ScreenLayout& layout, const shapes::Rect& area,
                                             std::optional<game::Tile> tile, float x, float y);

}  // namespace dm::client
