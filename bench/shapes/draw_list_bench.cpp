// One frame of 10,000 mixed shapes and 200 filled polygons drawn into our
// shape list and into Dear ImGui's ImDrawList (anti-aliasing off, so both
// make plain triangles), each with its own default tessellation: ImGui's
// circles take its automatic segment counts. Both draw the same picture
// correctly; the figure is the time a frame, with the heap allocations a
// frame counted on both sides. Each side runs alone, then both side by side
// a frame each in turn; the last line is ImGui's time over ours side by side.
//
// ImGui has no concave fill, so its L shapes come triangulated beforehand
// (as its user would write them, one mesh through PrimReserve); the convex
// polygons go through its convex fill. Our side triangulates every polygon
// each frame.
#include <benchmark/benchmark.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "client/art/geometry.hpp"
#include "common/counting_new.hpp"
#include "common/figures.hpp"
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

// A polygon as ImGui is given it: convex ones as their corners, concave ones
// as a mesh of their triangles.
struct ImGuiPolygon {
  std::vector<ImVec2> points;
  std::vector<ImDrawIdx> triangles;  // empty for a convex polygon
};

std::vector<ImGuiPolygon> imgui_polygons(const Frame& frame) {
  std::vector<ImGuiPolygon> out;
  for (const std::vector<Point>& p : frame.polygons) {
    ImGuiPolygon& polygon = out.emplace_back();
    for (Point q : p) polygon.points.push_back({q.x, q.y});
    const auto triangles = dm::client::triangulate_polygon(p);
    // A fan from the first corner is right only when the polygon is convex.
    const bool convex = [&] {
      float turn = 0;
      for (std::size_t i = 0; i < p.size(); ++i) {
        const Point a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (turn != 0 && cross * turn < 0) return false;
        if (cross != 0) turn = cross;
      }
      return true;
    }();
    if (convex) continue;
    for (const auto& t : triangles) {
      for (std::size_t k : t) polygon.triangles.push_back(static_cast<ImDrawIdx>(k));
    }
  }
  return out;
}

void draw_imgui(ImDrawList& list, const Frame& frame, const std::vector<ImGuiPolygon>& polygons) {
  std::array<ImU32, PALETTE.size()> colours{};
  for (std::size_t i = 0; i < PALETTE.size(); ++i) colours[i] = imgui_colour(PALETTE[i]);
  for (const Shape& s : frame.shapes) {
    const ImU32 c = colours[s.colour];
    switch (s.kind) {
      case Kind::FilledRect: list.AddRectFilled({s.a, s.b}, {s.a + s.c, s.b + s.d}, c); break;
      case Kind::OutlinedRect: list.AddRect({s.a, s.b}, {s.a + s.c, s.b + s.d}, c, 0.0f, 0, s.e); break;
      case Kind::Circle: list.AddCircleFilled({s.a, s.b}, s.c, c); break;
      case Kind::Line: list.AddLine({s.a, s.b}, {s.c, s.d}, c, s.e); break;
      case Kind::Triangle: list.AddTriangleFilled({s.a, s.b}, {s.c, s.d}, {s.e, s.f}, c); break;
    }
  }
  const ImVec2 uv = list._Data->TexUvWhitePixel;
  for (const ImGuiPolygon& polygon : polygons) {
    const int n = static_cast<int>(polygon.points.size());
    if (polygon.triangles.empty()) {
      list.AddConvexPolyFilled(polygon.points.data(), n, colours[1]);
      continue;
    }
    list.PrimReserve(static_cast<int>(polygon.triangles.size()), n);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (ImDrawIdx k : polygon.triangles) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
    for (const ImVec2& p : polygon.points) list.PrimWriteVtx(p, uv, colours[1]);
  }
}

// ImGui allocates through its own allocator functions, not operator new.
std::size_t imgui_allocations = 0;

void* counting_alloc(std::size_t size, void*) {
  ++imgui_allocations;
  return std::malloc(size);
}
void counting_free(void* p, void*) { std::free(p); }

void set_counters(benchmark::State& state, std::size_t vertices, std::size_t indices, std::size_t allocations) {
  state.counters["frame_vertices"] = static_cast<double>(vertices);
  state.counters["frame_indices"] = static_cast<double>(indices);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Each side's warm frame: set up once, drawn three times before any is timed.
class OurSide {
 public:
  explicit OurSide(const Frame& frame) : frame_(frame) {
    for (int i = 0; i < 3; ++i) draw();
  }
  void draw() {
    clear_shape_list(shape_list());
    draw_ours(frame_);
    ShapeList list = take_shape_list();
    vertices = list.vertices.size();
    indices = list.indices.size();
    benchmark::DoNotOptimize(list.vertices.data());
    recycle_shape_list(std::move(list));
  }
  static std::size_t allocations() { return dm::bench::allocations_so_far(); }

  std::size_t vertices = 0, indices = 0;

 private:
  const Frame& frame_;
};

class ImGuiSide {
 public:
  explicit ImGuiSide(const Frame& frame) : frame_(frame), polygons_(imgui_polygons(frame)), list_(&shared_) {
    shared_.ClipRectFullscreen = {0, 0, 1280, 720};
    // What ImGui's NewFrame sets from the default style.
    shared_.SetCircleTessellationMaxError(ImGuiStyle().CircleTessellationMaxError);
    // No anti-aliasing fringes; split commands past 65,536 vertices as our list splits batches.
    shared_.InitialFlags = ImDrawListFlags_AllowVtxOffset;
    for (int i = 0; i < 3; ++i) draw();
  }
  void draw() {
    list_._ResetForNewFrame();
    list_.PushClipRectFullScreen();
    list_.PushTextureID(nullptr);
    draw_imgui(list_, frame_, polygons_);
    vertices = static_cast<std::size_t>(list_.VtxBuffer.Size);
    indices = static_cast<std::size_t>(list_.IdxBuffer.Size);
    benchmark::DoNotOptimize(list_.VtxBuffer.Data);
  }
  static std::size_t allocations() { return imgui_allocations + dm::bench::allocations_so_far(); }

  std::size_t vertices = 0, indices = 0;

 private:
  const Frame& frame_;
  std::vector<ImGuiPolygon> polygons_;
  ImDrawListSharedData shared_;
  ImDrawList list_;
};

template <class Side>
void one_side(benchmark::State& state) {
  ImGui::SetAllocatorFunctions(counting_alloc, counting_free);
  const Frame frame = make_frame();
  Side side(frame);
  const std::size_t before = Side::allocations();
  for (auto _ : state) side.draw();
  set_counters(state, side.vertices, side.indices, Side::allocations() - before);
}

void BM_OurShapeList(benchmark::State& state) { one_side<OurSide>(state); }
void BM_ImGuiDrawList(benchmark::State& state) { one_side<ImGuiSide>(state); }
BENCHMARK(BM_OurShapeList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImGuiDrawList)->Unit(benchmark::kMicrosecond);

// Both sides a frame each in turn, each frame's processor time read on its
// own, so both meet the same load on a shared machine; the figures are the
// median frame of each side. The iteration's time is the pair's.
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double median(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_SideBySide(benchmark::State& state) {
  ImGui::SetAllocatorFunctions(counting_alloc, counting_free);
  const Frame frame = make_frame();
  OurSide ours(frame);
  ImGuiSide imgui(frame);
  std::vector<double> our_frames, imgui_frames;
  our_frames.reserve(1 << 16);
  imgui_frames.reserve(1 << 16);
  bool ours_first = true;
  for (auto _ : state) {
    // Either side first in turn, so neither always follows the other.
    for (int k = 0; k < 2; ++k) {
      const bool our_turn = (k == 0) == ours_first;
      const double start = processor_seconds();
      if (our_turn) {
        ours.draw();
      } else {
        imgui.draw();
      }
      const double took = processor_seconds() - start;
      if (our_frames.size() < our_frames.capacity()) (our_turn ? our_frames : imgui_frames).push_back(took);
    }
    ours_first = !ours_first;
  }
  const double our_median = median(our_frames), imgui_median = median(imgui_frames);
  state.counters["ours_us"] = our_median * 1e6;
  state.counters["imgui_us"] = imgui_median * 1e6;
  state.counters["ratio"] = our_median > 0 ? imgui_median / our_median : 0.0;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  auto ours = reporter.find("BM_OurShapeList");
  auto imgui = reporter.find("BM_ImGuiDrawList");
  if (ours && imgui) {
    for (auto [name, f] : {std::pair{"shape list", &*ours}, std::pair{"ImDrawList", &*imgui}}) {
      std::printf("%s alone: %.1f us a frame, %.1f allocations a frame (%.0f vertices, %.0f indices)\n", name,
                  f->cpu_seconds * 1e6, f->counters["allocs_per_frame"], f->counters["frame_vertices"],
                  f->counters["frame_indices"]);
    }
    std::printf("alone, ImDrawList time / shape list time: %.2f\n", imgui->cpu_seconds / ours->cpu_seconds);
  }
  auto pair = reporter.find("BM_SideBySide");
  if (!pair) return 0;
  std::printf("side by side: shape list %.1f us a frame, ImDrawList %.1f us a frame\n", pair->counters["ours_us"],
              pair->counters["imgui_us"]);
  std::printf("ratio (ImDrawList time / shape list time a frame, side by side): %.2f\n", pair->counters["ratio"]);
  return 0;
}
