#pragma once
// One frame's input at the design size, for driving the App by hand.
#include "client/input/frame_input.hpp"

namespace dm::client {

inline FrameInput frame_at(double time) {
  FrameInput input;
  input.time = time;
  input.frame_time = 1.0f / 60;
  input.width = 1280;
  input.height = 720;
  return input;
}

}  // namespace dm::client
