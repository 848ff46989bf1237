#pragma once
// The current frame's facts that drawing code reads without having them
// passed down: window size in pixels, the interface scale, and the clock.
// The application frame writes all three at the start of every frame.
#include <optional>
#include <variant>

#include "shapes/list.hpp"

namespace dm::shapes {

// Physical pixels.
struct ScreenSize {
  float width = 1280.0f;
  float height = 720.0f;
};

// No stored size or scale: readers derive both from the screen size slot.
struct FromScreen {
  friend bool operator==(const FromScreen&, const FromScreen&) = default;
};

// The window size in pixels and the interface scale to use.
struct Explicit {
  float width = 0;
  float height = 0;
  float scale = 1;
  friend bool operator==(const Explicit&, const Explicit&) = default;
};

using ViewScale = std::variant<FromScreen, Explicit>;

struct FrameClock {
  double time = 0.0;  // seconds since the shell's start
  Point pointer;      // window pixels
};

// What every reader sees: window size in pixels and the scale.
struct FrameView {
  float width = 1280.0f;
  float height = 720.0f;
  float scale = 1.0f;
  float logical_width() const { return width / scale; }
  float logical_height() const { return height / scale; }
};

// max(floor(min(width / 1280, height / 720) × 8) / 8, 0.5): steps of 1/8.
float ui_scale(float width, float height);

// Each slot is made on first use on a thread, from `initial` when given.
// A value given to an existing slot is not written: use the setters.
ScreenSize& access_screen_size(std::optional<ScreenSize> initial = std::nullopt);
ViewScale& access_ui_scale(std::optional<ViewScale> initial = std::nullopt);
FrameClock& access_frame_clock(std::optional<FrameClock> initial = std::nullopt);

void set_screen_size(float width, float height);
void set_view_scale(const ViewScale& scale);
void set_frame_clock(double time, Point pointer);

// Explicit values when stored, else the screen size and its ui_scale.
FrameView current_view();

}  // namespace dm::shapes
