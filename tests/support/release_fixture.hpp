#pragma once
// Signed test releases: a key pair made at test time, a program packed with
// Zstandard, and the server's whole answer stream for it, and the request
// the client sends for it (server/update_answer.hpp); and a file-size limit
// under which writing the new program comes up short.
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/update/keys.hpp"
#include "server/update_answer.hpp"
#include "support/test_server.hpp"

namespace dm::test {

struct ReleaseKeys {
  protocol::Ed25519PublicKey public_key{};
  std::array<std::uint8_t, 64> secret_key{};
};

ReleaseKeys make_release_keys();

struct TestRelease {
  std::vector<std::uint8_t> program;  // the unpacked file
  std::vector<std::uint8_t> packed;   // one Zstandard frame
  protocol::ReleaseAnnouncement announcement;
};

// A program of `size` bytes, packed and signed for `platform` and `version`.
TestRelease make_release(const ReleaseKeys& keys, const std::string& platform, std::uint64_t version,
                         std::size_t size);

// The given program, packed and signed for `platform` and `version`.
TestRelease release_of(const ReleaseKeys& keys, const std::string& platform, std::uint64_t version,
                       std::vector<std::uint8_t> program);

// Signs the announcement's version, size and digest for `platform`.
void sign_release(const ReleaseKeys& keys, const std::string& platform, protocol::ReleaseAnnouncement& announcement);

// The answer frame for an announcement (variant 2).
std::vector<std::uint8_t> announcement_frame(const protocol::ReleaseAnnouncement& announcement);
// The whole answer stream: the frame, then the packed bytes.
std::vector<std::uint8_t> answer_stream(const TestRelease& release);

// A server's script that sends the release's whole answer stream in
// sixteen pieces and stops half way through the package for `stall`, the
// connection kept, before it sends the rest.
ServerScript stalling_download(const TestRelease& release, std::chrono::milliseconds stall);
// The same sixteen pieces with `gap` after each but the last.
ServerScript dribbling_download(const TestRelease& release, std::chrono::milliseconds gap);

// Zstandard with a chosen window and no content size in the header.
std::vector<std::uint8_t> pack_with_window(const std::vector<std::uint8_t>& bytes, int window_log);

// While it lives, no file of this process grows past `bytes`: a write across
// the limit comes up short and the next one fails with "File too large", as
// under a file-size quota. SIGXFSZ is ignored meanwhile, as the program
// ignores it, and only the soft limit is lowered, so both come back after.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit limit_before_{};
  struct sigaction signal_before_ {};
};

}  // namespace dm::test
