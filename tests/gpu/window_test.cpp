#include "gpu/window.hpp"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "gpu/passes.hpp"
#include "gpu_support.hpp"
#include "icon/icon.hpp"
#include "scene.hpp"
#include "support/skip_or_fail.hpp"
#include "support/vulkan_validation.hpp"

// X11 last: its macros would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool

extern char** environ;

namespace dm::gpu {
namespace {

TEST(WindowErrors, EachKindHasItsLine) {
  const std::pair<WindowSystemError, std::string_view> refusals[] = {
      {{WindowSystemError::Kind::NotReopened, "Could not create GLX context"}, "Could not create GLX context"},
      {{WindowSystemError::Kind::NoExtensionList, "No Vulkan support"}, "No Vulkan support"},
      {{WindowSystemError::Kind::NoSurface, "vkCreateXlibSurfaceKHR failed"}, "vkCreateXlibSurfaceKHR failed"},
  };
  for (const auto& [error, want] : refusals) EXPECT_EQ(text(error), want);
  const std::pair<WindowError, std::string_view> windows[] = {
      {{WindowError::Kind::NoVideo, "No available video device"},
       "cannot open the window: No available video device"},
      {{WindowError::Kind::NotOpened, "Couldn't find matching GLX visual"},
       "cannot open the window: Couldn't find matching GLX visual"},
  };
  for (const auto& [error, want] : windows) EXPECT_EQ(text(error), want);
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    if (std::filesystem::exists(std::filesystem::path(rest.substr(0, colon)) / program)) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// A private X server on a display it picks itself, so that tests running
// side by side never race for one.
class Xvfb {
 public:
  bool start() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may itself be descriptor 3: close it before the copy.
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    // Without -noreset the server starts itself over each time its last
    // client goes, as every case's SDL_Quit makes it, and a window the next
    // case opens meanwhile finds no display ("x11 not available").
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(pipe_fds[0]);
      return false;
    }
    // The server writes its display number and a line end once it is ready.
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) {
      stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~Xvfb() { stop(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!on_path("Xvfb")) return;
    server_ = new Xvfb;
    if (!server_->start()) {
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!on_path("Xvfb")) DM_SKIP_OR_FAIL("Xvfb is not installed");
    ASSERT_NE(server_, nullptr) << "Xvfb did not start";
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DUNMARSH_GPU_BACKEND", "vulkan", 1);
    testing::use_lavapipe();
  }
  void TearDown() override { SDL_Quit(); }

  // The window; one that does not open fails the test with the reason.
  static std::shared_ptr<Window> open(std::uint32_t w, std::uint32_t h) {
    WindowSettings settings{"Dunmarsh Online", w, h, std::pair{10, 20}, true, false};
    auto window = open_window(settings);
    if (!window) {
      ADD_FAILURE() << text(window.error());
      return nullptr;
    }
    return *window;
  }

  // The windowed start's renderer; a failed start fails the test.
  static std::unique_ptr<Renderer> start_on(const std::shared_ptr<Window>& window, std::uint32_t w, std::uint32_t h) {
    auto pending = std::make_shared<PendingGpu>();
    start_gpu(window, w, h, pending);
    auto value = pending->take();
    if (auto* failed = std::get_if<PendingGpu::Failed>(&value)) {
      ADD_FAILURE() << failed->text;
      return nullptr;
    }
    auto* ready = std::get_if<PendingGpu::Ready>(&value);
    if (!ready) ADD_FAILURE() << "the start stored nothing";
    return ready ? std::move(ready->renderer) : nullptr;
  }

  static void point_vulkan_at(const char* driver) {
    setenv("VK_DRIVER_FILES", driver, 1);
    setenv("VK_ICD_FILENAMES", driver, 1);
  }

  static Xvfb* server_;
};
Xvfb* WindowTest::server_ = nullptr;

struct X11Window {
  Display* display;
  ::Window id;
};

X11Window x11_of(const Window& window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  SDL_GetWindowWMInfo(window.sdl(), &wm);
  return {wm.info.x11.display, wm.info.x11.window};
}

// The window's _NET_WM_ICON value, each entry masked to 32 bits.
std::vector<unsigned long> icon_property(const Window& window) {
  const X11Window x = x11_of(window);
  const Atom property = XInternAtom(x.display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.display, x.id, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success ||
      !data) {
    return {};
  }
  std::vector<unsigned long> value(reinterpret_cast<unsigned long*>(data),
                                   reinterpret_cast<unsigned long*>(data) + count);
  XFree(data);
  for (auto& v : value) v &= 0xffffffffu;
  return value;
}

// What the X server shows at a window pixel, as 0xRRGGBB.
unsigned long shown_at(const Window& window, int px, int py) {
  const X11Window x = x11_of(window);
  XSync(x.display, False);
  XImage* image = XGetImage(x.display, x.id, px, py, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0ul;
  const unsigned long value = XGetPixel(image, 0, 0) & 0xffffffu;
  XDestroyImage(image);
  return value;
}

// Whether the pixel shows `colour` (0xRRGGBB) within a generous time: a
// presented frame reaches the X server through the driver's own queue, which
// lags on a loaded machine. Names what it showed last when it does not.
::testing::AssertionResult shows(const Window& window, int px, int py, unsigned long colour) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  unsigned long seen = shown_at(window, px, py);
  while (seen != colour && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = shown_at(window, px, py);
  }
  if (seen == colour) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << px << ", " << py << ") shows " << std::hex << "0x" << seen
                                       << ", not 0x" << colour;
}

// How many windows below the root carry `title`.
int windows_titled(Display* display, ::Window under, const std::string& title) {
  int found = 0;
  char* name = nullptr;
  if (XFetchName(display, under, &name) && name) {
    found += title == name;
    XFree(name);
  }
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) found += windows_titled(display, children[i], title);
  if (children) XFree(children);
  return found;
}

TEST_F(WindowTest, OpensWithItsTitleAndBothIconSizes) {
  auto window = open(320, 200);
  ASSERT_TRUE(window);
  EXPECT_STREQ(SDL_GetWindowTitle(window->sdl()), "Dunmarsh Online");
  EXPECT_EQ(window->inner_size(), (std::pair<std::uint32_t, std::uint32_t>{320, 200}));

  const std::vector<unsigned long> value = icon_property(*window);
  const auto expected = net_wm_icon_value({icon::rasterise_icon(32), icon::rasterise_icon(64)}, {32, 64});
  ASSERT_EQ(value.size(), 2 + 32 * 32 + 2 + 64 * 64);
  EXPECT_EQ(value[0], 32u);
  EXPECT_EQ(value[2 + 32 * 32], 64u);
  EXPECT_EQ(value, expected);
  // (32, 8) of the 64-pixel icon is the rim light, opaque: 0xffb9874c.
  EXPECT_EQ(value[2 + 32 * 32 + 2 + 8 * 64 + 32], 0xffb9874cu);
}

TEST_F(WindowTest, PresentsFramesAndSurvivesResizesAndBadSurfaces) {
  auto window = open(320, 200);
  ASSERT_TRUE(window);
  auto pending = std::make_shared<PendingGpu>();
  const auto [w, h] = window->inner_size();
  start_gpu(window, w, h, pending);
  auto value = pending->take();
  EXPECT_TRUE(pending->is_empty());
  if (auto* failed = std::get_if<PendingGpu::Failed>(&value)) FAIL() << failed->text;
  ASSERT_TRUE(std::holds_alternative<PendingGpu::Ready>(value));
  Renderer& r = *std::get<PendingGpu::Ready>(value).renderer;
  ASSERT_TRUE(testing::vk(r).surface);
  EXPECT_EQ(testing::vk(r).format, VK_FORMAT_B8G8R8A8_UNORM);

  auto frame_of = [&](std::uint32_t fw, std::uint32_t fh) {
    shapes::ShapeList list;
    testing::set_target(list, 0, 0, static_cast<float>(fw), static_cast<float>(fh));
    testing::clear(list, {27, 30, 35, 255});
    testing::add_quad(list, 0, 0, fw / 2.0f, static_cast<float>(fh), {200, 100, 50, 255});
    return list;
  };
  auto present = [&](const shapes::ShapeList& list) {
    auto result = render_frame(r, list, {}, false);
    ASSERT_TRUE(result) << gpu::text(result.error());
    EXPECT_FALSE(result->has_value());
  };

  for (int i = 0; i < 3; ++i) present(frame_of(320, 200));
  EXPECT_TRUE(shows(*window, 20, 100, 0xc86432u));
  EXPECT_TRUE(shows(*window, 300, 100, 0x1b1e23u));

  // A capture in a window is drawn offscreen, in RGBA order, and the window
  // keeps showing the frame before it.
  shapes::ShapeList other;
  testing::set_target(other, 0, 0, 320, 200);
  testing::clear(other, {0, 0, 255, 255});
  auto captured = render_frame(r, other, {}, true);
  ASSERT_TRUE(captured && captured->has_value());
  EXPECT_EQ((*captured)->width, 320u);
  EXPECT_EQ((*captured)->pixels[0], 0u);
  EXPECT_EQ((*captured)->pixels[2], 255u);
  EXPECT_TRUE(shows(*window, 20, 100, 0xc86432u));

  // Growing the window: the shell hands the new size on.
  SDL_SetWindowSize(window->sdl(), 400, 260);
  SDL_PumpEvents();
  const auto [nw, nh] = window->inner_size();
  ASSERT_EQ(nw, 400u);
  ASSERT_TRUE(resize_renderer(r, nw, nh));
  EXPECT_EQ(testing::vk(r).surface->extent.width, 400u);
  for (int i = 0; i < 2; ++i) present(frame_of(400, 260));
  EXPECT_TRUE(shows(*window, 190, 250, 0xc86432u));
  EXPECT_TRUE(shows(*window, 390, 250, 0x1b1e23u));

  // An outdated or lost surface is configured again and the frame skipped.
  for (VkResult status : {VK_ERROR_OUT_OF_DATE_KHR, VK_ERROR_SURFACE_LOST_KHR}) {
    const std::uint64_t before = testing::vk(r).surface->configurations;
    testing::vk(r).surface->inject_acquire = status;
    present(frame_of(400, 260));
    EXPECT_EQ(testing::vk(r).surface->configurations, before + 1) << status;
    EXPECT_NE(testing::vk(r).surface->swapchain, VK_NULL_HANDLE) << status;
    present(frame_of(400, 260));
  }

  // Three suboptimal frames configure the surface once, after the first.
  std::vector<std::uint64_t> counts;
  for (int i = 0; i < 3; ++i) {
    counts.push_back(testing::vk(r).surface->configurations);
    testing::vk(r).surface->inject_acquire = VK_SUBOPTIMAL_KHR;
    present(frame_of(400, 260));
  }
  counts.push_back(testing::vk(r).surface->configurations);
  EXPECT_EQ(counts[1], counts[0] + 1);
  EXPECT_EQ(counts[2], counts[1]);
  EXPECT_EQ(counts[3], counts[2]);
  present(frame_of(400, 260));  // a good frame re-arms it
  testing::vk(r).surface->inject_acquire = VK_SUBOPTIMAL_KHR;
  present(frame_of(400, 260));
  EXPECT_EQ(testing::vk(r).surface->configurations, counts[3] + 1);
  EXPECT_TRUE(shows(*window, 190, 250, 0xc86432u));
}

// No Vulkan driver: the window opens for OpenGL and the start falls back to
// it, showing frames the right way up and capturing without showing.
TEST_F(WindowTest, WithoutVulkanTheWindowDrawsThroughOpenGl) {
  point_vulkan_at("/nonexistent.json");
  unsetenv("DUNMARSH_GPU_BACKEND");
  testing::use_llvmpipe();
  auto window = open(320, 200);
  testing::use_lavapipe();
  ASSERT_TRUE(window);
  auto renderer = start_on(window, 320, 200);
  ASSERT_TRUE(renderer);
  Renderer& r = *renderer;
  ASSERT_EQ(r.backend_label(), "Gl");
  auto frame_of = [](std::uint32_t fw, std::uint32_t fh) {
    shapes::ShapeList list;
    testing::set_target(list, 0, 0, static_cast<float>(fw), static_cast<float>(fh));
    testing::clear(list, {27, 30, 35, 255});
    testing::add_quad(list, 0, 0, static_cast<float>(fw), fh / 4.0f, {200, 100, 50, 255});
    return list;
  };
  for (int i = 0; i < 2; ++i) {
    auto result = render_frame(r, frame_of(320, 200), {}, false);
    ASSERT_TRUE(result && !result->has_value());
  }
  EXPECT_TRUE(shows(*window, 100, 10, 0xc86432u));
  EXPECT_TRUE(shows(*window, 100, 190, 0x1b1e23u));

  shapes::ShapeList other;
  testing::clear(other, {0, 0, 255, 255});
  auto captured = render_frame(r, other, {}, true);
  ASSERT_TRUE(captured && captured->has_value());
  EXPECT_EQ((*captured)->pixels[2], 255u);
  EXPECT_TRUE(shows(*window, 100, 10, 0xc86432u));

  SDL_SetWindowSize(window->sdl(), 400, 260);
  SDL_PumpEvents();
  ASSERT_TRUE(resize_renderer(r, 400, 260));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(render_frame(r, frame_of(400, 260), {}, false));
  EXPECT_TRUE(shows(*window, 390, 10, 0xc86432u));
  EXPECT_TRUE(shows(*window, 390, 250, 0x1b1e23u));
}

// A window opened for Vulkan whose Vulkan start then fails, or on which
// OpenGL is asked for, is opened again for OpenGL: same title, size and
// icons, the old window gone, frames shown the right way up.
TEST_F(WindowTest, AVulkanWindowIsReopenedForOpenGl) {
  const char* no_driver = "/nonexistent.json";
  const char* no_card = "/usr/share/vulkan/icd.d/radeon_icd.x86_64.json";
  struct Case {
    const char* name;
    const char* driver_before;  // null: lavapipe
    const char* driver_after;   // set once the window is open; null: unchanged
    const char* backend;        // null: the default attempts
  };
  const Case cases[] = {
      {"no driver once the window is open", nullptr, no_driver, nullptr},
      {"a driver without its card", no_card, nullptr, nullptr},
      {"OpenGL asked for", nullptr, nullptr, "gl"},
  };
  testing::use_llvmpipe();
  const auto icons = net_wm_icon_value({icon::rasterise_icon(32), icon::rasterise_icon(64)}, {32, 64});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.driver_before && !std::filesystem::exists(c.driver_before)) continue;
    testing::use_lavapipe();
    if (c.driver_before) point_vulkan_at(c.driver_before);
    if (c.backend) {
      setenv("DUNMARSH_GPU_BACKEND", c.backend, 1);
    } else {
      unsetenv("DUNMARSH_GPU_BACKEND");
    }
    auto window = open(320, 200);
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->opened_for_opengl());
    if (c.driver_after) point_vulkan_at(c.driver_after);
    auto renderer = start_on(window, 320, 200);
    ASSERT_TRUE(renderer);
    Renderer& r = *renderer;
    ASSERT_EQ(r.backend_label(), "Gl");
    EXPECT_TRUE(window->opened_for_opengl());
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdl()), "Dunmarsh Online");
    EXPECT_EQ(window->inner_size(), (std::pair<std::uint32_t, std::uint32_t>{320, 200}));
    EXPECT_EQ(icon_property(*window), icons);
    const X11Window x = x11_of(*window);
    XSync(x.display, False);
    EXPECT_EQ(windows_titled(x.display, DefaultRootWindow(x.display), "Dunmarsh Online"), 1);

    shapes::ShapeList list;
    testing::set_target(list, 0, 0, 320, 200);
    testing::clear(list, {27, 30, 35, 255});
    testing::add_quad(list, 0, 0, 320, 50, {200, 100, 50, 255});
    for (int i = 0; i < 2; ++i) {
      auto result = render_frame(r, list, {}, false);
      ASSERT_TRUE(result && !result->has_value());
    }
    EXPECT_TRUE(shows(*window, 100, 10, 0xc86432u));
    EXPECT_TRUE(shows(*window, 100, 190, 0x1b1e23u));
  }
}

TEST_F(WindowTest, WindowLargerThanTheLargestTextureIsRefused) {
  auto window = open(64, 64);
  ASSERT_TRUE(window);
  auto pending = std::make_shared<PendingGpu>();
  start_gpu(window, 100000, 64, pending);
  auto value = pending->take();
  ASSERT_TRUE(std::holds_alternative<PendingGpu::Failed>(value));
  EXPECT_TRUE(std::get<PendingGpu::Failed>(value).text.starts_with("cannot draw on the window: the window of 100000 x 64"))
      << std::get<PendingGpu::Failed>(value).text;
}

// The window resized past the card's largest side and back, under Vulkan's
// validation layer where it is installed: while it is too large the resize
// is refused with the warning, no swapchain is made and frames are skipped;
// once it fits again frames are shown at its new size. A size within the
// side but whose multisampled target needs more than the card's memory heap
// is skipped too, without asking for that image. The renderer says while it
// is past the limits, for the window loop to pace its frames, and the layer
// has no error or warning.
TEST_F(WindowTest, AWindowPastTheCardsLimitsSkipsFramesUntilItFitsAgain) {
  if (!test::validation_layer_installed() && test::under_ci()) {
    FAIL() << "missing under CI (install it in scripts/setup): Vulkan's validation layer";
  }
  const auto dir = std::filesystem::temp_directory_path() / ("dunmarsh-validation-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const test::ValidationLog validation(dir);
  const auto environment = validation.environment();
  if (test::validation_layer_installed()) {
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  }
  auto window = open(320, 200);
  ASSERT_TRUE(window);
  auto renderer = start_on(window, 320, 200);
  for (const auto& [name, value] : environment) unsetenv(name.c_str());
  ASSERT_TRUE(renderer);
  Renderer& r = *renderer;
  WindowSurface& surface = *testing::vk(r).surface;
  const std::uint32_t max = r.max_texture_side();
  // Past the heap with four samples of four bytes, within the largest side.
  const VkPhysicalDeviceMemoryProperties& memory = testing::vk(r).device->memory;
  const std::uint64_t heap = memory.memoryHeaps[memory.memoryTypes[0].heapIndex].size;
  const auto past_heap = static_cast<std::uint32_t>(std::min<std::uint64_t>(heap / (16ull * max) + 64, max));
  ASSERT_GT(4ull * testing::vk(r).sample_count * max * past_heap, heap) << "the card's heap holds any window";

  struct Step {
    std::uint32_t width, height;
    bool shown;
  };
  const Step steps[] = {
      {30000, 20000, false}, {400, 260, true},      {max + 1, 260, false},       {400, max + 1, false},
      {320, 200, true},      {max, past_heap, false}, {max, max, false},     {30000, 20000, false},
      {360, 240, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(fmt::format("{} x {}", step.width, step.height));
    SDL_SetWindowSize(window->sdl(), static_cast<int>(step.width), static_cast<int>(step.height));
    SDL_PumpEvents();
    const auto [w, h] = window->inner_size();
    ASSERT_EQ(w, step.width);
    ASSERT_EQ(h, step.height);
    const auto resized = resize_renderer(r, w, h);
    const bool fits = w <= max && h <= max;
    ASSERT_EQ(resized.has_value(), fits);
    if (!fits) {
      EXPECT_EQ(fmt::format("warning: {}", resized.error()),
                fmt::format("warning: the window of {} x {} pixels is larger than the graphics card's largest "
                            "texture side of {}",
                            w, h, max));
    }
    const std::uint64_t shown_before = surface.frames_shown;
    for (int i = 0; i < 3; ++i) {
      shapes::ShapeList list;
      testing::set_target(list, 0, 0, static_cast<float>(r.width()), static_cast<float>(r.height()));
      testing::clear(list, {27, 30, 35, 255});
      testing::add_quad(list, 0, 0, static_cast<float>(r.width()), static_cast<float>(r.height()), {200, 100, 50, 255});
      auto result = render_frame(r, list, {}, false);
      ASSERT_TRUE(result) << gpu::text(result.error());
    }
    EXPECT_EQ(r.window_past_limits(), !step.shown);
    EXPECT_LE(surface.extent.width, max);
    EXPECT_LE(surface.extent.height, max);
    if (step.shown) {
      EXPECT_EQ(surface.frames_shown, shown_before + 3);
      EXPECT_EQ(surface.extent.width, w);
      EXPECT_TRUE(shows(*window, static_cast<int>(w) - 5, static_cast<int>(h) - 5, 0xc86432u));
    } else {
      EXPECT_EQ(surface.frames_shown, shown_before);
    }
  }
  renderer.reset();
  if (test::validation_layer_installed()) {
    EXPECT_TRUE(validation.written()) << "the validation layer never ran";
  }
  for (const std::string& line : validation.errors_and_warnings()) ADD_FAILURE() << line;
  std::filesystem::remove_all(dir);
}

// Both refusals are named: the Vulkan window's, then the OpenGL one's.
TEST(OpenWindow, FailureIsAnErrorWithTheWindowLayersReason) {
  // SDL's dummy video driver has neither Vulkan nor OpenGL windows.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::testing::internal::CaptureStderr();
  auto window = open_window(WindowSettings{"Dunmarsh Online", 64, 64, std::nullopt, true, false});
  const std::string err = ::testing::internal::GetCapturedStderr();
  SDL_Quit();
  ASSERT_FALSE(window);
  EXPECT_EQ(err, "");
  const std::string text = gpu::text(window.error());
  EXPECT_TRUE(text.starts_with("cannot open the window: Vulkan: ")) << text;
  const std::size_t opengl = text.find("; OpenGL: ");
  ASSERT_NE(opengl, std::string::npos) << text;
  EXPECT_GT(opengl, std::string_view("cannot open the window: Vulkan: ").size()) << text;
  EXPECT_GT(text.size(), opengl + std::string_view("; OpenGL: ").size()) << text;
}

}  // namespace
}  // namespace dm::gpu
