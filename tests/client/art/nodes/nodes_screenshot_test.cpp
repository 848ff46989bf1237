// Every node standing and spent, through the real renderer, headless: flat
// areas land in their colours, and the picture is written where a person
// can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/nodes/node.hpp"
#include "client/art/nodes/node_art.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using gpu::testing::pixel_at;
using gpu::testing::pixel_bytes;

constexpr std::uint32_t W = 1040, H = 480;
constexpr float T = 56, STEP = 72, LEFT = 40, STANDING = 160, SPENT = 330, LONE = 430;

// Standing nodes on the upper row, the same nodes spent below them, and a
// node without a picture at the bottom left.
void draw_nodes() {
  shapes::fill_rect(0, 0, W, H, {0.36f, 0.52f, 0.29f, 1});
  const auto table = node_art_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const float x = LEFT + STEP * static_cast<float>(i);
    const auto seed = static_cast<std::uint32_t>(7 * i + 13 * 2);
    draw_node(&table[i].art, x, STANDING, T, 0, 1.7453293f, seed, 0);
    draw_node(&table[i].art, x, SPENT, T, 1, 1.7453293f, seed, 0);
  }
  draw_node(nullptr, LEFT, LONE, T, 0, 0, 0, 0);
}

TEST(NodePicturesScreenshot, FlatAreasKeepTheirColours) {
  auto frame = gpu::testing::render_shapes(W, H, draw_nodes);
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The placeholder's middle.
  EXPECT_EQ(pixel_at(shot, static_cast<std::uint32_t>(LEFT), static_cast<std::uint32_t>(LONE)),
            pixel_bytes(rgb(108, 102, 95)));
  // The shaded right half of the first tree's trunk, below its crown.
  const TreeArt& tree = std::get<TreeArt>(node_art_table()[0].art.payload);
  const auto shade_x = static_cast<std::uint32_t>(LEFT + 0.03f * T);
  const auto shade_y = static_cast<std::uint32_t>(STANDING + 0.24f * T);
  EXPECT_EQ(pixel_at(shot, shade_x, shade_y), pixel_bytes(tree.trunk[1]));
  gpu::testing::save_if_asked(shot, "node_pictures.png");
}

}  // namespace
}  // namespace dm::client
