// The outline of a 16-link body (goal under 200 us), and one frame of the
// marks over the world: 40 names with speech bubbles, 40 health bars, 20
// hit numbers and 14 experience badges (goal under 1 ms on one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/art/world/bars.hpp"
#include "client/art/world/labels.hpp"
#include "client/art/world/overlays.hpp"
#include "client/art/world/target_marks.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace {

using namespace dm::client;

void BM_SixteenLinkContour(benchmark::State& state) {
  std::vector<dm::game::RawLink> links(16);
  TargetBody body;
  body.kind = TargetBody::LINKED;
  // This count has to agree with the size of the links vector and with the entries the loop below
  // fills in.
  body.link_count = 16;
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (i > 0) links[i].behind = static_cast<std::uint8_t>(i);
    links[i].size = i < 4 ? 2 : 1;
    // The links lie along a wave: x goes from -4 to 3.5 in steps of 0.5, and the angle ends at 0.4
    // * 15 = 6, just short of a full turn.
    const float a = 0.4f * static_cast<float>(i);
    body.links[i] = {0.5f * static_cast<float>(i) - 4.0f, 0.8f * std::sin(a)};
  }
  body.body = links;
  float phase = 0.3f;
  for (auto _ : state) {
    // Chains and ellipses are worked out again inside the loop, so the time covers the whole way
    // from body to finished contour.
    const auto chains = target_outline_chains(body);
    const auto parts = target_part_ellipses(body);
    // Each iteration needs a new cursor, because the loop below calls build_contour on it until
    // nothing more comes back.
    ContourCursor cursor{.outlines = chains, .ellipses = parts, .phase = &phase};
    std::size_t pieces = 0;
    while (auto piece = build_contour(cursor)) pieces += piece->points.size();
    // The sum counts points over all the pieces, and handing it over keeps the compiler from
    // dropping the work.
    benchmark::DoNotOptimize(pieces);
  }
}
BENCHMARK(BM_SixteenLinkContour)->Unit(benchmark::kMicrosecond);

// Screen size, view scale and glyph atlases are set up before the loop, so a timed frame holds
// only the drawing of the marks.
void BM_FrameOfMarks(benchmark::State& state) {
  dm::shapes::set_screen_size(1280, 720);
  dm::shapes::set_view_scale(dm::shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  SceneView view;
  view.viewport = {0, 0, 1280, 720};
  std::vector<dm::game::Roamer> people(40);
  std::vector<SceneItem> items(40);
  std::vector<HealthBar> bars;
  for (std::size_t i = 0; i < people.size(); ++i) {
    // Ten to a row in four rows: i = 23 stands at x = 3 * 2.6 + 1 = 8.8 and y = 2 * 3.5 + 2 = 9.
    const float x = static_cast<float>(i % 10) * 2.6f + 1.0f, y = static_cast<float>(i / 10) * 3.5f + 2.0f;
    people[i].name = "Walker " + std::to_string(i);
    people[i].chat = "Fair weather on the marsh road today, friend " + std::to_string(i);
    people[i].kind = static_cast<dm::game::PersonKind>(i % 3);
    people[i].x = x;
    people[i].y = y;
    items[i].tag = SceneItemTag::Person;
    // An item refers to its person by index, so items and people must keep the same order.
    items[i].thing = i;
    // Odd bars carry a name and even ones none, which draws both forms; the last value climbs from
    // 0 to 0.975.
    bars.push_back({x, y, i % 2 ? std::optional<std::string_view>("cow") : std::nullopt, 0.025f * static_cast<float>(i)});
  }
  std::vector<HitNumber> hits;
  for (std::uint32_t i = 0; i < 20; ++i) {
    // The same grid as the people, moved half a unit right and only two rows deep, so the numbers
    // crowd the labels.
    hits.push_back({static_cast<float>(i % 10) * 2.6f + 1.5f, static_cast<float>(i / 10) * 3.5f + 2.0f,
                    std::nullopt, i * 7, 0.05f * static_cast<float>(i)});
  }
  std::vector<XpMark> badges;
  for (std::uint8_t i = 0; i < 14; ++i) {
    // Badges 0, 5 and 10 are the ones marked as lately levelled up.
    badges.push_back({i, 40u * (i + 1u), 0.07f * i, 0.05f * i, 1.0f + 0.1f * i, 0.6f, -1.0f, i,
                      i % 5 == 0 ? LevelledUp::Lately : LevelledUp::No});
  }
  (void)skill_icon_bounds();  // measured once per process, not per frame
  for (auto _ : state) {
    dm::shapes::clear_shape_list(dm::shapes::shape_list());
    draw_name_labels(items, people, view);
    draw_health_bars(bars, view);
    draw_hit_numbers(hits, view);
    // Badges run leftwards from x = 1240 in steps of 55; the last, at 525, is still on the 1280
    // wide screen.
    for (std::size_t i = 0; i < badges.size(); ++i) draw_xp_badge(1240.0f - 55.0f * static_cast<float>(i), 60.0f, badges[i]);
    benchmark::DoNotOptimize(dm::shapes::shape_list());
  }
}
BENCHMARK(BM_FrameOfMarks)->Unit(benchmark::kMicrosecond);

}  // namespace
