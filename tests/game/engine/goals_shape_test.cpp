/*
 * Checks which path goal a shape turns into, given a position and a number of quarter turns.
 * goal_for_shape gives WithinReach for a single cell and NearBody in Counter mode for the larger
 * shape, with a footprint that follows the turn. goal_for_sized gives NextTo for a single cell and
 * a Beside rectangle for the column.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "game/engine/goals.hpp"
#include "game/state/shape.hpp"

namespace dm::game {
namespace {

TEST(GoalForShapes, PeopleAndSizedObjects) {
  static constexpr std::array<std::string_view, 1> dot = {"X"};
  static constexpr std::array<std::string_view, 3> column = {"X", "X", "X"};
  static constexpr std::array<std::string_view, 2> corner = {"XX", "X."};
  const Tile at{10, 10, 0};

  EXPECT_TRUE(std::holds_alternative<goal::WithinReach>(goal_for_shape(at, Shape::of_rows(dot), 0)));
  const PathGoal judge = goal_for_shape(at, Shape::of_rows(corner), 1);
  ASSERT_TRUE(std::holds_alternative<goal::NearBody>(judge));
  const auto& nb = std::get<goal::NearBody>(judge);
  EXPECT_EQ(nb.mode, ReachMode::Counter);
  EXPECT_EQ(nb.footprint.origin_x, 10);
  // Under a quarter turn the empty cell moves from (1, 1) to (0, 1).
  EXPECT_TRUE(footprint_contains(nb.footprint, {10, 10, 0}));
  EXPECT_TRUE(footprint_contains(nb.footprint, {11, 10, 0}));
  EXPECT_TRUE(footprint_contains(nb.footprint, {11, 11, 0}));
  EXPECT_FALSE(footprint_contains(nb.footprint, {10, 11, 0}));
  // A disc of size 4 lacks its corner cell, so the position itself is outside the footprint.
  const PathGoal disc = goal_for_shape(at, Shape::disc(4), 0);
  EXPECT_FALSE(footprint_contains(std::get<goal::NearBody>(disc).footprint, {10, 10, 0}));
  EXPECT_TRUE(footprint_contains(std::get<goal::NearBody>(disc).footprint, {11, 10, 0}));

  // One quarter turn swaps the sides: 1 by 3 upright becomes 3 by 1.
  const PathGoal upright = goal_for_sized(at, Shape::of_rows(column), 0);
  const PathGoal turned = goal_for_sized(at, Shape::of_rows(column), 1);
  ASSERT_TRUE(std::holds_alternative<goal::Beside>(upright));
  EXPECT_EQ(std::get<goal::Beside>(upright).width, 1);
  EXPECT_EQ(std::get<goal::Beside>(upright).height, 3);
  EXPECT_EQ(std::get<goal::Beside>(turned).width, 3);
  EXPECT_EQ(std::get<goal::Beside>(turned).height, 1);
  EXPECT_TRUE(std::holds_alternative<goal::NextTo>(goal_for_sized(at, Shape::of_rows(dot), 3)));
}

}  // namespace
}  // namespace dm::game
