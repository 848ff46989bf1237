/*
 * Checks how the map asks the server for cell sketches and for searches, at two depths. The
 * narrower tests set up map sketches or a session directly, then call queue_sketch_cells, which
 * fills request_queue, or take_map_requests, which turns that queue and a refreshed search field
 * into round orders. The GameFrame tests go through run_game_frame instead: pointer and keys go
 * in, server events arrive by the inbox channel, and what the frame sent is drained from the
 * request channel. An event must be in the inbox before the frame meant to read it, and a search's
 * answer carries the id its search went out with.
 */
#include "client/screen/frame/sketch_requests.hpp"

#include <gtest/gtest.h>

#include "game/content/registry.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/map/map_search_field.hpp"
#include "client/screen/typing_fixture.hpp"
#include "client/screen/world/heads_up.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;

// Every cell of every sector in [x0, x1] x [y0, y1] of level 0 marked.
void mark_sectors(MapSketches& m, std::uint16_t x0, std::uint16_t x1, std::uint16_t y0, std::uint16_t y1) {
  for (std::uint16_t x = x0; x <= x1; ++x)
    for (std::uint16_t y = y0; y <= y1; ++y) {
      SketchSummary summary;
      summary.sector = SectorKey{0, x, y};
      // One bit for each of the sector's 4 by 4 cells, so 0xffff marks all 16.
      summary.cell_flags = 0xffff;
      m.summaries.insert_or_assign(summary.sector, summary);
    }
}

// A cell's place on the whole map, counted in cells. The low two bits of the cell number are its
// column in the sector and the next two its row: sector (15, 31), cell 2 gives column 60 + 2 = 62
// and row 124 + 0 = 124.
std::pair<int, int> column_row(const CellKey& k) {
  return {k.sector.x * 4 + (k.cell & 3), k.sector.y * 4 + (k.cell >> 2)};
}

// 400 by 300 pixels at 4 pixels a tile shows 100 by 75 tiles around tile (1000, 2000) of level 0.
const SketchView PANEL{400.0f, 300.0f, 1000.0f, 2000.0f, 4.0f, 0};

TEST(SketchCells, QueuesTheMarkedCellsInViewNearestTheMiddleFirst) {
  MapSketches m = new_map_sketches();
  mark_sectors(m, 0, 100, 0, 100);
  queue_sketch_cells(m, PANEL);
  // The 100 tiles in view run from 950 to 1050, and the range kept reaches 2 further on each side.
  // Down the map, 1962.5 to 2037.5 widens to 1960 to 2040 in whole tiles.
  EXPECT_EQ(m.view_cache.x_from, 948);
  EXPECT_EQ(m.view_cache.x_to, 1052);
  EXPECT_EQ(m.view_cache.y_from, 1960);
  EXPECT_EQ(m.view_cache.y_to, 2040);
  // A cell is 16 tiles wide, so x 948 to 1052 touches columns 59 to 65 and y 1960 to 2040 touches
  // rows 122 to 127: 7 times 6 is 42 cells.
  ASSERT_EQ(m.request_queue.size(), 42u);
  // Tile 1000 is the middle of column 62, but tile 2000 is the border of rows 124 and 125. Both
  // cells are equally near, and the lower row comes first.
  EXPECT_EQ(column_row(m.request_queue[0]), std::pair(62, 124));
  EXPECT_EQ(column_row(m.request_queue[1]), std::pair(62, 125));
  for (const CellKey& k : m.request_queue) {
    const auto [c, r] = column_row(k);
    EXPECT_TRUE(c >= 59 && c <= 65 && r >= 122 && r <= 127) << c << "," << r;
  }
}

TEST(SketchCells, SkipsUnmarkedHeldAndAskedCellsEvenAfterTheViewMoves) {
  MapSketches m = new_map_sketches();
  SketchSummary summary;
  summary.sector = SectorKey{0, 15, 31};  // columns 60..63, rows 124..127
  // A cell counts as marked by a nonzero byte of its own or by its flag bit; this sector has one
  // cell of each kind and 14 with neither.
  summary.cell_bytes[1] = 3;              // column 61, row 124
  summary.cell_flags = 1u << 2;           // column 62, row 124
  m.summaries.insert_or_assign(summary.sector, summary);
  // Cell 2 is marked but its sketch is already held, which leaves cell 1 as the only one to ask
  // for.
  m.cell_sketches.insert_or_assign(CellKey{summary.sector, 2}, CellSketch{});
  queue_sketch_cells(m, PANEL);
  ASSERT_EQ(m.request_queue.size(), 1u);
  EXPECT_EQ(m.request_queue[0].cell, 1);

  SketchView moved = PANEL;
  // Eight tiles are enough to change the range in view, to x 956 to 1060, while columns 61 and 62
  // stay inside it. Both cells are therefore met again under a new view.
  moved.centre_x += 8.0f;
  queue_sketch_cells(m, moved);
  EXPECT_EQ(m.request_queue.size(), 1u) << "the sketched cell and the asked one are not queued again";
}

TEST(SketchCells, AViewZoomedOutPastAnyMeasureAsksOnlyForSummarisedCells) {
  MapSketches m = new_map_sketches();
  mark_sectors(m, 3, 3, 4, 4);
  SketchView wide = PANEL;
  wide.pixels_per_tile = 0.0f;  // every cell of the map in range
  queue_sketch_cells(m, wide);
  // Just the 16 cells of sector (3, 4), the only one with a summary, however wide the range.
  EXPECT_EQ(m.request_queue.size(), 16u);
}

TEST(MapRequests, QueuedCellsLeaveInBatchesOfAtMost128OnePerWorldUpdate) {
  SessionState s = played_session();
  for (std::uint16_t i = 0; i < 300; ++i) s.map_sketches.request_queue.push_back(CellKey{SectorKey{0, i, 0}, 0});
  std::vector<std::size_t> sizes;
  for (int update = 0; update < 4; ++update) {
    // Set anew for each update, since a batch waits for a world update; the second frame of each
    // pair runs without a fresh one.
    s.map_sketches.world_update_seen = true;
    for (int frame = 0; frame < 2; ++frame)
      for (const protocol::RoundOrder& order : take_map_requests(s))
        sizes.push_back(std::get<protocol::round_order::Marks>(order).marks.size());
  }
  // 300 cells make 128 + 128 + 44, and the fourth update finds the queue empty and adds no order.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{128, 128, 44}));
}

// The player opens the map with the corner switch: from the next frame the
// marked cells in view are asked for, one batch a world update, until the
// switch closes the map again.
TEST(GameFrame, TheCornerSwitchStartsAndStopsTheSketchRequests) {
  namespace cm = protocol::client_message;
  namespace ro = protocol::round_order;
  using Messages = std::vector<protocol::ClientMessage>;
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
  SessionState s = played_session();
  mark_sectors(s.map_sketches, 0, 0, 0, 0);  // the player's sector: he stands at (10, 10)
  AttackPointer attack;
  ScreenUi ui;
  bool said = false, right = false, drag = false;
  // Runs one frame and returns all it sent. The session, the screen state and the flags live
  // outside the lambda, so each frame carries on from the one before.
  const auto frame = [&](const PointerInput& pointer) {
    run_game_frame(inbox, requests, s, ui, FrameOptions{}, FrameScript{attack, said, right, drag}, {}, pointer,
                   0.016f);
    return request_receiver.drain();
  };
  const std::optional<shapes::Point> centre =
      corner_switch_centre(s, screen_regions(1280, 720, s.side_tab).world_view);
  ASSERT_TRUE(centre);
  const PointerInput press{centre->x, centre->y, 0.0, 0.0f, false, true, true, false};
  const PointerInput away{5.0f, 5.0f, 0.0, 0.0f, false, false, false, false};

  // The whole message list is compared, so the frame that opens the map sends the switch and no
  // marks yet.
  EXPECT_EQ(frame(press), (Messages{cm::RoundSwitch{ro::RoundsOn{}}}));
  EXPECT_TRUE(s.map_open);
  EXPECT_TRUE(frame(away).empty()) << "no world update since the welcome";

  inbox_sender.send(item(world_update(101)));
  const Messages asked = frame(away);
  ASSERT_EQ(asked.size(), 1u);
  const auto* batch = std::get_if<cm::RoundSwitch>(&asked[0]);
  ASSERT_NE(batch, nullptr);
  const auto* marks = std::get_if<ro::Marks>(&batch->order);
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(marks->marks.empty());
  // Only one sector is marked, so the batch cannot hold more than that sector's cells, well below
  // the limit of 128.
  EXPECT_LE(marks->marks.size(), SECTOR_CELLS);
  for (const ro::Mark& m : marks->marks) EXPECT_TRUE(m.level == 0 && m.x == 0 && m.y == 0) << m.x << "," << m.y;

  EXPECT_EQ(frame(press), (Messages{cm::RoundSwitch{ro::RoundsOff{}}}));
  EXPECT_FALSE(s.map_open);
  inbox_sender.send(item(world_update(102)));
  EXPECT_TRUE(frame(away).empty()) << "a closed map asks for nothing";
}

// Gives the player Cartography at the given level as his only skill, with the atlas worn in the
// shield place. The experience is found by counting up from 0 to the first amount that reaches the
// level, so the level must be one that skill_level_for_xp can return. The session must already
// have a world.
void wear_atlas_with_level(SessionState& s, std::uint8_t level) {
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < level) ++xp;
  s.world->header.skills = {protocol::SkillXp{game::Skill::Cartography, xp}};
  s.world->worn_items.worn[static_cast<std::size_t>(game::EquipPart::Shield)] = game::item_by_key("bound_atlas");
}

TEST(MapRequests, ABoundAtlasLiftsCartographyFromSixtyAndASearchNeedsSixtyFive) {
  struct Case {
    std::uint8_t level;
    std::uint8_t effective;
    bool sent;
  };
  // At 62 the atlas adds 5, and 67 passes the 65 a search needs though 62 alone would not. At 59
  // the lift does not apply and the level stays 59.
  for (const Case c : {Case{62, 67, true}, Case{59, 59, false}}) {
    SessionState s = played_session();
    wear_atlas_with_level(s, c.level);
    EXPECT_EQ(effective_cartography_level(s), c.effective);
    s.map_sketches.search_field.text = "mill";
    s.map_sketches.search_refresh = true;
    const std::vector<protocol::RoundOrder> out = take_map_requests(s);
    EXPECT_EQ(out.size(), c.sent ? 1u : 0u) << int{c.level};
    if (c.sent) {
      EXPECT_EQ(out[0], (protocol::RoundOrder{protocol::round_order::Search{0, "mill"}}));
      // The first search took id 0, so one is pending and the next will be 1.
      EXPECT_EQ(s.map_sketches.search_pending, 1);
      EXPECT_EQ(s.map_sketches.next_search_id, 1);
    }
  }
}

TEST(MapRequests, ASearchTextTooShortOrTooLongEmptiesTheResults) {
  struct Case {
    const char* text;
    bool sent;
  };
  // Length is judged after trimming: "  a  " counts as one character, under the least of two. The
  // two long texts have 33 and 32 characters, so 32 is the longest that is sent.
  for (const Case c : {Case{"ab", true}, Case{"  a  ", false}, Case{"abcdefghijabcdefghijabcdefghijabc", false},
                       Case{"abcdefghijabcdefghijabcdefghijab", true}}) {
    SessionState s = played_session();
    // 70 is above the level a search needs, so the text alone decides each case.
    wear_atlas_with_level(s, 70);
    // Results from an earlier search: a refused text must drop them, while a sent one keeps them
    // until its answer comes.
    s.map_sketches.search_results.emplace();
    s.map_sketches.search_field.text = c.text;
    s.map_sketches.search_refresh = true;
    EXPECT_EQ(take_map_requests(s).size(), c.sent ? 1u : 0u) << c.text;
    EXPECT_EQ(s.map_sketches.search_results.has_value(), c.sent) << c.text;
    // The refresh is used up even when the text is refused, so it is not tried again every frame.
    EXPECT_FALSE(s.map_sketches.search_refresh) << c.text;
  }
}

// The player presses the map's search field and types, frame by frame: the
// shortest text the map looks up is two characters once trimmed. Such a
// text asks the server, and its answer hangs under the field, where a press
// on a row chooses it; one character shows nothing and asks nothing, and
// taking the second character back empties the list.
TEST(GameFrame, TheMapSearchLooksUpTwoCharactersAndShowsTheirMatches) {
  namespace cm = protocol::client_message;
  namespace ro = protocol::round_order;
  using Messages = std::vector<protocol::ClientMessage>;
  using testing_typing::keys;
  const std::vector<protocol::SketchEntry> found = {{1, 0, 3}, {0, 1, 2}};
  struct Case {
    const char* typed;
    bool looked_up;
  };
  const Case cases[] = {
      {"a", false}, {"  a  ", false}, {"ab", true}, {" ab ", true}, {"a b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
    auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
    SessionState s = played_session();
    wear_atlas_with_level(s, 70);
    s.map_open = true;
    AttackPointer attack;
    ScreenUi ui;
    bool said = false, right = false, drag = false;
    // Returns only the searches among the frame's messages, because an open map may send other
    // round orders too.
    const auto frame = [&](const std::vector<std::uint32_t>& typed, const PointerInput& pointer) {
      run_game_frame(inbox, requests, s, ui, FrameOptions{}, FrameScript{attack, said, right, drag}, typed, pointer,
                     0.016f);
      Messages searches;
      for (protocol::ClientMessage& m : request_receiver.drain())
        if (const auto* order = std::get_if<cm::RoundSwitch>(&m); order && std::holds_alternative<ro::Search>(order->order))
          searches.push_back(std::move(m));
      return searches;
    };
    // Laid out afresh on each call from the current session and places. The map must be open, as
    // the block is dereferenced unchecked.
    const auto map = [&] {
      const ScreenRegions regions = screen_regions(1280, 720, s.side_tab);
      return *layout_screen(s, regions, ui.places, shapes::Rect{0, 0, 1280, 720}).block<PanelKind::Map>();
    };
    // No box gives nullopt, which keeps a hidden list apart from a shown one with zero rows.
    const auto shown_rows = [&]() -> std::optional<std::size_t> {
      const std::optional<MapResultsBox> box = map_results_box(s, map());
      return box ? std::optional{box->rows} : std::nullopt;
    };
    const PointerInput away{5.0f, 5.0f, 0.0, 0.0f, false, false, false, false};
    const auto press = [](shapes::Point p) { return PointerInput{p.x, p.y, 0.0, 0.0f, false, true, true, false}; };
    const auto release = [](shapes::Point p) { return PointerInput{p.x, p.y, 0.0, 0.0f, false, false, false, true}; };

    const shapes::Rect field = *map_search_rect(map());
    const shapes::Point in_field{field.x + 5, field.y + field.h / 2};
    EXPECT_TRUE(frame({}, press(in_field)).empty());
    (void)frame({}, release(in_field));
    // Keys reach the search field only while it has the focus, so typing waits for this press and
    // release.
    ASSERT_TRUE(s.map_sketches.search_focus);

    const Messages asked = frame(keys({c.typed}), away);
    EXPECT_EQ(s.map_sketches.search_field.text, c.typed);
    if (!c.looked_up) {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(shown_rows(), std::nullopt);
      continue;
    }
    // The text goes out as typed, spaces included: " ab " is sent whole although only its trimmed
    // length was measured. Each case has a new session, so the id is 0 again.
    EXPECT_EQ(asked, (Messages{cm::RoundSwitch{ro::Search{0, c.typed}}}));
    EXPECT_EQ(shown_rows(), std::nullopt) << "nothing shows before the answer";
    inbox_sender.send(item(protocol::ServerEvent{protocol::SketchUpdate{protocol::Entries{0, found}}}));
    EXPECT_TRUE(frame({}, away).empty());
    EXPECT_EQ(shown_rows(), found.size());
    // A press on the first row chooses it.
    const std::optional<MapResultsBox> box = map_results_box(s, map());
    ASSERT_TRUE(box);
    // 16 below the box's top lies within the first row.
    const shapes::Point row{box->box.x + 20, box->box.y + 4 + 12};
    (void)frame({}, press(row));
    (void)frame({}, release(row));
    EXPECT_EQ(s.map_sketches.chosen_result, "Furnace");

    // Typed on to three characters and back: the matches stay shown while
    // each new search waits; under two once trimmed, nothing shows and
    // nothing is asked.
    if (s.map_sketches.search_field.text == "ab") {
      // Delivers the matches for the search with this id and runs the frame that reads them, which
      // must not start a search of its own.
      const auto answer = [&](std::uint16_t id) {
        inbox_sender.send(item(protocol::ServerEvent{protocol::SketchUpdate{protocol::Entries{id, found}}}));
        EXPECT_TRUE(frame({}, away).empty());
      };
      (void)frame({}, press(in_field));
      (void)frame({}, release(in_field));
      // The press near the field's left edge may have moved the caret, so End comes first to make
      // the text "abc" and not "cab".
      EXPECT_EQ(frame({KEY_END, 'c'}, away), (Messages{cm::RoundSwitch{ro::Search{1, "abc"}}}));
      EXPECT_EQ(shown_rows(), found.size());
      answer(1);
      // Going back to "ab" asks again under a new id, though the same text was answered as search
      // 0.
      EXPECT_EQ(frame({KEY_BACKSPACE}, away), (Messages{cm::RoundSwitch{ro::Search{2, "ab"}}}));
      EXPECT_EQ(shown_rows(), found.size());
      answer(2);
      // "a" is below two characters, so the frame sends nothing and the matches from answer 2 are
      // dropped.
      EXPECT_TRUE(frame({KEY_BACKSPACE}, away).empty());
      EXPECT_EQ(s.map_sketches.search_field.text, "a");
      EXPECT_EQ(shown_rows(), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace dm::client
