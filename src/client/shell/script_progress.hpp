#pragma once
// Whether a game frame shows the scene a screenshot run asked for: every
// scripted action done, the "--skip" ticks passed and the "--after" moment
// seen. What it still waits for is named in the progress's pending option.
#include "client/screen/frame/scripted_actions.hpp"
#include "client/session/session_state.hpp"
#include "client/shell/options.hpp"

namespace dm::client {

// Makes the frame's observations first; they and the readiness are sticky.
[[nodiscard]] bool scripted_scene_ready(ScriptProgress& script, const Options& options, const SessionState& state);

}  // namespace dm::client
