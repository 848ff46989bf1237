/*
 * Tests the start of the renderer and the choices around it: which back ends to attempt, which
 * power preference, surface format and alpha mode to take, how large buffers become and what text
 * each failure gives. The start tests steer start_gpu_headless through environment variables,
 * which the whole process shares, so each one picks its test driver first, sets what it needs and
 * clears DUNMARSH_GPU_BACKEND after the start. The other tests call the functions directly, mostly
 * with tables of inputs, and start no renderer.
 */
#include "gpu/device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu/buffers.hpp"
#include "gpu/passes.hpp"
#include "gpu_support.hpp"

namespace dm::gpu {
namespace {

TEST(GpuError, EachKindPrefixesItsCause) {
  const std::pair<GpuError, std::string_view> cases[] = {
      {{GpuError::Kind::NoAdapter, "Vulkan: no adapter"}, "no graphics card found: Vulkan: no adapter"},
      {{GpuError::Kind::SurfaceFailed, "x"}, "cannot draw on the window: x"},
      {{GpuError::Kind::DeviceRefused, "the shader: VK_ERROR_DEVICE_LOST"},
       "the graphics card refused a device: the shader: VK_ERROR_DEVICE_LOST"},
      {{GpuError::Kind::ReadbackFailed, ""}, "cannot read the frame back: "},
  };
  // The text function and the fmt formatter must agree, so each case is checked through both.
  for (const auto& [error, want] : cases) {
    EXPECT_EQ(text(error), want);
    EXPECT_EQ(fmt::format("{}", error), want);
  }
}

TEST(DeviceFailure, EachKindHasItsLine) {
  using Kind = DeviceFailure::Kind;
  const std::pair<DeviceFailure, std::string_view> cases[] = {
      {{Kind::Vulkan, "VK_ERROR_OUT_OF_DEVICE_MEMORY"}, "VK_ERROR_OUT_OF_DEVICE_MEMORY"},
      {{Kind::Egl, "eglMakeCurrent failed (0x3002)"}, "eglMakeCurrent failed (0x3002)"},
      {{Kind::ShaderNotCompiled, "0:1: syntax error"}, "the shader did not compile: 0:1: syntax error"},
      {{Kind::ShaderNotLinked, {}}, "the shader did not link"},
      {{Kind::NoPixelRoom, {}}, "no room for its pixels"},
      {{Kind::TextureNotDrawable, {}}, "it cannot be drawn into"},
      {{Kind::FrameTargetNotDrawable, {}}, "OpenGL: the frame's target cannot be drawn into"},
      {{Kind::SampledTargetNotDrawable, {}}, "OpenGL: the multisampled target cannot be drawn into"},
      {{Kind::NoDescriptorSet, {}}, "no descriptor set could be allocated"},
      {{Kind::NoCommandBuffer, {}}, "no command buffer"},
      {{Kind::NoMemoryKind, {}}, "no memory of the kind needed"},
  };
  for (const auto& [failure, want] : cases) {
    EXPECT_EQ(text(failure), want);
    EXPECT_EQ(fmt::format("{}", failure), want);
  }
}

TEST(GpuStart, Dx12SettingFailsAtOnceWithItsErrorAndTheHint) {
  testing::use_lavapipe();
  setenv("DUNMARSH_GPU_BACKEND", "dx12", 1);
  auto renderer = start_gpu_headless(64, 64);
  // Cleared before the first ASSERT, which returns from the test when it fails and would leave the
  // setting in place for the tests that follow.
  unsetenv("DUNMARSH_GPU_BACKEND");
  // Has to be an ASSERT: error() may be read only when the expected holds no value.
  ASSERT_FALSE(renderer);
  // The adapter step fails: this platform has no Direct3D 12 to find a card with.
  EXPECT_EQ(renderer.error().kind, GpuError::Kind::NoAdapter);
  EXPECT_EQ(gpu::text(renderer.error()),
            "no graphics card found: Direct3D 12 (dx12) is not available on this platform");
  // Every back end's name, whatever this build has.
  EXPECT_EQ(gpu_hint_line(), "hint: try another backend, DUNMARSH_GPU_BACKEND=gl (or vulkan, dx12)");
}

TEST(GpuStart, SettingsThatNameNoWorkingBackEndFail) {
  testing::use_lavapipe();
  const std::string long_value = "metal" + std::string(300, 'x');
  // The long value keeps "metal" and 35 x, which is 40 bytes. In the last case the first two-byte
  // character would fill bytes 40 and 41, so the cut moves back to 39 bytes. The ellipsis comes on
  // top of the limit.
  const std::pair<std::string, std::string> cases[] = {
      {"metal", "no graphics card found: DUNMARSH_GPU_BACKEND names no back end of this program: metal"},
      // Cut after 40 bytes, and never inside a character.
      {long_value, "no graphics card found: DUNMARSH_GPU_BACKEND names no back end of this program: metal" +
                       std::string(35, 'x') + "\u2026"},
      {std::string(39, 'x') + "\u00e9\u00e9", "no graphics card found: DUNMARSH_GPU_BACKEND names no back end of this "
                                               "program: " + std::string(39, 'x') + "\u2026"},
  };
  for (const auto& [setting, text] : cases) {
    setenv("DUNMARSH_GPU_BACKEND", setting.c_str(), 1);
    auto renderer = start_gpu_headless(64, 64);
    ASSERT_FALSE(renderer) << setting;
    EXPECT_EQ(gpu::text(renderer.error()), text);
  }
  unsetenv("DUNMARSH_GPU_BACKEND");
}

// Set but empty is as good as unset.
TEST(GpuStart, DefaultAttemptsReachVulkanAfterDx12) {
  testing::use_lavapipe();
  // A lone comma with spaces names nothing either, so it must lead to the same default attempts as
  // no setting at all.
  for (const char* setting : {static_cast<const char*>(nullptr), "", " , "}) {
    SCOPED_TRACE(setting ? setting : "unset");
    if (setting) {
      setenv("DUNMARSH_GPU_BACKEND", setting, 1);
    } else {
      unsetenv("DUNMARSH_GPU_BACKEND");
    }
    auto renderer = start_gpu_headless(64, 64);
    ASSERT_TRUE(renderer) << gpu::text(renderer.error());
    // The device's largest side is the adapter's own.
    const VulkanBackend& v = testing::vk(**renderer);
    EXPECT_EQ(v.textures.max_side, v.device->properties.limits.maxImageDimension2D);
    EXPECT_EQ((*renderer)->max_texture_side(), v.textures.max_side);
  }
  unsetenv("DUNMARSH_GPU_BACKEND");
}

TEST(GpuStart, AnyPowerPreferenceFallsBackToTheDeviceThereIs) {
  testing::use_lavapipe();
  setenv("DUNMARSH_GPU_BACKEND", "vulkan", 1);
  for (const char* power : {"low", "high", "none"}) {
    setenv("DUNMARSH_GPU_POWER", power, 1);
    auto renderer = start_gpu_headless(16, 16);
    // The streamed message is evaluated only when the check fails, so error() is not read from a
    // renderer that started.
    EXPECT_TRUE(renderer) << power << ": " << gpu::text(renderer.error());
  }
  unsetenv("DUNMARSH_GPU_POWER");
  unsetenv("DUNMARSH_GPU_BACKEND");
}

TEST(GpuStart, FrameLargerThanTheLargestTextureIsRefused) {
  testing::use_lavapipe();
  setenv("DUNMARSH_GPU_BACKEND", "vulkan", 1);
  // One side over the limit is enough for a refusal; the height of 10 is harmless.
  auto renderer = start_gpu_headless(100000, 10);
  unsetenv("DUNMARSH_GPU_BACKEND");
  ASSERT_FALSE(renderer);
  EXPECT_NE(gpu::text(renderer.error()).find("100000 x 10 pixels is larger than"), std::string::npos)
      << gpu::text(renderer.error());
}

TEST(GpuStart, VulkanWithoutDriversFailsAloneAndFallsBackToOpenGlByDefault) {
  testing::use_llvmpipe();
  // Both variables name driver manifests for the Vulkan loader, and older loaders know only
  // VK_ICD_FILENAMES. Pointing both at a missing file leaves the loader no driver to find.
  setenv("VK_DRIVER_FILES", "/nonexistent.json", 1);
  setenv("VK_ICD_FILENAMES", "/nonexistent.json", 1);
  setenv("DUNMARSH_GPU_BACKEND", "vulkan", 1);
  // Naming one back end gives a single attempt, so the Vulkan failure is final here. With the
  // setting cleared, the second start goes on to its later attempt with OpenGL.
  auto vulkan_only = start_gpu_headless(64, 64);
  unsetenv("DUNMARSH_GPU_BACKEND");
  auto all = start_gpu_headless(64, 64);
  testing::use_lavapipe();
  ASSERT_FALSE(vulkan_only);
  EXPECT_EQ(vulkan_only.error().kind, GpuError::Kind::NoAdapter);
  EXPECT_TRUE(gpu::text(vulkan_only.error()).starts_with("no graphics card found: Vulkan: ")) << gpu::text(vulkan_only.error());
  ASSERT_TRUE(all) << gpu::text(all.error());
  ASSERT_EQ((*all)->backend_label(), "Gl");
  EXPECT_GT((*all)->max_texture_side(), 0u);
  EXPECT_FALSE((*all)->adapter_name().empty());
  shapes::ShapeList list;
  // Dividing by 255 gives fractions that come back from an eight-bit target as the same bytes, so
  // the first pixel can be compared exactly.
  list.commands.push_back(shapes::DrawCommand::of_clear(shapes::ClearTarget{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1}));
  // The result has two layers: an error if the frame failed, else an optional that may hold no
  // capture. Both are checked before the pixels are read.
  auto frame = render_frame(**all, list, {}, true);
  ASSERT_TRUE(frame && frame->has_value()) << (frame ? "nothing captured" : gpu::text(frame.error()));
  EXPECT_EQ((*frame)->width, 64u);
  EXPECT_EQ(std::vector<std::uint8_t>((*frame)->pixels.begin(), (*frame)->pixels.begin() + 4),
            (std::vector<std::uint8_t>{200, 100, 50, 255}));
}

TEST(BackendAttempts, SettingGivesOneAttemptElseThree) {
  using B = Backend;
  struct Case {
    const char* setting;
    std::vector<std::vector<B>> attempts;
    std::string unknown;
  };
  // Back ends named in one setting share one attempt, in the order given, while the default makes
  // a separate attempt for each. Spaces and case are ignored and a repeated name counts once. An
  // unknown name is kept aside: "metal,gl" still tries OpenGL, but "metal" alone leaves one
  // attempt with no back ends, not the default three.
  const Case cases[] = {
      {nullptr, {{B::Dx12}, {B::Vulkan}, {B::Gl}}, ""},
      {"vulkan", {{B::Vulkan}}, ""},
      {"gl,vulkan", {{B::Gl, B::Vulkan}}, ""},
      {" Vulkan , DX12 ", {{B::Vulkan, B::Dx12}}, ""},
      {"vulkan,vulkan", {{B::Vulkan}}, ""},
      {"metal,gl", {{B::Gl}}, "metal"},
      {"metal", {{}}, "metal"},
      {"", {{B::Dx12}, {B::Vulkan}, {B::Gl}}, ""},
      {" ,, ", {{B::Dx12}, {B::Vulkan}, {B::Gl}}, ""},
  };
  for (const Case& c : cases) {
    const auto attempts = backend_attempts(c.setting);
    ASSERT_EQ(attempts.size(), c.attempts.size()) << (c.setting ? c.setting : "unset");
    for (std::size_t i = 0; i < attempts.size(); ++i) EXPECT_EQ(attempts[i].backends, c.attempts[i]);
    // The unknown name is compared just for settings that lead to one attempt.
    if (c.attempts.size() == 1) {
      EXPECT_EQ(attempts[0].unknown, c.unknown);
    }
  }
}

TEST(PowerPreferenceSetting, ReadsLowHighOrNoneAndWarnsOfAnythingElse) {
  using Power = std::expected<PowerPreference, PowerSettingError>;
  // Spaces and case do not matter for a match, so " HIGH " is High. A value that matches nothing
  // is returned untouched, spaces included, for the warning to quote.
  const std::pair<const char*, Power> cases[] = {
      {nullptr, PowerPreference::None},
      {"", PowerPreference::None},
      {"low", PowerPreference::Low},
      {" HIGH ", PowerPreference::High},
      {"none", PowerPreference::None},
      {"fast", std::unexpected(PowerSettingError{"fast"})},
      {" Highest ", std::unexpected(PowerSettingError{" Highest "})},
  };
  for (const auto& [setting, want] : cases) EXPECT_EQ(power_preference(setting), want) << (setting ? setting : "unset");

  // The warning names the value as given, a long one cut.
  const std::string warning = " is not low, high or none; no preference is used";
  const std::string long_value(500, 'q');
  // The 500 letters are cut to 40 and followed by an ellipsis, which keeps the warning short.
  const std::pair<std::string, std::string> texts[] = {
      {"fast", "DUNMARSH_GPU_POWER=fast" + warning},
      {" Highest ", "DUNMARSH_GPU_POWER= Highest " + warning},
      {long_value, "DUNMARSH_GPU_POWER=" + std::string(40, 'q') + "\u2026" + warning},
  };
  for (const auto& [setting, want] : texts) {
    const auto power = power_preference(setting.c_str());
    ASSERT_FALSE(power) << setting;
    EXPECT_EQ(text(power.error()), want);
    EXPECT_EQ(fmt::format("{}", power.error()), want);
  }
}

TEST(SurfaceChoice, FormatRulesInOrder) {
  struct Case {
    std::vector<VkFormat> offered;
    std::optional<VkFormat> chosen;
  };
  // An sRGB format is taken only when nothing else is offered: the other formats win whether they
  // stand first or second in the list. An empty list gives no format rather than a default.
  const Case cases[] = {
      {{VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_B8G8R8A8_UNORM}, VK_FORMAT_B8G8R8A8_UNORM},
      {{VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_R8G8B8A8_UNORM}, VK_FORMAT_R8G8B8A8_UNORM},
      {{VK_FORMAT_R16G16B16A16_SFLOAT, VK_FORMAT_B8G8R8A8_SRGB}, VK_FORMAT_R16G16B16A16_SFLOAT},
      {{VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_A2B10G10R10_UNORM_PACK32}, VK_FORMAT_A2B10G10R10_UNORM_PACK32},
      {{VK_FORMAT_B8G8R8A8_SRGB}, VK_FORMAT_B8G8R8A8_SRGB},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_surface_format(c.offered), c.chosen);

  // The argument is a bit mask of supported modes. Opaque wins when its bit is set, otherwise a
  // supported mode is used, and a mask of 0 gives none.
  EXPECT_EQ(choose_alpha_mode(VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR | VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR),
            VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR);
  EXPECT_EQ(choose_alpha_mode(VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR), VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR);
  EXPECT_EQ(choose_alpha_mode(0), std::nullopt);
}

TEST(ConfigureSurface, ZeroSideDoesNothing) {
  WindowSurface surface;
  // One zero side is enough, since the height of 300 is valid. The function must return false
  // before it touches the device or makes a swapchain.
  surface.config.width = 0;
  surface.config.height = 300;
  DeviceContext device;  // no device: any call into Vulkan would crash
  EXPECT_FALSE(configure_surface(surface, device));
  EXPECT_EQ(surface.swapchain, VK_NULL_HANDLE);
}

TEST(Sizes, MatrixStrideAndBufferGrowth) {
  // The stride is the smallest multiple of the alignment that holds a 64-byte matrix: an alignment
  // of 48 gives 96, since 48 is too small, and 256 stays 256. An alignment of 0 counts as no
  // requirement and gives 64.
  const std::pair<std::uint64_t, std::uint64_t> strides[] = {{256, 256}, {64, 64}, {32, 64}, {0, 64}, {48, 96}, {1, 64}};
  for (auto [alignment, stride] : strides) EXPECT_EQ(matrix_stride(alignment), stride) << alignment;
  // Sizes start at 65536 and double until the count fits. An exact fit does not grow, so 65536
  // stays, while 131073 is one byte past 131072 and goes to 262144.
  const std::pair<std::uint64_t, std::uint64_t> sizes[] = {
      {0, 65536}, {65536, 65536}, {70000, 131072}, {1280000, 2097152}, {131073, 262144}};
  for (auto [count, size] : sizes) EXPECT_EQ(grown_size(count), size) << count;
}

}  // namespace
}  // namespace dm::gpu
