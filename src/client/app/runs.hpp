#pragma once
// The program's two ways to run; each returns the process exit code.

namespace dm::client {

// In a window, driven by the window layer's event loop.
int run_windowed();

// Without a window, rendering offscreen at 60 frames a second until the
// screenshot is written.
int run_headless();

}  // namespace dm::client
