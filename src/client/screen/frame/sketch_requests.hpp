#pragma once
// What the map panel asks the server for: the sketches of the cells it
// shows, nearest to its middle first, each asked for once, and a search of
// the map by name once the player's Cartography allows it.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/session/mirror/sketches.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// The map panel's view as laid out this frame.
struct SketchView {
  float width = 0.0f;  // pixels
  float height = 0.0f;
  float centre_x = 0.0f;  // tiles
  float centre_y = 0.0f;
  float pixels_per_tile = 0.0f;
  game::Level level = 0;
};

// Queues the marked cells in view that are neither held nor asked for yet;
// a view unchanged since the last call (same range, level and sketch
// counter) costs one comparison.
void queue_sketch_cells(MapSketches& sketches, const SketchView& view);

// The cells at most one batch takes.
inline constexpr std::size_t CELL_BATCH = 128;
// The Cartography level a search needs.
inline constexpr std::uint8_t SEARCH_LEVEL = 65;

// The player's Cartography level with a worn atlas's boost; none without a
// world.
[[nodiscard]] std::optional<std::uint8_t> effective_cartography_level(const SessionState& state);

// The map requests to post this frame, in order: those queued, a search
// when its text changed and the level allows it, and one batch of cells once
// a world update came since the last.
[[nodiscard]] std::vector<protocol::RoundOrder> take_map_requests(SessionState& state);

}  // namespace dm::client
