#include "server/update_client.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "protocol/wire/frame.hpp"
#include "server/connect.hpp"
#include "server/thread_start.hpp"

namespace dm::net {

namespace {

using protocol::ReleaseVerdict;

constexpr std::size_t READ_BUFFER = 65'536;

std::string failed(std::string_view detail) { return fmt::format("Update failed: {}", detail); }

UpdateProgress failure(std::string_view detail) { return update_progress::Failed{failed(detail)}; }

std::string system_text(int error) { return std::generic_category().message(error); }

LinkError update_link_error(const quic::Waited& w) {
  return w ? *w : LinkError{LinkError::Kind::TimedOut};
}

}  // namespace

asio::awaitable<std::expected<std::pair<UpdateAnswer, UpdateLink>, LinkError>> ask_for_release(
    const ServerSettings& server, std::vector<std::uint8_t> certificate, const asio::ip::udp::endpoint& address,
    const UpdateRequest& request, quic::Deadline deadline) {
  using Result = std::expected<std::pair<UpdateAnswer, UpdateLink>, LinkError>;
  auto made = co_await connect_server(std::move(certificate), address, server.server_name, deadline);
  if (!made) co_return Result(std::unexpected(update_link_error(made.error())));
  UpdateLink link;
  link.connection = std::move(*made);
  quic::Connection& c = *link.connection;
  auto out = co_await quic::open_uni(c, deadline);
  if (!out) co_return Result(std::unexpected(update_link_error(out.error())));
  const auto bytes = encode_update_request(request);
  auto sent = co_await quic::write_all(c, *out, bytes, true, deadline);
  if (!sent) co_return Result(std::unexpected(update_link_error(sent.error())));
  auto in = co_await quic::accept_stream(c, true, deadline);
  if (!in) co_return Result(std::unexpected(update_link_error(in.error())));
  link.stream = *in;
  link.read_buffer.assign(READ_BUFFER, 0);
  protocol::FrameBuffer buffer(false);
  for (;;) {
    auto frame = protocol::next_frame(buffer);
    if (!frame) co_return Result(std::unexpected(frame_link_error(frame.error())));
    if (*frame) {
      auto answer = decode_update_answer(**frame);
      if (!answer) co_return Result(std::unexpected(std::move(answer.error())));
      link.leftover = protocol::take_frame_bytes(buffer).bytes;
      co_return std::make_pair(std::move(*answer), std::move(link));
    }
    auto got = co_await quic::read_some(c, link.stream, link.read_buffer, deadline);
    if (!got) co_return Result(std::unexpected(update_link_error(got.error())));
    if (got->end) co_return Result(std::unexpected(LinkError{LinkError::Kind::AnswerEnded}));
    protocol::append_to_frame_buffer(buffer, {link.read_buffer.data(), got->size});
  }
}

asio::awaitable<std::expected<std::optional<std::vector<std::uint8_t>>, LinkError>> next_update_chunk(
    UpdateLink& link, quic::Deadline deadline) {
  using Result = std::expected<std::optional<std::vector<std::uint8_t>>, LinkError>;
  if (!link.leftover.empty()) co_return std::optional<std::vector<std::uint8_t>>(std::exchange(link.leftover, {}));
  auto got = co_await quic::read_some(*link.connection, link.stream, link.read_buffer, deadline);
  if (!got) {
    co_return Result(std::unexpected(got.error() ? *got.error() : LinkError{LinkError::Kind::Receive, "timed out"}));
  }
  if (got->end) co_return std::optional<std::vector<std::uint8_t>>{};
  co_return std::optional<std::vector<std::uint8_t>>(
      std::vector<std::uint8_t>(link.read_buffer.begin(), link.read_buffer.begin() + static_cast<std::ptrdiff_t>(got->size)));
}

asio::awaitable<void> close_and_wait_idle(UpdateLink link) {
  if (link.connection) co_await quic::close_and_wait(*link.connection, 0, "");
}

std::filesystem::path new_program_path(const std::filesystem::path& program) {
  auto p = program;
  return p.replace_extension("new");
}

std::filesystem::path old_program_path(const std::filesystem::path& program) {
  auto p = program;
  return p.replace_extension("old");
}

namespace {

// The folder a file sits in; the working folder for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

#if defined(_WIN32)
int close_file(int fd) { return ::_close(fd); }
#else
int close_file(int fd) { return ::close(fd); }
#endif

// Writes all of `bytes` to the open file and flushes it to disk; gives the
// system's error number of the fault.
std::expected<void, int> write_and_flush(int fd, std::span<const std::uint8_t> bytes,
                                         std::optional<std::uint64_t> room) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t want = std::min<std::size_t>(bytes.size() - at, 1 << 20);
    if (room) {
      if (at >= *room) return std::unexpected(ENOSPC);
      want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *room - at));
    }
#if defined(_WIN32)
    const auto n = ::_write(fd, bytes.data() + at, static_cast<unsigned>(want));
#else
    const auto n = ::write(fd, bytes.data() + at, want);
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(errno);
    if (n == 0) return std::unexpected(EIO);
    at += static_cast<std::size_t>(n);
  }
#if defined(_WIN32)
  if (::_commit(fd) != 0) return std::unexpected(errno);
#else
  if (::fsync(fd) != 0) return std::unexpected(errno);
#endif
  return {};
}

// Writes the file under no name and gives it the name N only once it is
// whole and on disk, so that no other process ever finds a part of it there
// and a crash leaves nothing. Nothing when the system makes no unnamed file
// or cannot name it: the caller then writes under the name.
std::optional<std::expected<void, std::string>> write_unnamed(const std::filesystem::path& path,
                                                              std::filesystem::perms mode,
                                                              std::span<const std::uint8_t> bytes,
                                                              std::optional<std::uint64_t> room) {
#if defined(O_TMPFILE)
  const int fd = ::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  auto done = [fd](std::optional<int> error) -> std::optional<std::expected<void, std::string>> {
    if (close_file(fd) != 0 && !error) error = errno;
    if (error) return std::unexpected(system_text(*error));
    return std::expected<void, std::string>{};
  };
  if (::fchmod(fd, static_cast<mode_t>(mode & std::filesystem::perms::mask)) != 0) return done(errno);
  if (auto written = write_and_flush(fd, bytes, room); !written) return done(written.error());
  // A left-over N (or a link planted there) is replaced, never written through.
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) return done(ec.value());
  // Naming an open file takes its path under /proc, or a privilege where
  // that is not mounted.
  const std::string self = fmt::format("/proc/self/fd/{}", fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return done(std::nullopt);
  // N made again since it was removed: another install writes at once.
  if (errno == EEXIST) return done(EEXIST);
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return done(std::nullopt);
  close_file(fd);
  return std::nullopt;
#else
  (void)path;
  (void)mode;
  (void)bytes;
  (void)room;
  return std::nullopt;
#endif
}

// Writes `path` afresh with the program's mode, flushed to disk.
std::expected<void, std::string> write_named(const std::filesystem::path& path, std::filesystem::perms mode,
                                             std::span<const std::uint8_t> bytes,
                                             std::optional<std::uint64_t> room) {
  std::error_code ec;
  // A left-over file (or a link planted there) is removed, never written through.
  std::filesystem::remove(path, ec);
  if (ec) return std::unexpected(ec.message());
#if defined(_WIN32)
  const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
#endif
  if (fd < 0) return std::unexpected(system_text(errno));
  auto fail = [fd](int error) {
    close_file(fd);
    return std::unexpected(system_text(error));
  };
  // The mode is set before any byte is written, so the file is never
  // executable-less or wider open than the program was.
  std::filesystem::permissions(path, mode, std::filesystem::perm_options::replace, ec);
  if (ec) return fail(ec.value());
  if (auto written = write_and_flush(fd, bytes, room); !written) return fail(written.error());
  if (close_file(fd) != 0) return std::unexpected(system_text(errno));
  return {};
}

// Writes N whole with the program's mode, flushed to disk. Under the
// folder's lock N itself may be written; without it the file is written
// under a name of this process's own and renamed to N once whole, so that
// no other install swaps in a part of it.
std::expected<void, std::string> write_new_program(const std::filesystem::path& path,
                                                   std::filesystem::perms mode,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::optional<std::uint64_t> room, bool locked,
                                                   bool unnamed_allowed) {
  if (unnamed_allowed)
    if (auto unnamed = write_unnamed(path, mode, bytes, room)) return std::move(*unnamed);
  if (locked) return write_named(path, mode, bytes, room);
#if defined(_WIN32)
  const auto process = ::_getpid();
#else
  const auto process = ::getpid();
#endif
  const std::filesystem::path own = path.native() + std::filesystem::path(fmt::format(".{}", process)).native();
  auto written = write_named(own, mode, bytes, room);
  std::error_code ec;
  if (written) std::filesystem::rename(own, path, ec);
  if (written && !ec) return written;
  std::error_code ignored;
  std::filesystem::remove(own, ignored);
  if (!written) return written;
  return std::unexpected(ec.message());
}

// Whether the file at `path` holds exactly `bytes`.
bool holds_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(READ_BUFFER);
  std::size_t at = 0;
  while (in && at < bytes.size()) {
    in.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), bytes.size() - at)));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0 || std::memcmp(buffer.data(), bytes.data() + at, got) != 0) return false;
    at += got;
  }
  // The file may have grown since its size was read.
  return at == bytes.size() && in.peek() == std::ifstream::traits_type::eof();
}

}  // namespace

ProgramFolderLock ProgramFolderLock::take(const std::filesystem::path& program, std::chrono::milliseconds wait) {
#if defined(_WIN32)
  (void)program;
  (void)wait;
  return ProgramFolderLock(-1, State::Refused);
#else
  const int fd = ::open(folder_of(program).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ProgramFolderLock(-1, State::Refused);
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return ProgramFolderLock(fd, State::Held);
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    const State state = errno == EWOULDBLOCK ? State::Busy : State::Refused;
    ::close(fd);
    return ProgramFolderLock(-1, state);
  }
#endif
}

ProgramFolderLock::ProgramFolderLock(ProgramFolderLock&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), state_(other.state_) {}

ProgramFolderLock::~ProgramFolderLock() {
  // Closing the folder's only descriptor releases the lock.
  if (folder_ >= 0) close_file(folder_);
}

namespace {

// Flushes the list of names in the program's folder to disk, so that a swap done in it
// survives a power cut. Some file systems refuse to flush a folder; the
// swap has taken place all the same and is left to the system to write.
void flush_folder(const std::filesystem::path& program) {
#if !defined(_WIN32)
  const int fd = ::open(folder_of(program).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
#else
  (void)program;
#endif
}

}  // namespace

std::string text(const InstallError& error) {
  switch (error.kind) {
    case InstallError::Kind::System: return error.detail;
    case InstallError::Kind::Stopped: return "stopped after a step";
    case InstallError::Kind::NameIsNew: return "the program's own name ends in \".new\"";
    case InstallError::Kind::NameIsOld: return "the program's own name ends in \".old\"";
  }
  return error.detail;
}

std::expected<void, InstallError> swap_in_program(const std::filesystem::path& program, const SwapFaults& faults) {
  const auto n = new_program_path(program);
  const auto o = old_program_path(program);
  const auto stopped = [&](SwapStep step) { return faults.go_on && !faults.go_on(step); };
  const auto stop = [] { return std::unexpected(InstallError{InstallError::Kind::Stopped, {}}); };
  std::error_code ec;
  if (std::filesystem::exists(o, ec)) {
    std::filesystem::remove(o, ec);
    if (ec) return std::unexpected(InstallError{InstallError::Kind::System, ec.message()});
  }
  if (stopped(SwapStep::OldRemoved)) return stop();
  // The old name is linked to the program and the new file then renamed over
  // it in one step, so the program's path never lacks a program.
  bool linked = false;
  if (!faults.no_hard_link) {
    std::filesystem::create_hard_link(program, o, ec);
    linked = !ec;
    // The old name taken again since it was cleared: another install swaps
    // at once, and moving the program aside now could leave its path empty.
    if (ec == std::errc::file_exists) return std::unexpected(InstallError{InstallError::Kind::System, ec.message()});
  }
  if (linked) {
    if (stopped(SwapStep::OldLinked)) return stop();
  } else {
    // Without hard links the program has to be moved aside first.
    std::filesystem::rename(program, o, ec);
    if (ec) return std::unexpected(InstallError{InstallError::Kind::System, ec.message()});
    if (stopped(SwapStep::OldMoved)) return stop();
  }
  std::filesystem::rename(n, program, ec);
  if (ec) {
    std::error_code ignored;
    if (linked)
      std::filesystem::remove(o, ignored);
    else
      std::filesystem::rename(o, program, ignored);
    return std::unexpected(InstallError{InstallError::Kind::System, ec.message()});
  }
  if (stopped(SwapStep::NewMoved)) return stop();
  flush_folder(program);
  if (stopped(SwapStep::FolderFlushed)) return stop();
  return {};
}

std::expected<void, InstallError> install_release(const std::filesystem::path& program,
                                                  std::span<const std::uint8_t> bytes, const InstallFaults& faults) {
  const auto n = new_program_path(program);
  const auto o = old_program_path(program);
  // A program itself named x.new or x.old would be overwritten or deleted
  // by the swap meant to keep it.
  if (n == program || o == program) {
    const auto kind = n == program ? InstallError::Kind::NameIsNew : InstallError::Kind::NameIsOld;
    return std::unexpected(InstallError{kind, {}});
  }
  // Another client of this user may be installing the same release: the
  // write and the swap are one step to every other holder of the lock. Where
  // the file system keeps no locks the install goes on without: the new file
  // is still named only once whole.
  const auto lock = faults.no_lock ? std::optional<ProgramFolderLock>() : ProgramFolderLock::take(program, faults.lock_wait);
  const bool locked = lock && lock->state() == ProgramFolderLock::State::Held;
  // Without the lock another install can take N or O from under this one's
  // swap: it is tried again while the names clash and the release is not in
  // place, a few times, for a clash ends when either install is done.
  for (int attempt = 0;; ++attempt) {
    // ... and may have put the release in place while this one downloaded.
    if (holds_bytes(program, bytes)) return {};
    std::error_code ec;
    const auto status = std::filesystem::status(program, ec);
    if (ec) return std::unexpected(InstallError{InstallError::Kind::System, ec.message()});
    auto installed = [&]() -> std::expected<void, InstallError> {
      if (auto written = write_new_program(n, status.permissions(), bytes, faults.room, locked, !faults.no_unnamed); !written)
        return std::unexpected(InstallError{InstallError::Kind::System, std::move(written.error())});
      return swap_in_program(program);
    }();
    if (installed) return installed;
    // A partial file would hold its room on the disk until the next start.
    std::filesystem::remove(n, ec);
    const auto& detail = installed.error().detail;
    const bool clash = !locked && (detail == system_text(ENOENT) || detail == system_text(EEXIST));
    if (!clash || attempt == 4) return !locked && holds_bytes(program, bytes) ? std::expected<void, InstallError>{} : installed;
  }
}

asio::awaitable<UpdateProgress> run_update_client(const UpdateCheck& check, base::Sender<UpdateProgress>& progress,
                                                  UpdateLimits limits) {
  using namespace update_progress;
  auto certificate = load_server_certificate(check.server.certificate);
  if (!certificate) co_return NoUpdate{};
  auto address = resolve_server_address(check.server.address);
  if (!address) co_return NoUpdate{};
  const UpdateRequest request{check.platform, check.version};
  auto asked = co_await ask_for_release(check.server, std::move(*certificate), *address, request,
                                        quic::Clock::now() + limits.ask);
  if (!asked) co_return NoUpdate{};
  UpdateLink link = std::move(asked->second);
  const auto* announced = std::get_if<protocol::ReleaseAnnouncement>(&asked->first);
  if (announced == nullptr) {
    co_await close_and_wait_idle(std::move(link));
    co_return NoUpdate{};
  }
  const protocol::ReleaseAnnouncement a = *announced;
  if (a.version <= check.version) {
    co_await close_and_wait_idle(std::move(link));
    co_return failure(protocol::text(ReleaseVerdict::NotNewer));
  }
  if (a.size > protocol::MAX_RELEASE_SIZE || a.second_size > protocol::MAX_RELEASE_SIZE) {
    co_await close_and_wait_idle(std::move(link));
    co_return failure(protocol::text(ReleaseVerdict::WrongSize));
  }
  std::vector<std::uint8_t> packed;
  packed.reserve(static_cast<std::size_t>(a.second_size));
  for (;;) {
    // Each read has the idle time afresh: a slow download that still brings
    // bytes goes on, one that brings none is cut.
    auto chunk = co_await next_update_chunk(link, quic::Clock::now() + limits.download_idle);
    if (!chunk) co_return failure(fmt::format("the update was cut: {}", chunk.error()));
    if (!*chunk) break;
    if ((*chunk)->size() > a.second_size - packed.size()) co_return failure("the update is longer than announced");
    packed.insert(packed.end(), (*chunk)->begin(), (*chunk)->end());
    (void)progress.send(Downloading{a.version, packed.size(), a.second_size});
  }
  co_await close_and_wait_idle(std::move(link));
  (void)progress.send(Installing{a.version});
  if (packed.size() != a.second_size) co_return failure(protocol::text(ReleaseVerdict::WrongSize));
  auto unpacked = unpack_release(packed, a.size);
  if (!unpacked) co_return failure(protocol::text(unpacked.error()));
  const auto digest = protocol::sha256_of(*unpacked);
  const auto verdict = protocol::check_release(check.release_key, check.platform, check.version, a,
                                               unpacked->size(), digest);
  // Nothing touches the disk before the release is proven.
  if (verdict != ReleaseVerdict::Accepted) co_return failure(protocol::text(verdict));
  if (auto installed = install_release(check.program_path, *unpacked); !installed)
    co_return failure(
        fmt::format("can't write next to the game ({}): download the new version by hand", text(installed.error())));
  co_return Installed{a.version};
}

void run_update_thread(UpdateCheck check, base::Sender<UpdateProgress> progress, UpdateLimits limits) {
  UpdateProgress outcome = update_progress::NoUpdate{};
  try {
    asio::io_context runtime(1);
    asio::co_spawn(runtime, run_update_client(check, progress, limits),
                   [&outcome](std::exception_ptr error, UpdateProgress result) {
                     if (!error) outcome = std::move(result);
                   });
    runtime.run();
  } catch (const std::exception&) {
    // No runtime: the check ends quietly.
  }
  (void)progress.send(std::move(outcome));
}

base::Receiver<UpdateProgress> start_update_thread(UpdateCheck check, UpdateLimits limits) {
  auto [sender, receiver] = base::make_channel<UpdateProgress>();
  start_detached_thread("the update check", run_update_thread, std::move(check), std::move(sender), limits);
  return std::move(receiver);
}

}  // namespace dm::net
