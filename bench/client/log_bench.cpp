// The log panel's frame with a huge chat line against one with a short line,
// and the wrapping of long texts at growing lengths. Speed goal: a frame whose
// newest chat line is 1 MiB long costs about what a frame with a short line
// costs (the last line printed is their ratio), and wrapping grows with the
// text's length.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "client/art/glyphs.hpp"
#include "client/screen/log/bars.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/widgets/wrapped.hpp"
#include "common/chat_text.hpp"
#include "common/ready_to_draw.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm::client;
namespace shapes = dm::shapes;
using dm::bench::ready_to_draw;
using dm::bench::chat_text;

// The log's wrapping width on a 1280 x 720 screen.
float log_width() { return screen_regions(1280, 720, SideTab::Inventory).chat_panel.w - 24; }

// A full log of 200 chat lines whose newest is `bytes` long; the others fill
// about a row each, so every row is drawn full whatever the newest line.
SessionState log_with_newest(std::size_t bytes) {
  SessionState state = new_session_state();
  for (int i = 0; i < 199; ++i) push_log_line(state.log, LogLine{"Bo: " + chat_text(120), "Bo", LogLineKind::Chat});
  push_log_line(state.log, LogLine{"Ann: " + chat_text(bytes), "Ann", LogLineKind::Chat});
  return state;
}

// Arg: the newest line's length in KiB (0: a short line of 40 bytes).
void BM_LogPanelFrame(benchmark::State& bench) {
  const std::size_t kib = static_cast<std::size_t>(bench.range(0));
  const SessionState state = log_with_newest(kib == 0 ? 40 : kib << 10);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const shapes::Point pointer{regions.chat_panel.x + 40, regions.chat_line.y - 30};
  ready_to_draw();
  // The frame the line arrived in is not counted: the frames after it are.
  draw_log_panel(state, regions, false, pointer);
  for (auto _ : bench) {
    shapes::clear_shape_list(shapes::shape_list());
    draw_log_panel(state, regions, false, pointer);
    benchmark::DoNotOptimize(log_line_at(state, regions, pointer));
    benchmark::DoNotOptimize(shapes::shape_list().vertices.data());
  }
  (void)shapes::take_texture_requests();
}
BENCHMARK(BM_LogPanelFrame)->Arg(0)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Arg: the text's length in KiB.
void BM_WrapMessage(benchmark::State& bench) {
  load_fonts();
  const float width = log_width();
  const std::string text = chat_text(static_cast<std::size_t>(bench.range(0)) << 10);
  for (auto _ : bench) benchmark::DoNotOptimize(wrap_message(text, width));
  bench.SetComplexityN(bench.range(0));
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WrapMessage)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond)->Complexity();

// One word with no space in it, broken by characters.
void BM_WrapOneLongWord(benchmark::State& bench) {
  load_fonts();
  const float width = log_width();
  const std::string text(static_cast<std::size_t>(bench.range(0)) << 10, 'w');
  for (auto _ : bench) benchmark::DoNotOptimize(wrap_message(text, width));
  bench.SetComplexityN(bench.range(0));
}
BENCHMARK(BM_WrapOneLongWord)->RangeMultiplier(4)->Range(64, 1024)->Unit(benchmark::kMillisecond)->Complexity();

// Keeps each benchmark's processor time (the median when repeated), which
// other work on a shared machine disturbs less than the wall clock.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> frame_time;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool plain = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!plain && run.aggregate_name != "median") continue;
      frame_time[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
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
  const auto short_line = reporter.frame_time.find("BM_LogPanelFrame/0");
  const auto long_line = reporter.frame_time.find("BM_LogPanelFrame/1024");
  if (short_line == reporter.frame_time.end() || long_line == reporter.frame_time.end()) return 0;
  std::printf("ratio (log frame with a 1 MiB chat line / with a short one): %.2f\n",
              long_line->second / short_line->second);
  return 0;
}
