/*
 * Builds signed, compressed releases and the server scripts that deliver them to an updating
 * client. A release is made by compressing the program, filling in the announcement and signing
 * it; the answer stream is then the framed announcement followed by the compressed bytes. The
 * download scripts cut that stream into pieces and add a stall or a pause. A separate guard lowers
 * the process's file-size limit for as long as it lives.
 */
#include "support/release_fixture.hpp"

#include <sodium.h>
#include <zstd.h>

#include <stdexcept>

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"

namespace dm::test {

ReleaseKeys make_release_keys() {
  // sodium_init returns 1 when the library was already set up, so just a negative result is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  ReleaseKeys keys;
  crypto_sign_keypair(keys.public_key.data(), keys.secret_key.data());
  return keys;
}

TestRelease make_release(const ReleaseKeys& keys, const std::string& platform, std::uint64_t version,
                         std::size_t size) {
  std::vector<std::uint8_t> program(size);
  // The fixed seed makes equal sizes give equal programs on every run.
  std::uint32_t x = 2463534242u;
  for (auto& b : program) {
    // Half predictable, half noise: packs to something of a real size.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Bit 8 makes the choice and the low eight bits make the byte, so the test bit is not part of
    // the noise it lets through.
    b = static_cast<std::uint8_t>((x & 0x100) != 0 ? x : 'a');
  }
  return release_of(keys, platform, version, std::move(program));
}

TestRelease release_of(const ReleaseKeys& keys, const std::string& platform, std::uint64_t version,
                       std::vector<std::uint8_t> program) {
  TestRelease r;
  r.program = std::move(program);
  const std::size_t size = r.program.size();
  r.packed.resize(ZSTD_compressBound(size));
  const std::size_t n = ZSTD_compress(r.packed.data(), r.packed.size(), r.program.data(), size, 3);
  if (ZSTD_isError(n)) throw std::runtime_error("zstd");
  r.packed.resize(n);
  auto& a = r.announcement;
  a.version = version;
  a.size = size;
  a.second_size = n;
  a.digest = protocol::sha256_of(r.program);
  // Signed last, because the record is built from the version, size and digest set above; the
  // packed size is not part of it.
  sign_release(keys, platform, a);
  return r;
}

void sign_release(const ReleaseKeys& keys, const std::string& platform, protocol::ReleaseAnnouncement& a) {
  const auto record = protocol::build_release_record(platform, a.version, a.size, a.digest);
  crypto_sign_detached(a.signature.data(), nullptr, record.data(), record.size(), keys.secret_key.data());
}

std::vector<std::uint8_t> announcement_frame(const protocol::ReleaseAnnouncement& a) {
  protocol::Bytes payload;
  protocol::write_varint(payload, 2);
  protocol::write_varint(payload, a.version);
  protocol::write_varint(payload, a.size);
  protocol::write_varint(payload, a.second_size);
  protocol::write_raw(payload, a.digest);
  protocol::write_raw(payload, a.signature);
  return *protocol::write_frame(payload);
}

std::vector<std::uint8_t> answer_stream(const TestRelease& release) {
  auto out = announcement_frame(release.announcement);
  out.insert(out.end(), release.packed.begin(), release.packed.end());
  return out;
}

namespace {

ServerScript download_in_sixteen(const TestRelease& release) {
  ServerScript script;
  script.update_answer = answer_stream(release);
  // Rounded up past a sixteenth: 1000 bytes give pieces of 63, fifteen of them and a last one of
  // 55. The added 1 also keeps the piece from being 0, which would mean the whole stream at once.
  script.update_piece = script.update_answer.size() / 16 + 1;
  return script;
}

}  // namespace

ServerScript stalling_download(const TestRelease& release, std::chrono::milliseconds stall) {
  ServerScript script = download_in_sixteen(release);
  // With a 120-byte frame and 1000 packed bytes the mark is 620; pieces are 71 bytes, so the stall
  // begins after the ninth, at 639.
  script.update_hold = stall_after(script.update_answer.size() - release.packed.size() / 2, stall);
  return script;
}

ServerScript dribbling_download(const TestRelease& release, std::chrono::milliseconds gap) {
  ServerScript script = download_in_sixteen(release);
  script.update_pause = gap;
  return script;
}

std::vector<std::uint8_t> pack_with_window(const std::vector<std::uint8_t>& bytes, int window_log) {
  ZSTD_CCtx* ctx = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(ctx, ZSTD_c_windowLog, window_log);
  ZSTD_CCtx_setParameter(ctx, ZSTD_c_contentSizeFlag, 0);
  std::vector<std::uint8_t> out(ZSTD_compressBound(bytes.size()) + 64);
  ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
  ZSTD_outBuffer o{out.data(), out.size(), 0};
  // Fed in two calls, so the encoder can't learn the size and keeps the window.
  std::size_t r = ZSTD_compressStream2(ctx, &o, &in, ZSTD_e_continue);
  ZSTD_inBuffer none{nullptr, 0, 0};
  if (!ZSTD_isError(r)) r = ZSTD_compressStream2(ctx, &o, &none, ZSTD_e_end);
  ZSTD_freeCCtx(ctx);
  // After the end call a result above 0 is the count of bytes still to flush, so the output did
  // not fit.
  if (ZSTD_isError(r) || r != 0) throw std::runtime_error("zstd");
  out.resize(o.pos);
  return out;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &limit_before_) != 0) throw std::runtime_error("getrlimit");
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Ignored before the limit drops, since the signal's default action would end the process.
  if (::sigaction(SIGXFSZ, &ignore, &signal_before_) != 0) throw std::runtime_error("sigaction");
  const rlimit lowered{bytes, limit_before_.rlim_max};
  if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
    ::sigaction(SIGXFSZ, &signal_before_, nullptr);
    // A constructor that throws gets no destructor call, so the signal handler is put back by hand
    // first.
    throw std::runtime_error("setrlimit");
  }
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &limit_before_);
  ::sigaction(SIGXFSZ, &signal_before_, nullptr);
}

}  // namespace dm::test
