// A blow the server reports in a world update, as the game screen draws it
// over the player's head: a miss (0) on a blue splat, every other amount up
// to the largest a blow carries on a red one, with its digits written on it;
// the splat swells in over its first tenth of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/art/text.hpp"
#include "client/art/world/bars.hpp"
#include "client/screen/frame/drawn_frame.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "client/screen/world/world_fights.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using testing_frame::corners_in;
using testing_frame::DrawnCorner;
using testing_frame::ScreenRun;

constexpr shapes::Colour MISS_OUTER{0.239216f, 0.474510f, 0.850980f, 1};
constexpr shapes::Colour MISS_INNER{0.423529f, 0.623529f, 0.941176f, 1};
constexpr shapes::Colour HIT_OUTER{0.784314f, 0.203922f, 0.227451f, 1};
constexpr shapes::Colour HIT_INNER{0.913725f, 0.403922f, 0.372549f, 1};
constexpr shapes::Colour NUMBER{1, 1, 1, 1};

// The box around the corners; none without any.
std::optional<shapes::Rect> box_around(const std::vector<DrawnCorner>& corners) {
  if (corners.empty()) return std::nullopt;
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const DrawnCorner& c : corners) {
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  return shapes::Rect{x0, y0, x1 - x0, y1 - y0};
}

// Which glyphs the corners show, by their places in the atlas.
std::vector<std::pair<float, float>> glyphs_of(const std::vector<DrawnCorner>& corners) {
  std::vector<std::pair<float, float>> out;
  for (const DrawnCorner& c : corners) out.emplace_back(c.u, c.v);
  return out;
}

TEST(HitSplats, AMissIsBlueEveryOtherAmountRedWithItsDigits) {
  struct Case {
    std::uint32_t amount;
    bool miss;
  };
  const std::vector<Case> cases = {
      {0, true}, {1, false}, {2, false}, {37, false}, {std::numeric_limits<std::uint32_t>::max(), false}};
  // One case; a failed assertion ends only its own.
  const auto check = [](const Case& c) {
    SCOPED_TRACE(::testing::Message() << "a blow of " << c.amount);
    ScreenRun run;
    run.world_update(101, Tile{10, 10, 0}, {game::world_event::Hit{PlayerId{2, 7}, testing_frame::OWN, c.amount}});
    // Frames until the display clock reaches the blow's tick.
    FrameGeometry g = run.drawn_frame(1280, 720);
    for (int i = 0; i < 40 && shown_hit_numbers(run.state).empty(); ++i) g = run.drawn_frame(1280, 720);
    const std::vector<HitNumber> numbers = shown_hit_numbers(run.state);
    ASSERT_EQ(numbers.size(), 1u) << "the blow is never shown";
    ASSERT_LT(numbers[0].age, 0.8f) << "faded already";

    const shapes::Rect& view = g.regions.world_view;
    const shapes::Colour outer = c.miss ? MISS_OUTER : HIT_OUTER;
    const shapes::Colour inner = c.miss ? MISS_INNER : HIT_INNER;
    const std::optional<shapes::Rect> splat = box_around(corners_in(view, outer));
    ASSERT_TRUE(splat) << "no splat of its colour";
    EXPECT_FALSE(corners_in(view, inner).empty()) << "no highlight of its colour";
    // Neither part of the other splat anywhere over the world; a red
    // health bar may show, so the red splat is told by its highlight.
    if (c.miss) {
      EXPECT_TRUE(corners_in(view, HIT_INNER).empty());
    } else {
      EXPECT_TRUE(corners_in(view, MISS_OUTER).empty());
      EXPECT_TRUE(corners_in(view, MISS_INNER).empty());
    }

    // The number may reach past a splat still popping in.
    const shapes::Rect beside{splat->x - splat->w, splat->y, 3 * splat->w, splat->h};
    const std::vector<DrawnCorner> number = corners_in(beside, NUMBER);
    shapes::clear_shape_list(shapes::shape_list());
    draw_text_at(std::to_string(c.amount), 0, 0, hit_number_size(g.scene.tile_size / 48), true, NUMBER);
    const std::vector<DrawnCorner> digits = corners_in({-1e6f, -1e6f, 2e6f, 2e6f}, NUMBER);
    ASSERT_FALSE(digits.empty());
    EXPECT_EQ(glyphs_of(number), glyphs_of(digits)) << "the splat does not carry the amount's digits";
  };
  std::thread([&] {
    for (const Case& c : cases) check(c);
    (void)shapes::take_texture_requests();
  }).join();
}

// A blow's splat over its life as the game screen draws it at sixty frames
// a second: from three quarters of its size it swells to its full size by a
// tenth of a second, then holds it. Its body and highlight grow alike.
TEST(HitSplats, SwellsToItsSizeInATenthOfASecondThenHolds) {
  struct Part {
    const char* what;
    shapes::Colour colour;
  };
  struct Case {
    std::uint32_t amount;
    std::vector<Part> parts;  // a hit's body shares its red with the health bar
  };
  const std::vector<Case> cases = {
      {0, {{"splat", MISS_OUTER}, {"highlight", MISS_INNER}}},
      {37, {{"highlight", HIT_INNER}}},
  };
  // Ages the frames must reach: early and late in the swell, just after it,
  // and settled.
  struct Span {
    const char* what;
    float from, to;
  };
  const std::vector<Span> spans = {
      {"early in the swell", 0.0f, 0.05f},
      {"late in the swell", 0.05f, 0.1f},
      {"just after the swell", 0.1f, 0.2f},
      {"settled", 0.2f, 0.8f},
  };
  const auto size_at = [](float age) { return age < 0.1f ? 0.75f + 2.5f * age : 1.0f; };
  struct Seen {
    float age;
    std::vector<shapes::Rect> boxes;  // one a part
  };
  // One case; a failed assertion ends only its own.
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(::testing::Message() << "a blow of " << c.amount);
    ScreenRun run;
    run.world_update(101, Tile{10, 10, 0}, {game::world_event::Hit{PlayerId{2, 7}, testing_frame::OWN, c.amount}});
    constexpr float DT = 1.0f / 60;
    std::vector<Seen> seen;
    // The server's ticks go on coming, so the display clock passes the blow.
    std::uint64_t tick = 101;
    for (int i = 1; i < 200; ++i) {
      if (i % 36 == 0) run.world_update(++tick, Tile{10, 10, 0});
      const FrameGeometry g = run.drawn_frame(1280, 720, DT);
      const std::vector<HitNumber> numbers = shown_hit_numbers(run.state);
      if (numbers.empty()) continue;
      ASSERT_EQ(numbers.size(), 1u);
      if (numbers[0].age >= 0.8f) break;  // fading, no longer in its colours
      Seen frame{numbers[0].age, {}};
      for (const Part& part : c.parts) {
        const std::optional<shapes::Rect> box = box_around(corners_in(g.regions.world_view, part.colour));
        ASSERT_TRUE(box) << "no " << part.what << " at age " << frame.age;
        frame.boxes.push_back(*box);
      }
      seen.push_back(std::move(frame));
    }
    ASSERT_FALSE(seen.empty()) << "the blow is never shown";
    for (const Span& span : spans)
      ASSERT_TRUE(std::ranges::any_of(seen, [&](const Seen& f) { return f.age >= span.from && f.age < span.to; }))
          << "no frame " << span.what;
    // Sizes are told against the last frame's, long after the swell.
    const Seen& full = seen.back();
    for (const Seen& f : seen)
      for (std::size_t p = 0; p < c.parts.size(); ++p) {
        SCOPED_TRACE(::testing::Message() << "the " << c.parts[p].what << " at age " << f.age);
        const float want = size_at(f.age);
        EXPECT_NEAR(f.boxes[p].w / full.boxes[p].w, want, 1e-3f);
        EXPECT_NEAR(f.boxes[p].h / full.boxes[p].h, want, 1e-3f);
      }
  };
  std::thread([&] {
    for (const Case& c : cases) check(c);
    (void)shapes::take_texture_requests();
  }).join();
}

}  // namespace
}  // namespace dm::client
