// The marks over the world: target ellipses and their rings, outlines of
// linked bodies, ground items, passages, labels, darkness, bars and numbers,
// and the overlay gauge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/art/draw/passages.hpp"
#include "client/art/items/recorded.hpp"
#include "client/art/world/bars.hpp"
#include "client/art/world/darkness.hpp"
#include "client/art/world/ground_marks.hpp"
#include "client/art/world/labels.hpp"
#include "client/art/world/overlays.hpp"
#include "client/art/world/passages.hpp"
#include "client/art/world/target_marks.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;
using testing_recorded::record;

// Builds a linked body from positions, a link definition and a count. The count is separate from
// the number of positions so that tests can claim more links than there are. The body only refers
// to `links`, which the caller must keep alive, and `at` may hold no more points than the body has
// places, since the loop does not check.
TargetBody linked(std::vector<game::FigurePoint> at, std::span<const game::RawLink> links, std::uint8_t count) {
  TargetBody b;
  b.kind = TargetBody::LINKED;
  for (std::size_t i = 0; i < at.size(); ++i) b.links[i] = at[i];
  b.link_count = count;
  b.body = links;
  return b;
}

void expect_ellipse(const GroundEllipse& e, GroundEllipse want) {
  EXPECT_FLOAT_EQ(e.cx, want.cx);
  EXPECT_FLOAT_EQ(e.cy, want.cy);
  EXPECT_FLOAT_EQ(e.rx, want.rx);
  EXPECT_FLOAT_EQ(e.ry, want.ry);
}

// Pins the ellipse under each kind of body, in tiles from the body's own place, along with the
// fallbacks for a monster name that is not known and a linked body without links.
TEST(TargetEllipse, EachBodyKind) {
  struct Case {
    TargetBody body;
    GroundEllipse want;
  };
  TargetBody square;
  square.kind = TargetBody::FOOTPRINT;
  square.width = square.height = 2;
  TargetBody one = square;
  // A footprint of one tile matches kind 0. At 2 by 2 the centre moves by half a tile each way,
  // from (0, 0.2) to (0.5, 0.7), and the x radius grows by the same half, from 0.58 to 1.08.
  one.width = one.height = 1;
  TargetBody cow;
  cow.kind = TargetBody::MONSTER;
  cow.monster = "cow";
  TargetBody stranger = cow;
  stranger.monster = "no such beast";
  // With no links there is no first part to stand on, so the wanted ellipse is the same plain one
  // as for kind 7.
  TargetBody empty_linked;
  empty_linked.kind = TargetBody::LINKED;
  TargetBody kinds[8];
  for (std::uint16_t k = 0; k < 8; ++k) kinds[k].kind = k;
  const Case cases[] = {
      {kinds[0], {0, 0.2f, 0.58f, 0.25f}},          {one, {0, 0.2f, 0.58f, 0.25f}},
      {square, {0.5f, 0.7f, 1.08f, 0.6f}},          {kinds[2], {0, 0.28f, 0.36f, 0.15f}},
      {cow, {0, 0.26f, 0.45f, 0.42f * 0.45f}},      {stranger, {0, 0.17f, 0.37f, 0.42f * 0.37f}},
      {empty_linked, {0, 0, 0.42f, 0.18f}},         {kinds[5], {0, 0.16f, 0.56f, 0.24f}},
      {kinds[6], {0, 0.2f, 0.46f, 0.2f}},           {kinds[7], {0, 0, 0.42f, 0.18f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.kind);
    expect_ellipse(target_ellipse(c.body), c.want);
  }
}

// The number of parts is the least of the body's count, the links in its definition and
// CREATURE_LINK_LIMIT. Reading past any of them would leave an array, so each gets its turn as the
// smallest.
TEST(TargetEllipse, LinkedPartsNeverPassTheLinksTheyHave) {
  const std::vector<game::RawLink> three{{}, {.behind = 1, .size = 2}, {.behind = 2, .size = 0}};
  // A count above the definition's links, and one above the 16 positions.
  const auto parts = target_part_ellipses(linked({{0, 0}, {1, 0.5f}, {2, 0}}, three, 9));
  ASSERT_EQ(parts.size(), 3u);
  // Radii grow with the link's size: size 2 gives 2 * 0.53 = 1.06 by 2 * 0.48 = 0.96.
  expect_ellipse(parts[1], {1, 0.5f, 1.06f, 0.96f});
  expect_ellipse(parts[2], {2, 0, 0.53f, 0.48f});  // size 0 counts as 1
  const std::vector<game::RawLink> many(40);
  EXPECT_EQ(target_part_ellipses(linked({}, many, 255)).size(), game::CREATURE_LINK_LIMIT);
  EXPECT_EQ(target_part_ellipses(linked({{0, 0}}, three, 1)).size(), 1u);
  // A linked body's target ellipse, with one link, is that link's own ellipse, centred where the
  // link is.
  expect_ellipse(target_ellipse(linked({{0.25f, 0}}, three, 1)), {0.25f, 0, 0.53f, 0.48f});
}

// Counts the meshes recorded for one ring between two angles in radians; each stroke is one mesh.
std::size_t ring_strokes(float start, float end, float clock) {
  return record([&] { draw_target_ring(100, 100, 40, 20, 1, clock, start, end); }).size();
}

// A whole ring has 10 dashes, so 20 strokes. Half a ring holds 5 dashes' worth, but the clock
// turns the dashes, and when one lies across a cut both its ends show as pieces, which makes 6.
TEST(TargetRing, DashesCutToTheRange) {
  // Two strokes a dash piece: shadow, then gold.
  EXPECT_EQ(ring_strokes(0, 6.2831855f, 0), 20u);
  for (const float clock : {0.0f, 0.1f, 0.37f, 0.6f}) {
    const std::size_t half = ring_strokes(3.1415927f, 6.2831855f, clock) / 2;
    EXPECT_GE(half, 5u);
    EXPECT_LE(half, 6u);
  }
  EXPECT_EQ(ring_strokes(1, 1, 0), 0u);
  // The phase is the clock times 1.2, wrapped into one turn, so it repeats after 1 / 1.2 seconds.
  // A negative clock wraps upwards: -0.25 * 1.2 = -0.3 becomes 0.7.
  EXPECT_NEAR(target_ring_phase(0.25f), target_ring_phase(0.25f + 1 / 1.2f), 1e-5f);
  EXPECT_NEAR(target_ring_phase(-0.25f), 0.7f, 1e-5f);
  EXPECT_EQ(target_ring_phase(std::nanf("")), 0.0f);
}

// Values below 0 are inside. When only diagonal corners are inside, the four edge crossings can be
// joined in two ways, and the sum of the corners decides which.
TEST(Contour, SaddleSummingToZeroSeparatesTheInsideCorners) {
  // Inside corners top-left and bottom-right: a sum of 0 cuts each off.
  DistanceGrid grid{{0, 0}, 2, 2, {-1, 1, 1, -1}};
  auto chains = contour_chains(grid);
  ASSERT_EQ(chains.size(), 2u);
  for (const auto& chain : chains) {
    ASSERT_EQ(chain.size(), 2u);
    // With crossings halfway along the 0.25 edges, a line round the top-left corner has x + y =
    // 0.125 at both ends and one round the bottom-right 0.375. A line joined the other way would
    // have one end of each and fail both tests.
    const bool near_top_left = chain[0].x + chain[0].y < 0.26f && chain[1].x + chain[1].y < 0.26f;
    const bool near_bottom_right = chain[0].x + chain[0].y > 0.24f && chain[1].x + chain[1].y > 0.24f;
    EXPECT_TRUE(near_top_left || near_bottom_right);
  }
  // Below 0 the inside joins across the cell: each line now cuts off an
  // outside corner (top-right or bottom-left).
  grid.values = {-2, 1, 1, -1};
  chains = contour_chains(grid);
  ASSERT_EQ(chains.size(), 2u);
  for (const auto& chain : chains) {
    for (const shapes::Point& p : chain) EXPECT_TRUE(p.x == 0.25f || p.y == 0.0f || p.x == 0.0f || p.y == 0.25f);
    const float dx = chain[0].x - chain[1].x, dy = chain[0].y - chain[1].y;
    EXPECT_GT(dx * dy, 0.0f);  // runs from top-left to bottom-right, parallel to the shared diagonal
  }
}

// An outline is shared by parts that overlap or that the definition pairs; others get their own.
// Heads 0.6 tiles apart overlap, as each reaches 0.53, while parts 3 tiles apart can only be
// joined by their pairing.
TEST(Contour, OverlappingOrPairedPartsGiveOneClosedOutline) {
  const std::vector<game::RawLink> chain{{}, {.behind = 1}, {.behind = 2}};
  const std::vector<game::RawLink> heads{{}, {}, {}};
  struct Case {
    const char* name;
    std::vector<game::FigurePoint> at;
    std::span<const game::RawLink> links;
    std::size_t outlines;
  };
  const Case cases[] = {
      {"overlapping heads", {{0, 0}, {0.6f, 0.1f}, {1.2f, 0}}, heads, 1},
      {"paired and far apart", {{0, 0}, {3, 0}, {6, 0.5f}}, chain, 1},
      {"unpaired and far apart", {{0, 0}, {3, 0}, {6, 0.5f}}, heads, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outlines = target_outline_chains(linked(c.at, c.links, 3));
    ASSERT_EQ(outlines.size(), c.outlines);
    for (const auto& outline : outlines) {
      ASSERT_GE(outline.size(), 8u);
      float area = 0;
      for (std::size_t i = 0; i < outline.size(); ++i) {
        const shapes::Point a = outline[i], b = outline[(i + 1) % outline.size()];
        // Adds up twice the signed area. Being above 0 for each outline means that they all run
        // round the same way and none has collapsed to a line.
        area += a.x * b.y - b.x * a.y;
        // A closed walk: neighbours lie within a cell of each other.
        EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.36f);
      }
      EXPECT_GT(area, 0.0f);
    }
  }
  EXPECT_TRUE(target_outline_chains(linked({}, chain, 0)).empty());
  // A link at no finite place sizes no endless grid.
  const float far = std::numeric_limits<float>::infinity();
  const DistanceGrid grid = body_distance_grid(linked({{0, 0}, {far, 0}, {1, 0}}, chain, 3));
  // The finite links alone would need more than 4 columns: 0 to 1 plus a radius of 0.53 at each
  // end is over 8 cells. One link at infinity therefore shrinks the whole grid instead of just
  // being left out.
  EXPECT_EQ(grid.nx, 4u);
  for (const auto& outline : contour_chains(grid)) {
    for (const shapes::Point& p : outline) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

// The offset depends on the items listed before this one on the same tile. Items 0, 3 and 4 are
// the first on theirs; item 3 shares x and y with the first but differs in the third coordinate,
// so that has to be compared too.
TEST(GroundItems, FirstOnATileSitsStillLaterOnesScatter) {
  const std::vector<SceneGroundItem> items{{nullptr, 1, 7, {3, 4, 0}},  {nullptr, 1, 8, {3, 4, 0}},
                                      {nullptr, 1, 9, {3, 4, 0}},  {nullptr, 1, 10, {3, 4, 1}},
                                      {nullptr, 1, 11, {4, 4, 0}}};
  for (const std::size_t first : {0u, 3u, 4u}) {
    EXPECT_EQ(ground_item_offset(items, first), (shapes::Point{0.14f, 0.18f})) << first;
  }
  const shapes::Point a = ground_item_offset(items, 1), b = ground_item_offset(items, 2);
  EXPECT_NE(a, b);
  for (const shapes::Point p : {a, b}) {
    // Scattered items stay within 0.22 of the centre, well inside the half tile on each side.
    EXPECT_LE(std::fabs(p.x), 0.22f);
    EXPECT_LE(std::fabs(p.y), 0.22f);
  }
}

// Only the first node earns a padlock, so drawing all three must give as many meshes as drawing it
// alone. The check that the first draws something keeps that from passing with nothing drawn.
TEST(Padlocks, OnlyOverLockedNodesThatStand) {
  const SceneView view;
  const std::vector<SceneNode> nodes{{nullptr, {1, 1, 0}, 0, 1}, {nullptr, {2, 1, 0}, 1, 1}, {nullptr, {3, 1, 0}, 0, 0}};
  const auto one = record([&] { draw_padlocks(std::span(nodes).first(1), view); });
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(record([&] { draw_padlocks(nodes, view); }).size(), one.size());
}

// Hands out a new definition each time. The references stay good as the list grows because it
// holds pointers, and equal pictures from two calls show that drawing goes by the key, not by
// which object it was given.
const game::PassageDef& passage(std::string_view key) {
  static std::vector<std::unique_ptr<game::PassageDef>> defs;
  defs.push_back(std::make_unique<game::PassageDef>(game::PassageDef{.key = key, .name = "", .examine = "", .down = "", .up = "", .lock = nullptr}));
  return *defs.back();
}

// The tile's centre is (96 + 24, 48 + 24) = (120, 72), the place given to draw_ladder, so both
// recordings must match exactly. The second comparison, with the flag turned round, proves that
// the flag changes the picture.
TEST(Passages, StandingTrapdoorsAreLadders) {
  const shapes::Rect tile{96, 48, 48, 48};
  const PassagePlace place = passage_place(120, 72, 48, 1);
  struct Case {
    std::string_view key;
    bool no_opening;
  };
  for (const Case& c : {Case{"trapdoor", true}, Case{"padlocked_trapdoor", false}, Case{"ladder", false}}) {
    SCOPED_TRACE(c.key);
    const auto drawn = record([&] { draw_passage(passage(c.key), true, 1, tile); });
    EXPECT_TRUE(shapes::meshes_equal(drawn, record([&] { draw_ladder(place, c.no_opening); })));
    EXPECT_FALSE(shapes::meshes_equal(drawn, record([&] { draw_ladder(place, !c.no_opening); })));
  }
}

// Rotation 5 is 101 in binary, and its low two bits give 1, so it must draw as rotation 1 does.
// Rotations 0 and 1 are required to differ only for flat passages.
TEST(Passages, UnknownKeysDrawNothingAndRotationsUseTwoBits) {
  const shapes::Rect tile{0, 0, 48, 48};
  EXPECT_TRUE(record([&] { draw_passage(passage("well"), false, 0, tile); }).empty());
  EXPECT_TRUE(record([&] { draw_passage(passage("well"), true, 0, tile); }).empty());
  for (const std::string_view key : {"ladder", "trapdoor", "staircase", "padlocked_trapdoor"}) {
    for (const bool standing : {false, true}) {
      SCOPED_TRACE(key);
      const auto r1 = record([&] { draw_passage(passage(key), standing, 1, tile); });
      EXPECT_TRUE(shapes::meshes_equal(r1, record([&] { draw_passage(passage(key), standing, 5, tile); })));
      if (!standing) {
        EXPECT_FALSE(shapes::meshes_equal(r1, record([&] { draw_passage(passage(key), standing, 0, tile); })));
      }
    }
  }
}

TEST(Labels, SpeechIsCutAfterEightyCharacters) {
  const std::string eighty(80, 'a');
  EXPECT_EQ(speech_text(eighty), eighty);
  EXPECT_EQ(speech_text(eighty + "b"), eighty + "\xE2\x80\xA6");
  std::string wide;
  // Each of these characters takes two bytes, so the cut must count characters: 81 of them are 162
  // bytes, and the 80 kept are the first 160. A cut by bytes would keep only 40.
  for (int i = 0; i < 81; ++i) wide += "\xC3\xA9";
  EXPECT_EQ(speech_text(wide), wide.substr(0, 160) + "\xE2\x80\xA6");
  EXPECT_EQ(speech_text(""), "");
}

// The second person is the first one fading, the third speaks but has no name. Drawing all three
// must add nothing to what the first shows alone.
TEST(Labels, FadingOrNamelessPeopleShowNothing) {
  std::vector<game::Roamer> people(3);
  people[0].name = "Wren";
  people[0].chat = "Hello there";
  people[1] = people[0];
  people[1].fading = 1;
  people[2].chat = "Nobody";
  std::vector<SceneItem> items(3);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].tag = SceneItemTag::Person;
    // An item refers to its person by index into `people`, so the two lists have to stay in step.
    items[i].thing = i;
  }
  const SceneView view;
  const auto shown = record([&] { draw_name_labels(std::span(items).first(1), people, view); });
  EXPECT_EQ(shown.size(), 3u);  // pill, bubble and pointer; the words are glyph quads
  EXPECT_EQ(record([&] { draw_name_labels(items, people, view); }).size(), shown.size());
}

TEST(Darkness, TorchesWhosePlacesDifferBy997FlickerAlike) {
  for (const float clock : {0.0f, 1.3f, 42.0f}) {
    EXPECT_EQ(torch_flicker(10, 20, clock), torch_flicker(10 + 997, 20, clock));
    // Here both coordinates change: 10 + 20 = 30 and 500 + 527 = 1027, which is 30 + 997.
    EXPECT_EQ(torch_flicker(10, 20, clock), torch_flicker(500, 527, clock));
  }
  EXPECT_NE(torch_flicker(10, 20, 1.3f), torch_flicker(11, 20, 1.3f));
}

// The same view serves both draws and only the flag changes, so the flag alone decides whether
// anything is drawn.
TEST(Darkness, NothingOnALitLevel) {
  SceneContents contents;
  SceneView view;
  view.viewport = {0, 0, 640, 480};
  EXPECT_TRUE(record([&] { draw_darkness(contents, view, {}); }).empty());
  contents.darkness = true;
  EXPECT_FALSE(record([&] { draw_darkness(contents, view, {}); }).empty());
}

TEST(HitNumbers, LiveFromAgeZeroToOne) {
  EXPECT_EQ(hit_number_alpha(1.0f), 0.0f);
  EXPECT_EQ(hit_number_alpha(0.5f), 1.0f);
  EXPECT_EQ(hit_number_size(1.0f), 14);
  EXPECT_EQ(hit_number_size(0.5f), 11);
  const SceneView view;
  const auto drawn = [&](float age) {
    const std::vector<HitNumber> numbers{{2, 2, std::nullopt, 12, age}};
    return record([&] { draw_hit_numbers(numbers, view); });
  };
  // Age 1 is still inside the life: the number is drawn, but with an alpha of 0. Just past either
  // end there are no shapes at all. NaN must be ruled out too, though it is neither below 0 nor
  // above 1.
  const auto at_end = drawn(1.0f);
  ASSERT_FALSE(at_end.empty());
  EXPECT_EQ(testing_recorded::colour_of(at_end.front())[3], 0);
  for (const float age : {1.001f, -0.001f, std::nanf("")}) EXPECT_TRUE(drawn(age).empty()) << age;
}

// The amount alone picks the colour, since the monster stays the same: 0 is a miss. Only red,
// green and blue are compared, which leaves the alpha free to follow the age.
TEST(HitNumbers, MissesOnBlueHitsOnRed) {
  const SceneView view;
  for (const auto& [amount, want] : {std::pair{0u, shapes::Colour{0.239216f, 0.474510f, 0.850980f, 0.5f}},
                                     std::pair{7u, shapes::Colour{0.784314f, 0.203922f, 0.227451f, 0.5f}}}) {
    const std::vector<HitNumber> numbers{{2, 2, std::string_view("cow"), amount, 0.5f}};
    const auto meshes = record([&] { draw_hit_numbers(numbers, view); });
    ASSERT_FALSE(meshes.empty());
    const auto c = testing_recorded::colour_of(meshes.front());
    const auto w = testing_recorded::bytes_of(want);
    EXPECT_EQ((std::array<std::uint8_t, 3>{c[0], c[1], c[2]}), (std::array<std::uint8_t, 3>{w[0], w[1], w[2]})) << amount;
  }
}

// Measures the fill as the spread of x over the third of the bar's four meshes. At full it is 32
// wide; 2.0 is clamped to that, and -1 and NaN both give 0 while the bar still draws all four
// meshes.
TEST(HealthBars, FillFollowsTheClampedFraction) {
  const SceneView view;
  const auto fill_width = [&](float fraction) {
    const std::vector<HealthBar> bars{{1, 1, std::nullopt, fraction}};
    const auto meshes = record([&] { draw_health_bars(bars, view); });
    EXPECT_EQ(meshes.size(), 4u);
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : meshes.at(2).vertices) {
      EXPECT_TRUE(std::isfinite(v.x));
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
    }
    return hi - lo;
  };
  EXPECT_FLOAT_EQ(fill_width(2.0f), 32.0f);
  EXPECT_FLOAT_EQ(fill_width(0.5f), 16.0f);
  EXPECT_FLOAT_EQ(fill_width(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(fill_width(std::nanf("")), 0.0f);
  // Without a monster name the rise is 0.7 * 48 + 9 = 42.6 pixels; the drake's own height gives
  // 57.6.
  EXPECT_FLOAT_EQ(health_bar_rise(std::nullopt, 48), 0.7f * 48 + 9);
  EXPECT_FLOAT_EQ(health_bar_rise(std::string_view("drake"), 48), 1.2f * 48);
}

// Index 2 is the disc. A full gauge paints the disc itself in the dark liquid's colour and adds
// nothing more, so it has as many meshes as an empty one, whose disc is the bare track. Only a
// part-filled gauge has the two liquid meshes on top.
TEST(RoundGauge, FullEmptyAndNearlyFull) {
  // Two rings, then the disc, then the liquid (a body and its dark band).
  const shapes::Colour white{1, 1, 1, 1};
  const auto colour = [](std::array<std::uint8_t, 3> c) { return std::array<std::uint8_t, 4>{c[0], c[1], c[2], 255}; };
  const auto dark_blood = colour({110, 20, 24}), blood = colour({200, 52, 58}), track = colour({18, 20, 24});
  const auto full = record([&] { draw_round_gauge(50, 50, 20, 20, white); });
  // 0 of 0 counts as full, so the fraction never comes from dividing by 0.
  const auto zero_of_zero = record([&] { draw_round_gauge(50, 50, 0, 0, white); });
  const auto empty = record([&] { draw_round_gauge(50, 50, 0, 20, white); });
  const auto nearly = record([&] { draw_round_gauge(50, 50, 19, 20, white); });
  ASSERT_GT(full.size(), 2u);
  EXPECT_EQ(testing_recorded::colour_of(full[2]), dark_blood);
  ASSERT_EQ(zero_of_zero.size(), full.size());
  EXPECT_EQ(testing_recorded::colour_of(zero_of_zero[2]), dark_blood);
  ASSERT_EQ(empty.size(), full.size());  // no liquid
  EXPECT_EQ(testing_recorded::colour_of(empty[2]), track);
  ASSERT_EQ(nearly.size(), full.size() + 2);
  EXPECT_EQ(testing_recorded::colour_of(nearly[2]), track);
  EXPECT_EQ(testing_recorded::colour_of(nearly[3]), blood);
  EXPECT_EQ(testing_recorded::colour_of(nearly[4]), dark_blood);
}

TEST(XpBadge, PopsInAndLeaves) {
  XpMark mark;
  mark.amount = 40;
  mark.progress = 0.5f;
  EXPECT_TRUE(record([&] { draw_xp_badge(100, 100, mark); }).empty());  // age 0: no scale, no label
  mark.age = 1.0f;
  EXPECT_FALSE(record([&] { draw_xp_badge(100, 100, mark); }).empty());
  // The age still says the badge is shown, so it is the leaving time alone that takes it away
  // here.
  mark.leaving = 0.22f;
  EXPECT_TRUE(record([&] { draw_xp_badge(100, 100, mark); }).empty());
}

// Entry k must be for skill k, so the table can be looked up by the skill's number. The limits on
// radius and centre catch an icon measured as empty or far out of its box.
TEST(SkillIconBounds, MeasuredInsideTheIconBox) {
  const SkillIconBounds& bounds = skill_icon_bounds();
  for (std::uint8_t k = 0; k < bounds.size(); ++k) {
    EXPECT_EQ(bounds[k].skill, k);
    // Turned into an int because a std::uint8_t is printed as a character.
    EXPECT_GT(bounds[k].radius, 0.1f) << int{k};
    EXPECT_LT(bounds[k].radius, 1.0f) << int{k};
    EXPECT_LT(std::fabs(bounds[k].x), 0.5f);
    EXPECT_LT(std::fabs(bounds[k].y), 0.5f);
  }
  // Measuring leaves the caller's recording alone.
  EXPECT_TRUE(record([] { (void)record_icon_meshes(); }).empty());
}

}  // namespace
}  // namespace dm::client
