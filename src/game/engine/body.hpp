#pragma once
// Step codes, trails, and the places and footprint of a many-tile body.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <utility>

#include "game/state/map.hpp"

namespace dm::game {

// The largest tile coordinate on any level.
inline constexpr std::int64_t MAP_MAX = 65535;

// 0 = y-1, then clockwise to 7 = (x-1, y-1); 8 = no step.
using Direction = std::uint8_t;
inline constexpr Direction NO_STEP = 8;
inline constexpr std::array<int, 8> DIRECTION_DX = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr std::array<int, 8> DIRECTION_DY = {-1, -1, 0, 1, 1, 1, 0, -1};
// Breadth-first searches try the straight steps before the diagonals.
inline constexpr std::array<Direction, 8> SEARCH_ORDER = {0, 2, 4, 6, 1, 3, 5, 7};

[[nodiscard]] constexpr Direction opposite(Direction d) { return static_cast<Direction>(d ^ 4); }
[[nodiscard]] constexpr bool is_straight(Direction d) { return (d & 1) == 0; }

// The tile one step away, or none when it would leave 0..65,535.
[[nodiscard]] std::optional<Tile> step_from(Tile tile, Direction d);

// The code of the one-tile step between two tiles; 8 for anything else.
[[nodiscard]] Direction direction_between(Tile from, Tile to);

inline constexpr std::string_view TRAIL_TOO_LONG = "a trail keeps 8 places at most";

// The last steps of a moving body, as steps back from its present tile.
struct Trail {
  std::array<Direction, 8> steps = {8, 8, 8, 8, 8, 8, 8, 8};
  std::uint8_t count = 0;
  friend bool operator==(const Trail&, const Trail&) = default;
};

[[nodiscard]] std::expected<Trail, std::string_view> trail_from_bytes(std::span<const std::uint8_t> bytes);

struct BodyState {
  Tile head{};
  Trail trail;
  Direction facing = 0;
  friend bool operator==(const BodyState&, const BodyState&) = default;
};

enum class LinkKind : std::uint8_t { Head = 0, Behind = 1, By = 2 };

struct BodyLink {
  LinkKind kind = LinkKind::Head;
  std::uint8_t index = 0;  // trail place for Behind, earlier link for By
  std::int8_t ahead = 0;
  std::int8_t right = 0;
  std::uint8_t size = 1;
  friend bool operator==(const BodyLink&, const BodyLink&) = default;
};

inline constexpr std::size_t MAX_BODY_LINKS = 16;

struct LinkPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const LinkPlace&, const LinkPlace&) = default;
};
using LinkPlaces = std::array<LinkPlace, MAX_BODY_LINKS>;

// The tiles a body covers in a 17 x 17 window centred on its head.
struct BodyFootprint {
  static constexpr int SIDE = 17;
  static constexpr int CELLS = SIDE * SIDE;
  std::array<std::uint64_t, 5> bits{};
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  std::uint16_t level = 0;

  [[nodiscard]] bool cell(int n) const { return (bits[n / 64] >> (n % 64)) & 1u; }
  void set_cell(int n) { bits[n / 64] |= std::uint64_t{1} << (n % 64); }
  [[nodiscard]] bool empty() const;
  // The tile of cell n, each coordinate clamped to 0..65,535.
  [[nodiscard]] Tile cell_tile(int n) const;
  friend bool operator==(const BodyFootprint&, const BodyFootprint&) = default;
};

[[nodiscard]] LinkPlaces body_link_places(std::span<const BodyLink> links, const BodyState& body);
[[nodiscard]] BodyFootprint body_footprint(std::span<const BodyLink> links, const BodyState& body);
// Least and greatest corners of the covered tiles; the head's tile twice when none is.
[[nodiscard]] std::pair<Tile, Tile> footprint_bounds(const BodyFootprint& footprint);
[[nodiscard]] bool footprint_contains(const BodyFootprint& footprint, Tile tile);

}  // namespace dm::game
