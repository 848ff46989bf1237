/*
 * Moves an item's picture between two screen points and lets dust rise where a dusty gathering
 * began. draw_item_flight picks both ends from the flight's kind, asking work_target_point for the
 * source of gathered items, and derives the rest from the age, so nothing is kept between frames.
 * Offsets are fractions of ts, the size of a tile, and screen y grows downwards.
 */
#include "client/art/effects/item_flights.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/art/items/item_art.hpp"
#include "client/art/nodes/node_art.hpp"
#include "client/art/stations/station_art_table.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

using shapes::Point;

Point work_target_point(std::uint64_t kind, const game::StationDef* station, const game::NodeDef* node, float x,
                        float y, float ts) {
  if (kind == 1) {
    const std::optional<StationArtKind> art =
        station != nullptr ? station_art_kind_of(*station) : std::optional<StationArtKind>{};
    // A null station, or one without a picture, gets the same point as an ordinary node.
    if (!art) return {x, y - 0.12f * ts};
    switch (*art) {
      case StationArtKind::Furnace: return {x, y + 0.16f * ts};
      case StationArtKind::Anvil: return {x, y + 0.18f * ts - 12.599999f * ts / 48 - 0.12f * ts};
      case StationArtKind::Campfire:
      case StationArtKind::Hearth: return {x, y - 0.05f * ts};
      case StationArtKind::ArcheryBench: case StationArtKind::AlchemyTable: case StationArtKind::Lectern:
      case StationArtKind::DraftingTable: return {x, y - 0.2f * ts};
    }
  }
  const NodeArt* art = node_art_of(node);
  if (art != nullptr && art->tag() == NodeArtKind::Shoal) return {x, y - 0.01f * ts};
  return {x, y - 0.12f * ts};
}

void draw_item_flight(const ItemFlight& flight, const FlightPoints& points, float ts) {
  const float age = flight.age;
  // The negated test refuses a NaN age as well as a negative one.
  if (!(age >= 0)) return;
  const Point P{points.actor.x, points.actor.y - 0.02f * ts};
  const Point T{points.tile_centre.x, points.tile_centre.y - 0.2f * ts};
  // Without another person the tile stands in, so Given and Received never read an unset point.
  const Point Q = points.has_other ? Point{points.other.x, points.other.y - 0.02f * ts} : T;
  Point from = P, to = P;
  switch (flight.kind) {
    case ItemFlightKind::Gathered:
    case ItemFlightKind::GatheredDusty:
      from = work_target_point(flight.target_kind, flight.station, flight.node, points.tile_centre.x,
                               points.tile_centre.y, ts);
      break;
    case ItemFlightKind::PickedUp: from = T; break;
    case ItemFlightKind::Dropped: to = T; break;
    case ItemFlightKind::Given: to = Q; break;
    case ItemFlightKind::Received: from = Q; break;
  }
  if (flight.kind == ItemFlightKind::GatheredDusty && age < 1.1f) {
    static constexpr std::array<float, 5> DX{-0.0056932676f, 0.009351722f, -0.10821882f, 0.07903794f, 0.088097095f};
    static constexpr std::array<float, 5> RISE{0.4363981f, 0.6455106f, 0.5593977f, 0.45133096f, 0.44178712f};
    const float q = age / 1.1f;
    for (std::size_t j = 0; j < DX.size(); ++j) {
      shapes::fill_circle(from.x + DX[j] * ts + 0.02f * ts * std::sin(4 * age + static_cast<float>(j)),
                          from.y - RISE[j] * q * ts, (0.05f + 0.1f * q) * ts,
                          {0.11764706f, 0.101960786f, 0.09019608f, 0.6f * (1 - q)});
    }
  }
  if (age < 0.75f && flight.item != nullptr) {
    const float u = age / 0.75f;
    // Eases in and out: u = 0.25 gives 0.125 and u = 0.75 gives 0.875, the halves meeting at 0.5.
    const float e = u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    const float x = to.x * e + from.x * (1 - e);
    // The lift is zero at both ends and peaks at 0.35 tiles when e is 0.5.
    const float y = to.y * e + from.y * (1 - e) - 0.35f * ts * std::sin(std::numbers::pi_v<float> * e);
    float k = 0;
    if (age < 0.12f) {
      const float r = 1 - age / 0.12f;
      k = 0.5f + 0.5f * (1 - r * r);
    } else {
      // Full size holds until 0.53 s, then shrinks to a quarter at 0.75 s; at 0.64 s k is 0.625.
      k = 1 - 0.75f * std::clamp((age - 0.75f + 0.22f) / 0.22f, 0.0f, 1.0f);
    }
    draw_item(*flight.item, flight.count, x, y, 0.6f * k * ts);
  }
}

}  // namespace dm::client
