#pragma once
// Small worlds drawn as text for the step, goal and search tests.
//   '.' grass  '~' water  'r' rock  'R' cave rock  'b' bushes  '#' grass closed to walking
#include <map>
#include <string>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/engine/steps.hpp"
#include "game/state/map.hpp"
#include "game/state/tile_set.hpp"

namespace dm::game::testing_engine {

class FakeLookups final : public WorldLookups {
 public:
  std::map<std::tuple<int, int, int>, DecorEntry> decor;
  std::map<std::tuple<int, int, int>, const NodeDef*> nodes;

  std::optional<DecorEntry> sector_entry_at_tile(Tile t) const override {
    auto it = decor.find({t.x, t.y, t.level});
    if (it == decor.end()) return std::nullopt;
    return it->second;
  }
  const NodeDef* node_at_tile(Tile t) const override {
    auto it = nodes.find({t.x, t.y, t.level});
    return it == nodes.end() ? nullptr : it->second;
  }
};

struct TestWorld {
  AreaList ground;
  TileSet closed;
  Sides sides;
  FakeLookups lookups;

  // Every row has the first row's length.
  explicit TestWorld(std::vector<std::string_view> rows) {
    const auto height = static_cast<std::uint16_t>(rows.size());
    const auto width = static_cast<std::uint16_t>(rows.empty() ? 0 : rows.front().size());
    std::vector<GroundKind> kinds;
    std::vector<Tile> closed_tiles;
    for (std::uint16_t y = 0; y < height; ++y) {
      for (std::uint16_t x = 0; x < width; ++x) {
        switch (rows[y][x]) {
          case '~': kinds.push_back(GroundKind::Water); break;
          case 'r': kinds.push_back(GroundKind::Rock); break;
          case 'R': kinds.push_back(GroundKind::CaveRock); break;
          case 'b': kinds.push_back(GroundKind::Bushes); break;
          case '#': closed_tiles.push_back({x, y, 0}); [[fallthrough]];
          default: kinds.push_back(GroundKind::Grass); break;
        }
      }
    }
    ground = single_area_map(width, height, kinds);
    closed = build_tile_set(ground);
    sides = build_level_sides(ground);
    for (Tile t : closed_tiles) closed.set_tile_flag(t);
  }

  // An open field of grass.
  static TestWorld open(std::uint16_t width, std::uint16_t height) {
    std::vector<std::string> rows(height, std::string(width, '.'));
    return TestWorld(std::vector<std::string_view>(rows.begin(), rows.end()));
  }

  // A wall between a tile and its neighbour in a straight direction, closing both facing sides.
  void wall(Tile t, Direction d) {
    static constexpr std::uint8_t own[] = {SIDE_UP, 0, SIDE_RIGHT, 0, SIDE_DOWN, 0, SIDE_LEFT, 0};
    static constexpr std::uint8_t back[] = {SIDE_DOWN, 0, SIDE_LEFT, 0, SIDE_UP, 0, SIDE_RIGHT, 0};
    set_tile_sides(sides, t, own[d], true);
    if (std::optional<Tile> n = step_from(t, d)) set_tile_sides(sides, *n, back[d], true);
  }

  // Walls all round the square from..to on both axes, with no gate.
  void fence(std::uint16_t from, std::uint16_t to) {
    for (std::uint16_t i = from; i <= to; ++i) {
      wall({i, from, 0}, 0);
      wall({i, to, 0}, 4);
      wall({from, i, 0}, 6);
      wall({to, i, 0}, 2);
    }
  }

  PathContext context(bool with_sight = true) const {
    return PathContext{&sides, &ground, &closed, &lookups, with_sight ? &lookups : nullptr};
  }
};

}  // namespace dm::game::testing_engine
