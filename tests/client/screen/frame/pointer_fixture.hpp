#pragma once
// The screen the pointer tests press on.
#include "shapes/list.hpp"

namespace dm::client::testing_pointer {

inline constexpr float W = 1280.0f;
inline constexpr float H = 720.0f;
inline const shapes::Rect SCREEN{0.0f, 0.0f, W, H};

}  // namespace dm::client::testing_pointer
