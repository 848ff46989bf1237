// The study's instruments and curiosities: orrery, star chart, specimen
// case, shard crate, rune circle, training dummy, tea stove and crow perch.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/study/study_parts.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::study_art {
namespace {

using base::PI;

void instrument_disc(Point c, float r, const Colour& colour) { shapes::fill_circle(c.x, c.y, r, colour); }
void oval(Point c, float rx, float ry, const Colour& colour) { shapes::fill_ellipse(c.x, c.y, rx, ry, colour); }

// A ring stroked in ink just outside, then in its colour.
void inked_ring(Point c, float rx, float ry, float iw, float width, const Colour& colour) {
  // The ink ring is one ink width larger in radius and in stroke. Its inner edge lies within the
  // coloured band painted next, so ink shows along the outside and not along the inside.
  shapes::stroke_polyline(ring(c, rx + iw, ry + iw), iw + width, INK);
  shapes::stroke_polyline(ring(c, rx, ry), width, colour);
}

// Turns a lean into a direction of length 1: zero points straight up, a positive angle leans
// right. An angle of 0.5 gives about (0.48, -0.88).
Point axis_of(float theta) { return {std::sin(theta), -std::cos(theta)}; }

}  // namespace

void draw_orrery(const StudyFrame& f) {
  const float t = f.t;
  const Point c = f.at(0, -0.84f);
  // The floor of 1 keeps the rings visible when tiles are small.
  const float w1 = std::max(0.025f * t, 1.0f), w2 = std::max(0.02f * t, 1.0f);
  lit_oval(f.at(0, -0.16f), 0.2f * t, 0.07f * t, TIMBER, TIMBER_LIT, f.iw);
  // The post ends at 0.56, where the upright ring has its lowest point (0.84 - 0.28), so moving
  // the centre means changing the post as well.
  stick(f.at(0, -0.16f), f.at(0, -0.56f), 0.05f * t, BRASS, BRASS_LIT, f.iw);
  instrument_disc(c, 0.3f * t, glow_blue(0.12f));
  inked_ring(c, 0.28f * t, 0.1f * t, f.iw, w1, BRASS);
  inked_ring(c, 0.1f * t, 0.28f * t, f.iw, w2, BRASS);
  study_crystal(c, {0, -1}, 5, 2.4f, CRYSTAL_BLUE, t);
  struct Planet {
    float orbit, rate, offset, r;
    Colour colour;
  };
  // The offsets 0, 2.1 and 4.2 start the planets about a third of a turn apart, and the rates then
  // let them drift. A rate of 0.6 takes about 10.5 units of time for one turn.
  for (const Planet& p : {Planet{0.26f, 0.6f, 0, 0.04f, COPPER}, Planet{0.2f, 0.95f, 2.1f, 0.03f, VERDIGRIS},
                          Planet{0.3f, 1.3f, 4.2f, 0.025f, LAVENDER}}) {
    const float a = p.rate * f.time + p.offset, orbit = p.orbit * t;
    // The factor 0.36 flattens the orbit to nearly the proportions of the flat ring (0.1 / 0.28).
    // Planets are painted after the crystal and rings, so they pass in front of them all the way
    // round.
    const Point at{f.cx + orbit * std::cos(a), f.by - 0.84f * t + 0.36f * orbit * std::sin(a)};
    instrument_disc(at, p.r * t + f.iw, INK);
    instrument_disc(at, p.r * t, p.colour);
  }
}

void draw_star_chart(const StudyFrame& f) {
  const float t = f.t;
  inked_box(f.hx - 0.31f * t, f.hy - 0.24f * t, f.hx + 0.31f * t, f.hy + 0.24f * t, VELLUM, f.iw);
  fill_polygon(std::array{f.hung(-0.31f, -0.24f), f.hung(0.31f, -0.24f), f.hung(0.31f, -0.144f),
                          f.hung(-0.31f, -0.144f)},
               VELLUM_LIT);
  constexpr std::array<Point, 7> STARS{
      {{-0.22f, -0.12f}, {-0.12f, -0.02f}, {-0.18f, 0.1f}, {0.05f, -0.14f}, {0.14f, -0.05f}, {0.2f, 0.09f},
       {0.02f, 0.12f}}};
  const auto star = [&](std::size_t i) { return f.hung(STARS[i].x, STARS[i].y); };
  // Pairs of indices into STARS that form two separate chains, 0-1-2 and 3-4-5-6. Each index has
  // to stay below 7. The lines come before the stars so that the dots cover their ends.
  constexpr std::array<std::array<std::size_t, 2>, 5> LINES{{{0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 6}}};
  for (const auto& [a, b] : LINES) line(star(a), star(b), 0.6f * f.iw, COVER);
  for (std::size_t i = 0; i < STARS.size(); ++i) instrument_disc(star(i), 0.014f * t, STAR);
  shapes::stroke_polyline(ring({f.hx, f.hy}, 0.12f * t, 0.09f * t), 0.6f * f.iw, CHART_BLUE);
  // The pins sit at 92 per cent of the sheet's half sizes, 0.31 and 0.24, and need to follow if
  // the sheet is resized.
  for (const Point p : {f.hung(-0.2852f, -0.2208f), f.hung(0.2852f, -0.2208f), f.hung(0.2852f, 0.2208f),
                        f.hung(-0.2852f, 0.2208f)}) {
    instrument_disc(p, 0.016f * t, BRASS);
  }
}

void draw_specimen_case(const StudyFrame& f) {
  const float t = f.t;
  inked_box(f.cx - 0.34f * t, f.by - 1.47f * t, f.cx + 0.34f * t, f.by - 0.12f * t, TIMBER, f.iw);
  flat_rect(f.cx - 0.29f * t, f.by - 1.41f * t, 0.58f * t, 1.23f * t, WOOD_DARK);
  // Strength of the glow behind the crystals, between 0.1 and 0.18; they share it and so pulse
  // together.
  const float g = 0.14f + 0.04f * std::sin(1.1f * f.time);
  constexpr std::array<const CrystalSet*, 4> SETS{&CRYSTAL_BLUE, &CRYSTAL_VIOLET, &CRYSTAL_TEAL, &CRYSTAL_AMBER};
  for (int r = 0; r < 3; ++r) {
    const float fr = static_cast<float>(r);
    flat_rect(f.cx - 0.29f * t, f.by - 0.24f * t - 0.4f * t * fr, 0.58f * t, 0.04f * t, TIMBER);
    for (int c = 0; c < 3; ++c) {
      const Point p{f.cx + 0.17f * t * static_cast<float>(c - 1), f.by - 0.36f * t - 0.4f * t * fr};
      // Adding row and column shifts the colours by one on each shelf: blue, violet, teal at the
      // bottom, then violet, teal, amber, then teal, amber, blue.
      const CrystalSet& set = *SETS[static_cast<std::size_t>(r + c) % 4];
      const Colour glow = set[2];
      // The glow borrows the crystal's own colour and replaces just the alpha, so a new set needs
      // no glow colour of its own.
      instrument_disc(p, 0.1f * t, {glow.r, glow.g, glow.b, g});
      study_crystal(p, axis_of(0.2f * static_cast<float>(c - 1)), 4.5f, 2, set, t);
    }
  }
  // The sheen goes on last, across shelves and crystals, so that it reads as glass in front of
  // them.
  fill_polygon(std::array{f.at(-0.29f, -1.41f), f.at(-0.1f, -1.41f), f.at(-0.29f, -0.62f)}, SHEEN);
}

void draw_shard_crate(const StudyFrame& f) {
  const float t = f.t;
  // The phase comes from the crate's tile, so crates on different tiles generally pulse out of
  // step.
  const float p = 0.5f + 0.5f * std::sin(1.5f * (f.time + f.phi));
  instrument_disc(f.at(0, -0.56f), (0.3f + 0.03f * p) * t, glow_blue(0.12f + 0.08f * p));
  const Point tl = f.at(-0.33f, -0.54f), br = f.at(0.33f, -0.14f);
  panel(tl.x, tl.y, br.x, br.y, TIMBER, TIMBER_LIT, f.iw);
  line(f.at(-0.33f, -0.34f), f.at(0.33f, -0.34f), f.iw, WOOD_DARK);
  struct Shard {
    Point base;
    float theta, a;
  };
  for (const Shard& s : {Shard{{-0.2f, -0.52f}, -0.5f, 6}, Shard{{-0.06f, -0.54f}, -0.15f, 8},
                         Shard{{0.08f, -0.52f}, 0.25f, 7}, Shard{{0.2f, -0.54f}, 0.6f, 5.5f},
                         Shard{{0, -0.52f}, 0.05f, 5}}) {
    const Point b = f.at(s.base.x, s.base.y), axis = axis_of(s.theta);
    // A crystal is placed by its centre, while the table gives the point where it leaves the
    // crate. Moving the centre along the axis by the length a puts the lower tip on that point: a
    // = 6 on a tile of 96 moves it by 12.
    const float reach = s.a * t / 48;
    study_crystal({b.x + reach * axis.x, b.y + reach * axis.y}, axis, s.a, 2.6f, CRYSTAL_BLUE, t);
  }
}

void draw_rune_circle(const StudyFrame& f) {
  const float t = f.t;
  // The centre is taken from the corner, not the bottom centre, which suits a footprint of three
  // by three tiles.
  const Point c{f.x + 1.5f * t, f.y + 1.5f * t};
  shapes::stroke_polyline(ring(c, 1.25f * t, 1.0f * t), 1.6f * f.iw, CHALK);
  shapes::stroke_polyline(ring(c, 1.0f * t, 0.8f * t), f.iw, CHALK);
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / 12;
    // The marks run midway between the two rings: 1.125 is the mean of 1.25 and 1, and 0.9 the
    // mean of 1 and 0.8.
    const Point p{c.x + 1.125f * t * std::cos(a), c.y + 0.9f * t * std::sin(a)};
    const auto mark = [&](float x0, float y0, float x1, float y1) {
      line({p.x + x0 * t, p.y + y0 * t}, {p.x + x1 * t, p.y + y1 * t}, 1.2f * f.iw, CHALK);
    };
    // Three strokes take turns around the ring, so each appears four times among the twelve
    // places.
    switch (i % 3) {
      case 0:
        mark(-0.05f, -0.04f, 0.05f, 0.04f);
        break;
      case 1:
        mark(0, -0.05f, 0, 0.05f);
        break;
      default:
        mark(-0.05f, 0.03f, 0.04f, -0.03f);
        break;
    }
  }
  std::array<Point, 6> star{};
  for (std::size_t k = 0; k < star.size(); ++k) {
    // Starting at the top and going 144 degrees, two fifths of a turn, at a time joins every
    // second corner into a five-pointed star. The sixth point is at 630 degrees, the top again,
    // and closes the open polyline.
    const float b = (-90.0f + 144.0f * static_cast<float>(k)) * PI / 180;
    star[k] = {c.x + 0.55f * t * std::cos(b), c.y + 0.44f * t * std::sin(b)};
  }
  shapes::stroke_polyline(star, f.iw, CHALK);
  instrument_disc(c, 0.08f * t, glow_blue(0.2f));
  // 0.7071068 is the sine and cosine of 45 degrees, so the candles stand on the diagonals, 2 per
  // cent outside the outer ring.
  const float dx = 1.25f * t * 1.02f * 0.7071068f, dy = t * 1.02f * 0.7071068f;
  draw_candle(c.x + dx, c.y + dy, t, f.time);
  draw_candle(c.x - dx, c.y + dy, t, f.time + 1);
  draw_candle(c.x - dx, c.y - dy, t, f.time + 2);
  draw_candle(c.x + dx, c.y - dy, t, f.time + 3);
}

void draw_training_dummy(const StudyFrame& f) {
  const float t = f.t;
  stick(f.at(-0.16f, -0.14f), f.at(0.16f, -0.14f), 0.06f * t, TIMBER, TIMBER_LIT, f.iw);
  stick(f.at(0, -0.14f), f.at(0, -1.04f), 0.07f * t, TIMBER, TIMBER_LIT, f.iw);
  stick(f.at(-0.3f, -0.8f), f.at(0.3f, -0.8f), 0.06f * t, HAY, HAY_LIT, f.iw);
  // The body hides the crossing of post and arms, and the smaller ovals follow from large to small
  // so that each leaves a band of the one before.
  lit_oval(f.at(0, -0.7f), 0.2f * t, 0.25f * t, HAY, HAY_LIT, f.iw);
  oval(f.at(0, -0.7f), 0.12f * t, 0.132f * t, WINE);
  oval(f.at(0, -0.7f), 0.08f * t, 0.088f * t, PAGE);
  oval(f.at(0, -0.7f), 0.04f * t, 0.044f * t, WINE);
  oval(f.at(-0.11f, -0.82f), 0.05f * t, 0.04f * t, ink(0.55f));
  oval(f.at(0.09f, -0.62f), 0.06f * t, 0.048f * t, ink(0.55f));
  oval(f.at(0.12f, -0.87f), 0.035f * t, 0.028f * t, ink(0.55f));
  lit_oval(f.at(0, -1.06f), 0.12f * t, 0.12f * t, HAY, HAY_LIT, f.iw);
  oval(f.at(0, -1.13f), 0.17f * t + f.iw, 0.04f * t + f.iw, INK);
  oval(f.at(0, -1.13f), 0.17f * t, 0.04f * t, BURLAP);
  // The outline is left open along the base, so no ink line separates the hat's point from its
  // brim.
  shapes::stroke_polyline(std::array{f.at(-0.1f, -1.13f), f.at(0.13f, -1.37f), f.at(0.1f, -1.13f)}, 1.2f * f.iw, INK);
  fill_polygon(std::array{f.at(-0.1f, -1.13f), f.at(0.1f, -1.13f), f.at(0.13f, -1.37f)}, BURLAP);
  instrument_disc(f.at(0.13f, -1.37f), 0.025f * t, ink(0.7f));
}

void draw_tea_stove(const StudyFrame& f) {
  const float t = f.t;
  // The same 0 to 1 flicker as the candle's but without a place in it, so stoves burn in step.
  const float fl = 0.5f + 0.25f * std::sin(3.1f * f.time) + 0.25f * std::sin(7.3f * f.time);
  // Centre of the kettle. Its half height of 0.1 rests it on the stove's top at 0.74; handle and
  // steam are measured from here and move with it.
  const Point k = f.at(-0.08f, -0.84f);
  const auto from_k = [&](float dx, float dy) { return Point{k.x + dx * t, k.y + dy * t}; };
  for (const float side : {-0.2f, 0.2f}) {
    stick(f.at(side, -0.12f), f.at(side, -0.22f), 0.05f * t, GUNMETAL, GUNMETAL_LIT, f.iw);
  }
  inked_box(f.cx - 0.27f * t, f.by - 0.74f * t, f.cx + 0.27f * t, f.by - 0.22f * t, GUNMETAL, f.iw);
  flat_rect(f.cx - 0.23f * t, f.by - 0.7f * t, 0.12f * t, 0.44f * t, GUNMETAL_LIT);
  oval(f.at(0, -0.42f), 0.13f * t, 0.1f * t, EMBER);
  oval(f.at(0, -0.4f), 0.09f * t, (0.06f + 0.01f * fl) * t, FLAME);
  // Painted after the fire so that the glow spills over the stove's front.
  instrument_disc(f.at(0, -0.42f), 0.25f * t, fire_glow(0.06f + 0.05f * fl));
  stick(f.at(0.16f, -0.74f), f.at(0.16f, -1.62f), 0.08f * t, GUNMETAL, GUNMETAL_LIT, f.iw);
  lit_oval(k, 0.13f * t, 0.1f * t, BRASS, BRASS_LIT, f.iw);
  shapes::stroke_polyline(sagging_curve(from_k(-0.08f, -0.06f), from_k(0, -0.22f), from_k(0.08f, -0.06f)), f.iw,
                          BRASS_DARK);
  for (int n = 0; n < 3; ++n) {
    // p is the fraction of a puff's life that has passed, with the three puffs a third apart: at
    // time 1 they are at 0.5, 0.83 and 0.17. This counts on a time that is not negative, since
    // trunc rounds towards zero.
    const float u = 0.5f * f.time + static_cast<float>(n) / 3, p = u - std::trunc(u);
    // A puff rises 0.4 tiles, widens from 0.03 to 0.08 and fades to nothing, so its jump back to
    // the start is not seen. The sine is zero at both ends of its life.
    instrument_disc(from_k(-0.16f - 0.06f * p + 0.03f * std::sin(4 * PI * p), -0.06f - 0.4f * p),
                    (0.03f + 0.05f * p) * t, steam(0.5f * (1 - p)));
  }
  stick(f.at(-0.2f, -0.86f), f.at(-0.28f, -0.92f), 0.025f * t, BRASS, BRASS_LIT, f.iw);
}

// Gives 1 for right and -1 for left. The sine is above 0.3 for about 40 per cent of its cycle, so
// the crow looks right a little longer. The result depends on time and phase alone, with no turn
// to remember between frames.
float crow_facing(float time, float phi) { return std::sin(0.4f * (time + phi)) > 0.3f ? -1.0f : 1.0f; }

void draw_crow_perch(const StudyFrame& f) {
  const float t = f.t, face = crow_facing(f.time, f.phi);
  lit_oval(f.at(0, -0.14f), 0.14f * t, 0.05f * t, TIMBER, TIMBER_LIT, f.iw);
  stick(f.at(0, -0.14f), f.at(0, -0.89f), 0.05f * t, TIMBER, TIMBER_LIT, f.iw);
  stick(f.at(-0.22f, -0.89f), f.at(0.22f, -0.89f), 0.04f * t, TIMBER, TIMBER_LIT, f.iw);
  // Multiplying the sideways offsets by face mirrors tail, head, beak and eye, while the body
  // needs no turning. Mirroring also reverses the order of the corners, so these polygons are
  // filled in either winding.
  inked_polygon(std::array{f.at(-0.06f * face, -0.96f), f.at(-0.2f * face, -0.88f), f.at(-0.14f * face, -1.0f)},
                GUNMETAL, f.iw);
  lit_oval(f.at(0, -1.02f), 0.11f * t, 0.13f * t, GUNMETAL, GUNMETAL_LIT, f.iw);
  lit_oval(f.at(0.06f * face, -1.16f), 0.07f * t, 0.065f * t, GUNMETAL, GUNMETAL_LIT, f.iw);
  fill_polygon(std::array{f.at(0.11f * face, -1.175f), f.at(0.21f * face, -1.15f), f.at(0.11f * face, -1.135f)},
               GUNMETAL_DARK);
  instrument_disc(f.at(0.08f * face, -1.175f), 0.016f * t, EYE);
  instrument_disc(f.at(0.082f * face, -1.175f), 0.008f * t, INK);
  // The legs come after the body, which reaches down to the perch at 0.89 and would otherwise
  // cover them.
  line(f.at(-0.03f, -0.92f), f.at(-0.03f, -0.89f), f.iw, INK);
  line(f.at(0.03f, -0.92f), f.at(0.03f, -0.89f), f.iw, INK);
}

}  // namespace dm::client::study_art
