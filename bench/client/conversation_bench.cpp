// The conversations panel's frame (its drawing and its wheel step) with a
// 1 MiB message in the shown conversation against one with a short message.
// Speed goal: the long message costs about what the short one costs (the last
// line printed is their ratio), and a warm frame's rows allocate nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "client/screen/conversations/conversations_layout.hpp"
#include "client/screen/conversations/conversations_steps.hpp"
#include "client/screen/conversations/draw_conversations.hpp"
#include "client/widgets/screen_regions.hpp"
#include "common/chat_text.hpp"
#include "common/counting_new.hpp"
#include "common/figures.hpp"
#include "common/ready_to_draw.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm::client;
namespace shapes = dm::shapes;
using dm::bench::ready_to_draw;
using dm::bench::chat_text;

// The conversation with Ann open at its newest rows: 49 messages of a few
// rows each, both ways, and a newest one of `bytes` from Ann.
SessionState talking_with_ann(std::size_t bytes) {
  SessionState state = new_session_state();
  Conversation talk{*player_name("Ann"), {}, false, 0};
  for (int i = 0; i < 49; ++i) talk.messages.emplace_back(conversation_message::Said{chat_text(120), i % 2 == 0});
  talk.messages.emplace_back(conversation_message::Said{chat_text(bytes), false});
  state.conversations.open.push_back(std::move(talk));
  state.conversations.shown = *player_name("Ann");
  state.conversations.panel_open = true;
  return state;
}

// Arg: the newest message's length in KiB (0: a short one of 40 bytes).
void BM_ConversationFrame(benchmark::State& bench) {
  const std::size_t kib = static_cast<std::size_t>(bench.range(0));
  SessionState state = talking_with_ann(kib == 0 ? 40 : kib << 10);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  PanelPlaces places;
  const auto block = lay_out_conversations(PanelSpace{places, regions.world_view, {0, 0, 1280, 720}}, state);
  if (!block) {
    bench.SkipWithError("the panel is not laid out");
    return;
  }
  const shapes::Point pointer{block->messages.x + 40, block->messages.y + 20};
  const WheelFrame still{pointer.x, pointer.y, 0, false, false};
  const auto frame = [&] {
    ConversationsSteps::draw(PanelDrawing{state, pointer, pointer, pointer, 0, {}}, *block);
    ConversationsSteps::wheel(PanelWheel{state, places, still, true}, *block);
  };
  ready_to_draw();
  dm::bench::time_panel_frames(bench, frame);
}
BENCHMARK(BM_ConversationFrame)->Arg(0)->Arg(1)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  dm::bench::print_ratio(reporter, "BM_ConversationFrame/1024", "BM_ConversationFrame/0",
                         "conversation frame with a 1 MiB message / with a short one");
  return 0;
}
