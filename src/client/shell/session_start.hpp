#pragma once
// Starting a game session: its two channels, the session thread, and a fresh
// session state with the command line's first panel settings.
#include "client/screen/frame/inbox.hpp"
#include "client/shell/options.hpp"
#include "client/login/login_form.hpp"

namespace dm::client {

// The session thread runs detached; releasing the session closes its
// request channel, and the thread then says goodbye to the server.
[[nodiscard]] LiveSession start_session(const Options& options, Credentials credentials);

// The side tab the command line asks for first, if any: "--tab", or the
// quests with "--open-quest" alone.
[[nodiscard]] std::optional<SideTab> first_side_tab(const Options& options);

// The command line's first panel settings on a new session, through the game
// screen's own commands: the side tab, then a skill sheet with its tab.
void apply_first_settings(SessionState& state, const Options& options);

}  // namespace dm::client
