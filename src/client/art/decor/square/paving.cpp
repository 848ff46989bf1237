/*
 * Paves a disc of overlapping stone fans, 11.1 tiles in radius, around the middle of a footprint
 * whose size moves the centre but not the radius. One fan is modelled about its own centre and
 * copied to each fan position, and stones that later fans cover or that fall past the edge are
 * dropped. The rest become meshes, each fan's grout going in before its stones, so the stones must
 * stay grouped by fan in laying order. Building works in tile units, which lets the cached meshes
 * be scaled at replay.
 */
#include "client/art/decor/square/paving.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/hash.hpp"
#include "shapes/mesh_builder.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;
constexpr float FAN_RADIUS = 1.1f;
constexpr float EDGE = 11.1f;
constexpr Colour DARK_STONE{0.702f, 0.667f, 0.604f, 1};
constexpr Colour LIGHT_STONE{0.827f, 0.796f, 0.733f, 1};
constexpr Colour PLAIN_STONE{0.737f, 0.702f, 0.635f, 1};

float distance_squared(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Fans in a row stand two radii apart, and odd rows shift by one radius. The mask also gives 1 for
// negative odd rows: s = -1, z = 0 lands at (+1.1, -0.55) from c.
Point fan_centre(Point c, std::int32_t s, std::int32_t z) {
  return {c.x + 1.1f * static_cast<float>((s & 1) + 2 * z), c.y + 0.55f * static_cast<float>(s)};
}

Colour stone_colour(std::int32_t s, std::int32_t z, std::int32_t ring, std::uint32_t index) {
  if (ring < 0) return PLAIN_STONE;
  // The casts to unsigned make negative rows and columns wrap instead of overflowing.
  const std::uint32_t a = (31 * static_cast<std::uint32_t>(z) + index) * 0x165667B1u;
  const std::uint32_t b = (7 * static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(ring)) * 0x27D4EB2Fu;
  const float v = unit_hash(a ^ b ^ 0x9BF1B26Du);
  if (v < 0.25f) return DARK_STONE;
  if (v > 0.8f) return LIGHT_STONE;
  return PLAIN_STONE;
}

struct PavingEntry {
  std::uint16_t w = 0, h = 0;
  std::vector<shapes::ShapeMesh> meshes;
};

// Being thread_local, the cache needs no lock; nothing evicts an entry while the thread runs.
std::vector<PavingEntry>& paving_cache() {
  thread_local std::vector<PavingEntry> cache;
  return cache;
}

// Enough to reach past the 12.2 tile cut-off for fan centres: 23 rows span 12.65 tiles each way
// and 7 columns at least 14.3.
constexpr std::int32_t ROWS = 23, COLUMNS = 7;

}  // namespace

std::vector<FanStone> fan_stone_template() {
  std::vector<FanStone> out;
  out.reserve(37);
  for (std::int32_t r = 0; r < 4; ++r) {
    const float ro = 1.07f - 0.25f * static_cast<float>(r), ri = ro - 0.22f, m = (ro + ri) / 2;
    // Stones are about 0.2 tiles long at mid-ring, so the rings get 15, 11, 7 and 3; with the
    // keystone that makes the 37 reserved.
    const std::uint32_t n = std::max(3u, base::saturate_cast<std::uint32_t>(std::round(m * PI / 0.2f)));
    const float g = 0.0225f / m, inner = ri + 0.0225f, outer = ro - 0.0225f;
    for (std::uint32_t j = 0; j < n; ++j) {
      const float fn = static_cast<float>(n);
      // Angles run from PI to 2 PI, the upper half of the circle since y grows downwards; g trims
      // both ends to leave a joint.
      const float a0 = PI + PI * static_cast<float>(j) / fn + g, a1 = PI + PI * static_cast<float>(j + 1) / fn - g;
      const float am = (a0 + a1) / 2;
      const auto at = [](float radius, float a) { return Point{radius * std::cos(a), radius * std::sin(a)}; };
      out.push_back({{at(inner, a0), at(inner, am), at(inner, a1), at(outer, a1), at(outer, am), at(outer, a0)},
                     at(m, am),
                     r,
                     j});
    }
  }
  // The keystone's left side fills the inner slots and its right side the outer ones, so it can be
  // drawn as a band like the others.
  out.push_back({{Point{-0.0693f, 0}, {-0.0761f, -0.0647f}, {-0.0325f, -0.1131f}, {0.0325f, -0.1131f},
                  {0.0761f, -0.0647f}, {0.0693f, 0}},
                 {0, -0.04f},
                 -1,
                 0});
  return out;
}

std::vector<PavingStone> lay_paving_stones(std::uint16_t w, std::uint16_t h) {
  const Point c{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  const std::vector<FanStone> stones = fan_stone_template();
  std::vector<PavingStone> out;
  std::array<Point, 25> occluders{};
  for (std::int32_t s = -ROWS; s <= ROWS; ++s) {
    for (std::int32_t z = -COLUMNS; z <= COLUMNS; ++z) {
      const Point f = fan_centre(c, s, z);
      // 12.2 is the edge plus one fan radius; a fan centred farther out cannot reach the disc.
      if (!(f.y - FAN_RADIUS < c.y + 13.3f && f.y + FAN_RADIUS > c.y - 13.3f && f.x + FAN_RADIUS > c.x - 13.3f &&
            f.x - FAN_RADIUS < c.x + 13.3f && std::sqrt(distance_squared(f, c)) <= 12.2f)) {
        continue;
      }
      // The later fans that overlap this one hide what lies under them.
      std::size_t count = 0;
      for (std::int32_t s2 = s; s2 <= std::min(s + 4, ROWS); ++s2) {
        for (std::int32_t z2 = std::max(z - 2, -COLUMNS); z2 <= std::min(z + 2, COLUMNS); ++z2) {
          if (s2 == s && z2 <= z) continue;
          const Point o = fan_centre(c, s2, z2);
          if (std::sqrt(distance_squared(o, f)) < 2.2f && count < occluders.size()) occluders[count++] = o;
        }
      }
      for (const FanStone& stone : stones) {
        const Point p{f.x + stone.centre.x, f.y + stone.centre.y};
        // Only the stone's centre is tested, so a partly covered stone is kept and the later fan
        // is laid over it.
        const bool hidden = std::any_of(occluders.begin(), occluders.begin() + static_cast<std::ptrdiff_t>(count),
                                        [&](Point o) { return distance_squared(o, p) < 1.21f; });
        if (hidden || std::sqrt(distance_squared(p, c)) > EDGE) continue;
        PavingStone laid{{}, stone_colour(s, z, stone.ring, stone.index), p, f, stone.ring};
        for (std::size_t i = 0; i < 6; ++i) laid.corners[i] = {f.x + stone.corners[i].x, f.y + stone.corners[i].y};
        out.push_back(laid);
      }
    }
  }
  return out;
}

std::array<Point, 24> grout_rim(Point fan, Point c) {
  std::array<Point, 24> rim{};
  for (std::size_t k = 0; k < rim.size(); ++k) {
    const float a = 15.0f * static_cast<float>(k) * PI / 180;
    Point p{fan.x + FAN_RADIUS * std::cos(a), fan.y + FAN_RADIUS * std::sin(a)};
    const float d2 = distance_squared(p, c);
    // 123.21 is 11.1 squared. A rim point 12.1 tiles from c is pulled straight towards c until it
    // is 11.1 away.
    if (d2 > 123.21f) {
      const float d = std::sqrt(d2);
      p = {c.x + EDGE * (p.x - c.x) / d, c.y + EDGE * (p.y - c.y) / d};
    }
    rim[k] = p;
  }
  return rim;
}

std::vector<shapes::ShapeMesh> build_square_paving(std::uint16_t w, std::uint16_t h) {
  const Point c{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  shapes::MeshBuilder builder = shapes::collecting_mesh_builder();
  bool first = true;
  Point fan{};
  for (const PavingStone& stone : lay_paving_stones(w, h)) {
    // Exact comparison works because stones of one fan carry the same copied centre; first covers
    // a fan that really lies at (0, 0).
    if (first || stone.fan.x != fan.x || stone.fan.y != fan.y) {
      first = false;
      fan = stone.fan;
      const auto rim = grout_rim(fan, c);
      // The hub is the mean of the clamped rim, which stays inside the disc even when the fan's
      // own centre lies beyond the edge.
      Point hub{0, 0};
      for (const Point p : rim) hub.x += p.x, hub.y += p.y;
      hub = {hub.x / static_cast<float>(rim.size()), hub.y / static_cast<float>(rim.size())};
      shapes::builder_fan(builder, hub.x, hub.y, rim);
    }
    const std::array<Point, 3> inner{stone.corners[0], stone.corners[1], stone.corners[2]};
    const std::array<Point, 3> outer{stone.corners[5], stone.corners[4], stone.corners[3]};
    shapes::builder_band(builder, inner, outer, stone.colour);
  }
  shapes::flush_builder(builder);
  std::vector<shapes::ShapeMesh> meshes = std::move(*builder.meshes);
  builder.meshes.reset();
  shapes::drop_mesh_builder(builder);
  return meshes;
}

std::span<const shapes::ShapeMesh> paving_meshes(std::uint16_t w, std::uint16_t h) {
  std::vector<PavingEntry>& cache = paving_cache();
  for (const PavingEntry& entry : cache)
    if (entry.w == w && entry.h == h) return entry.meshes;
  // Growing the cache moves the entries but not their mesh buffers, so spans handed out earlier
  // stay valid.
  cache.push_back({w, h, build_square_paving(w, h)});
  return cache.back().meshes;
}

void draw_square_paving(std::uint16_t w, std::uint16_t h, float x, float y, float tile) {
  shapes::draw_meshes_at_scaled(paving_meshes(w, h), x, y, tile);
}

}  // namespace dm::client
