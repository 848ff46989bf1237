#pragma once
// Bringing the graphics device up: the back-end attempts, the Vulkan
// instance, adapter and device, the window surface and its configuration,
// and the error type of the whole GPU side.
#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

namespace dm::gpu {

struct GpuError {
  enum class Kind : std::uint8_t {
    NoAdapter = 0,       // no back end found a card or display to draw with
    SurfaceFailed = 1,   // the window could not be drawn on
    DeviceRefused = 2,   // the card refused a device, or a piece the frame needs
    ReadbackFailed = 3,  // a captured frame could not be read back
  };
  static constexpr std::size_t KIND_COUNT = 4;
  Kind kind = Kind::NoAdapter;
  std::string cause;  // the GPU layer's wording
};

// The kind's prefix, then the cause.
[[nodiscard]] std::string text(const GpuError& error);

// One failed step of the GPU layer in its own words: the cause of a
// GpuError, or the end of a "gpu: ..." line.
struct DeviceFailure {
  enum class Kind : std::uint8_t {
    Vulkan,                    // a Vulkan call failed; the detail is its result's text
    Egl,                       // an EGL call failed; the detail names it and its error
    ShaderNotCompiled,         // the OpenGL shader did not compile; the detail is its log
    ShaderNotLinked,           // the OpenGL shader did not link
    NoPixelRoom,               // a texture found no memory for its pixels
    TextureNotDrawable,        // a texture's framebuffer is incomplete
    FrameTargetNotDrawable,    // the OpenGL frame target's framebuffer is incomplete
    SampledTargetNotDrawable,  // the OpenGL multisampled target's framebuffer is incomplete
    NoDescriptorSet,           // no pool had a descriptor set left
    NoCommandBuffer,           // no command buffer for a texture upload
    NoMemoryKind,              // no memory type has the flags needed
  };
  Kind kind = Kind::Vulkan;
  std::string detail;  // for Vulkan, Egl and ShaderNotCompiled
};

[[nodiscard]] std::string text(const DeviceFailure& failure);

// A start's refusal of a window or frame with a side above the card's largest
// texture side; nothing when it fits.
std::optional<GpuError> oversized_frame(bool windowed, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t max_side);

enum class Backend : std::uint8_t { Dx12, Vulkan, Gl };
std::string_view backend_name(Backend backend);

// The second line after a failed start, naming the back-end setting and its
// values.
std::string gpu_hint_line();

// One attempt: the back ends it may use, in the order they are tried.
struct BackendAttempt {
  std::vector<Backend> backends;
  std::string unknown;  // names in the setting that are no back end, comma-separated
};

// From the back-end setting's value (null when unset): one attempt with the
// named back ends, else Direct3D 12, Vulkan, OpenGL in that order. A value
// that names nothing (empty, blanks, commas) counts as unset.
std::vector<BackendAttempt> backend_attempts(const char* setting);

enum class PowerPreference : std::uint8_t { None, Low, High };

// A power setting that is none of low, high and none.
struct PowerSettingError {
  std::string value;  // the setting as it was given
  bool operator==(const PowerSettingError&) const = default;
};

// The warning: the setting with its value, cut when long, and that no
// preference is used.
[[nodiscard]] std::string text(const PowerSettingError& error);

// From the power setting's value (null or empty: no preference).
std::expected<PowerPreference, PowerSettingError> power_preference(const char* setting);

// The instance, the chosen physical device, the logical device and its one
// queue. Owned jointly by the renderer and its surface; destroyed last.
class DeviceContext {
 public:
  DeviceContext() = default;
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  ~DeviceContext();

  VkInstance instance = VK_NULL_HANDLE;
  VkPhysicalDevice adapter = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  std::uint32_t queue_family = 0;
  VkPhysicalDeviceProperties properties{};
  VkPhysicalDeviceMemoryProperties memory{};
  std::string adapter_name;

  std::uint32_t max_texture_side() const { return properties.limits.maxImageDimension2D; }
  std::uint64_t uniform_offset_alignment() const { return properties.limits.minUniformBufferOffsetAlignment; }
  // A memory type of `type_bits` with every flag of `flags`; none: an error text.
  [[nodiscard]] std::expected<std::uint32_t, DeviceFailure> memory_type(std::uint32_t type_bits,
                                                                        VkMemoryPropertyFlags flags) const;
};

using SharedDevice = std::shared_ptr<DeviceContext>;

enum class AlphaMode : std::uint8_t { Opaque, PreMultiplied, PostMultiplied, Inherit };

struct SurfaceConfiguration {
  VkFormat format = VK_FORMAT_B8G8R8A8_UNORM;
  std::uint32_t width = 0, height = 0;
  VkPresentModeKHR present_mode = VK_PRESENT_MODE_FIFO_KHR;
  std::uint32_t frame_latency = 2;
  VkCompositeAlphaFlagBitsKHR alpha_mode = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
};

class Window;

// The window's surface, its configuration, its swapchain and the two flags
// frame rendering keeps.
struct WindowSurface {
  WindowSurface() = default;
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;
  ~WindowSurface();

  std::shared_ptr<Window> window;
  SharedDevice device;  // set once the device exists
  VkInstance instance = VK_NULL_HANDLE;
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  SurfaceConfiguration config;
  VkSwapchainKHR swapchain = VK_NULL_HANDLE;
  VkExtent2D extent{};
  std::vector<VkImage> images;
  std::vector<VkImageView> views;
  std::vector<VkSemaphore> presented;  // per image: rendering done
  VkSemaphore acquired = VK_NULL_HANDLE;
  bool suboptimal_seen = false;
  bool reconfigure_after_present = false;
  bool surface_lost = false;  // the next configuration makes the surface again
  // The window is larger than the card makes the swapchain's images: nothing
  // is shown, and nothing asked of the device, until the next configuration.
  bool past_limits = false;
  std::uint64_t configurations = 0;  // swapchains made so far
  std::uint64_t frames_shown = 0;    // frames handed to the window
  // Test hook: the next acquire reports this status (suboptimal still
  // acquires an image).
  std::optional<VkResult> inject_acquire;

  void release_swapchain();
};

// The format rule: bgra8unorm, else rgba8unorm, else the first format that
// is not gamma-encoded, else the first. None offered: nothing.
std::optional<VkFormat> choose_surface_format(const std::vector<VkFormat>& offered);
// Opaque when offered, else the first offered mode; none: nothing.
std::optional<VkCompositeAlphaFlagBitsKHR> choose_alpha_mode(VkCompositeAlphaFlagsKHR offered);

// Applies the surface's configuration; a zero side does nothing at all.
// Returns false when the swapchain could not be made.
bool configure_surface(WindowSurface& surface, const DeviceContext& device);

class Renderer;

// The windowless start of the capture run.
[[nodiscard]] std::expected<std::unique_ptr<Renderer>, GpuError> start_gpu_headless(std::uint32_t width,
                                                                                    std::uint32_t height);

// The single-thread cell through which the windowed start hands its result on.
class PendingGpu {
 public:
  struct Empty {};
  struct Failed {
    std::string text;
  };
  struct Ready {
    std::unique_ptr<Renderer> renderer;
  };
  using Value = std::variant<Empty, Failed, Ready>;

  PendingGpu();
  PendingGpu(const PendingGpu&) = delete;
  PendingGpu& operator=(const PendingGpu&) = delete;
  ~PendingGpu();

  // Leaves the cell Empty.
  Value take();
  void store(Value value);
  bool is_empty() const;

 private:
  Value value_;
};

// The start on an open window; stores Ready or Failed into `pending`.
void start_gpu(std::shared_ptr<Window> window, std::uint32_t width, std::uint32_t height,
               const std::shared_ptr<PendingGpu>& pending);

}  // namespace dm::gpu

template <>
struct fmt::formatter<dm::gpu::DeviceFailure> : fmt::formatter<std::string_view> {
  auto format(const dm::gpu::DeviceFailure& failure, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::gpu::text(failure), ctx);
  }
};

template <>
struct fmt::formatter<dm::gpu::PowerSettingError> : fmt::formatter<std::string_view> {
  auto format(const dm::gpu::PowerSettingError& error, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::gpu::text(error), ctx);
  }
};

template <>
struct fmt::formatter<dm::gpu::GpuError> : fmt::formatter<std::string_view> {
  auto format(const dm::gpu::GpuError& error, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::gpu::text(error), ctx);
  }
};
