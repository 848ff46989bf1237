#include "gpu/png.hpp"

#include <zlib.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace dm::gpu {
namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr std::uint32_t MAX_CHUNK = 2147483647;
constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// |v| of a filtered byte read as a signed value.
inline std::uint32_t cost(std::uint8_t v) { return v < 128 ? v : 256u - v; }

// Filters bytes [from, n) of a row into `dst` with `f` and returns the sum of
// their costs. Each filter gets its own loop with no branch per byte, so the
// compiler can vectorise it; the sum is kept in 32 bits a block at a time.
template <class Filter>
std::uint64_t filter_and_score(std::size_t from, std::size_t n, std::uint8_t* dst, Filter f) {
  constexpr std::size_t BLOCK = std::size_t{1} << 20;  // 128 x BLOCK fits in 32 bits
  std::uint64_t total = 0;
  for (std::size_t start = from; start < n;) {
    const std::size_t end = std::min(n, start + BLOCK);
    std::uint32_t sum = 0;
    for (std::size_t i = start; i < end; ++i) {
      const std::uint8_t d = f(i);
      dst[i] = d;
      sum += cost(d);
    }
    total += sum;
    start = end;
  }
  return total;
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
  ScreenshotError::Kind kind = ScreenshotError::Kind::System;
  std::string reason;
};

FileFailure system_failure(int error) { return FileFailure{ScreenshotError::Kind::System, std::strerror(error)}; }

// How long a FIFO or a device may keep the screenshot waiting: for a reader
// to open it, or to take the bytes.
constexpr std::chrono::milliseconds PIPE_WAIT_LIMIT{5'000};

using Clock = std::chrono::steady_clock;

// The time left until `deadline`, in whole milliseconds rounded up.
int millis_left(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, 60'000));
}

// Every byte of `bytes` to `fd`; the error is the system's reason. A file
// that takes no more for now is waited for until the deadline.
[[nodiscard]] std::expected<void, FileFailure> write_all(int fd, std::span<const std::uint8_t> bytes,
                                                         Clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int left = millis_left(deadline);
      if (left == 0) return std::unexpected(system_failure(ETIMEDOUT));
      pollfd watched{fd, POLLOUT, 0};
      if (::poll(&watched, 1, left) < 0 && errno != EINTR) return std::unexpected(system_failure(errno));
      continue;
    }
    if (n <= 0) return std::unexpected(system_failure(n < 0 ? errno : EIO));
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
    if (errno != EEXIST || attempt == 100) return std::unexpected(system_failure(errno));
  }
}

// Writes into what `path` names as it is: for a device or a pipe, which
// cannot be put in place of. Opened without blocking, so a FIFO that no
// reader opens, or one that takes nothing, holds the program at most until
// the deadline.
template <class Fill>
[[nodiscard]] std::expected<void, FileFailure> write_into(const std::string& path, bool fifo, Fill fill) {
  const auto deadline = Clock::now() + PIPE_WAIT_LIMIT;
  int fd = -1;
  for (;;) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd >= 0) break;
    if (errno == EINTR) continue;
    // A FIFO without a reader refuses a writer that does not wait; nothing
    // tells when one comes, so it is asked again shortly.
    if (errno != ENXIO || !fifo) return std::unexpected(system_failure(errno));
    const int left = millis_left(deadline);
    if (left == 0) return std::unexpected(system_failure(ETIMEDOUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
  }
  std::expected<void, FileFailure> done = fill(fd, deadline);
  if (::close(fd) != 0 && done) done = std::unexpected(system_failure(errno));
  return done;
}

// Writes the file at `path` whole or not at all: the bytes go to a file
// beside it, which is flushed and then renamed over it, so a failure at any
// step leaves the old file as it was and no stray file behind.
template <class Fill>
[[nodiscard]] std::expected<void, FileFailure> write_beside(const std::string& path, Fill fill) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return write_into(path, S_ISFIFO(old.st_mode), fill);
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
  std::expected<void, FileFailure> done = fill(fd, Clock::time_point::max());
  if (done && ::fsync(fd) != 0) done = std::unexpected(system_failure(errno));
  if (::close(fd) != 0 && done) done = std::unexpected(system_failure(errno));
  if (done && ::rename(name.c_str(), target.c_str()) != 0) done = std::unexpected(system_failure(errno));
  if (!done) ::unlink(name.c_str());
  return done;
}

}  // namespace

std::uint8_t filter_row(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                        std::span<std::uint8_t> out) {
  // Up, Sub, Average, Paeth in that order; the smallest sum of the bytes read
  // as signed values wins, and a later filter wins a tie. Every candidate is
  // kept, so the winner is copied rather than filtered again.
  const std::size_t n = row.size();
  const std::size_t lead = std::min(n, BYTES_PER_PIXEL);  // no pixel to the left
  const std::uint8_t* r = row.data();
  const std::uint8_t* u = above.data();
  thread_local std::vector<std::uint8_t> scratch;
  scratch.resize(4 * n);
  std::uint8_t* const candidate[4] = {scratch.data(), scratch.data() + n, scratch.data() + 2 * n,
                                      scratch.data() + 3 * n};
  const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };

  std::uint64_t sum[4] = {};
  sum[0] = filter_and_score(0, n, candidate[0], [&](std::size_t i) { return byte(r[i] - u[i]); });
  sum[1] = filter_and_score(0, lead, candidate[1], [&](std::size_t i) { return r[i]; }) +
           filter_and_score(lead, n, candidate[1], [&](std::size_t i) { return byte(r[i] - r[i - 4]); });
  sum[2] = filter_and_score(0, lead, candidate[2], [&](std::size_t i) { return byte(r[i] - (u[i] >> 1)); }) +
           filter_and_score(lead, n, candidate[2],
                            [&](std::size_t i) { return byte(r[i] - ((int{r[i - 4]} + int{u[i]}) >> 1)); });
  // With nothing to the left Paeth predicts the byte above.
  sum[3] = filter_and_score(0, lead, candidate[3], [&](std::size_t i) { return byte(r[i] - u[i]); }) +
           filter_and_score(lead, n, candidate[3], [&](std::size_t i) {
             const int a = r[i - 4], b = u[i], c = u[i - 4];
             const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
             const int pick_a = (pa <= pb) & (pa <= pc);
             const int predicted = pick_a ? a : (pb <= pc ? b : c);
             return byte(r[i] - predicted);
           });

  static constexpr std::uint8_t TYPE[4] = {2, 1, 3, 4};
  std::size_t best = 0;
  for (std::size_t k = 1; k < 4; ++k) {
    if (sum[k] <= sum[best]) best = k;
  }
  if (n != 0) std::memcpy(out.data(), candidate[best], n);
  return TYPE[best];
}

std::expected<std::vector<std::uint8_t>, PngError> encode_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                              std::uint32_t height) {
  if (width == 0 || height == 0) {
    return std::unexpected(PngError{PngError::Kind::NoPixels, width, height, 0});
  }
  if (width > MAX_CHUNK || height > MAX_CHUNK) {
    return std::unexpected(PngError{PngError::Kind::SideTooLarge, width, height, 0});
  }
  const std::uint64_t expected = std::uint64_t{width} * height * BYTES_PER_PIXEL;
  if (rgba.size() != expected) {
    return std::unexpected(PngError{PngError::Kind::WrongByteCount, width, height, rgba.size()});
  }

  z_stream z{};
  if (deflateInit(&z, 6) != Z_OK) {
    return std::unexpected(PngError{PngError::Kind::CompressorNotStarted, width, height, 0});
  }
  const auto end_stream = [](z_stream* s) { deflateEnd(s); };
  std::unique_ptr<z_stream, decltype(end_stream)> guard(&z, end_stream);

  const std::size_t stride = std::size_t{width} * BYTES_PER_PIXEL;
  std::vector<std::uint8_t> zero(stride, 0);
  std::vector<std::uint8_t> line(stride + 1);
  std::array<std::uint8_t, 16384> buffer;

  std::vector<std::uint8_t> file(SIGNATURE.begin(), SIGNATURE.end());
  // Room for rows that do not compress at all, reserved once: growing the
  // file as it fills copies it again and again into fresh pages.
  const std::uint64_t filtered_size = std::uint64_t{stride + 1} * height;
  file.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(filtered_size + filtered_size / 1000 + 1024, MAX_CHUNK)));
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, width);
  put32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, adaptive filters, no interlace
  put_chunk(file, "IHDR", ihdr);
  // The compressed rows go straight into one IDAT chunk, its length filled
  // in at the end.
  const std::size_t idat = file.size();
  put32(file, 0);
  file.insert(file.end(), {'I', 'D', 'A', 'T'});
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
        if (status == Z_STREAM_ERROR) {
          return std::unexpected(PngError{PngError::Kind::CompressorFailed, width, height, 0});
        }
        file.insert(file.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
      } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    } while (fed < line.size());
  }

  const std::size_t packed_size = file.size() - idat - 8;
  if (packed_size <= MAX_CHUNK) {
    for (int k = 0; k < 4; ++k) file[idat + std::size_t(k)] = static_cast<std::uint8_t>(packed_size >> (24 - 8 * k));
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, file.data() + idat + 4, static_cast<uInt>(packed_size + 4));
    put32(file, static_cast<std::uint32_t>(crc));
  } else {
    // More than one chunk holds: split what was written.
    const std::vector<std::uint8_t> packed(file.begin() + std::ptrdiff_t(idat + 8), file.end());
    file.resize(idat);
    for (std::size_t at = 0; at < packed.size(); at += MAX_CHUNK) {
      put_chunk(file, "IDAT", std::span(packed).subspan(at, std::min<std::size_t>(MAX_CHUNK, packed.size() - at)));
    }
  }
  put_chunk(file, "IEND", {});
  return file;
}

std::string text(const PngError& error) {
  using Kind = PngError::Kind;
  switch (error.kind) {
    case Kind::NoPixels: return fmt::format("an image of {} x {} pixels has no pixels", error.width, error.height);
    case Kind::SideTooLarge: return "an image side is larger than PNG allows";
    case Kind::WrongByteCount:
      return fmt::format("{} bytes given for {} x {} pixels, which take {}", error.given, error.width, error.height,
                         std::uint64_t{error.width} * error.height * BYTES_PER_PIXEL);
    case Kind::CompressorNotStarted: return "the compressor did not start";
    case Kind::CompressorFailed: return "the compressor failed";
  }
  return {};
}

std::string text(const ScreenshotError& error) { return fmt::format("cannot write {}: {}", error.path, error.reason); }

std::expected<void, ScreenshotError> save_screenshot(std::string_view path, CapturedFrame& frame) {
  for (std::size_t i = 3; i < frame.pixels.size(); i += BYTES_PER_PIXEL) frame.pixels[i] = 255;
  auto written = write_beside(std::string(path), [&](int fd, Clock::time_point deadline) -> std::expected<void, FileFailure> {
    const auto png = encode_png(frame.pixels, frame.width, frame.height);
    if (!png) return std::unexpected(FileFailure{ScreenshotError::Kind::Image, text(png.error())});
    return write_all(fd, *png, deadline);
  });
  if (!written) {
    return std::unexpected(ScreenshotError{written.error().kind, std::string(path), std::move(written.error().reason)});
  }
  return {};
}

}  // namespace dm::gpu
