#pragma once
// A sleeping Dormeur: its straw nest, its curled breathing body and the
// sleep marks rising above it. The sleeping judge and the Dormeur decor
// compose them as: nest, sleeper, what lies over the body, the head of
// `sleeping_head`, what lies over the head, the marks.
#include "client/art/peoples/dormeur.hpp"
#include "client/art/pictures.hpp"

namespace dm::client {

// The nest centred on (x, y), s its size in pixels.
void draw_sleep_nest(float x, float y, float s);
// The body lying in the nest at the same point; the time drives the
// breathing (0 is still). Reads fur[0..2].
void draw_sleeper(float x, float y, float s, float time, const ColourRamp& fur);
// Three marks rising up and to the left of (x, y), one cycle per 4 s.
void draw_sleep_marks(float x, float y, float s, float time);

// The head's figure for a sleeper at (x, y) of size s: tilted onto the nest
// with its ears spread, for draw_dormeur_head.
DormeurFigure sleeping_head(float x, float y, float s, const ColourRamp& fur);

}  // namespace dm::client
