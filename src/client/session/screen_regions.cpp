/*
 * Returns default regions with only the side tab filled in; the size is ignored.
 */
#include "client/session/screen_regions.hpp"

namespace dm::client {

ScreenRegions screen_regions(float width, float height, std::uint8_t side_tab) {
  (void)width;
  (void)height;
  ScreenRegions regions;
  regions.side_tab = side_tab;
  return regions;
}

}  // namespace dm::client
