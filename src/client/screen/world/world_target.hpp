#pragma once
// The target ring of the frame: what the player acts on, as the world names
// it in the latest update, else the mark of the order last sent, turned into
// the body the ring is drawn round.
#include <optional>

#include "client/art/world/scene.hpp"
#include "client/screen/world/world_fights.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// The mark the ring follows: the header's own while it describes the latest
// world tick (the walk's end standing in for none, while the player is more
// than 0.05 tiles from it), else the pending mark. None outside play or
// without a world.
[[nodiscard]] std::optional<TargetMarkState> target_source(const SessionState& state);

// The ring's body for a mark: none for kind 7, for a thing the world no
// longer lists, for a station, person or resource on another level than the
// player's, and for a dying creature. The outline of a linked body is left
// to the frame, which knows the view.
[[nodiscard]] std::optional<SceneTarget> target_of_mark(const SessionState& state, const TargetMarkState& mark,
                                                        ArtMonsters& art);

[[nodiscard]] std::optional<SceneTarget> shown_target(const SessionState& state, ArtMonsters& art);

}  // namespace dm::client
