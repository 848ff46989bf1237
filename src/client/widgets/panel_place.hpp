#pragma once
// Where panels stand on the game screen: the player's choices kept across
// frames, and the rules every panel's lay-out step places its box by.
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct PanelSize {
  float w = 0;
  float h = 0;
  friend bool operator==(const PanelSize&, const PanelSize&) = default;
};

// What the player chose for the panels: each kind's dragged position, the
// sizes of the two resizable panels, and the map's centre and scale.
struct PanelPlaces {
  std::array<std::optional<shapes::Point>, PANEL_KIND_COUNT> positions{};
  std::optional<PanelSize> conversations_size;
  std::optional<PanelSize> map_size;
  std::optional<shapes::Point> map_centre;  // in tiles
  std::optional<float> map_scale;           // pixels per tile
};

// Where the lay-out steps place their panels: the places the player dragged
// them to, the world view a panel first opens in, the screen it stays on.
struct PanelSpace {
  const PanelPlaces& places;
  shapes::Rect world;
  shapes::Rect screen;
};

// IEEE minNum and maxNum, as the lay-out steps size their boxes: a NaN
// operand is ignored.
inline float min_num(float a, float b) { return std::fmin(a, b); }
inline float max_num(float a, float b) { return std::fmax(a, b); }

// `p` moved the least needed for a w x h box there to lie on the screen.
shapes::Point keep_on_screen(const PanelSpace& s, shapes::Point p, float w, float h);

// The dragged position, else the default kept inside the world view; then
// kept on the screen either way.
shapes::Point place_panel(const PanelSpace& s, PanelKind kind, float w, float h, shapes::Point fallback);

// The frame of a w x h panel at `p`, confined to the screen.
PanelFrame frame_at(const PanelSpace& s, shapes::Point p, float w, float h, float title_height);

// The corner of a box of half-sizes `half_w` x `half_h` centred in `v`.
shapes::Point centred(const shapes::Rect& v, float half_w, float half_h);

}  // namespace dm::client
