// Both glyph atlases at UI scale 1 beside a plain FreeType loop over the same
// glyphs, pixel sizes and load flags (FT_Load_Char with rendering, unhinted,
// no bitmaps), all on one thread.
//
// The start-up case: each iteration starts this program again with
// --fresh=atlases or --fresh=loop, and the new process does its side once
// and reports the processor time it took (the machine is shared, so a
// process's wall time depends on its neighbours). Our side is what start-up
// does: parse both fonts (their metric tables) and build both atlases; the
// loop's side opens both faces and renders every glyph. Best run with
// --benchmark_enable_random_interleaving=true, so both sides see the same
// load.
//
// In one process the atlases are then built in fresh memory (every large
// block from new pages) and warm (the allocator hands back the last build's
// memory), the loop run again and again. Each build run also shows its page
// faults, read outside the timed part. Prints the figures and, as the last
// line, the new-process atlases over the new-process loop.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif

#if __has_include(<spawn.h>)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/art/fonts.hpp"
#include "client/art/glyphs.hpp"
#include "common/figures.hpp"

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

std::uint64_t freetype_loop(const PlainFace& regular, const PlainFace& semibold) {
  std::uint64_t covered = 0;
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
  return covered;
}

void BM_FreeTypeLoop(benchmark::State& state) {
  const PlainFace regular(regular_font_file());
  const PlainFace semibold(semibold_font_file());
  std::uint64_t covered = 0;
  for (auto _ : state) covered += freetype_loop(regular, semibold);
  benchmark::DoNotOptimize(covered);
}
BENCHMARK(BM_FreeTypeLoop)->Unit(benchmark::kMillisecond);

// ---------------- the start-up case, one new process an iteration ----------------

const char* self_path = nullptr;

// One side done once in this (new) process: prints the processor time it
// took, in nanoseconds, and its page faults.
int run_fresh(std::string_view side) {
  if (side != "atlases" && side != "loop") {
    std::fprintf(stderr, "--fresh takes atlases or loop\n");
    return 2;
  }
  const double faults = minor_faults();
  const std::clock_t start = std::clock();
  if (side == "atlases") {
    load_fonts();
    build_both();
  } else {
    const PlainFace regular(regular_font_file());
    const PlainFace semibold(semibold_font_file());
    benchmark::DoNotOptimize(freetype_loop(regular, semibold));
  }
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  std::printf("%.0f %.0f\n", seconds * 1e9, minor_faults() - faults);
  return 0;
}

struct FreshRun {
  double seconds = 0;
  double faults = 0;
};

// Starts this program again for one side and reads what it reports; the
// child keeps this process's processor affinity.
std::optional<FreshRun> fresh_process(const char* side) {
#if __has_include(<spawn.h>)
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string flag = std::string("--fresh=") + side;
  char* args[] = {const_cast<char*>(self_path), flag.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self_path, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[128];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  double ns = 0, faults = 0;
  if (std::sscanf(text.c_str(), "%lf %lf", &ns, &faults) != 2) return std::nullopt;
  return FreshRun{ns / 1e9, faults};
#else
  (void)side;
  return std::nullopt;
#endif
}

void fresh_benchmark(benchmark::State& state, const char* side) {
  double faults = 0;
  for (auto _ : state) {
    const std::optional<FreshRun> run = fresh_process(side);
    if (!run) {
      state.SkipWithError("the new process did not report");
      return;
    }
    state.SetIterationTime(run->seconds);
    faults += run->faults;
  }
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

void BM_AtlasesStartUp(benchmark::State& state) { fresh_benchmark(state, "atlases"); }
void BM_FreeTypeLoopStartUp(benchmark::State& state) { fresh_benchmark(state, "loop"); }
// Forty-one new processes for each side a run.
BENCHMARK(BM_AtlasesStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);
BENCHMARK(BM_FreeTypeLoopStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--fresh=", 8) == 0) return run_fresh(argv[i] + 8);
  }
  self_path = argv[0];
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  // Processor time throughout: the new processes report theirs as the
  // iteration time, the runs in this process have their own.
  const auto ms = [&](const char* name) -> std::optional<double> {
    const auto f = reporter.find(name);
    if (!f) return std::nullopt;
    return (std::string_view(name).ends_with("StartUp") ? f->real_seconds : f->cpu_seconds) * 1e3;
  };
  const auto fresh = ms("BM_AtlasesFresh"), warm = ms("BM_AtlasesWarm"), loop = ms("BM_FreeTypeLoop");
  if (fresh && warm && loop) {
    std::printf("one process: both atlases %.2f ms fresh, %.2f ms warm; FreeType loop %.2f ms (processor time)\n",
                *fresh, *warm, *loop);
    std::printf("one process: fresh build / FreeType loop %.2f, warm build / FreeType loop %.2f\n", *fresh / *loop,
                *warm / *loop);
  }
  const auto start_up = ms("BM_AtlasesStartUp"), loop_start_up = ms("BM_FreeTypeLoopStartUp");
  if (!start_up || !loop_start_up) return 0;
  std::printf("new process: fonts and both atlases %.2f ms; faces and FreeType loop %.2f ms (processor time)\n",
              *start_up, *loop_start_up);
  std::printf("ratio (new-process atlases / new-process FreeType loop): %.2f\n", *start_up / *loop_start_up);
  return 0;
}
