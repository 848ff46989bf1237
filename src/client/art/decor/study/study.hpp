#pragma once
// The study's pieces: the scholars' furniture (lectern, bookshelf, writing
// desk, book piles, bed, robe pegs), their instruments (orrery, star chart,
// specimen case, shard crate, rune circle, training dummy, tea stove, crow
// perch), and the open book and candle several of them share.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// Kinds 0..13 of the study, drawn about the bottom centre of the (turned)
// footprint, or hung from above its tile; any other kind draws nothing.
void draw_study_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// An open book seen from the front, its bottom centre on (x, y), size × unit wide.
void draw_decor_book(float x, float y, float size, float unit);
// A lit candle standing on (x, y); its flicker also takes its place on screen.
void draw_candle(float x, float y, float unit, float time);

}  // namespace dm::client
