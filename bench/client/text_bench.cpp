// Speed goals: both glyph atlases built in under 150 ms at scale 1 (two
// threads); a 40-character line measured in under 1 µs at a tabled size.
#include <benchmark/benchmark.h>

#include <thread>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm::client;

// The first update on a thread builds both atlases at once; each iteration
// uses a new thread so nothing is installed yet.
void BM_BuildBothAtlases(benchmark::State& state) {
  load_fonts();
  const float scale = static_cast<float>(state.range(0));
  for (auto _ : state) {
    std::thread([scale] {
      update_glyph_atlases(1280 * scale, 720 * scale);
      benchmark::DoNotOptimize(glyph_atlas_state());
    }).join();
  }
}
BENCHMARK(BM_BuildBothAtlases)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildOneAtlas(benchmark::State& state) {
  load_fonts();
  for (auto _ : state) benchmark::DoNotOptimize(build_glyph_atlas(false, static_cast<float>(state.range(0))));
}
BENCHMARK(BM_BuildOneAtlas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

constexpr const char* LINE = "The Landlord pays 120 coins for 6 planks";  // 40 characters
static_assert(std::char_traits<char>::length(LINE) == 40);

void BM_TextWidth40(benchmark::State& state) {
  load_fonts();
  const auto size = static_cast<std::uint16_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(text_width(LINE, size, false));
}
// 13 is tabled; 17 goes through the font parser for every character.
BENCHMARK(BM_TextWidth40)->Arg(13)->Arg(17);

void BM_LayoutShortened(benchmark::State& state) {
  load_fonts();
  for (auto _ : state) {
    benchmark::DoNotOptimize(layout_text_in_box({0, 0, 120, 20}, LINE, 13, false, TextAlign::Left));
  }
}
BENCHMARK(BM_LayoutShortened);

}  // namespace
