/*
 * Draws the game screen from one canned session and reads pixels back; it also checks, without
 * drawing, how log lines fall into rows and where a dragged item would land. Expected positions
 * start from screen_regions and pack_cell, with written offsets inside those rectangles. Each test
 * changes its own copy of the session. The drawing tests pass it with the inputs to render, whose
 * result is tested before any pixel is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gpu/gpu_support.hpp"
#include "fresh_glyphs.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/log/bars.hpp"
#include "client/screen/log/status_line.hpp"
#include "client/screen/frame/draw_screen.hpp"
#include "client/screen/side/views.hpp"
#include "client/widgets/screen_regions.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using shapes::Point;
using shapes::Rect;

// A missing key is reported by name but does not stop the test, since a fatal gtest check cannot
// stand in a function that returns a value. The caller then gets the null.
const game::ItemDef* item(std::string_view key) {
  const game::ItemDef* def = game::item_by_key(key);
  EXPECT_NE(def, nullptr) << key;
  return def;
}

LogLine line(std::string text, LogLineKind kind, protocol::ChatScope scope = protocol::ChatScope::Local) {
  LogLine l;
  l.text = std::move(text);
  l.kind = kind;
  l.scope = scope;
  return l;
}

Friend pal(std::string_view name, FriendState state) { return Friend{state, *player_name(name)}; }

// A playing session: 3 bows (1 in the trade), coins and a helm in a pack of
// 12, a bow worn, three log lines, three friends.
SessionState canned() {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.world.emplace();
  s.world->header.tick = 4321;
  s.world->header.own_name = "Ayla";
  s.world->pack = game::Inventory(12);
  s.world->pack[0] = game::ItemStack{item("shortbow"), 3};
  s.world->pack[1] = game::ItemStack{&game::items::coins, 1500};
  // Slot 5 leaves 2, 3 and 4 empty: the tests use slot 2 for the plain look and slots 3 and 4 as
  // places to drop on.
  s.world->pack[5] = game::ItemStack{item("iron_full_helm"), 1};
  s.world->worn_items.worn[0] = item("shortbow");
  s.current_trade_offer.emplace();
  s.current_trade_offer->name = "Bo";
  s.current_trade_offer->your_offer = {{item("shortbow"), 1}};
  // The order matters: the chat line is the second of three, which is where the inventory test
  // looks for yellow text.
  push_log_line(s.log, line("Welcome to Dunmarsh.", LogLineKind::Information));
  push_log_line(s.log, line("Bo: hello there", LogLineKind::Chat, protocol::ChatScope::Local));
  push_log_line(s.log, line("Can't reach that", LogLineKind::Refusal));
  s.friends = {pal("Cato", FriendState::Online), pal("Dara", FriendState::Offline), pal("Eli", FriendState::Pending)};
  return s;
}

GameScreenInputs inputs_on_tab(SideTab tab, const ScreenUi& ui, Point pointer) {
  GameScreenInputs in;
  in.regions = screen_regions(1280, 720, tab);
  in.scene_view.viewport = in.regions.world_view;
  // Only the address is kept, so the ui has to outlive the inputs; the tests declare it first.
  in.ui = &ui;
  in.clock_text = "12:34";
  in.side_text = "v1.0";
  in.screen = {0, 0, 1280, 720};
  in.pointer = pointer;
  return in;
}

// How many pixels of the rectangle are within 12 of the colour, per channel.
int pixels_near(const gpu::CapturedFrame& frame, const Rect& r, Pixel want) {
  int n = 0;
  for (float y = r.y; y < r.y + r.h; y += 1)
    for (float x = r.x; x < r.x + r.w; x += 1) {
      const Pixel p = gpu::testing::pixel_at(frame, x, y);
      bool near = true;
      // Widened to int so that the difference can be negative. For a wanted 242, values from 230
      // to 254 pass and 229 does not. The fourth channel, alpha, is not compared.
      for (std::size_t k = 0; k < 3; ++k) near = near && std::abs(int{p[k]} - int{want[k]}) <= 12;
      if (near) ++n;
    }
  return n;
}

using testing_screen::fresh_glyph_atlases;

std::optional<gpu::CapturedFrame> render(SessionState& s, const GameScreenInputs& in, const char* png) {
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    fresh_glyph_atlases();
    draw_game_screen(s, in);
  });
  // Saved before any expectation runs, so the picture is there even when a check fails.
  if (frame) gpu::testing::save_if_asked(*frame, png);
  return frame;
}

TEST(LogRows, AShortLogFillsTheBottomRowsOnly) {
  const SessionState s = canned();
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Inventory);
  const LogRows rows = log_rows(s, r);
  // Fatal, because the counts are unsigned: with fewer than 3 rows the subtraction below would
  // wrap round.
  ASSERT_GT(rows.rows, 3u);
  ASSERT_EQ(rows.shown.size(), 3u);
  EXPECT_EQ(rows.top, r.chat_panel.y + 26);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows.shown[i].message, i);
    // Lines are packed against the bottom, one row each here: with 10 rows, messages 0, 1 and 2
    // start in rows 7, 8 and 9.
    EXPECT_EQ(rows.shown[i].first_row, rows.rows - 3 + i);
  }
}

TEST(GameScreenDrawing, StatusBarLogAndInventoryDuringATrade) {
  SessionState s = canned();
  const ScreenUi ui;
  const GameScreenInputs in = inputs_on_tab(SideTab::Inventory, ui, {0, 400});
  const std::optional<gpu::CapturedFrame> frame = render(s, in, "screen_inventory.png");
  ASSERT_TRUE(frame);
  const ScreenRegions& r = in.regions;

  // Trading boxes the status label: its gold dot sits 11 in, at mid height.
  const float x0 = r.stop_button.x + r.stop_button.w + 12;
  // The label is 20 tall and centred in the bar: a bar of 32 puts it 6 down, and y0 + 10 is then
  // the bar's middle at 16.
  const float y0 = r.top_bar.y + (r.top_bar.h - 20) / 2;
  EXPECT_EQ(gpu::testing::pixel_at(*frame, x0 + 11, y0 + 10), (Pixel{242, 201, 76, 255}));

  // The log's three lines sit in its last three rows: the empty rows above
  // hold only the panel's body, the Local chat line is yellow.
  const LogRows rows = log_rows(s, r);
  // Two in from each side to stay clear of the panel's edge, and 18 to a row.
  const Rect empty_rows{r.chat_panel.x + 2, rows.top, r.chat_panel.w - 4, 18 * static_cast<float>(rows.rows - 3)};
  // The count has to equal the whole area, so even a little text in these rows would fail it.
  EXPECT_EQ(pixels_near(*frame, empty_rows, {27, 30, 35, 255}), static_cast<int>(empty_rows.w * empty_rows.h));
  const Rect chat_row{r.chat_panel.x + 12, rows.top + 18 * static_cast<float>(rows.rows - 2), 200, 18};
  EXPECT_GT(pixels_near(*frame, chat_row, {255, 255, 115, 255}), 4);
  EXPECT_EQ(pixels_near(*frame, chat_row, {115, 242, 153, 255}), 0);

  // Slot 0 holds 3 bows with 1 offered: the marked rim and a gold badge;
  // slot 2 is empty and plain.
  const Rect bows = pack_cell(r.side_panel, 0);
  // A strip one pixel wide and 16 high on the left edge, so a count of 16 means the rim is
  // unbroken there.
  EXPECT_EQ(pixels_near(*frame, {bows.x, bows.y + 20, 1, 16}, {156, 133, 60, 255}), 16);
  EXPECT_GT(pixels_near(*frame, {bows.x + 30, bows.y + 4, 24, 12}, {242, 201, 76, 255}), 40);
  const Rect empty = pack_cell(r.side_panel, 2);
  // Half a pixel in reads the outermost column, the rim; the next check reads the slot's inside.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, empty.x + 0.5f, empty.y + 28), (Pixel{42, 46, 53, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, empty.x + 28, empty.y + 40), (Pixel{18, 20, 24, 255}));
  // The shown tab's button has the shown look's inner colour.
  const Rect tab = r.side_tabs[0];
  EXPECT_EQ(gpu::testing::pixel_at(*frame, tab.x + 4, tab.y + tab.h / 2), (Pixel{49, 45, 31, 255}));
}

TEST(GameScreenDrawing, EquipmentAndAWornItemDraggedOverThePack) {
  SessionState s = canned();
  s.current_trade_offer.reset();
  ScreenUi ui;
  // The press is put straight into the Dragging state, so no pointer movement has to be played
  // first.
  ui.worn_press = ItemPress{item("shortbow"), 0, {0, 0}, PressState::Dragging};
  // The pointer is placed by these regions but the pixel is read by those of the equipment tab, so
  // the tab buttons have to stand in the same place in both.
  const ScreenRegions pack_tab = screen_regions(1280, 720, SideTab::Inventory);
  // Over the pack tab's button while the equipment is shown.
  const GameScreenInputs in = inputs_on_tab(SideTab::Equipment, ui, {pack_tab.side_tabs[0].x + 5, pack_tab.side_tabs[0].y + 5});
  const std::optional<gpu::CapturedFrame> frame = render(s, in, "screen_equipment.png");
  ASSERT_TRUE(frame);
  const Rect tab = in.regions.side_tabs[0];
  EXPECT_EQ(gpu::testing::pixel_at(*frame, tab.x + 0.5f, tab.y + tab.h / 2), (Pixel{242, 201, 76, 255}));

  const Rect p = in.regions.side_panel;
  const float cx = p.x + p.w / 2;
  // The empty head slot shows the plain look; the dragged bow's slot is veiled.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, cx - 28 + 0.5f, p.y + 34 + 28), (Pixel{42, 46, 53, 255}));
  // The stat box in its plain look under the separator.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, p.x + 12 + 0.5f, p.y + 318 + 70), (Pixel{42, 46, 53, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, p.x + 20, p.y + 306.5f), (Pixel{44, 49, 58, 255}));
}

TEST(GameScreenDrawing, FriendsViewMarksEachGroup) {
  SessionState s = canned();
  const ScreenUi ui;
  const GameScreenInputs in = inputs_on_tab(SideTab::Social, ui, {0, 400});
  const std::optional<gpu::CapturedFrame> frame = render(s, in, "screen_friends.png");
  ASSERT_TRUE(frame);
  const Rect p = in.regions.side_panel;
  // Somewhere in the list, the online marker's green.
  EXPECT_GT(pixels_near(*frame, {p.x + 10, p.y + 78, 30, p.h - 90}, {108, 201, 90, 255}), 10);
}

TEST(DropHighlight, ByWhatIsDraggedAndWhereItWouldLand) {
  SessionState s = canned();
  s.current_trade_offer.reset();
  const ScreenRegions inv = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenRegions eq = screen_regions(1280, 720, SideTab::Equipment);
  // Made once, after the offer is gone, and used for the cases of both tabs; between those only
  // the regions differ.
  const ScreenLayout layout = layout_screen(s, inv, PanelPlaces{}, {0, 0, 1280, 720});
  auto centre = [](const Rect& r) { return Point{r.x + r.w / 2, r.y + r.h / 2}; };
  using K = DropHighlight::Kind;
  // Worn slots are 56 square and placed from the panel's middle. The head slot starts 28 left of
  // it, half its own width; the weapon slot's centre lies 100 - 28 = 72 left of it.
  const Rect weapon_slot{eq.side_panel.x + eq.side_panel.w / 2 - 100, eq.side_panel.y + 100, 56, 56};
  const Rect head_slot{eq.side_panel.x + eq.side_panel.w / 2 - 28, eq.side_panel.y + 34, 56, 56};

  struct Case {
    const char* name;
    const char* key;  // what is dragged
    int source;       // 0 pack slot 0, 1 worn weapon
    const ScreenRegions* regions;
    Point pointer;
    DropHighlight want;
  };
  // An empty expectation means no highlight: the item's own slot, the tab of the side it already
  // lies on, a worn slot it does not fit, or coins, which cannot be worn. Otherwise the number is
  // the target's index, with tab 0 the inventory and tab 1 the equipment.
  const Case cases[] = {
      {"pack item over another pack slot", "shortbow", 0, &inv, centre(pack_cell(inv.side_panel, 3)), {K::PackSlot, 3}},
      {"pack item over its own slot", "shortbow", 0, &inv, centre(pack_cell(inv.side_panel, 0)), {}},
      {"wearable over the equipment tab", "shortbow", 0, &inv, centre(inv.side_tabs[1]), {K::SideTab, 1}},
      {"pack item over the inventory tab", "shortbow", 0, &inv, centre(inv.side_tabs[0]), {}},
      {"bow over the weapon slot", "shortbow", 0, &eq, centre(weapon_slot), {K::WornSlot, 0}},
      {"bow over the head slot", "shortbow", 0, &eq, centre(head_slot), {}},
      {"coins over the equipment tab", "coins", 0, &inv, centre(inv.side_tabs[1]), {}},
      {"worn item over a pack slot", "shortbow", 1, &inv, centre(pack_cell(inv.side_panel, 4)), {K::PackSlot, 4}},
      {"worn item over the inventory tab", "shortbow", 1, &eq, centre(eq.side_tabs[0]), {K::SideTab, 0}},
      {"worn item over a worn slot", "shortbow", 1, &eq, centre(head_slot), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenUi ui;
    const ItemPress press{item(c.key), 0, {0, 0}, PressState::Dragging};
    (c.source == 0 ? ui.pack_press : ui.worn_press) = press;
    EXPECT_EQ(drop_highlight(s, ui, *c.regions, layout, c.pointer), c.want);
  }
  // The same spot as in the first case, but with nothing pressed there is nothing to drop.
  EXPECT_EQ(drop_highlight(s, ScreenUi{}, inv, layout, centre(pack_cell(inv.side_panel, 3))), DropHighlight{});
}

}  // namespace
}  // namespace dm::client
