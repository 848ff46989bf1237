#include "shapes/textures.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace dm::shapes {
namespace {

// Ids and queues are per thread; each test runs on a thread of its own so
// it starts from counter 0 and an empty queue.
template <class F>
void on_fresh_thread(F body) {
  std::thread t(body);
  t.join();
}

TEST(Textures, IdsComeFromOneCounterSharedWithTargets) {
  on_fresh_thread([] {
    EXPECT_EQ(create_texture(1, 1, std::vector<std::uint8_t>(4)), 1u);
    EXPECT_EQ(offscreen_target_for_size(256), 2u);
    EXPECT_EQ(offscreen_target_for_size(256), 2u);
    EXPECT_EQ(create_texture(2, 1, std::vector<std::uint8_t>(8)), 3u);
    EXPECT_EQ(offscreen_target_for_size(512), 4u);

    std::vector<TextureRequest> requests = take_texture_requests();
    ASSERT_EQ(requests.size(), 4u);  // one CreateTarget for the two asks of 256
    const auto* first = std::get_if<CreateTexture>(&requests[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1u);
    EXPECT_EQ(first->sampler, 0);
    const auto* target = std::get_if<CreateTarget>(&requests[1]);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->id, 2u);
    EXPECT_EQ(target->size, 256u);
    const auto* third = std::get_if<CreateTexture>(&requests[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->width, 2u);
    EXPECT_EQ(third->pixels.size(), 8u);
    EXPECT_EQ(std::get<CreateTarget>(requests[3]).size, 512u);

    EXPECT_TRUE(take_texture_requests().empty());
    queue_texture_request(FreeTexture{1});
    requests = take_texture_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::get<FreeTexture>(requests[0]).id, 1u);
  });
}

TEST(Textures, PixelsMoveIntoTheRequestWithoutACopy) {
  on_fresh_thread([] {
    std::vector<std::uint8_t> pixels(64 * 64 * 4, 9);
    const std::uint8_t* storage = pixels.data();
    create_texture(64, 64, std::move(pixels));
    std::vector<TextureRequest> requests = take_texture_requests();
    EXPECT_EQ(std::get<CreateTexture>(requests[0]).pixels.data(), storage);
  });
}

TEST(TexturesDeathTest, WrongPixelLengthStops) {
  EXPECT_EXIT(create_texture(2, 2, std::vector<std::uint8_t>(15)), ::testing::ExitedWithCode(1),
              "error: a texture's pixels are width x height x 4 bytes");
}

}  // namespace
}  // namespace dm::shapes
