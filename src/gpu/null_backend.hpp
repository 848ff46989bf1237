#pragma once
// The null back end: no device at all. It keeps the texture table as the
// other back ends do and records each frame's passes and draw calls as they
// would make them from the shared plan, so a screen's or a picture's whole
// frame can be checked without a graphics card.
#include <cstdint>
#include <memory>
#include <vector>

#include "gpu/backend.hpp"
#include "gpu/kept_meshes.hpp"
#include "gpu/plan.hpp"
#include "gpu/renderer.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

// One draw call: which batch, with what, clipped where, from which buffers.
struct RecordedDraw {
  std::size_t pass = 0;       // into the frame's recorded passes
  std::uint64_t command = 0;  // into the shape list's commands
  shapes::TextureId texture = 0;
  shapes::BlendMode blend = shapes::BlendMode::StraightAlpha;
  std::uint32_t first_index = 0, index_count = 0;
  std::uint32_t slot = 0;  // the matrix's byte offset
  Scissor clip;
  std::uint32_t block = FRAME_BUFFERS;  // else a kept block
  friend bool operator==(const RecordedDraw&, const RecordedDraw&) = default;
};

struct RecordedFrame {
  std::vector<PassPlan> passes;  // the passes drawn, in order; skipped ones are left out
  std::vector<RecordedDraw> draws;
  bool captured = false;
};

// What the null device claims to be; the defaults are the software Vulkan
// driver's.
struct NullSettings {
  std::uint32_t max_texture_side = 16384;
  std::uint32_t sample_count = 4;
  std::uint64_t matrix_stride = 64;
  bool keeps_meshes = true;
  KeptLimits kept;
};

// What a kept block holds, as a device's buffers would: room past what is
// written is left unwritten, as in fresh device memory.
struct NullBlock {
  bool made = false;
  shapes::ListBuffer<shapes::ShapeVertex> vertices;
  shapes::ListBuffer<std::uint32_t> indices;
};

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(NullSettings settings) : settings_(settings), kept_(settings.kept) {}

  std::string_view label() const override { return "Null"; }
  [[nodiscard]] std::expected<void, DeviceFailure> begin_frame() override { return {}; }
  void upload_textures(std::vector<shapes::TextureRequest> requests) override;
  const TextureFactsTable& texture_facts() const override { return facts_; }
  [[nodiscard]] bool keep_meshes(const shapes::ShapeList& list) override;
  PlanFrame plan_frame(std::uint32_t width, std::uint32_t height) const override;
  [[nodiscard]] std::expected<Drawn, GpuError> render(const shapes::ShapeList& list, const PlanResult& planned,
                                                      const PlanFrame& frame, bool capture) override;
  // A blank frame of the last frame's size.
  [[nodiscard]] std::expected<CapturedFrame, GpuError> read_back() override;
  void resize(std::uint32_t, std::uint32_t) override {}

  // What the last frame drew; empty before the first.
  const RecordedFrame& last_frame() const { return last_; }
  std::uint64_t frames_drawn() const { return frames_; }
  const KeptMeshes& kept() const { return kept_; }
  const std::vector<NullBlock>& kept_blocks() const { return blocks_; }

 private:
  NullSettings settings_;
  KeptMeshes kept_;
  std::vector<NullBlock> blocks_;
  TextureFactsTable facts_;
  RecordedFrame last_;
  std::uint32_t width_ = 0, height_ = 0;
  std::uint64_t frames_ = 0;
};

// A renderer on the null back end, holding the white texture 0 as every
// renderer does.
[[nodiscard]] std::unique_ptr<Renderer> create_null_renderer(std::uint32_t width, std::uint32_t height,
                                                             NullSettings settings = {});

// The null back end of `renderer`; null when it draws through another.
NullBackend* null_backend(Renderer& renderer);

}  // namespace dm::gpu
