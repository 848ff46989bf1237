// The quest sheet's frame (its scroll as shown and its drawing, as the side
// panel makes them) with a 1 MiB journal text at the current step against a
// short one. Speed goal: the long text costs about what the short one costs
// (the last line printed is their ratio), and a warm frame's rows allocate
// nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client/screen/quests/quest_sheet.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/quest_book.hpp"
#include "client/widgets/screen_regions.hpp"
#include "common/chat_text.hpp"
#include "common/counting_new.hpp"
#include "common/figures.hpp"
#include "common/ready_to_draw.hpp"
#include "game/content/catalog.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm::client;
namespace shapes = dm::shapes;
namespace protocol = dm::protocol;
using dm::game::StepKey;

// A quest of four steps under way at its third, its sheet open: a prologue,
// two done steps of a few rows each, and the current step's text of `bytes`,
// all arrived as the server sends them.
SessionState reading_a_quest(std::size_t bytes) {
  SessionState state = new_session_state();
  QuestBook book;
  protocol::QuestDef def;
  def.key = "bench_quest";
  def.name = "The Long Walk to the Marsh";
  def.points = 1;
  def.steps.resize(4);
  CheckedQuest checked;
  checked.key = def.key;
  checked.name = def.name;
  checked.giver = &dm::game::npcs::toolsmith;
  checked.steps.resize(4);
  checked.points = def.points;
  book.definitions.push_back(std::move(def));
  book.checked.emplace_back(std::move(checked));
  book.progress.push_back({0, protocol::AtStep{2}, {}});
  std::vector<protocol::DialogueRecord> texts;
  texts.emplace_back(protocol::StepText{0, StepKey::not_begun(), dm::bench::chat_text(200)});
  texts.emplace_back(protocol::StepText{0, StepKey::done(0), dm::bench::chat_text(160)});
  texts.emplace_back(protocol::StepText{0, StepKey::done(1), dm::bench::chat_text(160)});
  texts.emplace_back(protocol::StepText{0, StepKey::at(2), dm::bench::chat_text(bytes)});
  apply_quest_progress(book, std::move(texts));
  state.quest_book = std::move(book);
  state.open_quest_sheet = 0;
  return state;
}

// Arg: the current step's text length in KiB (0: a short one of 120 bytes).
void BM_QuestSheetFrame(benchmark::State& bench) {
  const std::size_t kib = static_cast<std::size_t>(bench.range(0));
  const SessionState state = reading_a_quest(kib == 0 ? 120 : kib << 10);
  const shapes::Rect panel = screen_regions(1280, 720, SideTab::Quests).side_panel;
  const SkillXp xp = player_skill_xp(state);
  const shapes::Point pointer{panel.x + 40, panel.y + 200};
  const auto frame = [&] {
    const float scroll = shown_quest_sheet_scroll(state, panel);
    draw_quest_sheet(panel, *state.quest_book, *state.open_quest_sheet, xp, scroll, pointer.x, pointer.y);
  };
  dm::bench::ready_to_draw();
  dm::bench::time_panel_frames(bench, frame);
}
BENCHMARK(BM_QuestSheetFrame)->Arg(0)->Arg(1)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  dm::bench::print_ratio(reporter, "BM_QuestSheetFrame/1024", "BM_QuestSheetFrame/0",
                         "quest sheet frame with a 1 MiB journal text / with a short one");
  return 0;
}
