// A scripted server on 127.0.0.1 that keeps one session open for a soak run
// of the map: the player with a high map skill, so that the layer buttons
// and the search show, and a field of sketched sectors to pan and zoom over.
// Prints its address, then ends after the given number of seconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include "client/shell/session_script.hpp"
#include "support/test_server.hpp"

namespace {

namespace ts = dm::client::testing_session;
using dm::protocol::testing::Wire;

constexpr int SECTORS = 8;             // sectors along each side of the field
constexpr std::uint32_t MAP_SKILL = 12;  // the skill the map level comes from

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// The test session's welcome, with enough map experience for every layer
// and the search.
ts::Bytes welcome() {
  const Wire view = Wire()
                        .u(100)
                        .text("Ann")
                        .tile(10, 10, 0)
                        .hex("00")
                        .u(1).u(MAP_SKILL).u(200'000'000)  // experience
                        .hex("00 00")                       // path, focus
                        .hex("00 00 00 00")
                        .u(1)
                        .u(1).u(1).text("Ann").hex("00").tile(10, 10, 0).hex("00 00 00")
                        .hex("00 00 00 00");
  Wire w = ts::event(0);
  w.u(1).u(1).then(view).hex("00 00 00 10 10").hex("00").u(4).hex("00 00 00 00");
  return ts::frame(w.hex("00 00 00 00"));
}

// Every cell of the field sketched, at one of two levels.
ts::Bytes summaries() {
  Wire w = ts::event(27);
  w.u(0).u(SECTORS * SECTORS);
  for (int sy = 0; sy < SECTORS; ++sy)
    for (int sx = 0; sx < SECTORS; ++sx) {
      w.u(0).u(sx).u(sy);
      for (int c = 0; c < 16; ++c) w.hex(c % 5 == 0 ? "28" : "50");
      w.u(0);
      for (int c = 0; c < 32; ++c) w.hex("00");
      w.u(0);
    }
  return ts::frame(w);
}

// One row of sectors' cell sketches: bands of ground that differ from cell
// to cell, and a few marked tiles.
ts::Bytes cell_row(int sy) {
  Wire w = ts::event(27);
  w.u(1).u(SECTORS * 16);
  for (int sx = 0; sx < SECTORS; ++sx)
    for (int c = 0; c < 16; ++c) {
      w.u(0).u(sx).u(sy).then(bytes({c}));
      const int kind = (sx * 7 + sy * 3 + c) % 13;
      w.u(4);
      for (int r = 0; r < 4; ++r) w.then(bytes({(kind + r * 3) % 13, 64}));
      w.u(0);                // byte flags
      w.u(3).hex("05 41 a0");  // marked tiles
      w.u(0).u(0).u(0);      // second bytes, marks, numbers
      w.hex("00");           // no last pair
    }
  return ts::frame(w);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: map_soak_server CERT_FILE SECONDS\n";
    return 2;
  }
  const int seconds = std::clamp(std::atoi(argv[2]), 1, 7200);
  const auto cert = dm::test::make_test_certificate("localhost");
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(cert.der.data(), 1, cert.der.size(), file) == cert.der.size();
  if (std::fclose(file) != 0 || !written) return 1;

  dm::test::ServerScript script;
  script.update_answer = {0x01, 0x00};  // no release: the log-in goes on at once
  std::vector<ts::Bytes> sent{welcome(), ts::frame(ts::sector_message()), summaries()};
  for (int sy = 0; sy < SECTORS; ++sy) sent.push_back(cell_row(sy));
  script.session = {dm::test::step::Receive{2}, dm::test::step::Send{sent},
                    dm::test::step::Pause{std::chrono::seconds(seconds)}};
  dm::test::TestServer server(script, cert);
  std::cout << server.address() << std::endl;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const dm::test::ServerRecord record = server.record();
  std::cerr << "connections " << record.connections << ", frames from the client " << record.session_frames.size()
            << (record.session_fault.empty() ? "" : ", fault: " + record.session_fault) << "\n";
  return 0;
}
