#pragma once
// Drawing a creature into a fresh shape list or a recording, and reading
// back what it pushed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "shapes/list.hpp"
#include "shapes/recording.hpp"

namespace dm::client::testing_creatures {

// A monster of `key` with one plain link, or the links given.
inline game::MonsterDef monster(std::string key, std::vector<game::RawLink> body = {game::RawLink{}}) {
  game::MonsterDef def;
  def.key = std::move(key);
  def.body = std::move(body);
  return def;
}

inline game::RawLink behind(std::uint8_t steps, std::uint8_t size = 1) {
  game::RawLink link;
  link.behind = steps;
  link.size = size;
  return link;
}

inline game::RawLink by(std::uint8_t link, std::int8_t ahead, std::int8_t right, std::uint8_t size = 1) {
  game::RawLink out;
  out.by = link;
  out.ahead = ahead;
  out.right = right;
  out.size = size;
  return out;
}

struct Drawn {
  std::vector<shapes::ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<shapes::DrawCommand> commands;
};

// What `draw` adds to an emptied thread list; the list is emptied again after.
template <class Draw>
Drawn draw_into_list(Draw&& draw) {
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  draw();
  Drawn out{{list.vertices.begin(), list.vertices.end()}, {list.indices.begin(), list.indices.end()}, list.commands};
  shapes::clear_shape_list(list);
  return out;
}

// The meshes `draw` pushes, one per primitive, from a fresh recording.
template <class Draw>
std::vector<shapes::ShapeMesh> record(Draw&& draw) {
  shapes::textured_quad_seen() = false;
  (void)shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
  draw();
  shapes::ShapeRecording done = shapes::swap_recording(std::nullopt);
  return done ? std::move(*done) : std::vector<shapes::ShapeMesh>{};
}

inline bool same_rgba(const shapes::ShapeVertex& v, const shapes::Colour& c) {
  const auto rgba = shapes::to_rgba8(c);
  return v.r == rgba[0] && v.g == rgba[1] && v.b == rgba[2] && v.a == rgba[3];
}

// How many meshes start in `colour`.
inline std::size_t count_colour(const std::vector<shapes::ShapeMesh>& meshes, const shapes::Colour& colour) {
  return static_cast<std::size_t>(std::count_if(meshes.begin(), meshes.end(), [&](const shapes::ShapeMesh& m) {
    return !m.vertices.empty() && same_rgba(m.vertices[0], colour);
  }));
}

// One letter per mesh: the letter of the mesh's colour, '?' for others.
inline std::string colour_letters(const std::vector<shapes::ShapeMesh>& meshes,
                                  std::initializer_list<std::pair<shapes::Colour, char>> letters) {
  std::string out;
  for (const shapes::ShapeMesh& mesh : meshes) {
    char letter = '?';
    if (!mesh.vertices.empty()) {
      for (const auto& [colour, c] : letters) {
        if (same_rgba(mesh.vertices[0], colour)) {
          letter = c;
          break;
        }
      }
    }
    out += letter;
  }
  return out;
}

// Positions, texture coordinates and colours, bit for bit.
inline bool same_vertices(const std::vector<shapes::ShapeVertex>& a, const std::vector<shapes::ShapeVertex>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(shapes::ShapeVertex)) == 0);
}

inline bool all_finite(const std::vector<shapes::ShapeVertex>& vertices) {
  for (const shapes::ShapeVertex& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  }
  return true;
}

}  // namespace dm::client::testing_creatures
