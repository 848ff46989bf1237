/*
 * Checks the PNG encoder and the screenshot writer, from their error lines to the files they leave
 * on disk. Encoded files are judged in two ways: libpng decodes them back to pixels, and a plain
 * reference writer kept here produces the row filters and compressed data they must equal. The
 * fixtures feed both writers the same images. The saving tests work on paths of their own process
 * and look at what is left there after success, refusal and a write that fails part way.
 */
#include "gpu/png.hpp"

#include <png.h>
#include <zlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace dm::gpu {
namespace {

TEST(PngError, EachKindHasItsLine) {
  using Kind = PngError::Kind;
  // The byte counts are width * height * 4, so 3 x 2 takes 24. For 65536 x 65536 that is 2 to the
  // power 34, which a 32-bit product would turn into 0, and 0 bytes would then pass as the right
  // count.
  const std::pair<PngError, std::string_view> cases[] = {
      {{Kind::NoPixels, 0, 7, 0}, "an image of 0 x 7 pixels has no pixels"},
      {{Kind::SideTooLarge, 1, 3'000'000'000u, 0}, "an image side is larger than PNG allows"},
      {{Kind::WrongByteCount, 3, 2, 23}, "23 bytes given for 3 x 2 pixels, which take 24"},
      {{Kind::WrongByteCount, 65'536, 65'536, 0}, "0 bytes given for 65536 x 65536 pixels, which take 17179869184"},
      {{Kind::CompressorNotStarted, 1, 1, 0}, "the compressor did not start"},
      {{Kind::CompressorFailed, 1, 1, 0}, "the compressor failed"},
  };
  for (const auto& [error, want] : cases) EXPECT_EQ(text(error), want);
}

TEST(ScreenshotError, NamesThePathAndTheReasonOfEitherKind) {
  const std::pair<ScreenshotError, std::string_view> cases[] = {
      {{ScreenshotError::Kind::System, "out/a.png", "No space left on device"},
       "cannot write out/a.png: No space left on device"},
      {{ScreenshotError::Kind::Image, "b.png", "an image of 0 x 0 pixels has no pixels"},
       "cannot write b.png: an image of 0 x 0 pixels has no pixels"},
  };
  for (const auto& [error, want] : cases) {
    EXPECT_EQ(text(error), want);
    // The fmt formatter has to give the same line as text(), so callers may use either.
    EXPECT_EQ(fmt::format("{}", error), want);
  }
}

struct Decoded {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// After a refused header the result has zero sides and no pixels, so the caller's own comparison
// fails as well as the failure recorded here.
Decoded decode(const std::vector<std::uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded out;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "libpng refuses the file: " << image.message;
    return out;
  }
  // libpng converts to this format in the second read, and the buffer size below is computed from
  // it, so it is set first.
  image.format = PNG_FORMAT_RGBA;
  out.width = image.width;
  out.height = image.height;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode the file: " << image.message;
  }
  return out;
}

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// PNG numbers have their highest byte first: 0, 0, 5, 0 is 5 * 256 = 1280. The bytes are widened
// to unsigned before shifting, because a top byte of 128 or more would not fit a signed int after
// a shift by 24.
std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Splits a file into its chunks without checking the checksums. The stated lengths must fit inside
// the file, as they do in one the encoder wrote whole.
std::vector<Chunk> chunks_of(const std::vector<std::uint8_t>& file) {
  std::vector<Chunk> chunks;
  // The signature takes the first 8 bytes. A chunk adds 12 to its data: length, type and checksum
  // at 4 bytes each. The 13-byte header chunk at 8 therefore puts the next one at 33.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = be32(&file[at]);
    chunks.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                      std::vector<std::uint8_t>(file.begin() + at + 8, file.begin() + at + 8 + length)});
    at += 12 + length;
  }
  return chunks;
}

// A file that cannot be opened reads as empty.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id in the name lets several test processes share the temporary folder.
std::filesystem::path scratch(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name);
}

TEST(Png, SavedScreenshotIsOpaqueAndDecodesToTheFramesColours) {
  const auto path = scratch("two.png");
  // Neither pixel is opaque, with alpha 0 and 128. Saving must set both to 255 and leave the
  // colours as they are, without multiplying or blending them.
  CapturedFrame frame{{10, 20, 30, 0, 40, 50, 60, 128}, 2, 1};
  ASSERT_TRUE(save_screenshot(path.string(), frame));
  const Decoded d = decode(read_file(path));
  EXPECT_EQ(d.width, 2u);
  EXPECT_EQ(d.height, 1u);
  EXPECT_EQ(d.rgba, (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
  std::filesystem::remove(path);
}

TEST(Png, FileHoldsOnlyHeaderOneDataChunkAndEnd) {
  const std::uint32_t w = 1280, h = 720;
  std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4);
  // The shifted term changes the pattern down the image, so the rows are not copies of one another
  // and a misplaced row shows up in the decoded bytes.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 11));
  const auto file = encode_png(rgba, w, h);
  ASSERT_TRUE(file);
  EXPECT_EQ(std::vector<std::uint8_t>(file->begin(), file->begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const auto chunks = chunks_of(*file);
  // The picture has more than 3.6 million bytes of pixels, and still its data must come as one
  // chunk.
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_TRUE(chunks[2].data.empty());
  ASSERT_EQ(chunks[0].data.size(), 13u);
  EXPECT_EQ(be32(&chunks[0].data[0]), w);
  EXPECT_EQ(be32(&chunks[0].data[4]), h);
  // The rest of the header: 8 bits a channel, colour type 6 for RGBA, and zeros for the
  // compression method, the filter method and no interlacing.
  EXPECT_EQ(std::vector<std::uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
            (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));
  // Alpha is kept as given by the encoder; libpng must get back every byte.
  const Decoded d = decode(*file);
  EXPECT_EQ(d.rgba, rgba);
}

TEST(Png, RowFilterIsTheOneWithTheSmallestSignedSumLaterWinningTies) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> row, above;
    std::uint8_t filter;
  };
  // A row of two pixels with equal channels, so a score is four times the sum for one channel.
  const auto px = [](std::uint8_t a, std::uint8_t b) {
    return std::vector<std::uint8_t>{a, a, a, a, b, b, b, b};
  };
  // Filtered bytes count by their distance from zero as signed values. In the first case Sub gives
  // 200 and then 0 - 200, which wraps to 56; as signed bytes these are -56 and 56, and 4 * 112 =
  // 448. Up gives 100 and 0, so 400.
  const Case cases[] = {
      // Up 400 beats Sub 448; Paeth predicts from the upper left and pays 800.
      {"up", px(200, 0), px(100, 0), 2},
      // Sub 40 beats Up and Paeth, which tie at 304.
      {"sub", px(10, 10), px(200, 0), 1},
      // Each pixel is the mean of its left and upper neighbours.
      {"average", px(50, 75), px(100, 100), 3},
      // Over a zero row Paeth predicts the left pixel, tying Sub, and comes later.
      {"paeth after a tie with sub", px(9, 9), px(0, 0), 4},
      // A row equal to the one above: Up and Paeth both give zeros.
      {"paeth after a tie with up", px(33, 180), px(33, 180), 4},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(c.row.size());
    EXPECT_EQ(filter_row(c.row, c.above, out), c.filter) << c.name;
  }
  std::vector<std::uint8_t> out(8);
  // The filter number alone does not prove the output. Up leaves 200 - 100 = 100 and then 0, which
  // here happens to equal the row above.
  ASSERT_EQ(filter_row(px(200, 0), px(100, 0), out), 2);
  EXPECT_EQ(out, px(100, 0));
}

// The first writer's row filter, kept as the reference the fast one must
// match byte for byte: each candidate scored through one switch.
std::uint8_t reference_filtered(std::uint8_t type, const std::vector<std::uint8_t>& row,
                                const std::vector<std::uint8_t>& above, std::size_t i) {
  // The neighbours are the same channel of the pixel to the left, above and above left. They lie
  // four bytes back, and left of the first pixel they count as 0.
  const int x = row[i];
  const int a = i >= 4 ? row[i - 4] : 0;
  const int b = above[i];
  const int c = i >= 4 ? above[i - 4] : 0;
  const auto paeth = [&] {
    // The order of these tests settles ties: left, then above, then upper left. With a = 200, b =
    // 0 and c = 100 the estimate p is 100, the distances are 100, 100 and 0, and c is chosen. The
    // sums stay in int because p can be negative or above 255.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
  };
  switch (type) {
    case 1: return static_cast<std::uint8_t>(x - a);
    case 2: return static_cast<std::uint8_t>(x - b);
    // The two neighbours are added as ints and the half rounded down; a sum kept in 8 bits would
    // lose its carry.
    case 3: return static_cast<std::uint8_t>(x - ((a + b) >> 1));
    default: return static_cast<std::uint8_t>(x - paeth());
  }
}

std::uint8_t reference_filter_row(const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& above,
                                  std::vector<std::uint8_t>& out) {
  std::uint8_t best = 2;
  std::uint64_t best_sum = UINT64_MAX;
  // The order of the candidates is part of the result: with the <= below, the later of two equal
  // sums wins, so 4 beats 1 and 2 on a tie. The unfiltered type 0 is not tried.
  for (std::uint8_t type : {2, 1, 3, 4}) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The byte is read as signed before its size is taken, so 200 counts as 56. Widening to int
      // first lets -128 become 128.
      sum += static_cast<std::uint64_t>(std::abs(int{static_cast<std::int8_t>(reference_filtered(type, row, above, i))}));
    }
    if (sum <= best_sum) best = type, best_sum = sum;
  }
  out.resize(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) out[i] = reference_filtered(best, row, above, i);
  return best;
}

// The first writer's compressed data: each filtered row fed to zlib level 6
// on its own, as it did.
std::vector<std::uint8_t> reference_idat(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                         std::uint32_t height) {
  // Zeroed allocator fields make zlib use its own allocation functions.
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 6), Z_OK);
  const std::size_t stride = std::size_t{width} * 4;
  // The row above the first one counts as zeros, which is what PNG prescribes.
  std::vector<std::uint8_t> above(stride, 0), packed, filtered;
  std::array<std::uint8_t, 16384> buffer;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::vector<std::uint8_t> row(rgba.begin() + std::ptrdiff_t(y * stride),
                                        rgba.begin() + std::ptrdiff_t((y + 1) * stride));
    // A PNG row starts with the number of its filter, and that byte is compressed along with the
    // rest.
    std::vector<std::uint8_t> line{reference_filter_row(row, above, filtered)};
    line.insert(line.end(), filtered.begin(), filtered.end());
    z.next_in = line.data();
    z.avail_in = static_cast<uInt>(line.size());
    // Only the last row ends the stream. The earlier ones let zlib hold data back, so matches can
    // reach across rows.
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    // A full buffer may mean that more output is waiting, so deflate is called again until it
    // leaves room. That also means the input is used up before line goes away. On the last row the
    // loop goes on until zlib reports the end of the stream.
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      status = deflate(&z, flush);
      packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    // The next row is predicted from the raw bytes, not from the filtered ones.
    above = row;
  }
  deflateEnd(&z);
  return packed;
}

struct PngFixture {
  const char* name;
  std::uint32_t width, height;
  std::vector<std::uint8_t> rgba;
};

// Frames that reach every filter and many ties: flat panels with a gradient
// and grain, noise, bytes drawn from a few values, and sides under a pixel
// row of lead-in.
std::vector<PngFixture> fixtures() {
  std::vector<PngFixture> all;
  // The fixed seed gives the same images on each call, so both tests see the same data. The
  // fixtures draw from one generator in turn: adding one that uses it, or changing their order,
  // changes the random ones after it.
  std::mt19937 random(3);
  const auto make = [&](const char* name, std::uint32_t w, std::uint32_t h, auto pixel) {
    PngFixture f{name, w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        for (std::uint32_t k = 0; k < 4; ++k) f.rgba[(std::size_t{y} * w + x) * 4 + k] = pixel(x, y, k);
      }
    }
    all.push_back(std::move(f));
  };
  make("screen", 320, 180, [&](std::uint32_t x, std::uint32_t y, std::uint32_t k) -> std::uint8_t {
    if (k == 3) return 255;
    if (x > 240) return (y / 12) % 2 && x % 7 < 5 ? 220 : static_cast<std::uint8_t>(40 + k * 9);
    if (y < 60) return static_cast<std::uint8_t>(90 + y + k * 30);
    return static_cast<std::uint8_t>(70 + k * 20 + ((x / 16 + y / 16) % 3) * 5 + (random() % 5));
  });
  make("noise", 97, 41, [&](std::uint32_t, std::uint32_t, std::uint32_t) { return std::uint8_t(random()); });
  make("few values", 64, 64, [&](std::uint32_t, std::uint32_t, std::uint32_t) {
    // These values lie around the points where a signed byte changes sign: 127 stays 127, 128
    // reads as -128 and 129 as -127. Different bytes with equal scores make ties between filters
    // frequent.
    constexpr std::uint8_t values[] = {0, 1, 127, 128, 129, 255};
    return values[random() % 6];
  });
  make("one pixel", 1, 1, [](std::uint32_t, std::uint32_t, std::uint32_t k) { return std::uint8_t(200 + k); });
  // At a width of one pixel no byte has a left neighbour, so the filters work from the row above
  // alone.
  make("narrow", 1, 9, [&](std::uint32_t, std::uint32_t, std::uint32_t) { return std::uint8_t(random() % 3 * 100); });
  make("three wide", 3, 5, [&](std::uint32_t, std::uint32_t y, std::uint32_t) { return std::uint8_t(y * 60); });
  return all;
}

TEST(Png, RowFiltersMatchTheFirstWriterByteForByte) {
  for (const PngFixture& f : fixtures()) {
    const std::size_t stride = std::size_t{f.width} * 4;
    std::vector<std::uint8_t> above(stride, 0), expected, got(stride);
    for (std::uint32_t y = 0; y < f.height; ++y) {
      const std::vector<std::uint8_t> row(f.rgba.begin() + std::ptrdiff_t(y * stride),
                                          f.rgba.begin() + std::ptrdiff_t((y + 1) * stride));
      const std::uint8_t type = reference_filter_row(row, above, expected);
      // Comparing row by row, before any compression, shows which row and filter went wrong; the
      // file test below could only say that the data differs.
      ASSERT_EQ(filter_row(row, above, got), type) << f.name << " row " << y;
      ASSERT_EQ(got, expected) << f.name << " row " << y;
      above = row;
    }
  }
}

TEST(Png, FilesMatchTheFirstWriterByteForByte) {
  for (const PngFixture& f : fixtures()) {
    const auto file = encode_png(f.rgba, f.width, f.height);
    ASSERT_TRUE(file) << f.name;
    const auto chunks = chunks_of(*file);
    ASSERT_EQ(chunks.size(), 3u) << f.name;
    // The expected data is made at run time by the zlib the test is linked with, not stored here,
    // so another zlib changes both sides together.
    EXPECT_EQ(chunks[1].data, reference_idat(f.rgba, f.width, f.height)) << f.name;
    EXPECT_EQ(decode(*file).rgba, f.rgba) << f.name;
  }
}

TEST(Png, RefusedImagesAndUnwritablePathsAreErrorsThatPrintNothing) {
  struct Case {
    const char* name;
    std::string path;
    CapturedFrame frame;
    std::string reason_start;
    ScreenshotError::Kind kind;
  };
  const auto good = scratch("refused.png");
  const auto missing = scratch("no-such-folder") / "x.png";
  const Case cases[] = {
      {"missing folder", missing.string(), {{1, 2, 3, 4}, 1, 1}, std::strerror(ENOENT), ScreenshotError::Kind::System},
      {"zero width", good.string(), {{}, 0, 3}, "an image of 0 x 3", ScreenshotError::Kind::Image},
      {"short pixels", good.string(), {{1, 2, 3, 4, 5, 6, 7}, 2, 1}, "7 bytes given for 2 x 1",
       ScreenshotError::Kind::Image},
  };
  for (const Case& c : cases) {
    // The table is const, so the call gets a copy it can modify.
    CapturedFrame frame = c.frame;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const auto saved = save_screenshot(c.path, frame);
    // Both captures are read before the first check that can leave the test, so that no stream
    // stays captured afterwards.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
    ASSERT_FALSE(saved) << c.name;
    EXPECT_EQ(saved.error().kind, c.kind) << c.name;
    const std::string text = gpu::text(saved.error());
    // Finding the text at position 0 makes this a prefix check, so the table may stop before the
    // end of a message, as "7 bytes given for 2 x 1" does.
    EXPECT_EQ(text.rfind("cannot write " + c.path + ": " + c.reason_start, 0), 0u) << c.name << ": " << text;
    EXPECT_EQ(fmt::format("{}", saved.error()), text);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  std::filesystem::remove(good);
}

TEST(Png, AnExistingFileIsReplaced) {
  const auto path = scratch("replace.png");
  { std::ofstream(path, std::ios::binary) << std::string(100000, 'x'); }
  CapturedFrame frame{{1, 2, 3, 4}, 1, 1};
  ASSERT_TRUE(save_screenshot(path.string(), frame));
  const auto file = read_file(path);
  // The old file had 100000 bytes, so a size under 200 shows that none of its tail was left behind
  // the new picture.
  EXPECT_LT(file.size(), 200u);
  EXPECT_EQ(decode(file).rgba, (std::vector<std::uint8_t>{1, 2, 3, 255}));
  std::filesystem::remove(path);
}

// A full disk, played by a file size limit in a child process: the write
// fails part way, and the screenshot that was there survives untouched.
TEST(Png, AFailedWriteKeepsTheOldFileByteForByte) {
  // The test has a folder to itself, so the listing at the end shows anything the failed save left
  // behind.
  const auto folder = scratch("kept");
  std::filesystem::create_directories(folder);
  const auto path = folder / "shot.png";
  const std::string old(3000, 'o');
  { std::ofstream(path, std::ios::binary) << old; }
  // Noise does not compress: its PNG is far past the limit.
  CapturedFrame frame{std::vector<std::uint8_t>(64 * 64 * 4), 64, 64};
  std::mt19937 noise(7);
  for (std::uint8_t& byte : frame.pixels) byte = static_cast<std::uint8_t>(noise());

  int err[2];  // the child's error text
  ASSERT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Since SIGXFSZ is ignored, a write past the limit fails with EFBIG instead of killing the
    // child. The limit is set after the fork and so leaves the test process alone.
    const rlimit limit{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto saved = save_screenshot(path.string(), frame);
    const std::string text = saved ? "" : gpu::text(saved.error());
    // The child reports through its exit code: 0 saved, 1 refused with the text sent, 2 when the
    // pipe failed. It leaves with _exit so that it runs none of the exit handlers and flushes none
    // of the output buffers it inherited from the test process.
    if (::write(err[1], text.data(), text.size()) < 0) ::_exit(2);
    ::_exit(saved ? 0 : 1);
  }
  ::close(err[1]);
  // The parent has closed its own writing end above; while that was open, the read loop would
  // never see the end of the text.
  std::string text;
  char buffer[256];
  // The pipe is drained before the wait, so the child cannot be stuck on a full pipe while the
  // parent waits for it.
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(text, "cannot write " + path.string() + ": " + std::strerror(EFBIG));
  const auto kept = read_file(path);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A partly written or temporary file left beside the picture would appear in this list.
  EXPECT_EQ(names, std::vector<std::string>{"shot.png"});
  std::filesystem::remove_all(folder);
}

// The file a link names is the one replaced; the link stays.
TEST(Png, AScreenshotThroughALinkReplacesTheFileItNames) {
  const auto folder = scratch("linked");
  std::filesystem::create_directories(folder);
  const auto file = folder / "real.png";
  const auto link = folder / "shot.png";
  { std::ofstream(file, std::ios::binary) << "old"; }
  // The link holds a relative name, which is resolved from the link's own folder and not from the
  // directory the test runs in.
  std::filesystem::create_symlink("real.png", link);
  CapturedFrame frame{{1, 2, 3, 4}, 1, 1};
  ASSERT_TRUE(save_screenshot(link.string(), frame));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(decode(read_file(file)).rgba, (std::vector<std::uint8_t>{1, 2, 3, 255}));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  // The two entries are the link and the file it names; a leftover from the replacement would be a
  // third.
  EXPECT_EQ(entries, 2u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dm::gpu
