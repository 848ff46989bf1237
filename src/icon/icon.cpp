/*
 * Flattens a list of move, line, curve and close commands into straight segments, then samples
 * them to paint an RGBA icon. All shapes are measured in 64 x 64 design units, and only the sample
 * spacing depends on the size asked for. The segments serve twice: their crossings with each
 * sample row tell what is inside the letter, and distances to them give its ink outline and
 * shadow.
 */
#include "icon/icon.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace dm::icon {
namespace {

using C = IconCommand;

// Two closed contours, the second within the first. A point inside both has an even number of
// crossings to its left, which makes the second contour a hole.
constexpr std::array<IconCommand, 16> ICON_PATH{{
    {C::MoveTo, {19.0f, 13.0f, 0, 0}},
    {C::LineTo, {31.0f, 13.0f, 0, 0}},
    {C::QuadTo, {39.0f, 13.0f, 42.7f, 17.9f}},
    {C::QuadTo, {46.4f, 22.8f, 46.4f, 30.0f}},
    {C::QuadTo, {46.4f, 37.2f, 42.7f, 42.1f}},
    {C::QuadTo, {39.0f, 47.0f, 31.0f, 47.0f}},
    {C::LineTo, {19.0f, 47.0f, 0, 0}},
    {C::Close, {}},
    {C::MoveTo, {25.4f, 18.6f, 0, 0}},
    {C::LineTo, {30.6f, 18.6f, 0, 0}},
    {C::QuadTo, {35.6f, 18.6f, 37.8f, 21.9f}},
    {C::QuadTo, {40.0f, 25.2f, 40.0f, 30.0f}},
    {C::QuadTo, {40.0f, 34.8f, 37.8f, 38.1f}},
    {C::QuadTo, {35.6f, 41.4f, 30.6f, 41.4f}},
    {C::LineTo, {25.4f, 41.4f, 0, 0}},
    {C::Close, {}},
}};

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb SHINE{255, 243, 192};
constexpr Rgb LETTER_TOP{242, 201, 76};
constexpr Rgb LETTER_BOTTOM{211, 154, 34};
constexpr Rgb INK{23, 21, 15};
constexpr Rgb RIM{185, 135, 76};
constexpr Rgb TILE{139, 94, 50};

constexpr float SHINE_X = 22.2f, SHINE_Y = 17.0f, SHINE_R = 1.6f;
// How far ink reaches from a path segment. segments_near_rect widens its rectangle by the same
// amount, so a segment it drops cannot ink a sample in that rectangle.
constexpr float OUTLINE = 3.0f;
constexpr float SHADOW_LIFT = 2.5f;
constexpr float RIM_HALF = 1.5f;
constexpr IconSegment RIM_SEGMENT{15.0f, 8.5f, 49.0f, 8.5f};
constexpr float BORDER = 2.0f;

// Clamping t to the segment's ends gives shapes drawn from this distance round ends. A segment of
// no length keeps t at 0, which avoids dividing by zero.
float distance_to_segment(float px, float py, const IconSegment& s) {
  const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const float length2 = dx * dx + dy * dy;
  float t = 0;
  if (length2 > 0) t = std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / length2, 0.0f, 1.0f);
  return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// Signed distance to a square from 3 to 61 with corners of radius 12, negative inside. At (61, 32)
// qx is 12 and qy is -17, giving 12 + 0 - 12 = 0, on the edge; the centre gives -29.
float tile_distance(float x, float y) {
  const float qx = std::abs(x - 32.0f) - 17.0f;
  const float qy = std::abs(y - 32.0f) - 17.0f;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 12.0f;
}

bool near_any(std::span<const IconSegment> segments, float x, float y) {
  for (const IconSegment& s : segments) {
    if (distance_to_segment(x, y, s) <= OUTLINE) return true;
  }
  return false;
}

}  // namespace

std::span<const IconCommand> icon_path() { return ICON_PATH; }

std::vector<IconSegment> flatten_path(std::span<const IconCommand> path) {
  std::vector<IconSegment> out;
  float cx = 0, cy = 0, sx = 0, sy = 0;
  for (const IconCommand& c : path) {
    const auto& o = c.operands;
    switch (c.tag) {
      case C::MoveTo:
        cx = sx = o[0];
        cy = sy = o[1];
        break;
      case C::LineTo:
        out.push_back({cx, cy, o[0], o[1]});
        cx = o[0];
        cy = o[1];
        break;
      case C::QuadTo: {
        // cx and cy must stay at the curve's start throughout the loop; only px and py advance.
        // The last step has t exactly 1, so the pieces finish on the end point o[2], o[3] without
        // a gap.
        float px = cx, py = cy;
        for (int i = 1; i <= 12; ++i) {
          const float t = static_cast<float>(i) / 12.0f;
          const float u = 1.0f - t;
          const float x = u * u * cx + 2.0f * u * t * o[0] + t * t * o[2];
          const float y = u * u * cy + 2.0f * u * t * o[1] + t * t * o[3];
          out.push_back({px, py, x, y});
          px = x;
          py = y;
        }
        cx = o[2];
        cy = o[3];
        break;
      }
      case C::Close:
        // The first contour stops at (19, 47) and began at (19, 13), so this adds its left edge.
        if (cx != sx || cy != sy) out.push_back({cx, cy, sx, sy});
        cx = sx;
        cy = sy;
        break;
    }
  }
  return out;
}

std::vector<IconSegment> segments_near_rect(std::span<const IconSegment> segments, float x, float y, float w,
                                            float h) {
  std::vector<IconSegment> out;
  for (const IconSegment& s : segments) {
    if (std::max(s.x0, s.x1) >= x - OUTLINE && std::min(s.x0, s.x1) <= x + w + OUTLINE &&
        std::max(s.y0, s.y1) >= y - OUTLINE && std::min(s.y0, s.y1) <= y + h + OUTLINE) {
      out.push_back(s);
    }
  }
  return out;
}

std::vector<std::uint8_t> rasterise_icon(std::uint32_t size) {
  const std::uint32_t n = std::max<std::uint32_t>(size, 1);
  // Samples per pixel side: size 32 gives 192 / 32 = 6 and size 64 gives 3.
  const std::uint32_t s = std::clamp<std::uint32_t>(192 / n, 3, 6);
  const std::uint32_t rows = s * n;
  const float u = 64.0f / static_cast<float>(rows);
  const std::vector<IconSegment> segments = flatten_path(ICON_PATH);

  // Each sample row's sorted crossings make the inside test a count.
  std::vector<std::vector<float>> crossings(rows);
  for (std::uint32_t j = 0; j < rows; ++j) {
    const float y = (static_cast<float>(j) + 0.5f) * u;
    for (const IconSegment& g : segments) {
      // The half-open test counts a vertex shared by two segments once where the outline passes
      // through the row. Horizontal segments fail it, so the division is never by zero.
      if ((y >= g.y0) != (y >= g.y1)) crossings[j].push_back(g.x0 + (y - g.y0) / (g.y1 - g.y0) * (g.x1 - g.x0));
    }
    std::sort(crossings[j].begin(), crossings[j].end());
  }

  const float p = static_cast<float>(s) * u;
  const float h = p / 2.0f;
  const float q = p * 1.4142135f / 2.0f;
  std::vector<std::uint8_t> out(std::size_t{n} * n * 4, 0);

  for (std::uint32_t py = 0; py < n; ++py) {
    const float y0 = static_cast<float>(py) * p;
    // Filtering by row first leaves each pixel a short list to search. The shadow is the outline
    // moved down by SHADOW_LIFT, so it is looked up that much higher.
    const auto row_near = segments_near_rect(segments, 0, y0, 64.0f, p);
    const auto row_shadow = segments_near_rect(segments, 0, y0 - SHADOW_LIFT, 64.0f, p);
    for (std::uint32_t px = 0; px < n; ++px) {
      const float x0 = static_cast<float>(px) * p;
      std::uint8_t* pixel = &out[(std::size_t{py} * n + px) * 4];
      const auto near = segments_near_rect(row_near, x0, y0, p, p);
      const auto shadow = segments_near_rect(row_shadow, x0, y0 - SHADOW_LIFT, p, p);
      if (near.empty() && shadow.empty()) {
        const float cx = x0 + h, cy = y0 + h;
        const float rim = distance_to_segment(cx, cy, RIM_SEGMENT);
        const float shine = std::hypot(cx - SHINE_X, cy - SHINE_Y);
        const float d = tile_distance(cx, cy);
        // q is half the pixel's diagonal, so no sample lies farther than that from the centre.
        // Past q plus a shape's reach, no sample touches the shape, and one distance tells the
        // tile's inside from its outside.
        if (!(rim <= q + RIM_HALF || shine <= q + SHINE_R || std::abs(d) <= q + BORDER)) {
          if (d < 0) {
            pixel[0] = TILE.r;
            pixel[1] = TILE.g;
            pixel[2] = TILE.b;
            pixel[3] = 255;
          }
          continue;
        }
      }
      std::uint32_t k = 0, sum_r = 0, sum_g = 0, sum_b = 0;
      for (std::uint32_t sy = 0; sy < s; ++sy) {
        const std::uint32_t j = py * s + sy;
        const float y = (static_cast<float>(j) + 0.5f) * u;
        for (std::uint32_t sx = 0; sx < s; ++sx) {
          const std::uint32_t i = px * s + sx;
          const float x = (static_cast<float>(i) + 0.5f) * u;
          std::optional<Rgb> colour;
          // The first match wins, so the order of these tests is the stacking from top to bottom.
          if (std::hypot(x - SHINE_X, y - SHINE_Y) <= SHINE_R) {
            colour = SHINE;
          } else if (((std::lower_bound(crossings[j].begin(), crossings[j].end(), x) - crossings[j].begin()) & 1) != 0) {
            colour = y < 29.5f ? LETTER_TOP : LETTER_BOTTOM;
          } else if (near_any(near, x, y) || near_any(shadow, x, y - SHADOW_LIFT)) {
            colour = INK;
          } else if (distance_to_segment(x, y, RIM_SEGMENT) <= RIM_HALF) {
            colour = RIM;
          } else {
            const float d = tile_distance(x, y);
            if (std::abs(d) <= BORDER) colour = INK;
            else if (d < 0) colour = TILE;
          }
          if (!colour) continue;
          ++k;
          sum_r += colour->r;
          sum_g += colour->g;
          sum_b += colour->b;
        }
      }
      if (k == 0) continue;
      // Colour is averaged over the covered samples only, and coverage goes into alpha alone. With
      // 18 of 36 samples covered, alpha is 127.5 rounded to 128 and the colour is not darkened.
      auto average = [k](std::uint32_t sum) {
        return static_cast<std::uint8_t>(std::clamp(std::round(static_cast<double>(sum) / k), 0.0, 255.0));
      };
      pixel[0] = average(sum_r);
      pixel[1] = average(sum_g);
      pixel[2] = average(sum_b);
      pixel[3] = static_cast<std::uint8_t>(
          std::clamp(std::round(static_cast<double>(k) / static_cast<double>(s * s) * 255.0), 0.0, 255.0));
    }
  }
  return out;
}

}  // namespace dm::icon
