/*
 * Keeps the screen size, view scale and frame clock in per-thread slots filled on first use, and
 * combines the first two into the view that drawing code reads. Setters replace a slot's whole
 * value, so they must run on the thread that reads it.
 */
#include "shapes/frame.hpp"

#include <cmath>

#include "shapes/per_thread.hpp"

namespace dm::shapes {
namespace {

template <class T>
struct Slot {
  std::optional<T> value;
};

template <class T>
T& access(std::optional<T> initial, const T& fallback) {
  // The slot is found by T alone, so a second value of the same type would share it.
  std::optional<T>& slot = PerThread<Slot<T>>::get().value;
  if (!slot) slot = initial.value_or(fallback);
  return *slot;
}

}  // namespace

float ui_scale(float width, float height) {
  const float fit = std::fmin(width / 1280.0f, height / 720.0f);
  // 1000 by 700 fits at 0.78125, or 6.25 eighths, which floors to 0.75. The lower bound also keeps
  // FrameView from dividing by zero.
  return std::fmax(std::floor(fit * 8.0f) / 8.0f, 0.5f);
}

ScreenSize& access_screen_size(std::optional<ScreenSize> initial) {
  return access<ScreenSize>(initial, ScreenSize{});
}

ViewScale& access_ui_scale(std::optional<ViewScale> initial) {
  return access<ViewScale>(std::move(initial), ViewScale{FromScreen{}});
}

FrameClock& access_frame_clock(std::optional<FrameClock> initial) {
  return access<FrameClock>(initial, FrameClock{});
}

void set_screen_size(float width, float height) { access_screen_size() = ScreenSize{width, height}; }

void set_view_scale(const ViewScale& scale) { access_ui_scale() = scale; }

void set_frame_clock(double time, Point pointer) {
  access_frame_clock() = FrameClock{time, pointer};
}

FrameView current_view() {
  const ViewScale& scale = access_ui_scale();
  if (const auto* e = std::get_if<Explicit>(&scale)) return FrameView{e->width, e->height, e->scale};
  const ScreenSize& size = access_screen_size();
  return FrameView{size.width, size.height, ui_scale(size.width, size.height)};
}

}  // namespace dm::shapes
