// Both glyph atlases at UI scale 1 beside a plain FreeType loop over the same
// glyphs, pixel sizes and load flags (FT_Load_Char with rendering, unhinted,
// no bitmaps), all on one thread. The atlases are built first in fresh
// memory (every large block from new pages, as at start-up) and then warm
// (the allocator hands back the last build's memory). Prints both figures
// and, as the last line, the fresh build over the FreeType loop; each build
// run also shows its page faults a build, read outside the timed loop.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

#include "client/art/fonts.hpp"
#include "client/art/glyphs.hpp"

namespace {

using namespace dm::client;

// Large blocks (the images, the coverage) straight from the system and back
// on free, so every build gets fresh pages for them, or kept in the heap for
// reuse. The small blocks stay in the heap either way. Other C libraries
// keep their own rule; there both runs show whatever it gives.
void large_blocks_fresh(bool fresh) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, fresh ? 256 * 1024 : 16 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#else
  (void)fresh;
#endif
}

// The process's minor page faults so far; 0 where there is no count.
double minor_faults() {
#if __has_include(<sys/resource.h>)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) return static_cast<double>(usage.ru_minflt);
#endif
  return 0;
}

// Faults a build over the loop: the count is read before and after it, so
// the timed iterations carry no system calls of their own.
class FaultCount {
 public:
  explicit FaultCount(benchmark::State& state) : state_(state), start_(minor_faults()) {}
  ~FaultCount() {
    state_.counters["faults"] = benchmark::Counter(minor_faults() - start_, benchmark::Counter::kAvgIterations);
  }
  FaultCount(const FaultCount&) = delete;
  FaultCount& operator=(const FaultCount&) = delete;

 private:
  benchmark::State& state_;
  double start_;
};

void build_both() {
  GlyphAtlas regular = build_glyph_atlas(false, 1.0f);
  GlyphAtlas semibold = build_glyph_atlas(true, 1.0f);
  benchmark::DoNotOptimize(regular.image.coverage.data());
  benchmark::DoNotOptimize(semibold.image.coverage.data());
}

void BM_AtlasesFresh(benchmark::State& state) {
  load_fonts();
  large_blocks_fresh(true);
  {
    const FaultCount faults(state);
    for (auto _ : state) build_both();
  }
  large_blocks_fresh(false);
}
BENCHMARK(BM_AtlasesFresh)->Unit(benchmark::kMillisecond);

void BM_AtlasesWarm(benchmark::State& state) {
  load_fonts();
  large_blocks_fresh(false);
  build_both();
  const FaultCount faults(state);
  for (auto _ : state) build_both();
}
BENCHMARK(BM_AtlasesWarm)->Unit(benchmark::kMillisecond);

struct PlainFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit PlainFace(std::span<const std::uint8_t> file) {
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) != 0) {
      std::fprintf(stderr, "the font does not open\n");
      std::abort();
    }
  }
  ~PlainFace() {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  PlainFace(const PlainFace&) = delete;
  PlainFace& operator=(const PlainFace&) = delete;
};

void BM_FreeTypeLoop(benchmark::State& state) {
  const PlainFace regular(regular_font_file());
  const PlainFace semibold(semibold_font_file());
  std::uint64_t covered = 0;
  for (auto _ : state) {
    for (const PlainFace* f : {&regular, &semibold}) {
      for (std::uint16_t size : FONT_SIZES) {
        FT_Set_Char_Size(f->face, 0, static_cast<FT_F26Dot6>(glyph_pixel_size(size, 1.0f)) * 64, 72, 72);
        for (char32_t c : glyph_charset()) {
          if (FT_Load_Char(f->face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            covered += f->face->glyph->bitmap.rows * f->face->glyph->bitmap.width;
          }
        }
      }
    }
  }
  benchmark::DoNotOptimize(covered);
}
BENCHMARK(BM_FreeTypeLoop)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time (the median when repeated) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> milliseconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool plain = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!plain && run.aggregate_name != "median") continue;
      milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& ms = reporter.milliseconds;
  if (!ms.contains("BM_AtlasesFresh") || !ms.contains("BM_AtlasesWarm") || !ms.contains("BM_FreeTypeLoop")) return 0;
  const double loop = ms.at("BM_FreeTypeLoop");
  std::printf("both atlases: %.2f ms fresh, %.2f ms warm; FreeType loop: %.2f ms\n", ms.at("BM_AtlasesFresh"),
              ms.at("BM_AtlasesWarm"), loop);
  std::printf("warm build / FreeType loop: %.2f\n", ms.at("BM_AtlasesWarm") / loop);
  std::printf("ratio (fresh build / FreeType loop): %.2f\n", ms.at("BM_AtlasesFresh") / loop);
  return 0;
}
