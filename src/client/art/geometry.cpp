#include "client/art/geometry.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace dm::client {
namespace {

using shapes::Point;

float cross(Point u, Point v) { return u.x * v.y - u.y * v.x; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// On an edge or a corner counts as inside; a NaN never makes it outside.
bool inside_or_on(Point a, Point b, Point c, Point p) {
  const float d1 = cross(minus(b, a), minus(p, a));
  const float d2 = cross(minus(c, b), minus(p, b));
  const float d3 = cross(minus(a, c), minus(p, c));
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// The position of the first of the m corners at xs, ys, other than the three
// at e0, e1 and e2, that lies inside or on the triangle (an edge or a corner
// counts as inside; a NaN never makes it outside); m when there is none. The
// arrays are readable three floats past m. `bounded`: every coordinate of
// the polygon lies within ±2^60, so no product overflows and no test meets a
// NaN, and the signs can be read from the least and greatest of the three.
template <bool bounded>
std::size_t first_inside_or_on(Point a, Point b, Point c, const float* xs, const float* ys, std::size_t m,
                               std::size_t e0, std::size_t e1, std::size_t e2) {
  const Point ab = minus(b, a), bc = minus(c, b), ca = minus(a, c);
#if defined(__SSE2__)
  const __m128 abx = _mm_set1_ps(ab.x), aby = _mm_set1_ps(ab.y), ax = _mm_set1_ps(a.x), ay = _mm_set1_ps(a.y);
  const __m128 bcx = _mm_set1_ps(bc.x), bcy = _mm_set1_ps(bc.y), bx = _mm_set1_ps(b.x), by = _mm_set1_ps(b.y);
  const __m128 cax = _mm_set1_ps(ca.x), cay = _mm_set1_ps(ca.y), cx = _mm_set1_ps(c.x), cy = _mm_set1_ps(c.y);
  const __m128 zero = _mm_setzero_ps();
  for (std::size_t j = 0; j < m; j += 4) {
    const __m128 x = _mm_loadu_ps(xs + j), y = _mm_loadu_ps(ys + j);
    const __m128 d1 = _mm_sub_ps(_mm_mul_ps(abx, _mm_sub_ps(y, ay)), _mm_mul_ps(aby, _mm_sub_ps(x, ax)));
    const __m128 d2 = _mm_sub_ps(_mm_mul_ps(bcx, _mm_sub_ps(y, by)), _mm_mul_ps(bcy, _mm_sub_ps(x, bx)));
    const __m128 d3 = _mm_sub_ps(_mm_mul_ps(cax, _mm_sub_ps(y, cy)), _mm_mul_ps(cay, _mm_sub_ps(x, cx)));
    __m128 negative, positive;
    if constexpr (bounded) {
      negative = _mm_cmplt_ps(_mm_min_ps(_mm_min_ps(d1, d2), d3), zero);
      positive = _mm_cmpgt_ps(_mm_max_ps(_mm_max_ps(d1, d2), d3), zero);
    } else {
      negative = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(d1, zero), _mm_cmplt_ps(d2, zero)), _mm_cmplt_ps(d3, zero));
      positive = _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(d1, zero), _mm_cmpgt_ps(d2, zero)), _mm_cmpgt_ps(d3, zero));
    }
    unsigned hits = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(negative, positive))) ^ 15u;
    if (m - j < 4) hits &= (1u << (m - j)) - 1u;
    while (hits != 0) {
      const std::size_t p = j + static_cast<std::size_t>(std::countr_zero(hits));
      if (p != e0 && p != e1 && p != e2) return p;
      hits &= hits - 1;
    }
  }
#else
  for (std::size_t j = 0; j < m; ++j) {
    const float d1 = ab.x * (ys[j] - a.y) - ab.y * (xs[j] - a.x);
    const float d2 = bc.x * (ys[j] - b.y) - bc.y * (xs[j] - b.x);
    const float d3 = ca.x * (ys[j] - c.y) - ca.y * (xs[j] - c.x);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive) && j != e0 && j != e1 && j != e2) return j;
  }
#endif
  return m;
}

std::size_t first_inside_or_on(Point a, Point b, Point c, const float* xs, const float* ys, std::size_t m,
                               std::size_t e0, std::size_t e1, std::size_t e2, bool bounded) {
  return bounded ? first_inside_or_on<true>(a, b, c, xs, ys, m, e0, e1, e2)
                 : first_inside_or_on<false>(a, b, c, xs, ys, m, e0, e1, e2);
}

// Whether the turn a → b → c certainly has the sign of `want` (±1): the
// turn is taken from float corners widened to double, and must clear
// Shewchuk's first error bound for the orientation test, so that rounding
// cannot have given it its sign. Widened float corners have no overflow
// and, their differences being whole multiples of 2^-149, no underflow, so
// the bound holds for all finite ones. False on a zero turn.
[[gnu::always_inline]] inline bool turns_certainly(Point a, Point b, Point c, double want) {
  constexpr double epsilon = 0x1p-53;
  constexpr double bound = (3.0 + 16.0 * epsilon) * epsilon;
  const double left = (double{a.x} - double{c.x}) * (double{b.y} - double{c.y});
  const double right = (double{a.y} - double{c.y}) * (double{b.x} - double{c.x});
  return (left - right) * want > bound * (std::fabs(left) + std::fabs(right));
}

bool all_finite(std::span<const Point> points) {
  bool finite = true;
  for (const Point& p : points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
  return finite;
}

// Whether the direction a → b (or, for a polygon wound the other way, its
// mirror image) turns past the +x axis into the direction b → c. With every
// turn of a polygon strictly one way and under a half turn, the directions
// pass it once for each full turn.
[[gnu::always_inline]] inline bool passes_axis(float a, float b, float c, float sign) {
  return sign * (b - a) < 0.0f && sign * (c - b) >= 0.0f;
}

// Whether the finite polygon is strictly convex with the winding `sign`:
// every turn certainly of that sign, and the edges turning round once.
bool strictly_convex(std::span<const Point> p, float sign) {
  const std::size_t n = p.size();
  const double want = sign;
  if (!turns_certainly(p[n - 1], p[0], p[1], want) || !turns_certainly(p[n - 2], p[n - 1], p[0], want)) return false;
  std::size_t passes = (passes_axis(p[n - 1].y, p[0].y, p[1].y, sign) ? 1 : 0) +
                       (passes_axis(p[n - 2].y, p[n - 1].y, p[0].y, sign) ? 1 : 0);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (!turns_certainly(p[i - 1], p[i], p[i + 1], want)) return false;
    passes += passes_axis(p[i - 1].y, p[i].y, p[i + 1].y, sign) ? 1 : 0;
  }
  return passes == 1;
}

// The fan the ear clipper gives a strictly convex polygon when rounding
// does not make a corner seem to touch an ear: each pass clips the first
// corner, fanning about the last.
void convex_fan(std::size_t n, std::vector<PolygonTriangle>& triangles, std::vector<std::size_t>& remaining) {
  for (std::size_t k = 0; k + 3 < n; ++k) triangles.push_back({n - 1, k, k + 1});
  triangles.push_back({n - 3, n - 2, n - 1});
  remaining.assign({n - 3, n - 2, n - 1});
}

// Triangles of a finite polygon that `centre` sees all of: every edge, taken
// in order, turns about the centre by the polygon's winding, once round. A
// corner b between a and c is clipped when it is strictly convex and the
// centre sees the new edge a–c, so what is left is again such a polygon,
// and the triangle a, b, c is exactly what leaves it. False (with nothing
// kept) where a test cannot be settled or no corner can be clipped.
bool triangulate_about(std::span<const Point> p, Point centre, float sign, std::vector<PolygonTriangle>& triangles,
                       std::vector<std::size_t>& remaining) {
  const std::size_t n = p.size();
  const double want = sign;
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || n > 0xFFFFFFFFu) return false;
  // The angle about the centre passes the +x axis (the polygon's way) where
  // a corner's side of the centre changes from below to on or above (for a
  // polygon wound the other way, from above to on or below).
  const auto passes = [&](Point a, Point b) {
    return sign * (a.y - centre.y) < 0.0f && sign * (b.y - centre.y) >= 0.0f;
  };
  bool sees = turns_certainly(centre, p[n - 1], p[0], want);
  std::size_t rounds = passes(p[n - 1], p[0]) ? 1 : 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    sees = sees && turns_certainly(centre, p[i], p[i + 1], want);
    rounds += passes(p[i], p[i + 1]) ? 1 : 0;
  }
  if (!sees || rounds != 1) return false;

  thread_local std::vector<std::uint32_t> links, pending;
  thread_local std::vector<std::uint8_t> queued;
  links.resize(2 * n);
  pending.resize(n);
  queued.assign(n, 1);
  std::uint32_t* before = links.data();
  std::uint32_t* after = links.data() + n;
  std::uint32_t* stack = pending.data();
  std::uint8_t* waiting = queued.data();
  const auto last_index = static_cast<std::uint32_t>(n - 1);
  for (std::uint32_t i = 0; i <= last_index; ++i) {
    before[i] = i == 0 ? last_index : i - 1;
    after[i] = i == last_index ? 0 : i + 1;
    stack[i] = last_index - i;
  }
  std::size_t top = n, left = n;
  std::uint32_t kept = 0;
  while (left > 3 && top > 0) {
    const std::uint32_t b = stack[--top];
    waiting[b] = 0;
    const std::uint32_t a = before[b], c = after[b];
    if (!turns_certainly(p[a], p[b], p[c], want) || !turns_certainly(centre, p[a], p[c], want)) continue;
    triangles.push_back({a, b, c});
    after[a] = c;
    before[c] = a;
    --left;
    kept = a;
    if (waiting[c] == 0) {
      waiting[c] = 1;
      stack[top++] = c;
    }
    if (waiting[a] == 0) {
      waiting[a] = 1;
      stack[top++] = a;
    }
  }
  if (left > 3) {
    triangles.clear();
    return false;
  }
  remaining.assign({kept, after[kept], after[after[kept]]});
  triangles.push_back({remaining[0], remaining[1], remaining[2]});
  return true;
}

float twice_signed_area(std::span<const Point> points) {
  const std::size_t n = points.size();
  float area = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = points[i];
    const Point q = points[i + 1 == n ? 0 : i + 1];
    area += p.x * q.y - p.y * q.x;
  }
  return area;
}

void clip_ears(std::span<const Point> points, float sign, std::vector<PolygonTriangle>& triangles,
               std::vector<std::size_t>& remaining);

struct PolygonScratch {
  std::vector<PolygonTriangle> triangles;
  std::vector<std::size_t> remaining;
};

}  // namespace

void triangulate_polygon_into(std::span<const Point> points, std::vector<PolygonTriangle>& triangles,
                              std::vector<std::size_t>& remaining) {
  triangles.clear();
  remaining.clear();
  const std::size_t n = points.size();
  if (n < 3) return;
  triangles.reserve(n - 2);

  const float sign = twice_signed_area(points) >= 0.0f ? 1.0f : -1.0f;  // NaN gives −1

  // Most of what the art fills has three or four corners; these skip the
  // lists. On four, the search in clip_ears clips the first corner, in order, that
  // is convex with the corner opposite outside its triangle, and the three
  // left, in order, make the last triangle.
  if (n == 3) {
    remaining.assign({0, 1, 2});
    triangles.push_back({0, 1, 2});
    return;
  }
  if (n == 4) {
    for (std::size_t l = 0; l < 4; ++l) {
      const std::size_t a = (l + 3) % 4, c = (l + 1) % 4;
      const Point pa = points[a], pb = points[l], pc = points[c];
      if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) continue;
      if (inside_or_on(pa, pb, pc, points[(l + 2) % 4])) continue;
      triangles.push_back({a, l, c});
      for (std::size_t k = 0; k < 4; ++k) {
        if (k != l) remaining.push_back(k);
      }
      triangles.push_back({remaining[0], remaining[1], remaining[2]});
      return;
    }
    remaining.assign({0, 1, 2, 3});
    triangles.push_back({0, 1, 2});
    triangles.push_back({0, 2, 3});
    return;
  }

  if (all_finite(points) && strictly_convex(points, sign)) {
    convex_fan(n, triangles, remaining);
    return;
  }
  clip_ears(points, sign, triangles, remaining);
}

namespace {

// Ear clipping from five corners up, into cleared lists.
void clip_ears(std::span<const Point> points, float sign, std::vector<PolygonTriangle>& triangles,
               std::vector<std::size_t>& remaining) {
  const std::size_t n = points.size();
  // The remaining corners and their coordinates, in the remaining list's
  // order: the run [first, last) of the three lists. The coordinates keep
  // room for the ear test's last group of four.
  thread_local std::vector<float> xs, ys;
  remaining.resize(n);
  if (xs.size() < n + 3) {
    xs.resize(n + 3);
    ys.resize(n + 3);
  }
  bool bounded = true;
  for (std::size_t i = 0; i < n; ++i) {
    remaining[i] = i;
    xs[i] = points[i].x;
    ys[i] = points[i].y;
    bounded = bounded && std::fabs(xs[i]) <= 0x1p60f && std::fabs(ys[i]) <= 0x1p60f;  // false on a NaN
  }
  std::size_t first = 0, last = n;

  // While the first remaining corner is an ear, the passes below take it
  // and nothing else, and taking it moves nothing: the remaining corners
  // stay the run [first, n), so they are tested here without the
  // bookkeeping. The first pass whose first corner is no ear starts the
  // full search from that run, where every corner is still unknown.
  while (last - first > 3) {
    const std::size_t m = last - first;
    const std::size_t a = n - 1, b = first, c = first + 1;
    const Point pa = points[a], pb = points[b], pc = points[c];
    if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) break;
    if (first_inside_or_on(pa, pb, pc, xs.data() + first, ys.data() + first, m, m - 1, 0, 1, bounded) != m) break;
    triangles.push_back({a, b, c});
    ++first;
  }

  // What is known of each corner while its two neighbours stay the same: a
  // corner that is not convex, or has a corner inside its triangle that is
  // still there, is skipped without testing again. The result is that of
  // testing every corner afresh on each pass.
  enum : std::uint8_t { UNKNOWN, NOT_CONVEX, BLOCKED };
  struct Known {
    std::uint8_t state = UNKNOWN;
    bool removed = false;
    std::size_t blocker = 0;
  };
  thread_local std::vector<Known> known;
  known.assign(n, Known{});

  // A corner is taken out by moving the shorter side in over it, so
  // clipping the first corner moves nothing.
  const auto take_out = [&](std::size_t l, std::size_t m) {
    const auto shift_front = [&](auto* items) {
      std::copy_backward(items + first, items + first + l, items + first + l + 1);
    };
    const auto close_back = [&](auto* items) { std::copy(items + first + l + 1, items + last, items + first + l); };
    if (l < m - 1 - l) {
      shift_front(remaining.data());
      shift_front(xs.data());
      shift_front(ys.data());
      ++first;
    } else {
      close_back(remaining.data());
      close_back(xs.data());
      close_back(ys.data());
      --last;
    }
  };

  while (last - first > 3) {
    const std::size_t m = last - first;
    const std::size_t* corner = remaining.data() + first;
    const float* x = xs.data() + first;
    const float* y = ys.data() + first;
    bool found = false;
    for (std::size_t l = 0; l < m; ++l) {
      // Neighbours round the end of the list, without a division each.
      const std::size_t before = l == 0 ? m - 1 : l - 1;
      const std::size_t after = l + 1 == m ? 0 : l + 1;
      const std::size_t a = corner[before];
      const std::size_t b = corner[l];
      const std::size_t c = corner[after];
      Known& kb = known[b];
      if (kb.state == NOT_CONVEX) continue;
      if (kb.state == BLOCKED && !known[kb.blocker].removed) continue;
      const Point pa = points[a], pb = points[b], pc = points[c];
      if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) {
        kb.state = NOT_CONVEX;
        continue;
      }
      // The first corner inside is remembered as the one that blocks it.
      const std::size_t blocker = first_inside_or_on(pa, pb, pc, x, y, m, before, l, after, bounded);
      if (blocker != m) {
        kb.blocker = corner[blocker];
        kb.state = BLOCKED;
        continue;
      }
      triangles.push_back({a, b, c});
      take_out(l, m);
      kb.removed = true;
      known[a].state = UNKNOWN;
      known[c].state = UNKNOWN;
      found = true;
      break;
    }
    if (!found) break;
  }
  remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(last), remaining.end());
  remaining.erase(remaining.begin(), remaining.begin() + static_cast<std::ptrdiff_t>(first));
  for (std::size_t k = 1; k + 1 < remaining.size(); ++k) {
    triangles.push_back({remaining[0], remaining[k], remaining[k + 1]});
  }
}

}  // namespace

std::vector<PolygonTriangle> triangulate_polygon(std::span<const Point> points) {
  std::vector<PolygonTriangle> triangles;
  std::vector<std::size_t> remaining;
  triangulate_polygon_into(points, triangles, remaining);
  return triangles;
}

void fill_polygon(std::span<const Point> points, const shapes::Colour& colour) {
  PolygonScratch& scratch = shapes::PerThread<PolygonScratch>::get();
  triangulate_polygon_into(points, scratch.triangles, scratch.remaining);
  shapes::fill_triangles(points, scratch.triangles, colour);
}

void triangulate_polygon_about_into(std::span<const Point> points, Point centre,
                                    std::vector<PolygonTriangle>& triangles, std::vector<std::size_t>& remaining) {
  triangles.clear();
  remaining.clear();
  const std::size_t n = points.size();
  // Three and four corners keep the clipper's own quick answers.
  if (n < 5 || !all_finite(points)) {
    triangulate_polygon_into(points, triangles, remaining);
    return;
  }
  const float sign = twice_signed_area(points) >= 0.0f ? 1.0f : -1.0f;
  triangles.reserve(n - 2);
  if (strictly_convex(points, sign)) {
    convex_fan(n, triangles, remaining);
  } else if (!triangulate_about(points, centre, sign, triangles, remaining)) {
    clip_ears(points, sign, triangles, remaining);
  }
}

Point corner_mean(std::span<const Point> points) {
  if (points.empty()) return {0.0f, 0.0f};
  float x = 0.0f, y = 0.0f;
  for (const Point& p : points) {
    x += p.x;
    y += p.y;
  }
  const auto n = static_cast<float>(points.size());
  return {x / n, y / n};
}

void fill_polygon_about(std::span<const Point> points, Point centre, const shapes::Colour& colour) {
  PolygonScratch& scratch = shapes::PerThread<PolygonScratch>::get();
  triangulate_polygon_about_into(points, centre, scratch.triangles, scratch.remaining);
  shapes::fill_triangles(points, scratch.triangles, colour);
}

}  // namespace dm::client
