/*
 * Plans passes for hand-built shape lists and checks the result without starting a device. A
 * Fixture holds the list, the facts about the known textures and the planner's output; a test
 * fills the list, calls plan() and reads the output. The output has one slot entry per command, a
 * byte offset into the matrix data, or NO_SLOT where nothing is drawn. Passes name their commands
 * as a half-open range. The last test calls the scissor computation directly.
 */
#include "gpu/plan.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "scene.hpp"

namespace dm::gpu {
namespace {

using shapes::BlendMode;

// The screen is 100 x 50 with 4 samples. The last number is the distance in bytes between matrix
// slots, which is why the expected slots below are multiples of 256.
constexpr PlanFrame FRAME{100, 50, VK_FORMAT_B8G8R8A8_UNORM, 4, 256};

struct Fixture {
  shapes::ShapeList list;
  // The flag marks a texture that can be drawn into: 9 can, while 0 and 4 can only be sampled. Ids
  // not listed here, such as 77, are unknown to the planner.
  base::HashMap<shapes::TextureId, TextureFacts> textures{{0, {1, 1, false}}, {9, {32, 32, true}}, {4, {8, 8, false}}};
  PlanResult out;
  void plan() { plan_passes(list, textures, FRAME, out); }
};

// The expected pass over the whole screen, for commands first up to but not including end. With
// clear at 0 the pass keeps the earlier contents, and the tests expect the colour to be all zeros.
PassPlan screen_pass(std::uint64_t first, std::uint64_t end, std::uint32_t clear, std::array<float, 4> colour) {
  return PassPlan{0, 0, 100, 50, first, end, clear, colour, FRAME.format, 4};
}

TEST(PlanPasses, EmptyListGivesOneBlackScreenPass) {
  Fixture f;
  f.plan();
  ASSERT_EQ(f.out.plan.size(), 1u);
  EXPECT_EQ(f.out.plan[0], screen_pass(0, 0, 1, {0, 0, 0, 1}));
  EXPECT_TRUE(f.out.batch_slots.empty());
  EXPECT_TRUE(f.out.matrix_bytes.empty());
}

TEST(PlanPasses, ClearedScreenWithTwoBatchesSharesOneSlot) {
  Fixture f;
  testing::set_target(f.list, 0, 0, 100, 50);
  f.list.commands.push_back(shapes::DrawCommand::of_clear({0.04f, 0.05f, 0.07f, 1}));
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4});
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4});
  f.plan();
  ASSERT_EQ(f.out.plan.size(), 1u);
  // The range starts at 2 because the target switch and the clear are taken into the pass itself,
  // leaving the two batches, commands 2 and 3.
  EXPECT_EQ(f.out.plan[0], screen_pass(2, 4, 1, {0.04f, 0.05f, 0.07f, 1}));
  EXPECT_EQ(f.out.batch_slots, (std::vector<std::uint32_t>{NO_SLOT, NO_SLOT, 0, 0}));
  EXPECT_EQ(f.out.matrix_bytes.size(), 256u);
  // The slot holds the screen's projection: (0, 0) lands on clip (-1, +1).
  const shapes::Matrix4 expected = projection(0, 0, 100, 50);
  EXPECT_EQ(std::memcmp(f.out.matrix_bytes.data(), expected.m.data(), 64), 0);
  EXPECT_EQ(expected.m[12], -1.0f);
  EXPECT_EQ(expected.m[13], 1.0f);
}

TEST(PlanPasses, TargetPassThenScreenPassThatClearsBlack) {
  Fixture f;
  testing::set_target(f.list, 1, 9, 32, 32);
  testing::clear(f.list, {0, 0, 0, 0});
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4}, 0, BlendMode::IntoTarget);
  testing::set_target(f.list, 0, 0, 100, 50);
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4}, 9, BlendMode::Premultiplied);
  f.plan();
  ASSERT_EQ(f.out.plan.size(), 2u);
  // A target pass has 1 sample where the screen has 4, so the two batches need different pipelines
  // even though the format is the same.
  EXPECT_EQ(f.out.plan[0], (PassPlan{1, 9, 32, 32, 2, 3, 1, {0, 0, 0, 0}, FRAME.format, 1}));
  // The list has no clear for the screen, and this is the first time the frame draws to it, so the
  // pass clears to opaque black by itself.
  EXPECT_EQ(f.out.plan[1], screen_pass(4, 5, 1, {0, 0, 0, 1}));
  EXPECT_EQ(f.out.batch_slots[2], 0u);
  EXPECT_EQ(f.out.batch_slots[4], 256u);  // the generation changed
  EXPECT_EQ(f.out.keys, (std::vector<PipelineKey>{{FRAME.format, 1, BlendMode::IntoTarget},
                                                  {FRAME.format, 4, BlendMode::Premultiplied}}));
}

TEST(PlanPasses, ScreenResumedAfterTargetKeepsItsContents) {
  Fixture f;
  // No target has been set yet, so this batch goes to the screen.
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4});
  testing::set_target(f.list, 1, 9, 32, 32);
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4});
  testing::set_target(f.list, 0, 0, 100, 50);
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4}, 9);
  f.plan();
  ASSERT_EQ(f.out.plan.size(), 3u);
  EXPECT_EQ(f.out.plan[0], screen_pass(0, 1, 1, {0, 0, 0, 1}));
  EXPECT_EQ(f.out.plan[1].clear, 0u);  // a target is never cleared by a batch
  EXPECT_EQ(f.out.plan[2], screen_pass(4, 5, 0, {}));
}

TEST(PlanPasses, PlainTextureAsTargetSkipsEverythingUntilTheNextTarget) {
  Fixture f;
  testing::set_target(f.list, 1, 4, 8, 8);
  testing::clear(f.list, {0, 0, 0, 0});
  testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4});
  f.plan();
  ASSERT_EQ(f.out.plan.size(), 1u);
  // The screen still gets its pass, with an empty range at the end of the list, so a frame whose
  // commands were all skipped comes out black.
  EXPECT_EQ(f.out.plan[0], screen_pass(3, 3, 1, {0, 0, 0, 1}));
  EXPECT_EQ(f.out.batch_slots[2], NO_SLOT);
}

// Each case is one batch after a target; whether it gets a slot.
TEST(PlanPasses, BatchesThatCannotBeDrawnAreSkipped) {
  struct Case {
    const char* what;
    std::uint32_t kind;
    shapes::TextureId target;
    shapes::TextureId texture;
    std::uint32_t first, end, transform;
    bool clipped;
    std::array<std::uint32_t, 4> clip;
    bool drawn;
  };
  // Added to a left edge of 90 in 32 bits, this width wraps round to 89. A right edge computed
  // that way would lie left of the clip and lose a batch that has 10 visible columns.
  const std::uint32_t MAX = 4294967295u;
  // The quad has six indices, so an end of 6 is the last valid one and 7 is past them. The list
  // starts with a single transform, number 0, which makes 1 unknown.
  const Case cases[] = {
      {"plain batch", 0, 0, 0, 0, 6, 0, false, {}, true},
      {"empty range", 0, 0, 0, 3, 3, 0, false, {}, false},
      {"range past the indices", 0, 0, 0, 0, 7, 0, false, {}, false},
      {"unknown transform", 0, 0, 0, 0, 6, 1, false, {}, false},
      {"unknown texture", 0, 0, 77, 0, 6, 0, false, {}, false},
      {"target samples itself", 1, 9, 9, 0, 6, 0, false, {}, false},
      {"target samples another texture", 1, 9, 4, 0, 6, 0, false, {}, true},
      {"clip of zero width", 0, 0, 0, 0, 6, 0, true, {10, 10, 0, 5}, false},
      {"clip larger than the target", 1, 9, 0, 0, 6, 0, true, {0, 0, 100, 100}, true},
      {"clip right of the target", 0, 0, 0, 0, 6, 0, true, {100, 0, 5, 5}, false},
      {"clip below the target", 0, 0, 0, 0, 6, 0, true, {0, 50, 5, 5}, false},
      {"clip whose width wraps", 0, 0, 0, 0, 6, 0, true, {90, 0, MAX, 5}, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    testing::set_target(f.list, c.kind, c.target, 10, 10);
    testing::add_quad(f.list, 0, 0, 10, 10, {1, 2, 3, 4}, c.texture);
    // The quad is built valid and then overwritten, so a case differs from a drawable batch only
    // in its own fields. It is command 1, after the target switch, hence the slot looked up below.
    auto& batch = f.list.commands.back().batch;
    batch.first = c.first;
    batch.end = c.end;
    batch.transform = c.transform;
    if (c.clipped) testing::clip_last(f.list, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    f.plan();
    EXPECT_EQ(f.out.batch_slots[1] != NO_SLOT, c.drawn) << c.what;
  }
}

TEST(PlanPasses, MatrixReusedOnlyForTheSameTransformInARun) {
  Fixture f;
  f.list.transforms.push_back(shapes::Matrix4::translation(5, 0, 0));
  // Only the transform just before is compared. The return to transform 0 therefore takes a new
  // slot at 512 although slot 0 holds the same matrix, and just the last two batches share one:
  // five batches, four slots.
  for (std::uint32_t t : {0u, 1u, 0u, 1u, 1u}) testing::add_quad(f.list, 0, 0, 1, 1, {1, 2, 3, 4}, 0, {}, t);
  f.plan();
  EXPECT_EQ(f.out.batch_slots, (std::vector<std::uint32_t>{0, 256, 512, 768, 768}));
  EXPECT_EQ(f.out.matrix_bytes.size(), 4u * 256);
  // A slot is projection times the batch's transform, zero after its 64 bytes.
  const shapes::Matrix4 second = projection(0, 0, 100, 50) * shapes::Matrix4::translation(5, 0, 0);
  EXPECT_EQ(std::memcmp(f.out.matrix_bytes.data() + 256, second.m.data(), 64), 0);
  EXPECT_EQ(f.out.matrix_bytes[256 + 64], 0u);
}

TEST(BatchScissor, ClipsToThePassAndRefusesEmptyRectangles) {
  struct Case {
    bool clipped;
    std::array<std::uint32_t, 4> clip;
    bool ok;
    Scissor expected;
  };
  // A clip is cut at the pass's edges: from x = 90 a width of 50 leaves 100 - 90 = 10. An x of 100
  // is the first column outside, so nothing is left and the batch is refused. The fourth case
  // would wrap in both directions if the edges were summed in 32 bits.
  const Case cases[] = {
      {false, {}, true, {0, 0, 100, 50}},
      {true, {10, 20, 30, 10}, true, {10, 20, 30, 10}},
      {true, {90, 0, 50, 10}, true, {90, 0, 10, 10}},
      {true, {90, 45, 4294967295u, 4294967295u}, true, {90, 45, 10, 5}},
      {true, {100, 0, 5, 5}, false, {}},
      {true, {0, 10, 5, 0}, false, {}},
  };
  for (const Case& c : cases) {
    shapes::ShapeList list;
    testing::add_quad(list, 0, 0, 1, 1, {});
    if (c.clipped) testing::clip_last(list, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    Scissor s;
    ASSERT_EQ(batch_scissor(list.commands.back(), 100, 50, s), c.ok) << c.clip[0] << "," << c.clip[1];
    // A refused batch promises nothing about the rectangle, so it is compared only after success.
    if (c.ok) {
      EXPECT_EQ(s, c.expected);
    }
  }
}

}  // namespace
}  // namespace dm::gpu
