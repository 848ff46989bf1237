#pragma once
// The red cape with its gold hem: hung from the shoulders (the body anchor)
// down to the ground line, behind the body in the front and side views and
// over the back in the back view; its hem sways with the name's phase.
#include <array>
#include <cstdint>

#include "client/art/pawns/figure_frame.hpp"

namespace dm::client {

// The side of the body the cape is drawn on; the figure draws each side at
// its own step.
enum class CapeLayer : std::uint8_t { Front = 0, Behind = 1 };

struct CapeShape {
  std::array<shapes::Point, 9> outline{};
  std::uint8_t count = 0;  // 0: no cape worn
  std::array<shapes::Point, 4> light{};
  std::uint8_t light_count = 0;
  std::uint8_t hem_first = 0, hem_count = 0;  // the hem inside the outline
  std::array<shapes::Point, 4> folds{};       // back view: two lines
  PawnView view = PawnView::Front;
  CapeLayer layer = CapeLayer::Behind;
  float turn = 0;
  float size = 48;
};

// The cape for this frame; `phase` is the name's phase, `time` in seconds.
CapeShape cape_shape(const FigureFrame& frame, float phase, float time);

// Draws the cape when one is worn and `layer` is its layer.
void draw_cape(const CapeShape& shape, CapeLayer layer);

// The gold clasps, after the head; the back view has none.
void draw_cape_clasps(const FigureFrame& frame);

}  // namespace dm::client
