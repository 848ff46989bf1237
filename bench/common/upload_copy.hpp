#pragma once
// What the renderer's upload adds to a frame: the list's vertices and
// indices written into a plain buffer standing for the mapped memory,
// copied as they are, or for a list with references resolved there (its
// commands too, as the plan resolves them) unless the referenced meshes
// are kept on the device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "shapes/list.hpp"
#include "shapes/references.hpp"

namespace dm::bench {

struct UploadBuffer {
  std::vector<shapes::ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<shapes::DrawCommand> commands;
};

// `resolve`: the list's references resolved into the buffer, else only the
// list's own vertices and indices copied, as a renderer that keeps the
// referenced meshes in device storage writes them.
inline void upload_into(const shapes::ShapeList& list, UploadBuffer& out, bool resolve = true) {
  resolve = resolve && shapes::has_references(list);
  const shapes::ResolvedCounts counts =
      resolve ? shapes::resolved_counts(list) : shapes::ResolvedCounts{list.vertices.size(), list.indices.size()};
  if (out.vertices.size() < counts.vertices) out.vertices.resize(counts.vertices);
  if (out.indices.size() < counts.indices) out.indices.resize(counts.indices);
  if (resolve) {
    shapes::resolve_commands(list, out.commands);
    benchmark::DoNotOptimize(shapes::gather_list(list, out.vertices.data(), out.indices.data()));
  } else {
    if (!list.vertices.empty())
      std::memcpy(out.vertices.data(), list.vertices.data(), list.vertices.size() * sizeof(shapes::ShapeVertex));
    if (!list.indices.empty())
      std::memcpy(out.indices.data(), list.indices.data(), list.indices.size() * sizeof(std::uint32_t));
  }
  benchmark::DoNotOptimize(out.vertices.data());
  benchmark::DoNotOptimize(out.indices.data());
  benchmark::ClobberMemory();
}

}  // namespace dm::bench
