#pragma once
// Moving the view copy one step on: every part of a delta is checked against
// the copy, offsets become tiles, relative ticks absolute ones, and blows
// become world events that name their fighters.
#include <expected>
#include <span>
#include <vector>

#include "protocol/link/link_failure.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::protocol {

// The new view and the step's world events.
struct ViewStep {
  View view;
  std::vector<game::WorldEvent> events;
};

// `view` is not changed; on failure the text says which rule the delta broke.
[[nodiscard]] std::expected<ViewStep, LinkFailure> apply_view_delta(const View& view, ViewDelta delta);

// The tiles reached by taking `steps` one after another from `start` (the
// start itself left out), or "a step past the coordinates".
[[nodiscard]] std::expected<std::vector<game::Tile>, LinkFailure> check_view_step(
    game::Tile start, std::span<const game::Direction> steps);

}  // namespace dm::protocol
