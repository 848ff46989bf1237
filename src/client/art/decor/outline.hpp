#pragma once
// Joining point runs into one outline without doubled points: where one run
// ends on the next one's start, or the last run returns to the first point.
#include <initializer_list>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// The runs' points in order, each dropped when it lies within 0.001 of the
// last one kept; then the last dropped when it lies within 0.001 of the first.
std::vector<shapes::Point> join_outline_runs(std::initializer_list<std::span<const shapes::Point>> runs);

}  // namespace dm::client
