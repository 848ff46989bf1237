#pragma once
// The renderer's take of a frame short of a device: on the null back end,
// its texture requests, the kept meshes' bookkeeping (a mesh's first upload
// included), the pass plan and the draws; then the upload into a plain
// buffer standing for the mapped memory: the list's own vertices alone
// while the referenced meshes are kept, else resolved.
#include <vector>

#include "common/upload_copy.hpp"
#include "gpu/renderer.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::bench {

inline void take_into(gpu::Renderer& renderer, const shapes::ShapeList& list, UploadBuffer& out) {
  auto drawn = gpu::render_frame(renderer, list, shapes::take_texture_requests(), false);
  benchmark::DoNotOptimize(drawn);
  upload_into(list, out, !renderer.planned().kept);
}

}  // namespace dm::bench
