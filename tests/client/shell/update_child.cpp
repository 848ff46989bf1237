// The program's start-up and frames without a window, for the update tests:
// the process starts itself again with its libraries bound, and the App is
// built from its arguments, exactly as the program does both, except that
// releases are checked against a key the test made (DM_TEST_RELEASE_KEY, 64
// hex digits). Frames run until one quits or
// DM_TEST_SECONDS pass.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "client/platform/bound_start.hpp"
#include "client/platform/standard_streams.hpp"
#include "client/shell/app.hpp"
#include "client/shell/options.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::optional<dm::client::ReleaseKey> key_from(const char* hex) {
  if (hex == nullptr || std::string_view(hex).size() != 64) return std::nullopt;
  dm::client::ReleaseKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    const std::string pair(hex + 2 * i, 2);
    char* end = nullptr;
    key[i] = static_cast<std::uint8_t>(std::strtoul(pair.c_str(), &end, 16));
    if (end != pair.c_str() + 2) return std::nullopt;
  }
  return key;
}

int run() {
  using namespace dm::client;
  const auto key = key_from(std::getenv("DM_TEST_RELEASE_KEY"));
  if (!key) return 4;
  const char* seconds_text = std::getenv("DM_TEST_SECONDS");
  const double seconds = seconds_text ? std::atof(seconds_text) : 20.0;
  App app = build_app_from(collect_args(), *key);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const double time = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (time >= seconds) return 3;
    FrameInput input;
    input.time = time;
    input.frame_time = 1.0f / 60;
    input.width = 1280;
    input.height = 720;
    const FrameOutcome outcome = run_app_frame(app, input);
    if (const auto* quit = std::get_if<Quit>(&outcome)) return quit->code;
    (void)dm::shapes::take_texture_requests();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  dm::client::open_closed_standard_streams();
  dm::client::record_process_args(argc, argv);
  dm::client::start_with_libraries_bound();
  const int code = run();
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::quick_exit(code);
}
