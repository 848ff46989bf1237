/*
 * Stands in for a graphics device by recording what would be drawn. Texture requests end up as
 * entries in a table of sizes, kept meshes go into plain vectors through the same KeptMeshes
 * bookkeeping, and render walks the plan, noting each pass and draw that survives the skipping
 * rules. A list's reference runs are looked up in the places left by the last keep_meshes call, so
 * that call must come before render for the same list.
 */
#include "gpu/null_backend.hpp"

#include <algorithm>
#include <utility>

namespace dm::gpu {
namespace {

// Textures are only their facts.
class NullTextures final : public TextureDevice {
 public:
  [[nodiscard]] std::expected<TextureFacts, DeviceFailure> create_texture(const shapes::CreateTexture& q) override {
    return TextureFacts{q.width, q.height, false};
  }
  // Targets are square, and the true flag marks them as something a pass may draw into.
  [[nodiscard]] std::expected<TextureFacts, DeviceFailure> create_target(const shapes::CreateTarget& q) override {
    return TextureFacts{q.size, q.size, true};
  }
  bool update_texture(const shapes::UpdateTexture&) override { return true; }
  void free_texture(shapes::TextureId) override {}
};

// Blocks are plain vectors.
class NullKeptStorage final : public KeptStorage {
 public:
  // Holds only a reference, so it must not outlive the vector; keep_meshes makes one for each
  // call.
  explicit NullKeptStorage(std::vector<NullBlock>& blocks) : blocks_(blocks) {}
  bool make_block(std::uint32_t block, std::uint32_t vertices, std::uint32_t indices) override {
    if (block >= blocks_.size()) blocks_.resize(block + 1);
    NullBlock& b = blocks_[block];
    b.made = true;
    b.vertices.resize(vertices);
    b.indices.resize(indices);
    return true;
  }
  void write_mesh(std::uint32_t block, std::uint32_t first_vertex, std::span<const shapes::ShapeVertex> vertices,
                  std::uint32_t first_index, std::span<const std::uint32_t> indices) override {
    NullBlock& b = blocks_[block];
    // No bounds are checked here: KeptMeshes has already picked a block with room for both ranges.
    std::copy(vertices.begin(), vertices.end(), b.vertices.begin() + first_vertex);
    std::copy(indices.begin(), indices.end(), b.indices.begin() + first_index);
  }
  void free_block(std::uint32_t block) override { blocks_[block] = NullBlock{}; }

 private:
  std::vector<NullBlock>& blocks_;
};

}  // namespace

bool NullBackend::keep_meshes(const shapes::ShapeList& list) {
  // When keeping is turned off, the kept state is left untouched.
  if (!settings_.keeps_meshes) return false;
  NullKeptStorage storage(blocks_);
  return kept_.keep(list, storage);
}

void NullBackend::upload_textures(std::vector<shapes::TextureRequest> requests) {
  NullTextures device;
  carry_out_texture_requests(std::move(requests), settings_.max_texture_side, facts_, device);
}

PlanFrame NullBackend::plan_frame(std::uint32_t width, std::uint32_t height) const {
  return PlanFrame{width, height, VK_FORMAT_R8G8B8A8_UNORM, settings_.sample_count, settings_.matrix_stride};
}

std::expected<Drawn, GpuError> NullBackend::render(const shapes::ShapeList& list, const PlanResult& planned,
                                                   const PlanFrame& frame, bool capture) {
  // Remembered for read_back, which is given no size of its own.
  width_ = frame.width;
  height_ = frame.height;
  ++frames_;
  // Emptied, not replaced: a warm frame allocates nothing.
  last_.passes.clear();
  last_.draws.clear();
  last_.captured = capture;
  // The passes and batches the device back ends skip are skipped here too.
  for (const PassPlan& pass : planned.plan) {
    std::uint32_t area_w = pass.width, area_h = pass.height;
    if (pass.target_kind == 1) {
      const auto found = facts_.find(pass.target_id);
      // A pass into an unknown texture, or one that is not a target, is dropped along with its
      // draws.
      if (found == facts_.end() || !found->second.is_target) continue;
      // The area is cut to what the target really has: a pass 800 wide into a 512 target covers
      // 512.
      area_w = std::min(area_w, found->second.width);
      area_h = std::min(area_h, found->second.height);
    } else {
      area_w = std::min(area_w, frame.width);
      area_h = std::min(area_h, frame.height);
    }
    if (area_w == 0 || area_h == 0) continue;
    // Counts recorded passes, not planned ones: if the plan's first pass is skipped, its second
    // gets index 0.
    const std::size_t index = last_.passes.size();
    last_.passes.push_back(pass);
    for_each_planned_draw(list, planned, pass, area_w, area_h, [&](const PlannedDraw& draw) {
      const shapes::DrawCommand& command = frame_commands(list, planned)[draw.command];
      const shapes::DrawBatch& batch = command.batch;
      if (!facts_.contains(batch.texture)) return;
      if (command.is_references()) {
        // One batch can give several draws or none. Two meshes of 36 indices lying at 0 and 36 of
        // one block are recorded as a single draw of 72.
        kept_.for_each_draw(batch.first, batch.end, [&](const KeptDraw& kept) {
          last_.draws.push_back(RecordedDraw{index, draw.command, batch.texture, batch.blend, kept.first_index,
                                             kept.index_count, draw.slot, draw.scissor, kept.block});
        });
        return;
      }
      // The block is left at its default, FRAME_BUFFERS. The end is exclusive, so 30 to 36 is six
      // indices.
      last_.draws.push_back(RecordedDraw{index, draw.command, batch.texture, batch.blend, batch.first,
                                         batch.end - batch.first, draw.slot, draw.scissor});
    });
  }
  return capture ? Drawn::Readable : Drawn::Nothing;
}

std::expected<CapturedFrame, GpuError> NullBackend::read_back() {
  CapturedFrame out;
  out.width = width_;
  out.height = height_;
  // Widening to size_t first keeps the product out of 32-bit arithmetic. Before the first render
  // both sides are zero and the result is empty.
  out.pixels.assign(std::size_t{width_} * height_ * 4, 0);
  return out;
}

std::unique_ptr<Renderer> create_null_renderer(std::uint32_t width, std::uint32_t height, NullSettings settings) {
  auto backend = std::make_unique<NullBackend>(settings);
  std::vector<shapes::TextureRequest> white;
  white.emplace_back(shapes::CreateTexture{{255, 255, 255, 255}, 0, 1, 1, 1});
  // The upload has to come before the move below, which leaves this pointer null.
  backend->upload_textures(std::move(white));
  return std::make_unique<Renderer>(std::move(backend), AdapterFacts{"null", settings.max_texture_side}, width, height);
}

// The renderer still owns the back end, so the pointer is good only as long as it is.
NullBackend* null_backend(Renderer& renderer) { return dynamic_cast<NullBackend*>(&renderer.backend()); }

}  // namespace dm::gpu
