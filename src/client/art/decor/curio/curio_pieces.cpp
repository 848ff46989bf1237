/*
 * Draws six of the curio shop's pieces, from the clock to the portraits, each from fixed offsets
 * in tiles within a CurioFrame. Shapes are built as lists of offsets, partly from bezier_into
 * samples, and the small templates at the top turn them into pixels and stroke or fill them. Each
 * piece is painted from back to front, so moving a call changes what hides what. No state is kept
 * between calls: the clock's pendulum is worked out afresh from the time passed in, and the others
 * stand still.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/curio/curio_parts.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::curio_art {
namespace {

using base::PI;

// Offsets turned into screen points, filled after an ink outline 2w wide.
template <std::size_t N>
void inked_outline(const CurioFrame& f, const std::array<Point, N>& offsets, const Colour& colour) {
  // The points must follow the outline round in order. The first need not be repeated at the end,
  // because the stroke closes itself.
  std::array<Point, N> pts{};
  for (std::size_t i = 0; i < N; ++i) pts[i] = f.at(offsets[i].x, offsets[i].y);
  shapes::stroke_closed_polyline(pts, 2 * f.w, INK);
  fill_polygon(pts, colour);
}

template <std::size_t N>
void fill_at(const CurioFrame& f, const std::array<Point, N>& offsets, const Colour& colour) {
  std::array<Point, N> pts{};
  for (std::size_t i = 0; i < N; ++i) pts[i] = f.at(offsets[i].x, offsets[i].y);
  fill_polygon(pts, colour);
}

template <std::size_t N>
void outline_at(const CurioFrame& f, const std::array<Point, N>& offsets, float width, const Colour& colour) {
  std::array<Point, N> pts{};
  for (std::size_t i = 0; i < N; ++i) pts[i] = f.at(offsets[i].x, offsets[i].y);
  shapes::stroke_closed_polyline(pts, width, colour);
}

void tag_at(const CurioFrame& f, float dx, float dy, float scale) {
  const Point p = f.at(dx, dy);
  draw_hanging_tag(p.x, p.y, scale, f.t);
}

}  // namespace

void draw_tall_clock(const CurioFrame& f, float time) {
  panel_at(f, -0.31f, -0.4f, 0.31f, -0.1f, TIMBER, TIMBER_LIT);
  panel_at(f, -0.21f, -1.1f, 0.21f, -0.38f, TIMBER, TIMBER_LIT);
  rect(f, -0.13f, -1.02f, 0.26f, 0.56f, CLOCK_SHADOW);
  // The angle swings 0.34 radian either way and is measured from straight down. The bob keeps 0.36
  // tile from the pivot at (0, -0.98), so it moves at most 0.36 * sin(0.34) = 0.12 tile sideways.
  // One full swing takes 2 * PI / 1.6, about 3.93 units of time.
  const float a = 0.34f * std::sin(1.6f * time);
  const Point B{0.36f * std::sin(a), -0.98f + 0.36f * std::cos(a)};
  seg(f, 0, -0.98f, B.x, B.y, f.w, BRASS);
  disc_at(f, B.x, B.y, 0.065f * f.t, BRASS_LIT);
  // Drawn after the pendulum so that the window's edge passes over the bob, which at full swing
  // reaches 0.12 + 0.065 = 0.185, beyond the window's half width of 0.13.
  outline_at(f, std::array<Point, 4>{{{-0.13f, -1.02f}, {0.13f, -1.02f}, {0.13f, -0.46f}, {-0.13f, -0.46f}}}, f.w, INK);
  // Sixteen points: the lower left corner, the left shoulder, 13 curve samples in places 2 to 14,
  // and the lower right corner. The curve's top is at -1.78, so the ball at -1.82 with radius 0.06
  // rests on it. The hood's lower edge at -1.08 covers the top of the case at -1.1.
  std::array<Point, 16> hood{};
  hood[0] = {-0.34f, -1.08f};
  hood[1] = {-0.34f, -1.54f};
  bezier_into({-0.34f, -1.54f}, {0, -2.02f}, {0.34f, -1.54f}, 12, std::span<Point>(hood).subspan(2, 13));
  hood[15] = {0.34f, -1.08f};
  inked_outline(f, hood, TIMBER);
  disc_at(f, 0, -1.42f, 0.25f * f.t + f.w, INK);
  disc_at(f, 0, -1.42f, 0.25f * f.t, BRASS);
  disc_at(f, 0, -1.42f, 0.2f * f.t, IVORY);
  // Twelve marks 30 degrees apart, from radius 0.16 to 0.19, just inside the ivory face of radius
  // 0.2.
  for (int k = 0; k < 12; ++k) {
    const float b = static_cast<float>(k) * 2 * PI / 12;
    seg(f, 0.16f * std::cos(b), -1.42f + 0.16f * std::sin(b), 0.19f * std::cos(b), -1.42f + 0.19f * std::sin(b),
        0.7f * f.w, INK);
  }
  // Both hands are fixed and do not follow the time.
  seg(f, 0, -1.42f, -0.08f, -1.48f, 1.4f * f.w, INK);
  seg(f, 0, -1.42f, 0.05f, -1.56f, f.w, INK);
  disc_at(f, 0, -1.82f, 0.06f * f.t + f.w, INK);
  disc_at(f, 0, -1.82f, 0.06f * f.t, BRASS_LIT);
}

void draw_rug_basket(const CurioFrame& f) {
  struct Roll {
    const CurioFamily* family;
    float dx, top;
  };
  // Listed from back to front: the two shortest rolls come last and stand before the taller ones.
  const std::array<Roll, 5> rolls{
      {{&TEAL, -0.2f, 1.05f}, {&PURPLE, 0.2f, 1.15f}, {&RED, 0, 1.3f}, {&OCHRE, -0.06f, 0.96f}, {&ROSE, 0.14f, 0.9f}}};
  for (const Roll& r : rolls) {
    const Point T{r.dx, -r.top};
    // The feet are drawn in to 0.6 of the top's offset, so the rolls fan out upwards. At -0.4 they
    // lie below the basket's rim at -0.56 and vanish behind it when it is drawn after them.
    const Point F{0.6f * r.dx, -0.4f};
    stick_at(f, F.x, F.y, T.x, T.y, 0.18f, r.family->main, r.family->lit);
    ellipse_at(f, T.x, T.y, 0.1f * f.t + f.w, 0.06f * f.t + f.w, INK);
    ellipse_at(f, T.x, T.y, 0.1f * f.t, 0.06f * f.t, r.family->lit);
    ellipse_at(f, T.x, T.y, 0.05f * f.t, 0.03f * f.t, r.family->dark);
    // The band sits 70% of the way up the roll. For the red one, from -0.4 to -1.3, that is -1.03.
    const Point M{F.x + 0.7f * (T.x - F.x), F.y + 0.7f * (T.y - F.y)};
    bar(f, M.x - 0.09f, M.y, M.x + 0.09f, M.y, 1.6f * f.w, BRASS);
  }
  inked_outline(f, std::array<Point, 4>{{{-0.34f, -0.56f}, {0.34f, -0.56f}, {0.28f, -0.1f}, {-0.28f, -0.1f}}}, WOOD);
  for (int k = 1; k <= 3; ++k) {
    const float yk = -0.56f + 0.115f * static_cast<float>(k);
    bar(f, -0.32f, yk, 0.32f, yk, f.w, WEAVE);
  }
  for (const float xk : {-0.24f, -0.12f, 0.0f, 0.12f, 0.24f}) bar(f, xk, -0.55f, xk, -0.12f, 0.8f * f.w, WOOD_LIT);
  tag_at(f, 0.3f, -0.54f, 0.24f);
}

void draw_junk_heap(const CurioFrame& f) {
  constexpr std::array<std::array<float, 2>, 4> spindles{{{-0.5f, -0.66f}, {-0.24f, -0.3f}, {0.06f, 0.08f}, {0.28f, 0.38f}}};
  for (const auto& [foot, top] : spindles) stick_at(f, foot, -1.44f, top, -2.14f, 0.08f, WOOD, WOOD_LIT);
  // The rail covers the feet of the spindles, which end at -1.44 on its lower edge.
  stick_at(f, -0.56f, -1.5f, 0.34f, -1.5f, 0.12f, WOOD, WOOD_LIT);
  // The tilted picture, in its own turned frame.
  const float cu = std::cos(0.16f), su = std::sin(0.16f);
  // Turns a point of the picture by 0.16 radian about its centre (0.62, -1.36). Since y grows
  // downwards this leans it clockwise: the upper right corner (0.31, -0.37) lands near (0.985,
  // -1.676).
  const auto pic = [&](float u, float v) { return Point{0.62f + u * cu - v * su, -1.36f + u * su + v * cu}; };
  const auto box = [&](float hu, float hv) {
    return std::array<Point, 4>{pic(-hu, -hv), pic(hu, -hv), pic(hu, hv), pic(-hu, hv)};
  };
  inked_outline(f, box(0.31f, 0.37f), BRASS);
  // The canvas is 0.72 of the frame's half sizes, 0.31 and 0.37. The hill below shares the
  // canvas's lower corners, so a new frame size means changing these numbers in each of the three
  // calls.
  fill_at(f, box(0.2232f, 0.2664f), TEAL.main);
  outline_at(f, box(0.2232f, 0.2664f), 0.8f * f.w, INK);
  fill_at(f, std::array<Point, 4>{pic(-0.2232f, 0.074f), pic(0, -0.148f), pic(0.2232f, 0.2664f), pic(-0.2232f, 0.2664f)},
          TEAL.dark);
  // The cart wheel.
  constexpr Point C{-0.56f, -1.06f};
  std::array<Point, 25> rim{};
  for (int i = 0; i < 25; ++i) {
    const float a = static_cast<float>(15 * i) * PI / 180;
    rim[static_cast<std::size_t>(i)] = {C.x + 0.36f * std::cos(a), C.y + 0.36f * std::sin(a)};
  }
  // The same rim twice: the ink is 2 * f.w wider than the wood and shows as a line f.w wide on
  // both sides.
  polyline(f, rim, 0.09f * f.t + 2 * f.w, INK);
  polyline(f, rim, 0.09f * f.t, WOOD);
  // Each line runs right through the hub, so four of them, 45 degrees apart, make eight spokes.
  // The hub's discs come afterwards and cover the crossing.
  for (const float deg : {13.5f, 58.5f, 103.5f, 148.5f}) {
    const float a = deg * PI / 180;
    seg(f, C.x - 0.36f * std::cos(a), C.y - 0.36f * std::sin(a), C.x + 0.36f * std::cos(a), C.y + 0.36f * std::sin(a),
        0.05f * f.t, WOOD);
  }
  disc_at(f, C.x, C.y, 0.1f * f.t + f.w, INK);
  disc_at(f, C.x, C.y, 0.1f * f.t, IRON_LIT);
  // The chest with a rug on it.
  panel_at(f, -0.38f, -1.24f, 0.58f, -0.64f, TIMBER, TIMBER_LIT);
  stick_at(f, -0.46f, -1.26f, 0.62f, -1.16f, 0.2f, RED.main, RED.lit);
  bar(f, -0.2f, -1.32f, -0.2f, -1.1f, 1.6f * f.w, BRASS);
  bar(f, 0.3f, -1.32f, 0.3f, -1.1f, 1.6f * f.w, BRASS);
  rect(f, -0.38f, -1.0f, 0.96f, 0.05f, IRON);
  disc_at(f, 0.1f, -0.96f, 0.06f * f.t + f.w, INK);
  disc_at(f, 0.1f, -0.96f, 0.06f * f.t, BRASS_LIT);
  // The basin.
  std::array<Point, 18> basin{};
  // Places 0 and 1 are the ends of the rim and 2 to 10 the right side down to the bottom.
  basin[0] = {-0.92f, -0.64f};
  basin[1] = {-0.1f, -0.64f};
  bezier_into({-0.1f, -0.64f}, {-0.16f, -0.08f}, {-0.5f, -0.1f}, 8, std::span<Point>(basin).subspan(2, 9));
  std::array<Point, 9> back{};
  bezier_into({-0.5f, -0.1f}, {-0.9f, -0.08f}, {-0.92f, -0.64f}, 8, back);
  // Copies only the seven inner samples, into places 11 to 17. The first equals place 10 and the
  // last equals place 0, which the closed outline joins by itself.
  std::copy(back.begin() + 1, back.begin() + 8, basin.begin() + 11);
  inked_outline(f, basin, IRON);
  // The mouth reaches 0.02 tile past the body at each end, which gives the basin a lip. The three
  // balls come after the dark inside and so seem to rise out of it.
  ellipse_at(f, -0.51f, -0.64f, 0.43f * f.t + f.w, 0.1f * f.t + f.w, INK);
  ellipse_at(f, -0.51f, -0.64f, 0.43f * f.t, 0.1f * f.t, IRON_LIT);
  ellipse_at(f, -0.51f, -0.62f, 0.36f * f.t, 0.07f * f.t, IRON_DARK);
  oval_at(f, -0.7f, -0.72f, 0.13f, 0.12f, OCHRE.main, OCHRE.lit);
  oval_at(f, -0.48f, -0.72f, 0.13f, 0.12f, PURPLE.main, PURPLE.lit);
  oval_at(f, -0.3f, -0.72f, 0.13f, 0.12f, ROSE.main, ROSE.lit);
  // The slatted box and a ball.
  panel_at(f, 0.18f, -0.58f, 0.74f, -0.12f, WOOD, WOOD_LIT);
  bar(f, 0.2f, -0.44f, 0.72f, -0.44f, f.w, WEAVE);
  bar(f, 0.2f, -0.28f, 0.72f, -0.28f, f.w, WEAVE);
  oval_at(f, 0.86f, -0.26f, 0.15f, 0.16f, ROSE.main, ROSE.lit);
  // The tags are last, in front of the whole heap.
  tag_at(f, -0.1f, -0.64f, 0.26f);
  tag_at(f, 0.6f, -1.0f, 0.24f);
  tag_at(f, 0.3f, -2.04f, 0.22f);
}

void draw_sheeted_chair(const CurioFrame& f) {
  // The outline starts at the lower left, goes up, over and down in four curves in places 1 to 32,
  // and returns along five hem points in 33 to 37. Each curve starts on the point where the one
  // before ended, so the joins are stored twice. Changing a sample count means moving the later
  // ranges and the array's size.
  std::array<Point, 38> sheet{};
  sheet[0] = {-0.42f, -0.1f};
  std::span<Point> rest(sheet);
  bezier_into({-0.42f, -0.1f}, {-0.46f, -0.6f}, {-0.38f, -0.66f}, 6, rest.subspan(1, 7));
  bezier_into({-0.38f, -0.66f}, {-0.36f, -1.16f}, {0, -1.16f}, 8, rest.subspan(8, 9));
  bezier_into({0, -1.16f}, {0.36f, -1.16f}, {0.38f, -0.66f}, 8, rest.subspan(17, 9));
  bezier_into({0.38f, -0.66f}, {0.46f, -0.6f}, {0.42f, -0.1f}, 6, rest.subspan(26, 7));
  // Runs from right to left to carry on from the last curve. The height alternates between -0.05
  // and -0.11, which makes the hem wavy.
  constexpr std::array<Point, 5> hem{{{0.336f, -0.05f}, {0.168f, -0.11f}, {0, -0.05f}, {-0.168f, -0.11f}, {-0.336f, -0.05f}}};
  std::ranges::copy(hem, sheet.begin() + 33);
  inked_outline(f, sheet, SHEET);
  fill_at(f, std::array<Point, 5>{{{-0.36f, -0.6f}, {-0.26f, -1.04f}, {-0.04f, -1.1f}, {-0.2f, -0.4f}, {-0.34f, -0.2f}}},
          SHEET_LIT);
  const auto curve = [&](Point a, Point b, Point c) {
    std::array<Point, 9> pts{};
    bezier_into(a, b, c, 8, pts);
    polyline(f, pts, f.w, SHEET_FOLD);
  };
  curve({-0.3f, -0.66f}, {0, -0.56f}, {0.3f, -0.66f});
  curve({-0.2f, -0.56f}, {-0.24f, -0.3f}, {-0.26f, -0.1f});
  curve({0.14f, -0.58f}, {0.1f, -0.3f}, {0.16f, -0.1f});
  curve({0.34f, -0.6f}, {0.3f, -0.34f}, {0.34f, -0.12f});
  tag_at(f, 0.04f, -1.04f, 0.34f);
}

void draw_antique_sign(const CurioFrame& f) {
  stick_at(f, -0.34f, -0.14f, -0.34f, -1.84f, 0.12f, WOOD, WOOD_LIT);
  stick_at(f, -0.4f, -1.7f, 0.42f, -1.7f, 0.09f, WOOD, WOOD_LIT);
  stick_at(f, -0.32f, -1.34f, -0.04f, -1.66f, 0.06f, WOOD, WOOD_LIT);
  // The two hangers end at -1.5, a little below the board's top edge at -1.52, and the board drawn
  // next hides their ends.
  seg(f, -0.12f, -1.68f, -0.12f, -1.5f, f.w, INK);
  seg(f, 0.3f, -1.68f, 0.3f, -1.5f, f.w, INK);
  // The board's lit strip is a fixed width, not a share of the board.
  inked_outline(f, std::array<Point, 4>{{{-0.22f, -1.52f}, {0.4f, -1.52f}, {0.4f, -0.8f}, {-0.22f, -0.8f}}}, TIMBER);
  fill_at(f, std::array<Point, 4>{{{-0.22f, -1.52f}, {-0.08f, -1.52f}, {-0.08f, -0.8f}, {-0.22f, -0.8f}}}, TIMBER_LIT);
  rect(f, -0.08f, -1.445f, 0.34f, 0.06f, BRASS_LIT);
  rect(f, -0.08f, -0.925f, 0.34f, 0.06f, BRASS_LIT);
  // The two bulbs are mirror images: each rim is 0.24 tile from the shared waist at -1.16.
  for (const float rim : {-1.4f, -0.92f}) {
    const std::array<Point, 4> bulb{{{-0.05f, rim}, {0.23f, rim}, {0.11f, -1.16f}, {0.07f, -1.16f}}};
    fill_at(f, bulb, IVORY);
    outline_at(f, bulb, 0.8f * f.w, INK);
  }
  // Drawn after the upper bulb and kept just within its slanting sides: at -1.35 the glass spans
  // -0.025 to 0.205 and this fill -0.02 to 0.2.
  fill_at(f, std::array<Point, 4>{{{-0.02f, -1.35f}, {0.2f, -1.35f}, {0.1f, -1.17f}, {0.08f, -1.17f}}}, BRASS);
  tag_at(f, 0.24f, -0.8f, 0.28f);
}

void draw_pictures(const CurioFrame& f, float lift) {
  struct Portrait {
    float dx, fw, fh;
    const CurioFamily* family;
    float lean;
    int legs;
  };
  const std::array<Portrait, 3> portraits{{{-0.34f, 0.32f, 0.4f, &TEAL, 0, 2},
                                           {0.06f, 0.3f, 0.32f, &PURPLE, 0.14f, 2},
                                           {0.4f, 0.26f, 0.36f, &OCHRE, 0.3f, 1}}};
  for (std::size_t i = 0; i < portraits.size(); ++i) {
    const Portrait& p = portraits[i];
    const float l = p.dx - p.fw / 2, r = p.dx + p.fw / 2;
    // Each frame hangs 0.02 lower than the one to its left. With a lift of 1.5 the tops are at
    // -2.5, -2.48 and -2.46.
    const float top = -lift - 1.0f + 0.02f * static_cast<float>(i);
    const float bottom = top + p.fh;
    inked_outline(f, std::array<Point, 4>{{{l, top}, {r, top}, {r, bottom}, {l, bottom}}}, BRASS);
    const std::array<Point, 4> canvas{
        {{l + 0.045f, top + 0.045f}, {r - 0.045f, top + 0.045f}, {r - 0.045f, bottom - 0.045f}, {l + 0.045f, bottom - 0.045f}}};
    fill_at(f, canvas, p.family->dark);
    outline_at(f, canvas, 0.7f * f.w, INK);
    const float u = 0.3f * p.fw;
    const float mx = p.dx, my = (top + bottom) / 2;
    // The lines would get too thin on small tiles, so they never go below 0.8 pixel. For the first
    // portrait, where u is 0.096, that limit holds up to tiles of about 52 pixels.
    const float sw = std::max(0.16f * u * f.t, 0.8f);
    const Point S{mx - 0.5f * u, my + 0.2f * u};
    seg(f, S.x, S.y, mx + 0.5f * u, S.y, sw, PARCHMENT_LIT);
    std::array<Point, 7> back{};
    // The lean moves the top of the back to the left by that share of u: 0.3 * 0.078 = 0.023 tile
    // in the third portrait. With a lean of 0 the line is straight.
    bezier_into(S, {S.x - p.lean * u, S.y - 0.5f * u}, {S.x - p.lean * u, S.y - u}, 6, back);
    polyline(f, back, sw, PARCHMENT_LIT);
    for (int j = 0; j < p.legs; ++j) {
      // The legs start 0.45 u either side of the middle. With legs at 1 only the left one is
      // drawn.
      const float lx = mx - 0.45f * u + 0.9f * u * static_cast<float>(j);
      seg(f, lx, S.y, lx - p.lean * u, S.y + 0.6f * u, sw, PARCHMENT);
    }
  }
  // Sits 0.07 tile above the top of the middle frame, which is at -lift - 0.98, and moves with the
  // lift as the frames do.
  oval_at(f, 0.06f, -lift - 1.05f, 0.02f, 0.02f, BRASS, BRASS_LIT);
}

}  // namespace dm::client::curio_art
