#pragma once
// The CPU walk over a frame's draw commands that decides its render passes,
// which batches are drawn and which matrix slot each uses.
#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/siphash.hpp"
#include "shapes/list.hpp"

namespace dm::gpu {

inline constexpr std::uint32_t NO_SLOT = 4294967295u;

struct PassPlan {
  std::uint32_t target_kind = 0;  // 0 the screen, 1 a texture render target
  shapes::TextureId target_id = 0;
  std::uint32_t width = 0, height = 0;
  std::uint64_t first = 0, end = 0;
  std::uint32_t clear = 0;
  std::array<float, 4> colour{};
  VkFormat format = VK_FORMAT_UNDEFINED;
  std::uint32_t sample_count = 1;
  friend bool operator==(const PassPlan&, const PassPlan&) = default;
};

struct PipelineKey {
  VkFormat format = VK_FORMAT_UNDEFINED;
  std::uint32_t sample_count = 1;
  shapes::BlendMode blend = shapes::BlendMode::StraightAlpha;
  friend bool operator==(const PipelineKey&, const PipelineKey&) = default;
};

// What the walk needs to know of a texture.
struct TextureFacts {
  std::uint32_t width = 0, height = 0;
  bool is_target = false;
};

// The frame as the walk sees it.
struct PlanFrame {
  std::uint32_t width = 0, height = 0;
  VkFormat format = VK_FORMAT_UNDEFINED;
  std::uint32_t sample_count = 1;
  std::uint64_t stride = 64;
  // Whether the back end holds this frame's referenced meshes in its kept
  // storage: the walk then goes over the list's own commands, each run of
  // references drawn from there.
  bool keeps_meshes = false;
};

// The walk's three vectors plus the pipeline keys the frame needs. For a
// list with references whose meshes are not kept, the walk goes over its
// resolved commands, held here.
struct PlanResult {
  std::vector<PassPlan> plan;
  std::vector<std::uint32_t> batch_slots;
  std::vector<std::uint8_t> matrix_bytes;
  std::vector<PipelineKey> keys;  // each once
  std::vector<shapes::DrawCommand> resolved;
  bool kept = false;  // reference runs are drawn from kept storage
};

// The commands the plan was made over: the list's own, or its resolved ones.
std::span<const shapes::DrawCommand> frame_commands(const shapes::ShapeList& list, const PlanResult& planned);

// The projection of the logical rectangle (x, y, w, h): y down, z to 0.5 z + 0.5.
shapes::Matrix4 projection(float x, float y, float w, float h);

// Empties and refills `out`, keeping its capacity.
void plan_passes(const shapes::ShapeList& list, const base::HashMap<shapes::TextureId, TextureFacts>& textures,
                 const PlanFrame& frame, PlanResult& out);

// Scissor of a batch in a pass of `width` x `height`: unclipped batches get the
// whole pass; an empty rectangle gives false.
struct Scissor {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Scissor&, const Scissor&) = default;
};
bool batch_scissor(const shapes::DrawCommand& command, std::uint32_t width, std::uint32_t height, Scissor& out);

// One batch a pass draws: the command's index, its matrix slot and scissor.
struct PlannedDraw {
  std::uint64_t command = 0;
  std::uint32_t slot = NO_SLOT;
  Scissor scissor;
};

// Calls `draw` for each batch or kept reference run of `pass`, in order, that the plan gave a
// matrix slot and whose scissor in an area of `area_width` x `area_height`
// is not empty: the batches every back end draws.
template <class Draw>
void for_each_planned_draw(const shapes::ShapeList& list, const PlanResult& planned, const PassPlan& pass,
                           std::uint32_t area_width, std::uint32_t area_height, Draw&& draw) {
  const std::span<const shapes::DrawCommand> commands = frame_commands(list, planned);
  for (std::uint64_t j = pass.first; j < pass.end && j < commands.size() && j < planned.batch_slots.size(); ++j) {
    const shapes::DrawCommand& command = commands[j];
    if (!(command.is_batch() || command.is_references()) || planned.batch_slots[j] == NO_SLOT) continue;
    Scissor scissor;
    if (!batch_scissor(command, area_width, area_height, scissor)) continue;
    draw(PlannedDraw{j, planned.batch_slots[j], scissor});
  }
}

}  // namespace dm::gpu
