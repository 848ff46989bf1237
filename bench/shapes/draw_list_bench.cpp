// One frame of 10,000 mixed shapes and 200 filled polygons drawn into our
// shape list and into Dear ImGui's ImDrawList (anti-aliasing off, so both
// make plain triangles). Prints vertices/s and indices/s of both and, as the
// last line, our vertices/s over ImGui's.
//
// ImGui has no concave fill, so it gets every polygon through its convex
// fill: the same vertex and index counts a triangulation gives, without the
// ear clipping our side does.
#include <benchmark/benchmark.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "client/art/geometry.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace {

using namespace dm::shapes;

enum class Kind : std::uint8_t { FilledRect, OutlinedRect, Circle, Line, Triangle };

struct Shape {
  Kind kind;
  float a, b, c, d, e, f;  // the kind's coordinates, sizes or radius
  std::uint32_t colour;    // index into PALETTE
};

constexpr std::array<Colour, 6> PALETTE{{{0.1f, 0.1f, 0.12f, 1.0f},
                                         {0.3f, 0.6f, 0.2f, 0.9f},
                                         {0.8f, 0.7f, 0.3f, 1.0f},
                                         {0.5f, 0.2f, 0.2f, 0.75f},
                                         {0.9f, 0.9f, 0.85f, 1.0f},
                                         {0.2f, 0.3f, 0.7f, 0.5f}}};

struct Frame {
  std::vector<Shape> shapes;
  std::vector<std::vector<Point>> polygons;
};

float unit(std::uint32_t k) { return static_cast<float>((k * 2654435761u) >> 8) / 16777216.0f; }

Frame make_frame() {
  Frame frame;
  for (std::uint32_t i = 0; i < 10000; ++i) {
    const float x = static_cast<float>(i % 100) * 12.8f;
    const float y = static_cast<float>(i / 100) * 7.2f;
    const float s = 2.0f + 18.0f * unit(i);
    // Runs of a few shapes share a colour, as art pushes them.
    const std::uint32_t colour = (i / 7) % PALETTE.size();
    switch (i % 5) {
      case 0: frame.shapes.push_back({Kind::FilledRect, x, y, s, s * 0.6f, 0, 0, colour}); break;
      case 1: frame.shapes.push_back({Kind::OutlinedRect, x, y, s, s * 0.8f, 1.0f + unit(i + 7), 0, colour}); break;
      case 2: frame.shapes.push_back({Kind::Circle, x, y, s * 0.5f, 0, 0, 0, colour}); break;
      case 3: frame.shapes.push_back({Kind::Line, x, y, x + s, y + s * 0.3f, 1.5f, 0, colour}); break;
      default: frame.shapes.push_back({Kind::Triangle, x, y, x + s, y, x + s * 0.5f, y + s, colour}); break;
    }
  }
  for (std::uint32_t i = 0; i < 200; ++i) {
    const float x = static_cast<float>(i % 40) * 30.0f;
    const float y = 400.0f + static_cast<float>(i / 40) * 40.0f;
    if (i % 4 == 0) {
      // Concave: an L.
      frame.polygons.push_back({{x, y}, {x + 20, y}, {x + 20, y + 10}, {x + 10, y + 10}, {x + 10, y + 20}, {x, y + 20}});
    } else {
      // Convex: a 12-gon of uneven radii kept convex by small variation.
      std::vector<Point> ring;
      for (std::uint32_t k = 0; k < 12; ++k) {
        const float theta = static_cast<float>(k) * (6.2831853f / 12.0f);
        const float r = 12.0f + unit(i * 12 + k);
        ring.push_back({x + r * std::cos(theta), y + r * std::sin(theta)});
      }
      frame.polygons.push_back(std::move(ring));
    }
  }
  return frame;
}

void draw_ours(const Frame& frame) {
  for (const Shape& s : frame.shapes) {
    const Colour& c = PALETTE[s.colour];
    switch (s.kind) {
      case Kind::FilledRect: fill_rect(s.a, s.b, s.c, s.d, c); break;
      case Kind::OutlinedRect: draw_rect_outline(s.a, s.b, s.c, s.d, s.e, c); break;
      case Kind::Circle: fill_circle(s.a, s.b, s.c, c); break;
      case Kind::Line: draw_line(s.a, s.b, s.c, s.d, s.e, c); break;
      case Kind::Triangle: fill_triangle(s.a, s.b, s.c, s.d, s.e, s.f, c); break;
    }
  }
  for (const std::vector<Point>& polygon : frame.polygons) dm::client::fill_polygon(polygon, PALETTE[1]);
}

ImU32 imgui_colour(const Colour& c) {
  const auto b = to_rgba8(c);
  return IM_COL32(b[0], b[1], b[2], b[3]);
}

void draw_imgui(ImDrawList& list, const Frame& frame, const std::vector<std::vector<ImVec2>>& polygons) {
  std::array<ImU32, PALETTE.size()> colours{};
  for (std::size_t i = 0; i < PALETTE.size(); ++i) colours[i] = imgui_colour(PALETTE[i]);
  for (const Shape& s : frame.shapes) {
    const ImU32 c = colours[s.colour];
    switch (s.kind) {
      case Kind::FilledRect: list.AddRectFilled({s.a, s.b}, {s.a + s.c, s.b + s.d}, c); break;
      case Kind::OutlinedRect: list.AddRect({s.a, s.b}, {s.a + s.c, s.b + s.d}, c, 0.0f, 0, s.e); break;
      case Kind::Circle: list.AddCircleFilled({s.a, s.b}, s.c, c, circle_sides(s.c)); break;
      case Kind::Line: list.AddLine({s.a, s.b}, {s.c, s.d}, c, s.e); break;
      case Kind::Triangle: list.AddTriangleFilled({s.a, s.b}, {s.c, s.d}, {s.e, s.f}, c); break;
    }
  }
  for (const std::vector<ImVec2>& polygon : polygons) {
    list.AddConvexPolyFilled(polygon.data(), static_cast<int>(polygon.size()), colours[1]);
  }
}

void set_counters(benchmark::State& state, std::size_t vertices, std::size_t indices) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(vertices) * frames, benchmark::Counter::kIsRate);
  state.counters["indices/s"] = benchmark::Counter(static_cast<double>(indices) * frames, benchmark::Counter::kIsRate);
  state.counters["frame_vertices"] = static_cast<double>(vertices);
  state.counters["frame_indices"] = static_cast<double>(indices);
}

void BM_OurShapeList(benchmark::State& state) {
  const Frame frame = make_frame();
  for (int i = 0; i < 3; ++i) {
    draw_ours(frame);
    recycle_shape_list(take_shape_list());
  }
  std::size_t vertices = 0, indices = 0;
  for (auto _ : state) {
    clear_shape_list(shape_list());
    draw_ours(frame);
    ShapeList list = take_shape_list();
    vertices = list.vertices.size();
    indices = list.indices.size();
    benchmark::DoNotOptimize(list.vertices.data());
    recycle_shape_list(std::move(list));
  }
  set_counters(state, vertices, indices);
}
BENCHMARK(BM_OurShapeList)->Unit(benchmark::kMicrosecond);

void BM_ImGuiDrawList(benchmark::State& state) {
  const Frame frame = make_frame();
  std::vector<std::vector<ImVec2>> polygons;
  for (const std::vector<Point>& p : frame.polygons) {
    std::vector<ImVec2>& out = polygons.emplace_back();
    for (Point q : p) out.push_back({q.x, q.y});
  }
  ImDrawListSharedData shared;
  shared.ClipRectFullscreen = {0, 0, 1280, 720};
  // No anti-aliasing fringes; split commands past 65,536 vertices as our list splits batches.
  shared.InitialFlags = ImDrawListFlags_AllowVtxOffset;
  ImDrawList list(&shared);
  const auto begin = [&] {
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    list.PushTextureID(nullptr);
  };
  for (int i = 0; i < 3; ++i) {
    begin();
    draw_imgui(list, frame, polygons);
  }
  std::size_t vertices = 0, indices = 0;
  for (auto _ : state) {
    begin();
    draw_imgui(list, frame, polygons);
    vertices = static_cast<std::size_t>(list.VtxBuffer.Size);
    indices = static_cast<std::size_t>(list.IdxBuffer.Size);
    benchmark::DoNotOptimize(list.VtxBuffer.Data);
  }
  set_counters(state, vertices, indices);
}
BENCHMARK(BM_ImGuiDrawList)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's figures (the median when repeated) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::map<std::string, double>> figures;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool plain = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!plain && run.aggregate_name != "median") continue;
      for (const auto& [name, counter] : run.counters) figures[run.run_name.function_name][name] = counter.value;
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
  auto& ours = reporter.figures["BM_OurShapeList"];
  auto& imgui = reporter.figures["BM_ImGuiDrawList"];
  if (ours.empty() || imgui.empty()) return 0;
  std::printf("shape list: %.1f M vertices/s, %.1f M indices/s (%.0f vertices, %.0f indices a frame)\n",
              ours["vertices/s"] / 1e6, ours["indices/s"] / 1e6, ours["frame_vertices"], ours["frame_indices"]);
  std::printf("ImDrawList: %.1f M vertices/s, %.1f M indices/s (%.0f vertices, %.0f indices a frame)\n",
              imgui["vertices/s"] / 1e6, imgui["indices/s"] / 1e6, imgui["frame_vertices"], imgui["frame_indices"]);
  std::printf("ratio (shape list / ImDrawList vertices/s): %.2f\n", ours["vertices/s"] / imgui["vertices/s"]);
  return 0;
}
