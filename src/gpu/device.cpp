/*
 * Chooses a graphics back end and brings up a renderer on it, for a window or headless.
 * run_attempts walks the list that backend_attempts builds from the environment; the first back
 * end to yield a renderer wins, and if none does the last error is reported. The Vulkan path makes
 * the instance, window surface, adapter choice, device and swapchain in that order, since the
 * later steps need the earlier handles. DeviceContext owns instance and device and is shared with
 * the WindowSurface, so both outlive the surface. configure_surface builds the swapchain, and can
 * be called again to rebuild it after a resize or a lost surface.
 */
#include "gpu/device.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/buffers.hpp"
#include "gpu/gl_backend.hpp"
#include "gpu/passes.hpp"
#include "gpu/vk_text.hpp"
#include "gpu/window.hpp"

namespace dm::gpu {
namespace {

constexpr const char* BACKEND_SETTING = "DUNMARSH_GPU_BACKEND";
constexpr const char* POWER_SETTING = "DUNMARSH_GPU_POWER";

// Trims and lowercases a setting, so that " Vulkan " compares equal to "vulkan". The casts to
// unsigned char are needed because isspace and tolower are undefined for negative char values.
std::string lower_trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

GpuError no_adapter(std::string cause) { return GpuError{GpuError::Kind::NoAdapter, std::move(cause)}; }

// A setting's value as a message shows it: a long one cut, with "…" after
// the last whole character that fits.
std::string shown_value(std::string_view value) {
  constexpr std::size_t SHOWN = 40;
  if (value.size() <= SHOWN) return std::string(value);
  // value[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx), the
  // cut would split a character, so it moves back to that character's first byte. With a
  // three-byte character at bytes 39 to 41, the cut goes from 40 to 39 and the whole character is
  // dropped.
  std::size_t cut = SHOWN;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "\u2026";
}

// The power setting, its warning printed once a process.
PowerPreference power_setting() {
  const auto power = power_preference(std::getenv(POWER_SETTING));
  if (power) return *power;
  static std::atomic<bool> warned{false};
  // exchange returns the old value, so exactly one caller sees false and prints, even if several
  // threads arrive together.
  if (!warned.exchange(true)) std::fputs(fmt::format("warning: {}\n", power.error()).c_str(), stderr);
  return PowerPreference::None;
}

// Everything one Vulkan attempt made, released unless the attempt succeeds.
struct VulkanStart {
  SharedDevice device = std::make_shared<DeviceContext>();
  std::unique_ptr<WindowSurface> surface;
};

[[nodiscard]] std::expected<void, GpuError> create_instance(DeviceContext& d, const Window* window) {
  std::vector<const char*> extensions;
  // Presenting to a window takes instance extensions that depend on the window system, so the
  // window supplies them. Headless runs ask for none.
  if (window) {
    auto needed = window->vulkan_extensions();
    if (!needed) return std::unexpected(GpuError{GpuError::Kind::SurfaceFailed, text(needed.error())});
    extensions = *needed;
  }
  VkApplicationInfo app{};
  app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  app.pApplicationName = "dunmarsh";
  app.pEngineName = "dunmarsh";
  app.apiVersion = VK_API_VERSION_1_3;
  VkInstanceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  info.pApplicationInfo = &app;
  info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
  info.ppEnabledExtensionNames = extensions.data();
  if (VkResult r = vkCreateInstance(&info, nullptr, &d.instance); r != VK_SUCCESS) {
    // The handle is undefined after a failed create. Nulling it keeps the DeviceContext destructor
    // from destroying it.
    d.instance = VK_NULL_HANDLE;
    return std::unexpected(no_adapter(fmt::format("Vulkan: {}", vk_text(r))));
  }
  return {};
}

// The graphics queue family of `adapter` that can present to `surface` (when
// given); none: nothing.
std::optional<std::uint32_t> graphics_family(VkPhysicalDevice adapter, VkSurfaceKHR surface) {
  std::uint32_t count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(adapter, &count, nullptr);
  std::vector<VkQueueFamilyProperties> families(count);
  vkGetPhysicalDeviceQueueFamilyProperties(adapter, &count, families.data());
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!(families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT)) continue;
    if (surface) {
      VkBool32 present = VK_FALSE;
      if (vkGetPhysicalDeviceSurfaceSupportKHR(adapter, i, surface, &present) != VK_SUCCESS || !present) continue;
    }
    return i;
  }
  return std::nullopt;
}

// Fills in the adapter, its properties, queue family, name and memory table, which create_device
// and memory_type later read. The power preference only ranks usable adapters; it does not rule
// any out.
[[nodiscard]] std::expected<void, GpuError> choose_adapter(DeviceContext& d, VkSurfaceKHR surface,
                                                          PowerPreference power) {
  std::uint32_t count = 0;
  VkResult r = vkEnumeratePhysicalDevices(d.instance, &count, nullptr);
  std::vector<VkPhysicalDevice> adapters(count);
  if (r == VK_SUCCESS && count > 0) r = vkEnumeratePhysicalDevices(d.instance, &count, adapters.data());
  // VK_INCOMPLETE means adapters appeared between the two calls. Those already written are still
  // usable, so it is not treated as a failure, and the list is resized to the number returned.
  if (r != VK_SUCCESS && r != VK_INCOMPLETE) return std::unexpected(no_adapter(fmt::format("Vulkan: {}", vk_text(r))));
  adapters.resize(count);

  const VkPhysicalDeviceType wanted = power == PowerPreference::High  ? VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU
                                      : power == PowerPreference::Low ? VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU
                                                                      : VK_PHYSICAL_DEVICE_TYPE_MAX_ENUM;
  std::optional<std::size_t> chosen;
  std::string refused;
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    VkPhysicalDeviceProperties props;
    vkGetPhysicalDeviceProperties(adapters[i], &props);
    VkPhysicalDeviceVulkan13Features v13{};
    v13.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES;
    VkPhysicalDeviceFeatures2 features{};
    features.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
    features.pNext = &v13;
    // The 1.3 feature structure is only queried on adapters of that version. On older ones
    // dynamicRendering stays false from the zero initialisation.
    if (props.apiVersion >= VK_API_VERSION_1_3) vkGetPhysicalDeviceFeatures2(adapters[i], &features);
    if (props.apiVersion < VK_API_VERSION_1_3 || !v13.dynamicRendering) {
      // Each refusal overwrites the one before, so if nothing is chosen the message names the last
      // adapter rejected.
      refused = fmt::format("{} offers no Vulkan 1.3 dynamic rendering", props.deviceName);
      continue;
    }
    if (!graphics_family(adapters[i], surface)) {
      refused = fmt::format("{} has no queue that draws{}", props.deviceName, surface ? " on the window" : "");
      continue;
    }
    // The first usable adapter is taken as a fallback, then replaced once by the first of the
    // wanted type. With High and the order integrated, discrete A, discrete B, the choice goes
    // from integrated to A and stays there, because A already has the wanted type. d.properties
    // describes the current choice throughout.
    if (!chosen || (props.deviceType == wanted && d.properties.deviceType != wanted)) {
      chosen = i;
      d.properties = props;
    }
  }
  if (!chosen) return std::unexpected(no_adapter(refused.empty() ? "Vulkan: no device found" : refused));
  d.adapter = adapters[*chosen];
  // Dereferenced without a check because the loop accepted this adapter only after the same query
  // found a family.
  d.queue_family = *graphics_family(d.adapter, surface);
  d.adapter_name = d.properties.deviceName;
  vkGetPhysicalDeviceMemoryProperties(d.adapter, &d.memory);
  return {};
}

// The device request's limits, checked against what the card offers.
[[nodiscard]] std::expected<void, GpuError> check_limits(const DeviceContext& d) {
  const VkPhysicalDeviceLimits& l = d.properties.limits;
  struct Need {
    const char* name;
    std::uint64_t have, need;
  };
  const Need needs[] = {
      {"bound descriptor sets", l.maxBoundDescriptorSets, 4},
      {"uniform buffer range", l.maxUniformBufferRange, 16384},
      {"vertex input attributes", l.maxVertexInputAttributes, 16},
      {"vertex input bindings", l.maxVertexInputBindings, 8},
      {"vertex input binding stride", l.maxVertexInputBindingStride, 2048},
      {"colour attachments", l.maxColorAttachments, 4},
      {"sampled images per stage", l.maxPerStageDescriptorSampledImages, 16},
      {"samplers per stage", l.maxPerStageDescriptorSamplers, 16},
      {"dynamic uniform buffers", l.maxDescriptorSetUniformBuffersDynamic, 8},
  };
  for (const Need& n : needs) {
    if (n.have < n.need) {
      return std::unexpected(GpuError{GpuError::Kind::DeviceRefused,
                                      fmt::format("{} allows {} {} where {} are needed", d.adapter_name, n.have,
                                                  n.name, n.need)});
    }
  }
  return {};
}

// Requires choose_adapter to have filled the context. The swapchain extension is enabled only when
// there is a window to present to.
[[nodiscard]] std::expected<void, GpuError> create_device(DeviceContext& d, bool present) {
  if (auto ok = check_limits(d); !ok) return ok;
  const float priority = 1.0f;
  VkDeviceQueueCreateInfo queue{};
  queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
  queue.queueFamilyIndex = d.queue_family;
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;
  VkPhysicalDeviceVulkan13Features v13{};
  v13.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES;
  v13.dynamicRendering = VK_TRUE;
  // Out-of-range vertex fetches then read zeros instead of other memory.
  VkPhysicalDeviceFeatures offered{};
  vkGetPhysicalDeviceFeatures(d.adapter, &offered);
  VkPhysicalDeviceFeatures2 features{};
  features.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
  features.pNext = &v13;
  // Requested only where offered, since asking for an unsupported feature makes vkCreateDevice
  // fail.
  features.features.robustBufferAccess = offered.robustBufferAccess;
  const char* swapchain = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
  VkDeviceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
  // The features travel through pNext as VkPhysicalDeviceFeatures2, which is why pEnabledFeatures
  // stays null: Vulkan does not allow both.
  info.pNext = &features;
  info.queueCreateInfoCount = 1;
  info.pQueueCreateInfos = &queue;
  info.enabledExtensionCount = present ? 1 : 0;
  info.ppEnabledExtensionNames = present ? &swapchain : nullptr;
  if (VkResult r = vkCreateDevice(d.adapter, &info, nullptr, &d.device); r != VK_SUCCESS) {
    d.device = VK_NULL_HANDLE;
    return std::unexpected(GpuError{GpuError::Kind::DeviceRefused, vk_text(r)});
  }
  vkGetDeviceQueue(d.device, d.queue_family, 0, &d.queue);
  return {};
}

// Each early return drops the VulkanStart, which releases whatever had been made so far. On
// success the renderer is handed both the device and the surface.
[[nodiscard]] std::expected<std::unique_ptr<Renderer>, GpuError> start_vulkan(const std::shared_ptr<Window>& window,
                                                                              std::uint32_t width,
                                                                              std::uint32_t height,
                                                                              PowerPreference power) {
  VulkanStart start;
  DeviceContext& d = *start.device;
  if (auto ok = create_instance(d, window.get()); !ok) return std::unexpected(ok.error());
  if (window) {
    // The surface comes before the adapter choice, because an adapter only qualifies if one of its
    // queue families can present to this surface.
    auto surface = window->create_surface(d.instance);
    if (!surface) return std::unexpected(GpuError{GpuError::Kind::SurfaceFailed, text(surface.error())});
    start.surface = std::make_unique<WindowSurface>();
    start.surface->window = window;
    start.surface->instance = d.instance;
    start.surface->surface = *surface;
  }
  const VkSurfaceKHR surface = start.surface ? start.surface->surface : VK_NULL_HANDLE;
  if (auto ok = choose_adapter(d, surface, power); !ok) return std::unexpected(ok.error());
  if (auto ok = create_device(d, window != nullptr); !ok) return std::unexpected(ok.error());

  // Checked before a swapchain or renderer is made, so that an excessive size gives a message with
  // the actual numbers.
  if (auto refused = oversized_frame(window != nullptr, width, height, d.max_texture_side())) {
    return std::unexpected(*refused);
  }

  VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;
  if (start.surface) {
    WindowSurface& s = *start.surface;
    // From here the surface keeps the device alive, and its destructor will also clean up the
    // swapchain objects. Until now there were none to clean.
    s.device = start.device;
    std::uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(d.adapter, s.surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> offered(count);
    if (count) vkGetPhysicalDeviceSurfaceFormatsKHR(d.adapter, s.surface, &count, offered.data());
    std::vector<VkFormat> formats;
    for (const auto& f : offered) formats.push_back(f.format);
    const auto chosen = choose_surface_format(formats);
    VkSurfaceCapabilitiesKHR caps{};
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR(d.adapter, s.surface, &caps);
    const auto alpha = choose_alpha_mode(caps.supportedCompositeAlpha);
    if (!chosen || !alpha) {
      return std::unexpected(GpuError{GpuError::Kind::SurfaceFailed, "the card cannot present to it"});
    }
    format = *chosen;
    s.config.format = format;
    s.config.width = width;
    s.config.height = height;
    s.config.present_mode = VK_PRESENT_MODE_FIFO_KHR;
    // configure_surface asks for one image more than this, so three where the surface allows it.
    s.config.frame_latency = 2;
    s.config.alpha_mode = *alpha;
    // A zero-sized window stays unconfigured until it is resized.
    if (!configure_surface(s, d) && width > 0 && height > 0) {
      return std::unexpected(GpuError{GpuError::Kind::SurfaceFailed, "the swapchain could not be made"});
    }
  }
  return create_renderer(start.device, std::move(start.surface), format, width, height);
}

// A null window means headless. Each failure replaces the last error and the loop moves on, so the
// error returned comes from the final back end or attempt tried.
[[nodiscard]] std::expected<std::unique_ptr<Renderer>, GpuError> run_attempts(const std::shared_ptr<Window>& window,
                                                                              std::uint32_t width,
                                                                              std::uint32_t height) {
  GpuError last = no_adapter("no back end was tried");
  const PowerPreference power = power_setting();
  for (const BackendAttempt& attempt : backend_attempts(std::getenv(BACKEND_SETTING))) {
    // An attempt without back ends arises when the setting holds only unrecognised names. If at
    // least one name is known, the unknown ones are passed over without a message.
    if (attempt.backends.empty()) {
      last = no_adapter(
          fmt::format("{} names no back end of this program: {}", BACKEND_SETTING, shown_value(attempt.unknown)));
      continue;
    }
    for (Backend backend : attempt.backends) {
      switch (backend) {
        case Backend::Dx12:
          last = no_adapter("Direct3D 12 (dx12) is not available on this platform");
          break;
        case Backend::Gl: {
          auto renderer = start_gl(window, width, height);
          if (renderer) return renderer;
          last = renderer.error();
          break;
        }
        case Backend::Vulkan: {
          auto renderer = start_vulkan(window, width, height, power);
          if (renderer) return renderer;
          last = renderer.error();
          break;
        }
      }
    }
  }
  return std::unexpected(last);
}

}  // namespace

namespace {

// Each kind's prefix, in the order of the kinds.
constexpr std::array<std::string_view, 4> GPU_ERROR_PREFIXES{
    "no graphics card found: ",
    "cannot draw on the window: ",
    "the graphics card refused a device: ",
    "cannot read the frame back: ",
};
// The prefixes are looked up by the enum's numeric value. These checks stop the build if a kind is
// added without a prefix, or if ReadbackFailed is no longer the last kind.
static_assert(GPU_ERROR_PREFIXES.size() == GpuError::KIND_COUNT);
static_assert(static_cast<std::size_t>(GpuError::Kind::ReadbackFailed) + 1 == GpuError::KIND_COUNT);

}  // namespace

std::string text(const GpuError& error) {
  std::string out;
  const auto kind = static_cast<std::size_t>(error.kind);
  // A kind outside the table yields the bare cause instead of reading past the array.
  if (kind < GPU_ERROR_PREFIXES.size()) out += GPU_ERROR_PREFIXES[kind];
  out += error.cause;
  return out;
}

// Only Vulkan, Egl and ShaderNotCompiled put the detail into their text; the other named kinds
// have fixed wording and ignore it.
std::string text(const DeviceFailure& failure) {
  using Kind = DeviceFailure::Kind;
  switch (failure.kind) {
    case Kind::Vulkan:
    case Kind::Egl: return failure.detail;
    case Kind::ShaderNotCompiled: return fmt::format("the shader did not compile: {}", failure.detail);
    case Kind::ShaderNotLinked: return "the shader did not link";
    case Kind::NoPixelRoom: return "no room for its pixels";
    case Kind::TextureNotDrawable: return "it cannot be drawn into";
    case Kind::FrameTargetNotDrawable: return "OpenGL: the frame's target cannot be drawn into";
    case Kind::SampledTargetNotDrawable: return "OpenGL: the multisampled target cannot be drawn into";
    case Kind::NoDescriptorSet: return "no descriptor set could be allocated";
    case Kind::NoCommandBuffer: return "no command buffer";
    case Kind::NoMemoryKind: return "no memory of the kind needed";
  }
  return failure.detail;
}

// Returns nothing when the frame fits, and a side exactly equal to max_side does fit. The error
// kind depends on windowed so that the message gets the matching prefix.
std::optional<GpuError> oversized_frame(bool windowed, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t max_side) {
  if (width <= max_side && height <= max_side) return std::nullopt;
  return GpuError{windowed ? GpuError::Kind::SurfaceFailed : GpuError::Kind::DeviceRefused,
                  fmt::format("the {} of {} x {} pixels is larger than the graphics card's largest texture side of {}",
                              windowed ? "window" : "frame", width, height, max_side)};
}

std::string gpu_hint_line() {
  return fmt::format("hint: try another backend, {}=gl (or vulkan, dx12)", BACKEND_SETTING);
}

std::string_view backend_name(Backend backend) {
  switch (backend) {
    case Backend::Dx12: return "dx12";
    case Backend::Vulkan: return "vulkan";
    case Backend::Gl: return "gl";
  }
  return "";
}

// With no setting, or one made only of blanks and commas, each back end becomes an attempt of its
// own: dx12, vulkan, then gl. Otherwise there is a single attempt with the names in the order
// given. For example, "GL, foo, vulkan, gl" gives back ends gl and vulkan, with "foo" in unknown.
std::vector<BackendAttempt> backend_attempts(const char* setting) {
  const bool names_nothing =
      !setting || std::string_view(setting).find_first_not_of(" \t\n\v\f\r,") == std::string_view::npos;
  if (names_nothing) return {{{Backend::Dx12}, {}}, {{Backend::Vulkan}, {}}, {{Backend::Gl}, {}}};
  BackendAttempt attempt;
  std::string_view rest(setting);
  while (true) {
    const std::size_t comma = rest.find(',');
    // When no comma is left, comma is npos and substr takes the rest of the text.
    const std::string name = lower_trimmed(rest.substr(0, comma));
    std::optional<Backend> backend;
    if (name == "dx12") backend = Backend::Dx12;
    if (name == "vulkan") backend = Backend::Vulkan;
    if (name == "gl") backend = Backend::Gl;
    if (backend) {
      // A repeated name keeps its first position, so that no back end is started twice.
      if (std::find(attempt.backends.begin(), attempt.backends.end(), *backend) == attempt.backends.end()) {
        attempt.backends.push_back(*backend);
      }
    } else if (!name.empty()) {
      if (!attempt.unknown.empty()) attempt.unknown += ",";
      attempt.unknown += name;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {attempt};
}

std::string text(const PowerSettingError& error) {
  return fmt::format("{}={} is not low, high or none; no preference is used", POWER_SETTING,
                     shown_value(error.value));
}

// Unset, blank and "none" all mean no preference. The error carries the setting as it was typed,
// not the trimmed lowercase form, so the warning shows what the user wrote.
std::expected<PowerPreference, PowerSettingError> power_preference(const char* setting) {
  if (!setting) return PowerPreference::None;
  const std::string value = lower_trimmed(setting);
  if (value.empty() || value == "none") return PowerPreference::None;
  if (value == "low") return PowerPreference::Low;
  if (value == "high") return PowerPreference::High;
  return std::unexpected(PowerSettingError{setting});
}

// The device must be idle before it is destroyed, and must be gone before its instance. Either
// handle may be null when start-up stopped early.
DeviceContext::~DeviceContext() {
  if (device) {
    vkDeviceWaitIdle(device);
    vkDestroyDevice(device, nullptr);
  }
  if (instance) vkDestroyInstance(instance, nullptr);
}

// Finds the lowest memory type that type_bits permits and that has all the requested flags; extra
// flags do no harm. With type_bits 0b0110, type 0 is skipped, and type 2 is returned if type 1
// lacks a flag. The memory table is filled by choose_adapter.
std::expected<std::uint32_t, DeviceFailure> DeviceContext::memory_type(std::uint32_t type_bits,
                                                                       VkMemoryPropertyFlags flags) const {
  for (std::uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
    if ((type_bits & (1u << i)) && (memory.memoryTypes[i].propertyFlags & flags) == flags) return i;
  }
  return std::unexpected(DeviceFailure{DeviceFailure::Kind::NoMemoryKind, {}});
}

// The caller must have made the device idle first, since nothing here waits. Views go before the
// swapchain that owns their images; the images themselves are only forgotten, because destroying
// the swapchain frees them. Calling it again is harmless, as everything is cleared.
void WindowSurface::release_swapchain() {
  if (!device) return;
  VkDevice d = device->device;
  for (VkImageView v : views) vkDestroyImageView(d, v, nullptr);
  for (VkSemaphore s : presented) vkDestroySemaphore(d, s, nullptr);
  views.clear();
  presented.clear();
  images.clear();
  if (swapchain) vkDestroySwapchainKHR(d, swapchain, nullptr);
  swapchain = VK_NULL_HANDLE;
}

// The swapchain has to go before the surface it was made for. The shared device reference is a
// member, so it is dropped after this body and the instance is still alive for the last call.
WindowSurface::~WindowSurface() {
  if (device) {
    vkDeviceWaitIdle(device->device);
    release_swapchain();
    if (acquired) vkDestroySemaphore(device->device, acquired, nullptr);
  }
  if (surface) vkDestroySurfaceKHR(instance, surface, nullptr);
}

// Prefers 8-bit UNORM, BGRA before RGBA, wherever they stand in the list. Failing those it takes
// the first format that is not in the sRGB list below, and if there is none, the first one
// offered. Only an empty list gives nothing.
std::optional<VkFormat> choose_surface_format(const std::vector<VkFormat>& offered) {
  if (offered.empty()) return std::nullopt;
  for (VkFormat wanted : {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM}) {
    if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) return wanted;
  }
  // An sRGB format makes the hardware encode colours on write, so such formats are left as the
  // last resort.
  auto gamma_encoded = [](VkFormat f) {
    switch (f) {
      case VK_FORMAT_R8G8B8A8_SRGB:
      case VK_FORMAT_B8G8R8A8_SRGB:
      case VK_FORMAT_BC1_RGB_SRGB_BLOCK:
      case VK_FORMAT_BC1_RGBA_SRGB_BLOCK:
      case VK_FORMAT_BC2_SRGB_BLOCK:
      case VK_FORMAT_BC3_SRGB_BLOCK:
      case VK_FORMAT_BC7_SRGB_BLOCK:
      case VK_FORMAT_ETC2_R8G8B8_SRGB_BLOCK:
      case VK_FORMAT_ETC2_R8G8B8A1_SRGB_BLOCK:
      case VK_FORMAT_ETC2_R8G8B8A8_SRGB_BLOCK:
      case VK_FORMAT_ASTC_4x4_SRGB_BLOCK:
      case VK_FORMAT_ASTC_5x4_SRGB_BLOCK:
      case VK_FORMAT_ASTC_5x5_SRGB_BLOCK:
      case VK_FORMAT_ASTC_6x5_SRGB_BLOCK:
      case VK_FORMAT_ASTC_6x6_SRGB_BLOCK:
      case VK_FORMAT_ASTC_8x5_SRGB_BLOCK:
      case VK_FORMAT_ASTC_8x6_SRGB_BLOCK:
      case VK_FORMAT_ASTC_8x8_SRGB_BLOCK:
      case VK_FORMAT_ASTC_10x5_SRGB_BLOCK:
      case VK_FORMAT_ASTC_10x6_SRGB_BLOCK:
      case VK_FORMAT_ASTC_10x8_SRGB_BLOCK:
      case VK_FORMAT_ASTC_10x10_SRGB_BLOCK:
      case VK_FORMAT_ASTC_12x10_SRGB_BLOCK:
      case VK_FORMAT_ASTC_12x12_SRGB_BLOCK: return true;
      default: return false;
    }
  };
  for (VkFormat f : offered) {
    if (!gamma_encoded(f)) return f;
  }
  return offered.front();
}

// Opaque comes first because it keeps the frame's alpha from affecting how the window is
// composited. The others are tried in the order written.
std::optional<VkCompositeAlphaFlagBitsKHR> choose_alpha_mode(VkCompositeAlphaFlagsKHR offered) {
  if (offered & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) return VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
  for (auto bit : {VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR, VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR,
                   VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR}) {
    if (offered & bit) return bit;
  }
  return std::nullopt;
}

namespace {

// Shared by the fit check and the swapchain's creation, so that the size is tested for the same
// usage the images will have.
constexpr VkImageUsageFlags SWAPCHAIN_USAGE = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;

}  // namespace

// Returns true only when a new swapchain is in place. On false, the surface may hold its old
// swapchain (zero size or a failed query) or none at all (too large, lost or failed creation), so
// callers have to check.
bool configure_surface(WindowSurface& s, const DeviceContext& d) {
  s.past_limits = false;
  if (s.config.width == 0 || s.config.height == 0) return false;
  // The old swapchain, its views and semaphores may be destroyed below, and frames still in flight
  // could be using them.
  vkDeviceWaitIdle(d.device);
  if (s.surface_lost && s.window) {
    // A surface may not be destroyed while a swapchain made for it exists. If no new surface can
    // be had, surface_lost stays set and the next call tries again; destroying the null handle
    // then does nothing.
    s.release_swapchain();
    vkDestroySurfaceKHR(s.instance, s.surface, nullptr);
    s.surface = VK_NULL_HANDLE;
    auto fresh = s.window->create_surface(s.instance);
    if (!fresh) return false;
    s.surface = *fresh;
    s.surface_lost = false;
  }
  if (!s.acquired) {
    VkSemaphoreCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    if (vkCreateSemaphore(d.device, &info, nullptr, &s.acquired) != VK_SUCCESS) return false;
  }
  VkSurfaceCapabilitiesKHR caps{};
  if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(d.adapter, s.surface, &caps) != VK_SUCCESS) return false;
  VkExtent2D extent{s.config.width, s.config.height};
  // 0xFFFFFFFF is Vulkan's way of saying that the swapchain decides the window's size, so the
  // configured size is kept. Any other value is the surface's actual size and takes precedence.
  if (caps.currentExtent.width != 0xFFFFFFFFu) extent = caps.currentExtent;
  extent.width = std::clamp(extent.width, caps.minImageExtent.width, caps.maxImageExtent.width);
  extent.height = std::clamp(extent.height, caps.minImageExtent.height, caps.maxImageExtent.height);
  // A minimised window can report a zero extent, for which no swapchain can be made.
  if (extent.width == 0 || extent.height == 0) return false;
  // Some window systems report the window's own size as the largest extent,
  // past what the card can make images of: no swapchain until it fits again.
  if (!image_fits(d, extent.width, extent.height, s.config.format, 1, SWAPCHAIN_USAGE)) {
    s.release_swapchain();
    s.past_limits = true;
    return false;
  }

  // With a latency of 2 and a minimum of 2, max(2, 3) asks for three images. A maxImageCount of 0
  // means no upper limit, so the cap applies only when it is positive; a cap of 2 would bring the
  // three down to two.
  std::uint32_t images = std::max(caps.minImageCount, s.config.frame_latency + 1);
  if (caps.maxImageCount > 0) images = std::min(images, caps.maxImageCount);
  VkSwapchainCreateInfoKHR info{};
  info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
  info.surface = s.surface;
  info.minImageCount = images;
  info.imageFormat = s.config.format;
  info.imageColorSpace = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
  info.imageExtent = extent;
  info.imageArrayLayers = 1;
  info.imageUsage = SWAPCHAIN_USAGE;
  info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.preTransform = caps.currentTransform;
  info.compositeAlpha = s.config.alpha_mode;
  info.presentMode = s.config.present_mode;
  info.clipped = VK_TRUE;
  // Passing the old swapchain retires it even if the creation fails. The handle is null on the
  // first call and after a lost surface was replaced.
  info.oldSwapchain = s.swapchain;
  VkSwapchainKHR fresh = VK_NULL_HANDLE;
  const VkResult made = vkCreateSwapchainKHR(d.device, &info, nullptr, &fresh);
  // Comes after the create call, which still needs the old handle, and before the result is
  // checked, because a retired swapchain is of no use either way.
  s.release_swapchain();
  if (made != VK_SUCCESS) {
    // Remembered so that the next call replaces the surface before trying again.
    if (made == VK_ERROR_SURFACE_LOST_KHR) s.surface_lost = true;
    return false;
  }
  s.swapchain = fresh;
  s.extent = extent;
  ++s.configurations;
  std::uint32_t count = 0;
  vkGetSwapchainImagesKHR(d.device, fresh, &count, nullptr);
  // Resized from the count Vulkan reports, because minImageCount is only a minimum and the driver
  // may create more.
  s.images.resize(count);
  vkGetSwapchainImagesKHR(d.device, fresh, &count, s.images.data());
  // Each image gets one view and one semaphore, pushed in step, so an image's index also finds its
  // entry in views and presented.
  for (VkImage image : s.images) {
    VkImageViewCreateInfo view{};
    view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view.image = image;
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = s.config.format;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    VkImageView v = VK_NULL_HANDLE;
    vkCreateImageView(d.device, &view, nullptr, &v);
    s.views.push_back(v);
    VkSemaphoreCreateInfo sem{};
    sem.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    VkSemaphore done = VK_NULL_HANDLE;
    vkCreateSemaphore(d.device, &sem, nullptr, &done);
    s.presented.push_back(done);
  }
  return true;
}

std::expected<std::unique_ptr<Renderer>, GpuError> start_gpu_headless(std::uint32_t width, std::uint32_t height) {
  return run_attempts(nullptr, width, height);
}

PendingGpu::PendingGpu() = default;
PendingGpu::~PendingGpu() = default;
// Hands over the stored value and leaves Empty behind, so a result can be taken only once and
// is_empty is true afterwards.
PendingGpu::Value PendingGpu::take() { return std::exchange(value_, Empty{}); }
void PendingGpu::store(Value value) { value_ = std::move(value); }
bool PendingGpu::is_empty() const { return std::holds_alternative<Empty>(value_); }

// Runs all attempts before returning and reports only through pending, which must not be null. A
// failure is stored as finished text, so the receiver does not need the GpuError.
void start_gpu(std::shared_ptr<Window> window, std::uint32_t width, std::uint32_t height,
               const std::shared_ptr<PendingGpu>& pending) {
  auto renderer = run_attempts(window, width, height);
  if (renderer) {
    pending->store(PendingGpu::Ready{std::move(*renderer)});
  } else {
    pending->store(PendingGpu::Failed{text(renderer.error())});
  }
}

}  // namespace dm::gpu
