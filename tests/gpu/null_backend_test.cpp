/*
 * Draws one shape list twice on the null back end and compares what the recorder kept with a table
 * written by hand. The table names commands by their position in the list, where target switches
 * and clears count as well as batches, so a command inserted early shifts the numbers after it.
 * The first frame also carries the texture requests; the second sends none and relies on what the
 * renderer still holds.
 */
#include "gpu/null_backend.hpp"

#include <gtest/gtest.h>

#include "scene.hpp"

namespace dm::gpu {
namespace {

// The scene of the pass tests: the screen, an offscreen target that pauses
// it, the screen resumed; plus the batches every back end leaves out.
TEST(NullBackend, RecordsThePassesAndDrawCallsADeviceWouldMake) {
  constexpr std::uint32_t W = 200, H = 120;
  auto renderer = create_null_renderer(W, H);
  NullBackend& recorder = *null_backend(*renderer);
  EXPECT_EQ(renderer->backend_label(), "Null");

  // Texture 6 is created and freed within the same batch of requests, so by the time the list is
  // drawn its id names nothing. Texture 5 is a plain 2 x 2 texture and 9 a target of side 32.
  std::vector<shapes::TextureRequest> requests;
  requests.emplace_back(shapes::CreateTexture{std::vector<std::uint8_t>(16, 255), 5, 2, 2, 1});
  requests.emplace_back(shapes::CreateTarget{9, 32});
  requests.emplace_back(shapes::CreateTexture{std::vector<std::uint8_t>(4, 255), 6, 1, 1, 0});
  requests.emplace_back(shapes::FreeTexture{6});

  shapes::ShapeList list;
  testing::set_target(list, 0, 0, W, H);                                // pass 0
  testing::clear(list, {27, 30, 35, 255});
  testing::add_quad(list, 10, 10, 60, 50, {200, 100, 50, 255});          // command 2
  testing::add_quad(list, 70, 10, 110, 50, {255, 255, 255, 255}, 5);     // 3
  testing::add_quad(list, 120, 10, 150, 90, {0, 200, 0, 255});           // 4: clipped
  testing::clip_last(list, 120, 30, 30, 20);
  testing::add_quad(list, 0, 0, 10, 10, {0, 0, 0, 255});                 // 5: clipped to nothing
  testing::clip_last(list, 300, 0, 10, 10);
  testing::add_quad(list, 0, 0, 10, 10, {0, 0, 0, 255}, 6);              // 6: a freed texture
  testing::set_target(list, 1, 9, 32, 32);                               // pass 1
  testing::clear(list, {0, 0, 0, 0});
  testing::add_quad(list, 0, 0, 32, 32, {255, 0, 0, 128}, 0, shapes::BlendMode::IntoTarget);  // 9
  // Texture 5 exists but is not a target, so no pass opens, and the quad after it, command 11, is
  // dropped too. Drawing starts again at the next target switch, command 12.
  testing::set_target(list, 1, 5, 2, 2);                                 // no target: skipped
  testing::add_quad(list, 0, 0, 2, 2, {1, 2, 3, 255});
  testing::set_target(list, 0, 0, W, H);                                 // pass 2
  testing::add_quad(list, 10, 60, 60, 90, {255, 255, 255, 255}, 9, shapes::BlendMode::Premultiplied);  // 13

  auto frame = render_frame(*renderer, list, std::move(requests), true);
  ASSERT_TRUE(frame && frame->has_value());
  EXPECT_EQ((*frame)->width, W);
  EXPECT_EQ((*frame)->pixels.size(), std::size_t{W} * H * 4);

  const RecordedFrame& last = recorder.last_frame();
  EXPECT_TRUE(last.captured);
  ASSERT_EQ(last.passes.size(), 3u);
  EXPECT_EQ(last.passes[0].clear, 1u);
  EXPECT_EQ(last.passes[1].target_id, 9u);
  EXPECT_EQ(last.passes[2].clear, 0u);  // the screen resumed, keeping what it held
  struct Expected {
    std::size_t pass;
    std::uint64_t command;
    shapes::TextureId texture;
    shapes::BlendMode blend;
    Scissor clip;
  };
  // Commands 5, 6 and 11 have no row here; the size check below fails if one of them is drawn
  // after all.
  const Expected expected[] = {
      {0, 2, 0, shapes::BlendMode::StraightAlpha, {0, 0, W, H}},
      {0, 3, 5, shapes::BlendMode::StraightAlpha, {0, 0, W, H}},
      {0, 4, 0, shapes::BlendMode::StraightAlpha, {120, 30, 30, 20}},
      {1, 9, 0, shapes::BlendMode::IntoTarget, {0, 0, 32, 32}},
      {2, 13, 9, shapes::BlendMode::Premultiplied, {0, 0, W, H}},
  };
  ASSERT_EQ(last.draws.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const RecordedDraw& d = last.draws[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(d.pass, e.pass);
    EXPECT_EQ(d.command, e.command);
    EXPECT_EQ(d.texture, e.texture);
    EXPECT_EQ(d.blend, e.blend);
    EXPECT_EQ(d.clip, e.clip);
    EXPECT_EQ(d.index_count, 6u);
    // The draw reads the list's own index range, so its first index must be the batch's, not one
    // counted from the pass.
    EXPECT_EQ(d.first_index, list.commands[e.command].batch.first);
    EXPECT_EQ(d.slot, renderer->planned().batch_slots[e.command]);
  }

  // A frame that is not read back is drawn all the same and gives nothing.
  auto shown = render_frame(*renderer, list, {}, false);
  // The same number of draws with an empty request list shows that texture 5 and target 9 outlived
  // the first frame: a batch naming an unknown texture would have been left out.
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->has_value());
  EXPECT_FALSE(recorder.last_frame().captured);
  EXPECT_EQ(recorder.last_frame().draws.size(), std::size(expected));
  EXPECT_EQ(recorder.frames_drawn(), 2u);
}

}  // namespace
}  // namespace dm::gpu
