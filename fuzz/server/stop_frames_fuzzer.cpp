// Walks a packet's decrypted frames for the peer's STOP_SENDING and checks
// that the walk always ends, and that the stops it finds, written again as
// a packet of their own, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "server/quic/stop_frames.hpp"

using namespace dm::net::quic;

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void write_varint(std::vector<std::uint8_t>& out, std::uint64_t value) {
  int size_bits = 0;
  std::size_t size = 1;
  if (value >= (std::uint64_t{1} << 30)) {
    size_bits = 3;
    size = 8;
  } else if (value >= (std::uint64_t{1} << 14)) {
    size_bits = 2;
    size = 4;
  } else if (value >= 64) {
    size_bits = 1;
    size = 2;
  }
  for (std::size_t i = 0; i < size; ++i) {
    auto byte = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    if (i == 0) byte = static_cast<std::uint8_t>(byte | (size_bits << 6));
    out.push_back(byte);
  }
}

std::vector<StopSending> walk(std::span<const std::uint8_t> frames) {
  std::vector<StopSending> stops;
  const std::size_t limit = frames.size();
  while (const auto stop = next_stop_sending(frames)) {
    stops.push_back(*stop);
    // Each STOP_SENDING takes three bytes at least.
    check(stops.size() * 3 <= limit);
  }
  check(frames.empty());
  return stops;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto stops = walk({data, size});
  std::vector<std::uint8_t> again;
  for (const auto& stop : stops) {
    again.push_back(0x05);
    write_varint(again, static_cast<std::uint64_t>(stop.stream));
    write_varint(again, stop.code);
  }
  const auto read = walk(again);
  check(read.size() == stops.size());
  for (std::size_t i = 0; i < read.size(); ++i) check(read[i].stream == stops[i].stream && read[i].code == stops[i].code);
  return 0;
}
