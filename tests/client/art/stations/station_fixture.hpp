/*
 * Supplies two one-row station definitions, one and two tiles across, and folds a mesh's vertices
 * into its extent. The definitions are inline, so each has one address in the whole test program,
 * and a lookup by address finds the same record from any test file.
 */
#pragma once
// What the station tests share: two definitions the art has no picture for,
// and the bounding box of a mesh.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/content/defs.hpp"
#include "game/state/shape.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing_stations {

inline constexpr std::string_view ONE_ROW[] = {"X"};
inline constexpr std::string_view TWO_COLUMNS[] = {"XX"};
inline const game::StationDef WELL{.key = "well", .name = "Well", .glyph = U'w', .verb = "Draw",
                                   .examine = "A well.", .shape = game::Shape::of_rows(ONE_ROW),
                                   .opens = game::StationUse::Make};
inline const game::StationDef LOOM{.key = "loom", .name = "Loom", .glyph = U'm', .verb = "Weave",
                                   .examine = "A loom.", .shape = game::Shape::of_rows(TWO_COLUMNS),
                                   .opens = game::StationUse::Make};

struct Box {
  // Starts inside out, so the first vertex sets all four sides. A mesh without vertices leaves it
  // so: w() and h() are minus infinity and cx() is not a number.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};
inline Box box_of(const shapes::ShapeMesh& m) {
  Box b;
  for (const auto& v : m.vertices) {
    b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x);
    b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

}  // namespace dm::client::testing_stations
