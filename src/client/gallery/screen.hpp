#pragma once
// What every gallery frame shares: the clear
// colour and text colour, the logical screen size, the title line, the
// eight compass sides, the view over a gallery map and the work records of
// its working people.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "client/art/effects/work_strikes.hpp"
#include "client/art/text.hpp"
#include "client/art/world/scene.hpp"
#include "game/figures.hpp"
#include "game/state/map.hpp"
#include "game/state/sketch.hpp"
#include "shapes/list.hpp"

namespace dm::client {

inline constexpr shapes::Colour GALLERY_BACKGROUND{0.04f, 0.05f, 0.07f, 1.0f};
inline constexpr shapes::Colour GALLERY_TEXT{235.0f / 255.0f, 231.0f / 255.0f, 220.0f / 255.0f, 1.0f};

// Clears the frame to the galleries' background.
void clear_gallery_screen();

// The screen size divided by the UI scale.
struct GallerySize {
  float w = 0.0f;
  float h = 0.0f;
};
GallerySize gallery_logical_size();

// One line of text in the galleries' text colour, in the box of
// `measure_text_line` at (x, baseline) and `width` wide.
void draw_gallery_text(float x, float baseline, float width, std::string_view text, std::uint16_t size, bool bold,
                       TextAlign align = TextAlign::Left);
// A single-panel gallery's title: size 20, bold, at x 16, baseline 24,
// across the logical width less 32.
void draw_gallery_title(std::string_view title, float logical_width);

// The compass sides N, NE, E, SE, S, SW, W, NW: the text that names a
// person, the step that places a worker and the facing of a person looking
// that way (radians, 0 east, pi/2 south).
struct CompassSide {
  std::string_view name;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  float facing = 0.0f;
};
extern const std::array<CompassSide, 8> COMPASS_SIDES;

// Level 0 of a gallery map; a map without it stops the program with
// "a map of the ground".
game::MapLevel gallery_level(const game::Sketch& map);

// A view of the level in `viewport` at `tile` pixels a tile, with the
// world point `centre` (tiles from the map's corner) at the viewport's
// centre. The origin tile is the corner of the sector holding the centre.
SceneView centred_gallery_view(const shapes::Rect& viewport, float tile, game::FigurePoint centre,
                               const game::MapLevel& level);
// Centred on the level's own middle tile.
SceneView centred_gallery_view(const shapes::Rect& viewport, float tile, const game::MapLevel& level);

// A view of the level whose tile (0, 0) has its corner at the viewport's
// top-left corner.
SceneView corner_gallery_view(const shapes::Rect& viewport, float tile, const game::MapLevel& level);

// One work record for every person with an activity, in people order: the
// node or station, the worker's place, an age of 0.1, the person's index
// plus `id_offset` as its seed and the worked tile (the target place,
// clamped to the coordinate range, level 0).
std::vector<WorkStrike> gallery_work_records(std::span<const game::Roamer> people, std::uint32_t id_offset);

// A gallery person: a name, a look and where it stands facing which way.
game::Roamer gallery_person(std::string_view name, game::PersonKind kind, float x, float y, float facing);

// Where the plain gallery puts things on a logical screen of w x h with
// `cells` item cells (logical units).
struct PlainGalleryLayout {
  float items_x = 0;  // the item grid's left edge
  float items_w = 0;
  float cell = 0;
  float pitch = 0;
  std::size_t columns = 0;
  std::size_t rows = 0;   // rows of cells that fit; 0 on a screen too low for one
  std::size_t shown = 0;  // cells drawn, the first ones
  float skills_top = 0;
  float skill_row = 0;  // a skill row's height
  float tile = 0;       // view 1's tile size; below 1 the view is not drawn
  shapes::Rect view1;
  bool has_view2 = false;  // left out when its room is under 120 wide
  shapes::Rect view2;
  float label_x0 = 0;  // the first node column's left edge, for the state labels
  float label_unit = 0;
};
PlainGalleryLayout plain_gallery_layout(float w, float h, std::size_t cells);

// The skill j's box in the grid of five under the items.
shapes::Rect plain_gallery_skill_box(const PlainGalleryLayout& layout, std::size_t j);

// The plain gallery: a small world of every node, station and working
// person seen twice, every item picture in a grid and the skill icons.
void run_gallery_screen(float time);

}  // namespace dm::client
