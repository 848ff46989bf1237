// The quest sheet keeps each journal text's rows and its title's beside the
// texts in the book: kept rows are the rows a fresh wrapping makes, made
// again when the width or the text changes, and the rows drawn reach past
// both edges of the body's clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/session/quest_book.hpp"
#include "client/widgets/wrap.hpp"
#include "kept_rows.hpp"
#include "quest_book_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using namespace testing;
using game::StepKey;
using game::StepKeyKind;

// Words of 1 to 9 letters, `seed` choosing the letters.
std::string words(std::size_t count, char seed = 'a') {
  std::string text;
  for (std::size_t k = 0; k < count; ++k)
    text += std::string(1 + k % 9, static_cast<char>(seed + (k % 20))) + ' ';
  return text;
}

// A quest under way at its third step with two steps done, and one not begun
// that shows its prologue.
QuestBook book_at_third_step() {
  QuestBook book;
  const auto quest = add_quest(book, quest_def("walk", "The walk", 4));
  set_progress(book, quest, protocol::AtStep{2});
  set_text(book, quest, StepKey::not_begun(), words(40));
  set_text(book, quest, StepKey::done(0), words(3));
  set_text(book, quest, StepKey::done(1), words(90, 'f'));
  set_text(book, quest, StepKey::at(2), words(400, 'k'));
  const auto waiting = add_quest(book, quest_def("wait", "The wait", 2));
  set_text(book, waiting, StepKey::not_begun(), words(120, 'd'));
  return book;
}

// Each entry's rows as the sheet lays it out, against the text wrapped anew.
void expect_fresh_rows(const QuestBook& book, float width, std::uint16_t quest = 0) {
  const auto sheet = lay_out_quest_sheet({900, 100, width, 560}, book, quest, 0);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->wrapped.size(), sheet->journal.size());
  for (std::size_t i = 0; i < sheet->journal.size(); ++i) {
    const JournalEntry& e = sheet->journal[i];
    const float w = e.mark == StepKeyKind::NotBegun ? width - 24 : width - 50;
    EXPECT_EQ(rows_of(*sheet->wrapped[i].lines), wrap_text(e.text, 13, false, w)) << "entry " << i;
  }
}

TEST(QuestSheetRows, KeptRowsAreTheFreshRowsAtEachWidth) {
  const QuestBook book = book_at_third_step();
  // Narrower, wider and back: rows kept at one width must not stand for another.
  for (const float width : {300.0f, 300.0f, 220.0f, 420.0f, 300.0f}) {
    SCOPED_TRACE(width);
    expect_fresh_rows(book, width, 0);
    expect_fresh_rows(book, width, 1);
  }
  EXPECT_EQ(lay_out_quest_sheet({900, 100, 300, 560}, book, 0, 0)->journal.size(), 3u);
  EXPECT_EQ(lay_out_quest_sheet({900, 100, 300, 560}, book, 1, 0)->journal.size(), 1u);
}

TEST(QuestSheetRows, ATextArrivingAgainIsWrappedAgain) {
  QuestBook book = book_at_third_step();
  expect_fresh_rows(book, 300);
  // The same length in other letters: rows kept by length alone would show the old words.
  const std::string before = book.journal_texts.at(JournalKey{0, StepKey::at(2)}).text;
  std::string after = words(400, 'm');
  ASSERT_EQ(after.size(), before.size());
  std::vector<protocol::DialogueRecord> changes;
  changes.emplace_back(protocol::StepText{0, StepKey::at(2), after});
  changes.emplace_back(protocol::StepText{0, StepKey::done(0), words(200, 'c')});
  apply_quest_progress(book, std::move(changes));
  expect_fresh_rows(book, 300);
  const auto sheet = lay_out_quest_sheet({900, 100, 300, 560}, book, 0, 0);
  EXPECT_EQ(sheet->journal.back().text, after);
}

struct Drawn {
  float top = 1e9f, bottom = -1e9f;  // of the glyphs in clipped batches
};

Drawn draw_sheet(const QuestBook& book, const shapes::Rect& panel, float scroll) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  draw_quest_sheet(panel, book, 0, SkillXp{}, scroll, 0, 0);
  Drawn out;
  for (const shapes::DrawCommand& c : list.commands) {
    if (c.tag != shapes::TAG_DRAW_BATCH_CLIPPED || c.batch.texture == 0) continue;
    for (std::uint32_t i = c.batch.first; i < c.batch.end; ++i) {
      const float y = list.vertices[list.indices[i]].y;
      out.top = std::min(out.top, y);
      out.bottom = std::max(out.bottom, y);
    }
  }
  shapes::clear_shape_list(list);
  (void)shapes::take_texture_requests();
  return out;
}

TEST(QuestSheetRows, TheRowsDrawnReachPastBothEdgesOfTheBody) {
  QuestBook book = book_at_third_step();
  set_text(book, 0, StepKey::at(2), words(6000, 'k'));
  const shapes::Rect panel{900, 100, 300, 560};
  const float body_top = layout_quest_sheet_head(panel, 0).body.y;
  const float body_bottom = panel.y + panel.h;
  // Scrolls that put the long text across both edges, a row's fraction apart.
  for (const float scroll : {2000.0f, 2009.5f, 2018.9f, 9000.25f}) {
    SCOPED_TRACE(scroll);
    const Drawn drawn = draw_sheet(book, panel, scroll);
    EXPECT_LT(drawn.top, body_top);
    EXPECT_GT(drawn.bottom, body_bottom);
  }
}

TEST(QuestSheetRows, TheTitleKeepsOneRowOrTwoTheRestJoinedToTheSecond) {
  QuestBook book = book_at_third_step();
  const std::string long_name = words(30, 'p');
  const CheckedQuest& details = *book.checked[0];
  const std::vector<std::pair<std::string, float>> cases{
      {long_name, 300}, {long_name, 300}, {long_name, 240}, {"The walk", 240}, {long_name, 240}};
  for (const auto& [name, width] : cases) {
    SCOPED_TRACE(name.size());
    SCOPED_TRACE(width);
    book.definitions[0].name = name;
    const shapes::Rect panel{0, 100, width, 560};
    draw_sheet(book, panel, 0);
    std::vector<std::string> expected = wrap_text(name, 16, true, layout_quest_sheet_head(panel, 0).title.w);
    for (std::size_t i = 2; i < expected.size(); ++i) expected[1] += " " + expected[i];
    if (expected.size() > 2) expected.resize(2);
    EXPECT_EQ(rows_of(details.title_rows), expected);
  }
}

}  // namespace
}  // namespace dm::client
