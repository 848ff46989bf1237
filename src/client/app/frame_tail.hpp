#pragma once
// The end of every frame, the same in a window and without one: the frame's
// shapes drawn, then what the frame's outcome asks for. Every failure of the
// GPU layer becomes its message and an exit code here, and only here.
#include <optional>
#include <string_view>

#include "client/shell/app.hpp"
#include "gpu/renderer.hpp"

namespace dm::client {

// "error: {text}" on standard error.
void print_error(std::string_view text);

// A failed GPU start: its error and the hint line; the exit code.
int report_gpu_start_failure(std::string_view text);

// Draws the shape list and texture requests the frame left, and empties them.
[[nodiscard]] gpu::FrameResult draw_frame(gpu::Renderer& renderer, bool capture);

// The exit code the run ends with, or nothing when it goes on: a failed
// frame ends it with 1; a capture writes the screenshot and ends it with the
// capture's code ("screenshot saved to {path}"), or with 1 when it fails.
[[nodiscard]] std::optional<int> finish_frame(gpu::FrameResult& result, const Capture* capture);

}  // namespace dm::client
