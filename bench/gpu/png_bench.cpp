// Our PNG writer beside libpng doing the same work: 8-bit RGBA, zlib level 6
// with the default strategy, the adaptive filter set Sub, Up, Average and
// Paeth. Two 1280 x 720 frames: one drawn like a game screen (flat panels,
// gradients, textured ground, small text-like marks) and one of noise.
// Figures are MB/s of raw pixels and the bytes written; the last line printed
// is the ratio of the two writers (CPU time, as the machine is shared).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/figures.hpp"
#include "gpu/png.hpp"

namespace {

constexpr std::uint32_t WIDTH = 1280, HEIGHT = 720;

struct Rgb {
  std::uint8_t r, g, b;
};

void fill(std::vector<std::uint8_t>& rgba, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(y0, 0); y < std::min<int>(y1, HEIGHT); ++y) {
    for (int x = std::max(x0, 0); x < std::min<int>(x1, WIDTH); ++x) {
      std::uint8_t* p = &rgba[(std::size_t(y) * WIDTH + std::size_t(x)) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  }
}

// Sky, tiled ground (some tiles grainy) with soft blobs, a side bar of panels with borders and
// rows of small marks standing for text, and a few antialiased discs.
std::vector<std::uint8_t> screen_frame() {
  std::vector<std::uint8_t> rgba(std::size_t{WIDTH} * HEIGHT * 4, 255);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> grain(-6, 6);
  for (std::uint32_t y = 0; y < HEIGHT; ++y) {
    for (std::uint32_t x = 0; x < WIDTH; ++x) {
      std::uint8_t* p = &rgba[(std::size_t{y} * WIDTH + x) * 4];
      if (y < 200) {
        p[0] = static_cast<std::uint8_t>(90 + y / 4), p[1] = static_cast<std::uint8_t>(140 + y / 5), p[2] = 220;
      } else {
        // Ground in 32-pixel tiles, each a slightly different shade, with grain.
        // Only one tile in four is grainy; the renderer's shapes are mostly flat.
        const int tile = int(((x / 32) * 7 + (y / 32) * 13) % 5) * 4;
        const int g = tile == 8 ? grain(random) : 0;
        p[0] = static_cast<std::uint8_t>(70 + tile + g), p[1] = static_cast<std::uint8_t>(110 + tile + g),
        p[2] = static_cast<std::uint8_t>(50 + tile / 2 + g);
      }
    }
  }
  for (int i = 0; i < 40; ++i) {
    const double cx = 40 + (i * 97) % 900, cy = 230 + (i * 53) % 460, radius = 8 + i % 17;
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y) {
      for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
        if (x < 0 || y < 0 || x >= int(WIDTH) || y >= int(HEIGHT)) continue;
        const double cover = std::clamp(radius + 0.5 - std::hypot(x - cx, y - cy), 0.0, 1.0);
        std::uint8_t* p = &rgba[(std::size_t(y) * WIDTH + std::size_t(x)) * 4];
        p[0] = static_cast<std::uint8_t>(p[0] + (150 - p[0]) * cover);
        p[1] = static_cast<std::uint8_t>(p[1] + (60 - p[1]) * cover);
        p[2] = static_cast<std::uint8_t>(p[2] + (40 - p[2]) * cover);
      }
    }
  }
  fill(rgba, 960, 0, 1280, 720, {40, 36, 30});
  for (int panel = 0; panel < 4; ++panel) {
    const int top = 12 + panel * 176;
    fill(rgba, 970, top, 1270, top + 164, {120, 100, 70});
    fill(rgba, 972, top + 2, 1268, top + 162, {58, 52, 44});
    for (int line = 0; line < 9; ++line) {
      int x = 982;
      for (int word = 0; x < 1250 && word < 12; ++word) {
        const int letters = 2 + (panel * 31 + line * 7 + word * 3) % 7;
        for (int l = 0; l < letters && x < 1250; ++l, x += 7) {
          const int h = 6 + (l + word) % 4;
          fill(rgba, x, top + 12 + line * 16 + 10 - h, x + 5, top + 12 + line * 16 + 10, {230, 220, 190});
        }
        x += 6;
      }
    }
  }
  return rgba;
}

std::vector<std::uint8_t> noise_frame() {
  std::vector<std::uint8_t> rgba(std::size_t{WIDTH} * HEIGHT * 4, 255);
  std::mt19937 random(5);
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    if (i % 4 != 3) rgba[i] = static_cast<std::uint8_t>(random());
  }
  return rgba;
}

const std::vector<std::uint8_t>& frame(int which) {
  static const std::vector<std::uint8_t> screen = screen_frame(), noise = noise_frame();
  return which == 0 ? screen : noise;
}

std::vector<std::uint8_t> libpng_encode(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out;
  // Reserved as our writer reserves, so neither pays for growing its output.
  out.reserve(std::size_t{WIDTH * 4 + 1} * HEIGHT * 1001 / 1000 + 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, WIDTH, HEIGHT, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_AVG | PNG_FILTER_PAETH);
  png_set_compression_level(png, 6);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < HEIGHT; ++y) png_write_row(png, rgba.data() + std::size_t{y} * WIDTH * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void report(benchmark::State& state, std::size_t written) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * WIDTH * HEIGHT * 4);
  state.counters["bytes_written"] = static_cast<double>(written);
}

void BM_Ours(benchmark::State& state) {
  const auto& rgba = frame(static_cast<int>(state.range(0)));
  std::size_t written = 0;
  for (auto _ : state) {
    auto file = dm::gpu::encode_png(rgba, WIDTH, HEIGHT);
    if (!file) {
      state.SkipWithError("encode failed");
      return;
    }
    written = file->size();
    benchmark::DoNotOptimize(file->data());
  }
  report(state, written);
}

void BM_Libpng(benchmark::State& state) {
  const auto& rgba = frame(static_cast<int>(state.range(0)));
  std::size_t written = 0;
  for (auto _ : state) {
    auto file = libpng_encode(rgba);
    if (file.empty()) {
      state.SkipWithError("libpng failed");
      return;
    }
    written = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  report(state, written);
}

// Range 0 is the game-screen frame, 1 the noise.
BENCHMARK(BM_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  std::string line = "ratio ours/libpng:";
  for (const char* name : {"0", "1"}) {
    auto ours = reporter.find(std::string("BM_Ours/") + name);
    auto theirs = reporter.find(std::string("BM_Libpng/") + name);
    if (!ours || !theirs) continue;
    const char* frame = name[0] == '0' ? "screen" : "noise";
    const double mb = double(WIDTH) * HEIGHT * 4 / 1e6;
    std::printf("%s frame: ours %.2f ms (%.0f MB/s, %.0f bytes), libpng %.2f ms (%.0f MB/s, %.0f bytes)\n", frame,
                ours->cpu_seconds * 1e3, mb / ours->cpu_seconds, ours->counters["bytes_written"],
                theirs->cpu_seconds * 1e3, mb / theirs->cpu_seconds, theirs->counters["bytes_written"]);
    char part[160];
    std::snprintf(part, sizeof part, " %s speed %.2fx size %.4fx;", frame, theirs->cpu_seconds / ours->cpu_seconds,
                  ours->counters["bytes_written"] / theirs->counters["bytes_written"]);
    line += part;
  }
  std::puts(line.c_str());
  return 0;
}
