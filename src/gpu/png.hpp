#pragma once
// Our PNG encoder (8-bit RGBA, adaptive row filters, zlib level 6) and the
// screenshot file written with it.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gpu/captured_frame.hpp"

namespace dm::gpu {

// The whole PNG file of an RGBA8 image (rows from the top): signature, IHDR,
// IDAT, IEND and nothing else. Refuses a zero side or a byte count other than
// width x height x 4; the error is a short text.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> encode_png(std::span<const std::uint8_t> rgba,
                                                                               std::uint32_t width,
                                                                               std::uint32_t height);

// The filter type (1 Sub, 2 Up, 3 Average, 4 Paeth) chosen for a row of RGBA
// pixels given the row above it (all zero for the first row), with the
// filtered bytes written to `out` (same length as `row`).
std::uint8_t filter_row(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                        std::span<std::uint8_t> out);

// Makes the frame opaque and writes it to `path` as a PNG. Returns `code` when
// the file is written ("screenshot saved to {path}" on standard output), else
// 1 with "error: cannot write {path}: {reason}" on standard error.
int save_screenshot(std::string_view path, CapturedFrame& frame, std::uint8_t code);

}  // namespace dm::gpu
