#pragma once
// The town square's pieces; so far the paved square itself, kind 0.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"
#include "shapes/mesh_builder.hpp"

namespace dm::client {

void draw_square_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// A ring of curved blocks of alternating colours about (cx, cy), into the builder.
void draw_block_ring(shapes::MeshBuilder& builder, float cx, float cy, float radius, float width,
                     const shapes::Colour& even, const shapes::Colour& odd, float tile);
void stroke_ellipse(float cx, float cy, float rx, float ry, float width, const shapes::Colour& colour);

}  // namespace dm::client
