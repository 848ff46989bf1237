/*
 * Cuts the screen up in order: the status bar takes its height first, then the side column and the
 * chat panel take theirs from what remains, and the world view gets the rest.
 */
#include "client/widgets/screen_regions.hpp"

namespace dm::client {
namespace {

// A comparison with a NaN keeps the first operand.
float lesser(float a, float b) { return b < a ? b : a; }
float greater(float a, float b) { return b > a ? b : a; }

}  // namespace

ScreenRegions screen_regions(float width, float height, SideTab side_tab) {
  const float W = width;
  const float H = height;
  const float T = lesser(H, 32);
  const float R = greater(H - T, 0);
  const float SW = lesser(W, 280);
  const float SH = lesser(R, 160);
  const float B = lesser(H, 24);
  const float C = lesser(R, 26);
  // The chat line sits 4 above the bottom edge, but never above the chat panel's top. At height
  // 600 that is the greater of 440 and 570.
  const float Y = greater(T + R - SH, T + R - 4 - C);
  const float strip = lesser(R, 50);

  ScreenRegions r;
  r.top_bar = {0, 0, W, T};
  r.world_view = {0, T, W - SW, R - SH};
  r.chat_panel = {0, T + R - SH, W - SW, SH};
  r.side_tab_strip = {W - SW, T, SW, strip};
  for (std::size_t k = 0; k < r.side_tabs.size(); ++k)
    r.side_tabs[k] = {W - SW + 12 + 50 * static_cast<float>(k), T + greater((strip - 38) / 2, 0), 44, lesser(R, 38)};
  r.side_panel = {W - SW, T + strip, SW, R - strip};
  r.clock = {12, 0, 44, T};
  r.run_button = {64, (T - B) / 2, 80, B};
  r.stop_button = {152, (T - B) / 2, 80, B};
  r.chat_scope = {4, Y, 72, C};
  // The 84 is the line's left edge at 80 plus a margin of 4 before the side column.
  r.chat_line = {80, Y, greater(W - SW - 84, 0), C};
  r.side_tab = side_tab;
  return r;
}

}  // namespace dm::client
