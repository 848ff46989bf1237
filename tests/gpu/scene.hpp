/*
 * Appends raw vertices, indices and commands to a shape list the caller owns. The quad and
 * triangle helpers store their geometry first, then push one batch command naming the index range
 * it took, so calls add to what the list already holds. The target and clear helpers push a
 * command alone. Clipping rewrites the newest command, so it has to come straight after the shape
 * it limits.
 */
#pragma once
// Building shape lists by hand, independent of the drawing layer's helpers.
#include <array>
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::gpu::testing {

using Rgba = std::array<std::uint8_t, 4>;

// Appends a quad (x0, y0)-(x1, y1) with texture coordinates 0..1 as one batch.
inline void add_quad(shapes::ShapeList& list, float x0, float y0, float x1, float y1, Rgba colour,
                     shapes::TextureId texture = 0, shapes::BlendMode blend = shapes::BlendMode::StraightAlpha,
                     std::uint32_t transform = 0) {
  // Read before the vertices go in: with 8 already stored, the indices become 8, 9, 10, 8, 10, 11.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  const auto v = [&](float x, float y, float u, float w) {
    return shapes::ShapeVertex{x, y, 0, u, w, colour[0], colour[1], colour[2], colour[3]};
  };
  list.vertices.push_back(v(x0, y0, 0, 0));
  list.vertices.push_back(v(x1, y0, 1, 0));
  list.vertices.push_back(v(x1, y1, 1, 1));
  list.vertices.push_back(v(x0, y1, 0, 1));
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  shapes::DrawBatch batch;
  batch.first = first;
  // One past the last index: with 12 stored before, the batch covers 12 to 17.
  batch.end = first + 6;
  batch.texture = texture;
  batch.transform = transform;
  batch.blend = blend;
  list.commands.push_back(shapes::DrawCommand::of_batch(shapes::TAG_DRAW_BATCH, batch));
}

inline void add_triangle(shapes::ShapeList& list, shapes::Point a, shapes::Point b, shapes::Point c, Rgba colour) {
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  for (shapes::Point p : {a, b, c}) {
    list.vertices.push_back(shapes::ShapeVertex{p.x, p.y, 0, 0, 0, colour[0], colour[1], colour[2], colour[3]});
  }
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  for (std::uint32_t i : {0u, 1u, 2u}) list.indices.push_back(base + i);
  // Texture, transform and blend keep the defaults of DrawBatch.
  shapes::DrawBatch batch;
  batch.first = first;
  batch.end = first + 3;
  list.commands.push_back(shapes::DrawCommand::of_batch(shapes::TAG_DRAW_BATCH, batch));
}

// Turns the last command (a batch) into a clipped one.
inline void clip_last(shapes::ShapeList& list, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  // The list needs a command already; its index range, texture and blend stay as they were.
  shapes::DrawCommand& c = list.commands.back();
  c.tag = shapes::TAG_DRAW_BATCH_CLIPPED;
  c.batch.clip_x = x;
  c.batch.clip_y = y;
  c.batch.clip_w = w;
  c.batch.clip_h = h;
}

inline void set_target(shapes::ShapeList& list, std::uint32_t kind, shapes::TextureId id, float w, float h) {
  list.commands.push_back(shapes::DrawCommand::of_set_target(shapes::SetTarget{kind, id, 0, 0, w, h}));
}

inline void clear(shapes::ShapeList& list, Rgba c) {
  // The float divisor avoids integer division, which would turn every channel below 255 into 0; 51
  // gives 0.2.
  list.commands.push_back(
      shapes::DrawCommand::of_clear(shapes::ClearTarget{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}));
}

}  // namespace dm::gpu::testing
