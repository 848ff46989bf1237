#pragma once
// Every mesh a drawer pushes, in order, each push its own: what the drawing
// tests read back.
#include <functional>
#include <optional>
#include <vector>

#include "shapes/list.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes::testing {

inline std::vector<ShapeMesh> record(const std::function<void()>& draw) {
  swap_recording(std::vector<ShapeMesh>{});
  draw();
  return *swap_recording(std::nullopt);
}

}  // namespace dm::shapes::testing
