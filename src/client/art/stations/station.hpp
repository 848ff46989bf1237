#pragma once
// The one entry every station picture is drawn through: the world scene for
// placed stations, the skills sheet and the map cells for still icons.
#include <cstdint>

#include "game/content/defs.hpp"

namespace dm::client {

// (x, y) is the centre of the anchor tile, the first of the rotated
// footprint, which reaches right and down from it; `tile` is its side in
// pixels. `time` in seconds drives fire, smoke, steam and glow; `flash` (0..1)
// brightens the fire glows after a strike; `use` above 0 puts a hot bar on
// the anvil. A station the art has no picture for gets a stone disc (1 x 1)
// or a plain bench over its footprint.
void draw_station(const game::StationDef& station, std::uint8_t rotation, float x, float y, float tile, float time,
                  float flash, float use);

// Where a still icon of the station goes to fill the square of side `side`
// centred on (box_x, box_y) at the largest size that fits, unturned.
struct StationIconPlace {
  float x = 0, y = 0;
  float tile = 0;
};
StationIconPlace station_icon_place(const game::StationDef& station, float box_x, float box_y, float side);

// The still picture in that place: rotation, time, flash and use all 0.
void draw_station_icon(const game::StationDef& station, float box_x, float box_y, float side);

}  // namespace dm::client
