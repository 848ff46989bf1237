#include "server/quic/stop_frames.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace dm::net::quic {
namespace {

using FrameBytes = std::vector<std::uint8_t>;

// A number in the shortest variable-length form that holds it.
FrameBytes frame_varint(std::uint64_t value) {
  std::size_t size = value < 64 ? 1 : value < (1u << 14) ? 2 : value < (1u << 30) ? 4 : 8;
  const std::uint8_t length_bits = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
  FrameBytes out;
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * (size - 1 - i))));
  out[0] = static_cast<std::uint8_t>(out[0] | (length_bits << 6));
  return out;
}

FrameBytes frame_bytes(std::initializer_list<FrameBytes> parts) {
  FrameBytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

FrameBytes stop_frame(std::uint64_t stream, std::uint64_t code) { return frame_bytes({{0x05}, frame_varint(stream), frame_varint(code)}); }

// Every stop the walk finds in a packet, as "stream/code", then "end".
std::string stops_walked(const FrameBytes& packet) {
  std::span<const std::uint8_t> frames(packet);
  std::string out;
  while (const auto found = next_stop_sending(frames)) out += fmt::format("{}/{} ", found->stream, found->code);
  if (!frames.empty()) out += "(frames left) ";
  return out + "end";
}

constexpr std::uint64_t LARGEST_VARINT = (std::uint64_t{1} << 62) - 1;

TEST(StopFrames, CodesAndStreamsOfEveryLengthReadWhole) {
  const std::uint64_t values[] = {0,       1,       63,         64,         16'383,           16'384,
                                  65'535, (1u << 30) - 1, 1u << 30, 0x1234'5678'9abcULL, LARGEST_VARINT};
  for (const std::uint64_t value : values) {
    // Stream and code differ, so that one read as the other shows.
    const std::uint64_t other = LARGEST_VARINT - value;
    EXPECT_EQ(stops_walked(frame_bytes({stop_frame(value, other), stop_frame(other, value)})),
              fmt::format("{}/{} {}/{} end", value, other, other, value))
        << value;
  }
}

// Each kind of frame the walk steps over, before a stop and again between
// two: numbers need two bytes or more, so that a field skipped short or
// long leaves the walk at a byte that starts no known frame; lengths count
// bytes that would read as another stop (17/34) if the walk looked inside.
TEST(StopFrames, EveryFrameBeforeAStopIsSteppedOver) {
  const FrameBytes n1 = frame_varint(0x1234), n2 = frame_varint(0x2345), n3 = frame_varint(0x3456);
  const FrameBytes decoy = stop_frame(17, 34);
  // What fills a packet: read as a length, its zero byte would leave the
  // walk at the decoy.
  const FrameBytes rest = frame_bytes({{0x00}, decoy});
  const FrameBytes counted = frame_bytes({frame_varint(decoy.size()), decoy});
  const FrameBytes eight = frame_bytes({decoy, decoy, {0x05, 0x11}});
  ASSERT_EQ(eight.size(), 8u);
  const FrameBytes connection_id = frame_bytes({{0x08}, decoy, decoy, {0x05, 0x11}});
  const FrameBytes reset_token(16, 0x1f);
  struct Case {
    const char* name;
    FrameBytes frame;
    // The data runs to the end of the packet: nothing can follow.
    bool fills = false;
  };
  const std::vector<Case> cases = {
      {"padding", {0x00, 0x00, 0x00}},
      {"ping", {0x01}},
      {"ack without ranges", frame_bytes({{0x02}, n1, n2, frame_varint(0), n3})},
      {"ack with two ranges", frame_bytes({{0x02}, n1, n2, frame_varint(2), n3, n1, n2, n3, n1})},
      {"ack with counts", frame_bytes({{0x03}, n1, n2, frame_varint(1), n3, n1, n2, n3, n1, n2})},
      {"reset stream", frame_bytes({{0x04}, n1, n2, n3})},
      {"stop sending", stop_frame(0x2345, 0x3456)},
      {"crypto", frame_bytes({{0x06}, n1, counted})},
      {"new token", frame_bytes({{0x07}, counted})},
      {"stream", frame_bytes({{0x08}, n1, rest}), true},
      {"stream, end", frame_bytes({{0x09}, n1, rest}), true},
      {"stream, length", frame_bytes({{0x0a}, n1, counted})},
      {"stream, length, end", frame_bytes({{0x0b}, n1, counted})},
      {"stream, offset", frame_bytes({{0x0c}, n1, n2, rest}), true},
      {"stream, offset, end", frame_bytes({{0x0d}, n1, n2, rest}), true},
      {"stream, offset, length", frame_bytes({{0x0e}, n1, n2, counted})},
      {"stream, offset, length, end", frame_bytes({{0x0f}, n1, n2, counted})},
      {"max data", frame_bytes({{0x10}, n1})},
      {"max stream data", frame_bytes({{0x11}, n1, n2})},
      {"max streams, bidirectional", frame_bytes({{0x12}, n1})},
      {"max streams, unidirectional", frame_bytes({{0x13}, n1})},
      {"data blocked", frame_bytes({{0x14}, n1})},
      {"stream data blocked", frame_bytes({{0x15}, n1, n2})},
      {"streams blocked, bidirectional", frame_bytes({{0x16}, n1})},
      {"streams blocked, unidirectional", frame_bytes({{0x17}, n1})},
      {"new connection id", frame_bytes({{0x18}, n1, n2, connection_id, reset_token})},
      {"retire connection id", frame_bytes({{0x19}, n1})},
      {"path challenge", frame_bytes({{0x1a}, eight})},
      {"path response", frame_bytes({{0x1b}, eight})},
      {"transport close", frame_bytes({{0x1c}, n1, n2, counted})},
      {"application close", frame_bytes({{0x1d}, n1, counted})},
      {"handshake done", {0x1e}},
  };
  // Two- and eight-byte numbers in the stops themselves.
  const FrameBytes first = stop_frame(64, 16'384), second = stop_frame(std::uint64_t{1} << 30, LARGEST_VARINT);
  const std::string first_text = "64/16384 ", second_text = fmt::format("{}/{} ", std::uint64_t{1} << 30, LARGEST_VARINT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string own = c.frame[0] == 0x05 ? "9029/13398 " : "";
    if (c.fills) {
      EXPECT_EQ(stops_walked(frame_bytes({c.frame})), "end");
      EXPECT_EQ(stops_walked(frame_bytes({first, c.frame})), first_text + "end");
    } else {
      EXPECT_EQ(stops_walked(frame_bytes({c.frame, first, c.frame, second})), own + first_text + own + second_text + "end");
    }
  }
}

// A frame that can't be read whole, or one the walk does not know, ends it:
// the packet is refused anyway.
TEST(StopFrames, AFrameCutShortOrUnknownEndsTheWalk) {
  const FrameBytes whole = stop_frame(64, 16'384);
  struct Case {
    const char* name;
    FrameBytes packet;
    std::string walked;
  };
  const std::vector<Case> cases = {
      {"a stop", whole, "64/16384 end"},
      {"a stop without its last byte", FrameBytes(whole.begin(), whole.end() - 1), "end"},
      {"a stop without its code", FrameBytes(whole.begin(), whole.begin() + 3), "end"},
      {"a length past the end", frame_bytes({whole, {0x07}, frame_varint(4), stop_frame(17, 34)}), "64/16384 end"},
      {"more ack ranges than bytes", frame_bytes({{0x02}, frame_varint(1), frame_varint(0), frame_varint(2), frame_varint(0), {0x05, 0x05}}), "end"},
      {"a connection id past the end", frame_bytes({{0x18}, frame_varint(1), frame_varint(0), {20}, FrameBytes(20, 0x05)}), "end"},
      {"an unknown frame", frame_bytes({whole, {0x1f}, whole}), "64/16384 end"},
      {"a datagram", frame_bytes({{0x30}, whole}), "end"},
  };
  for (const Case& c : cases) EXPECT_EQ(stops_walked(c.packet), c.walked) << c.name;
}

}  // namespace
}  // namespace dm::net::quic
