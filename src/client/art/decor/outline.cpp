/*
 * Chains point runs into one closed outline, leaving out points that nearly coincide.
 */
#include "client/art/decor/outline.hpp"

#include <cmath>

namespace dm::client {
namespace {

bool near(shapes::Point a, shapes::Point b) { return std::hypot(a.x - b.x, a.y - b.y) <= 0.001f; }

}  // namespace

std::vector<shapes::Point> join_outline_runs(std::initializer_list<std::span<const shapes::Point>> runs) {
  std::vector<shapes::Point> out;
  for (const std::span<const shapes::Point> run : runs) {
    for (const shapes::Point p : run) {
      if (out.empty() || !near(p, out.back())) out.push_back(p);
    }
  }
  // The size check keeps a lone point from being compared with itself and removed.
  if (out.size() > 1 && near(out.back(), out.front())) out.pop_back();
  return out;
}

}  // namespace dm::client
