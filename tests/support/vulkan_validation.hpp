#pragma once
// Vulkan's validation layer for the runs of a test, in this process or in a
// child: what to put in the environment, and the errors and warnings it
// reported, read from the file the layer writes them to.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dm::test {

inline constexpr const char* VALIDATION_LAYER = "VK_LAYER_KHRONOS_validation";
inline constexpr const char* VALIDATION_MANIFEST = "/usr/share/vulkan/explicit_layer.d/VkLayer_khronos_validation.json";

inline bool validation_layer_installed() { return std::filesystem::exists(VALIDATION_MANIFEST); }

class ValidationLog {
 public:
  // The layer's settings and its log, both in `dir`.
  explicit ValidationLog(const std::filesystem::path& dir)
      : settings_(dir / "vk_layer_settings.txt"), log_(dir / "validation.log") {
    std::filesystem::remove(log_);
    std::ofstream out(settings_);
    out << "khronos_validation.debug_action = VK_DBG_LAYER_ACTION_LOG_MSG\n"
        << "khronos_validation.report_flags = error,warn\n"
        << "khronos_validation.log_filename = " << log_.string() << "\n";
  }

  // NAME=VALUE settings that turn the layer on for a Vulkan instance made
  // after them.
  std::vector<std::pair<std::string, std::string>> environment() const {
    return {{"VK_INSTANCE_LAYERS", VALIDATION_LAYER}, {"VK_LAYER_SETTINGS_PATH", settings_.string()}};
  }

  // The layer's error messages so far, one line each.
  std::vector<std::string> errors() const { return lines_with({"Validation Error"}); }

  // Its error and warning messages so far, one line each.
  std::vector<std::string> errors_and_warnings() const {
    return lines_with({"Validation Error", "Validation Warning"});
  }

  // Whether the layer wrote anything at all: it was really loaded.
  bool written() const { return std::filesystem::exists(log_); }

 private:
  std::vector<std::string> lines_with(std::initializer_list<std::string_view> marks) const {
    std::vector<std::string> found;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      for (std::string_view mark : marks) {
        if (line.find(mark) != std::string::npos) {
          found.push_back(line);
          break;
        }
      }
    }
    return found;
  }

  std::filesystem::path settings_, log_;
};

}  // namespace dm::test
