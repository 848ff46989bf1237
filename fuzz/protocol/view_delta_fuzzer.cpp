// Reads a view (a snapshot from the input, or a fixed one) and then a delta,
// and applies the delta. A decoded delta must write bytes that read back to
// the same bytes; a step that succeeds must give a view whose snapshot reads
// back unchanged, and the copy it started from must not change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/link/view_apply.hpp"

namespace {

using namespace dm::protocol;

View fixed_view() {
  View v;
  v.tick = 1000;
  v.name = "me";
  v.position = {100, 100, 1};
  v.path = {{101, 100, 1}, {102, 100, 1}};
  v.xp = {{dm::game::Skill::Mining, 50}, {dm::game::Skill::Cooking, 4'294'967'000u}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    ViewPlayer p;
    p.id = {i, 1};
    p.place = {static_cast<std::uint16_t>(98 + i), 99, 1};
    if (i % 2 == 0) p.work = Work{1, 0, 5, nullptr};
    v.players.push_back(p);
    ViewMonster m;
    m.id = 10 + i;
    m.place = {static_cast<std::uint16_t>(i), 0, 1};
    m.trail.count = static_cast<std::uint8_t>(i * 2);
    v.monsters.push_back(m);
    v.marks.push_back(ViewMark{i, {5, 5, 1}, i});
    v.walkers.push_back(ViewWalker{i, {65'535, 65'535, 1}, 0, false});
    v.labels.push_back(ViewLabel{i, {7, 7, 1}, "x"});
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Reader in(std::span(data + 1, size - 1));
  View view;
  if (data[0] & 1) {
    auto snapshot = read_view_snapshot(in);
    if (!snapshot) return 0;
    view = std::move(*snapshot);
  } else {
    view = fixed_view();
  }
  auto delta = read_view_record(in);
  if (!delta) return 0;

  Bytes written;
  if (!write_view_record(written, *delta)) std::abort();
  Reader reread(written);
  auto again_delta = read_view_record(reread);
  Bytes rewritten;
  if (!again_delta || !write_view_record(rewritten, *again_delta) || rewritten != written) std::abort();
  const View before = view;
  auto step = apply_view_delta(view, std::move(*delta));
  if (!(view == before)) std::abort();
  if (!step) return 0;

  Bytes bytes;
  if (!write_view_snapshot(bytes, step->view)) std::abort();
  Reader again(bytes);
  auto read_back = read_view_snapshot(again);
  if (!read_back || !(*read_back == step->view)) std::abort();
  return 0;
}
