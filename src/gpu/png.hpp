#pragma once
// Our PNG encoder (8-bit RGBA, adaptive row filters, zlib level 6) and the
// screenshot file written with it.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "gpu/captured_frame.hpp"

namespace dm::gpu {

// Why an image has no PNG.
struct PngError {
  enum class Kind : std::uint8_t {
    NoPixels,              // a side of zero
    SideTooLarge,          // a side above what a PNG chunk holds
    WrongByteCount,        // `given` bytes, not width x height x 4
    CompressorNotStarted,  // zlib did not start
    CompressorFailed,      // zlib failed on the way
  };
  Kind kind = Kind::NoPixels;
  std::uint32_t width = 0, height = 0;  // for NoPixels and WrongByteCount
  std::uint64_t given = 0;              // for WrongByteCount
};

// A short text; the sizes where the kind names them.
[[nodiscard]] std::string text(const PngError& error);

// A screenshot that was not written.
struct ScreenshotError {
  enum class Kind : std::uint8_t {
    System,  // the file could not be written; the reason is the system's
    Image,   // the frame had no PNG; the reason is the PNG's text
  };
  Kind kind = Kind::System;
  std::string path;
  std::string reason;
};

// "cannot write {path}: {reason}".
[[nodiscard]] std::string text(const ScreenshotError& error);

// The whole PNG file of an RGBA8 image (rows from the top): signature, IHDR,
// IDAT, IEND and nothing else. Refuses a zero side or a byte count other than
// width x height x 4.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, PngError> encode_png(std::span<const std::uint8_t> rgba,
                                                                            std::uint32_t width, std::uint32_t height);

// The filter type (1 Sub, 2 Up, 3 Average, 4 Paeth) chosen for a row of RGBA
// pixels given the row above it (all zero for the first row), with the
// filtered bytes written to `out` (same length as `row`).
std::uint8_t filter_row(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                        std::span<std::uint8_t> out);

// Makes the frame opaque and writes it to `path` as a PNG, whole or not at
// all: on a failure any file already there is left as it was. A FIFO or a
// device is written into as it is; one that no reader opens, or that takes
// nothing, fails after a few seconds.
[[nodiscard]] std::expected<void, ScreenshotError> save_screenshot(std::string_view path, CapturedFrame& frame);

}  // namespace dm::gpu

template <>
struct fmt::formatter<dm::gpu::ScreenshotError> : fmt::formatter<std::string_view> {
  auto format(const dm::gpu::ScreenshotError& error, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::gpu::text(error), ctx);
  }
};
