#include "gpu/png.hpp"

#include <zlib.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace dm::gpu {
namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr std::uint32_t MAX_CHUNK = 2147483647;
constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const int p = int{a} + int{b} - int{c};
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filtered byte i of a row under filter `type`.
std::uint8_t filtered(std::uint8_t type, std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                      std::size_t i) {
  const std::uint8_t x = row[i];
  const std::uint8_t a = i >= BYTES_PER_PIXEL ? row[i - BYTES_PER_PIXEL] : 0;
  const std::uint8_t b = above[i];
  const std::uint8_t c = i >= BYTES_PER_PIXEL ? above[i - BYTES_PER_PIXEL] : 0;
  switch (type) {
    case 1: return static_cast<std::uint8_t>(x - a);
    case 2: return static_cast<std::uint8_t>(x - b);
    case 3: return static_cast<std::uint8_t>(x - ((int{a} + int{b}) >> 1));
    default: return static_cast<std::uint8_t>(x - paeth(a, b, c));
  }
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, nullptr, 0);
  // crc32 takes a uInt length; a chunk is at most 2^31 - 1 bytes plus its type.
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

// A failed step of writing a file: the system's reason, or the PNG's.
struct FileFailure {
  std::string reason;
};

// Every byte of `bytes` to `fd`; the error is the system's reason.
[[nodiscard]] std::expected<void, FileFailure> write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(FileFailure{std::strerror(n < 0 ? errno : EIO)});
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// A new file in the folder of `target`, opened for writing; its name is set
// in `name`.
[[nodiscard]] std::expected<int, FileFailure> open_temporary(const std::string& target, std::string& name) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  static std::atomic<std::uint32_t> counter{0};
  for (int attempt = 0;; ++attempt) {
    name = fmt::format("{}.{}.{}-{}.tmp", folder, base, ::getpid(), counter.fetch_add(1));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt == 100) return std::unexpected(FileFailure{std::strerror(errno)});
  }
}

// Writes into what `path` names as it is: for a device or a pipe, which
// cannot be put in place of.
template <class Fill>
[[nodiscard]] std::expected<void, FileFailure> write_into(const std::string& path, Fill fill) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(FileFailure{std::strerror(errno)});
  std::expected<void, FileFailure> done = fill(fd);
  if (::close(fd) != 0 && done) done = std::unexpected(FileFailure{std::strerror(errno)});
  return done;
}

// Writes the file at `path` whole or not at all: the bytes go to a file
// beside it, which is flushed and then renamed over it, so a failure at any
// step leaves the old file as it was and no stray file behind.
template <class Fill>
[[nodiscard]] std::expected<void, FileFailure> write_beside(const std::string& path, Fill fill) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return write_into(path, fill);
  // A link stays a link: the file it names is the one replaced.
  std::string target = path;
  struct stat link {};
  if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  std::string name;
  auto opened = open_temporary(target, name);
  if (!opened) return std::unexpected(opened.error());
  const int fd = *opened;
  // A file put in place of an old one keeps the old one's permissions.
  if (exists) ::fchmod(fd, old.st_mode & 07777);
  std::expected<void, FileFailure> done = fill(fd);
  if (done && ::fsync(fd) != 0) done = std::unexpected(FileFailure{std::strerror(errno)});
  if (::close(fd) != 0 && done) done = std::unexpected(FileFailure{std::strerror(errno)});
  if (done && ::rename(name.c_str(), target.c_str()) != 0) done = std::unexpected(FileFailure{std::strerror(errno)});
  if (!done) ::unlink(name.c_str());
  return done;
}

}  // namespace

std::uint8_t filter_row(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                        std::span<std::uint8_t> out) {
  // Up, Sub, Average, Paeth in that order; the smallest sum of the bytes read
  // as signed values wins, and a later filter wins a tie.
  std::uint8_t best = 2;
  std::uint64_t best_sum = UINT64_MAX;
  for (std::uint8_t type : {2, 1, 3, 4}) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      sum += static_cast<std::uint64_t>(std::abs(int{static_cast<std::int8_t>(filtered(type, row, above, i))}));
    }
    if (sum <= best_sum) best = type, best_sum = sum;
  }
  for (std::size_t i = 0; i < row.size(); ++i) out[i] = filtered(best, row, above, i);
  return best;
}

std::expected<std::vector<std::uint8_t>, PngError> encode_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                              std::uint32_t height) {
  if (width == 0 || height == 0) {
    return std::unexpected(PngError{fmt::format("an image of {} x {} pixels has no pixels", width, height)});
  }
  if (width > MAX_CHUNK || height > MAX_CHUNK) {
    return std::unexpected(PngError{"an image side is larger than PNG allows"});
  }
  const std::uint64_t expected = std::uint64_t{width} * height * BYTES_PER_PIXEL;
  if (rgba.size() != expected) {
    return std::unexpected(PngError{
        fmt::format("{} bytes given for {} x {} pixels, which take {}", rgba.size(), width, height, expected)});
  }

  z_stream z{};
  if (deflateInit(&z, 6) != Z_OK) return std::unexpected(PngError{"the compressor did not start"});
  const auto end_stream = [](z_stream* s) { deflateEnd(s); };
  std::unique_ptr<z_stream, decltype(end_stream)> guard(&z, end_stream);

  const std::size_t stride = std::size_t{width} * BYTES_PER_PIXEL;
  std::vector<std::uint8_t> zero(stride, 0);
  std::vector<std::uint8_t> line(stride + 1);
  std::vector<std::uint8_t> packed;
  std::array<std::uint8_t, 16384> buffer;
  for (std::uint32_t y = 0; y < height; ++y) {
    const auto row = rgba.subspan(std::size_t{y} * stride, stride);
    const auto above = y == 0 ? std::span<const std::uint8_t>(zero) : rgba.subspan(std::size_t{y - 1} * stride, stride);
    line[0] = filter_row(row, above, std::span(line).subspan(1));
    // deflate takes at most a uInt at a time; feed long rows in pieces.
    std::size_t fed = 0;
    const bool last = y + 1 == height;
    do {
      const std::size_t piece = std::min<std::size_t>(line.size() - fed, 1u << 30);
      z.next_in = line.data() + fed;
      z.avail_in = static_cast<uInt>(piece);
      fed += piece;
      const int flush = last && fed == line.size() ? Z_FINISH : Z_NO_FLUSH;
      int status = Z_OK;
      do {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR) return std::unexpected(PngError{"the compressor failed"});
        packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
      } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    } while (fed < line.size());
  }

  std::vector<std::uint8_t> file(SIGNATURE.begin(), SIGNATURE.end());
  file.reserve(packed.size() + 64);
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, width);
  put32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, adaptive filters, no interlace
  put_chunk(file, "IHDR", ihdr);
  for (std::size_t at = 0; at < packed.size(); at += MAX_CHUNK) {
    put_chunk(file, "IDAT", std::span(packed).subspan(at, std::min<std::size_t>(MAX_CHUNK, packed.size() - at)));
  }
  put_chunk(file, "IEND", {});
  return file;
}

std::string ScreenshotError::text() const { return fmt::format("cannot write {}: {}", path, reason); }

std::expected<void, ScreenshotError> save_screenshot(std::string_view path, CapturedFrame& frame) {
  for (std::size_t i = 3; i < frame.pixels.size(); i += BYTES_PER_PIXEL) frame.pixels[i] = 255;
  auto written = write_beside(std::string(path), [&](int fd) -> std::expected<void, FileFailure> {
    const auto png = encode_png(frame.pixels, frame.width, frame.height);
    if (!png) return std::unexpected(FileFailure{png.error().text()});
    return write_all(fd, *png);
  });
  if (!written) return std::unexpected(ScreenshotError{std::string(path), std::move(written.error().reason)});
  return {};
}

}  // namespace dm::gpu
