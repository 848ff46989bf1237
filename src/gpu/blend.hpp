#pragma once
// The blend factors of each blend mode, in words every back end maps to its
// own: both operations add, and the destination is always weighted by one
// minus the source alpha.
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::gpu {

enum class BlendFactor : std::uint8_t { One, SourceAlpha, OneMinusSourceAlpha };

struct BlendFactors {
  BlendFactor colour_source = BlendFactor::SourceAlpha;
  BlendFactor alpha_source = BlendFactor::SourceAlpha;
  BlendFactor colour_destination = BlendFactor::OneMinusSourceAlpha;
  BlendFactor alpha_destination = BlendFactor::OneMinusSourceAlpha;
  friend bool operator==(const BlendFactors&, const BlendFactors&) = default;
};

// A value outside the three modes blends as straight alpha.
constexpr BlendFactors blend_factors(shapes::BlendMode mode) {
  switch (mode) {
    // Coverage accumulates into a transparent target.
    case shapes::BlendMode::IntoTarget: return {BlendFactor::SourceAlpha, BlendFactor::One};
    // Such a target drawn back: its colours are already weighted by alpha.
    case shapes::BlendMode::Premultiplied: return {BlendFactor::One, BlendFactor::One};
    case shapes::BlendMode::StraightAlpha: break;
  }
  return {BlendFactor::SourceAlpha, BlendFactor::SourceAlpha};
}

}  // namespace dm::gpu
