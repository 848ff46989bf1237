// The login screen's whole frame through the null back end, checked against
// what the Vulkan run planned for the same frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/login/login_draw.hpp"
#include "gpu/null_backend.hpp"
#include "login_fixture.hpp"
#include "gpu/renderer.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

// The login frame's shapes and the texture requests queued while drawing it.
struct LoginFrame {
  shapes::ShapeList list;
  std::vector<shapes::TextureRequest> requests;
};

LoginFrame draw_login(const LoginDisplay& display, const LoginInputs& inputs) {
  shapes::ShapeList& list = draw_login_at_design_size(display, inputs);
  return {list, shapes::take_texture_requests()};
}

struct Batch {
  shapes::TextureId texture = 0;
  gpu::Scissor clip;
  friend bool operator==(const Batch&, const Batch&) = default;
};

// The batches a Vulkan frame draws, read from its plan: each batch command
// of a drawn pass with a matrix slot, a texture that exists and a clip that
// is not empty.
std::vector<Batch> planned_batches(gpu::Renderer& vulkan, const shapes::ShapeList& list) {
  const gpu::VulkanBackend& vk = gpu::testing::vk(vulkan);
  const gpu::PlanResult& planned = vulkan.planned();
  std::vector<Batch> out;
  for (const gpu::PassPlan& pass : planned.plan) {
    std::uint32_t w = std::min(pass.width, vulkan.width()), h = std::min(pass.height, vulkan.height());
    if (pass.target_kind == 1) {
      const auto target = vk.textures.table.find(pass.target_id);
      if (target == vk.textures.table.end() || !target->second.is_target) continue;
      w = std::min(pass.width, target->second.width);
      h = std::min(pass.height, target->second.height);
    }
    for (std::uint64_t j = pass.first; j < pass.end; ++j) {
      const shapes::DrawCommand& command = list.commands[j];
      gpu::Scissor clip;
      if (!command.is_batch() || planned.batch_slots[j] == gpu::NO_SLOT || !gpu::batch_scissor(command, w, h, clip) ||
          !vk.textures.table.contains(command.batch.texture)) {
        continue;
      }
      out.push_back({command.batch.texture, clip});
    }
  }
  return out;
}

TEST(LoginBatches, TheNullBackEndRecordsTheBatchesOfTheVulkanPlan) {
  auto vulkan = gpu::testing::headless_renderer(1280, 720);
  ASSERT_NE(vulkan, nullptr);
  const gpu::VulkanBackend& vk = gpu::testing::vk(*vulkan);
  auto null = gpu::create_null_renderer(1280, 720, {vulkan->max_texture_side(), vk.sample_count, vk.uniforms.stride});
  gpu::NullBackend& recorder = *gpu::null_backend(*null);

  LoginInputs inputs = new_login_inputs("Ann");
  const LoginDisplay downloading{LoginDisplay::State::Downloading, 0, 20261201202706, 40, 100};
  for (const LoginDisplay& display : {LoginDisplay{}, downloading}) {
    SCOPED_TRACE(static_cast<int>(display.state));
    LoginFrame frame = draw_login(display, inputs);
    auto drawn = gpu::render_frame(*vulkan, frame.list, frame.requests, true);
    ASSERT_TRUE(drawn && drawn->has_value());
    auto recorded = gpu::render_frame(*null, frame.list, std::move(frame.requests), true);
    ASSERT_TRUE(recorded && recorded->has_value());
    EXPECT_EQ((*recorded)->width, 1280u);

    // One plan, whichever back end draws it.
    EXPECT_EQ(null->planned().plan, vulkan->planned().plan);
    EXPECT_EQ(null->planned().batch_slots, vulkan->planned().batch_slots);
    EXPECT_EQ(null->planned().matrix_bytes, vulkan->planned().matrix_bytes);
    std::set<shapes::TextureId> made, known;
    for (const auto& [id, facts] : vk.textures.facts) made.insert(id);
    for (const auto& [id, facts] : null->backend().texture_facts()) known.insert(id);
    EXPECT_EQ(known, made);

    const gpu::RecordedFrame& last = recorder.last_frame();
    std::vector<Batch> batches;
    for (const gpu::RecordedDraw& draw : last.draws) batches.push_back({draw.texture, draw.clip});
    const std::vector<Batch> expected = planned_batches(*vulkan, frame.list);
    EXPECT_EQ(batches.size(), expected.size());
    EXPECT_EQ(batches, expected);
    // Shapes on the white texture and text from a glyph atlas, all within
    // the screen.
    std::set<shapes::TextureId> used;
    for (const Batch& b : batches) used.insert(b.texture);
    EXPECT_TRUE(used.contains(0));
    EXPECT_GE(used.size(), 2u);
    for (const Batch& b : batches) {
      EXPECT_LE(b.clip.x + b.clip.width, 1280u);
      EXPECT_LE(b.clip.y + b.clip.height, 720u);
    }
  }
  EXPECT_EQ(recorder.frames_drawn(), 2u);
}

}  // namespace
}  // namespace dm::client
