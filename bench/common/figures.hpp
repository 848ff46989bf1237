#pragma once
// The figures a benchmark program prints after the table, beside its
// anchor's: each benchmark's median over its repetitions, or its one run,
// found the same however the program is run (every run reported, aggregates
// only, one repetition or many).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dm::bench {

struct Figure {
  double real_seconds = 0;  // a time unit of the benchmark's, in seconds
  double cpu_seconds = 0;
  std::map<std::string, double> counters;
};

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // By the benchmark's name and arguments ("BM_Ours/0"), without the
  // repetition, time-type or aggregate suffixes.
  std::optional<Figure> find(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    const auto r = runs_.find(name);
    if (r == runs_.end() || r->second.empty()) return std::nullopt;
    return median_of(r->second);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = figure(run);
      } else {
        runs_[name].push_back(figure(run));
      }
    }
  }

 private:
  std::map<std::string, Figure> medians_;
  std::map<std::string, std::vector<Figure>> runs_;

  static Figure figure(const Run& run) {
    const double to_seconds = 1.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    Figure f{run.GetAdjustedRealTime() * to_seconds, run.GetAdjustedCPUTime() * to_seconds, {}};
    for (const auto& [key, counter] : run.counters) f.counters[key] = counter.value;
    return f;
  }

  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  // Each figure apart, as Google Benchmark's own median aggregate does.
  static Figure median_of(const std::vector<Figure>& figures) {
    const auto of = [&](auto pick) {
      std::vector<double> values;
      for (const Figure& f : figures) values.push_back(pick(f));
      return median(values);
    };
    Figure out{of([](const Figure& f) { return f.real_seconds; }), of([](const Figure& f) { return f.cpu_seconds; }),
               {}};
    for (const auto& [key, value] : figures.front().counters) {
      out.counters[key] = of([&key](const Figure& f) {
        const auto c = f.counters.find(key);
        return c == f.counters.end() ? 0.0 : c->second;
      });
    }
    return out;
  }
};

// Runs the program's benchmarks as its command line asks, each reported
// to `reporter`; false, having said why, for a word the command line should
// not hold.
inline bool run_benchmarks(int argc, char** argv, FigureReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

// The closing line of a program against its anchor: `over`'s processor time
// over `under`'s, where both ran.
inline void print_ratio(const FigureReporter& reporter, const char* over, const char* under, const char* what) {
  const auto a = reporter.find(over);
  const auto b = reporter.find(under);
  if (a && b) std::printf("ratio (%s): %.2f\n", what, a->cpu_seconds / b->cpu_seconds);
}

}  // namespace dm::bench
