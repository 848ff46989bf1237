#pragma once
// Every person on screen is drawn through here: players and dressed people
// as pawns, fading and tipping over through an offscreen texture when they
// fall, and the twelve special people by their own drawers.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "game/special_figures.hpp"

namespace dm::client {

using game::FigureKind;
using game::special_figure_of;
using game::special_figures;
using game::SpecialFigure;

// The facing's octant as a special figure shows it: the sideways turn
// (0.7 to screen right .. -0.7 to screen left) and the mirror sign.
float figure_turn(float facing);
float figure_mirror(float facing);

// One player or dressed person with its ground anchor at (x, y), `size`
// logical pixels tall in design terms (48 is 1:1), `time` the scene clock.
void draw_pawn(const game::Roamer& figure, float x, float y, float size, float time);

// The figure wearing the outfit, standing still and facing the viewer;
// the name only seeds its breath.
void draw_npc_portrait(std::string_view name, const game::OutfitDef& outfit, float x, float y, float size);

// A person in the world scene: a special figure at the tile size `tile`, or
// a pawn at `pawn_size` (the person's figure scale times the tile).
void draw_person(const game::Roamer& figure, float x, float y, float tile, float pawn_size, float time);

}  // namespace dm::client
