/*
 * Checks what is drawn or reported for the thing under the pointer: labels, tooltips, the context
 * menu, hover text and a dragged pile. The panel tests build a session state, turn it into a
 * layout with layout_screen and hand both on, so a panel opened or moved later counts once the
 * screen is laid out again. Text and rectangles are compared directly. The drawing pass is judged
 * in two ways: by comparing pixels of captured frames, and by counting the vertices it pushes into
 * the shared shape list, which has to be empty before a count starts.
 */
#include "client/screen/frame/pointer_layer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/widgets/stacking.hpp"
#include "client/session/player_name.hpp"
#include "game/content/registry.hpp"
#include "shapes/frame.hpp"
#include "client/widgets/screen_regions.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "screen_inputs.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;
using shapes::Point;
using shapes::Rect;

// The label sits 18 px right of and below the pointer, held 2 px inside the screen. At pointer
// (1275, 715) the y is min(733, 720 - 24) = 696, and with the fixed height of 22 the box ends at
// 718. A label too wide is cut to the screen width less 4: 1276 on the large screen and 316 on the
// small one, so its left edge lands at 2.
TEST(UseLabel, PlacedBesideThePointerAndCutToTheScreen) {
  const OptionLabel knife{.name = "Knife", .name_class = ColourClass::Item, .verb = "Use"};
  const OptionLabel huge{.name = std::string(400, 'W'), .name_class = ColourClass::Item, .verb = "Use"};
  struct Case {
    const char* what;
    // A reference, not a copy: the labels must outlive the table of cases, which is why both are
    // named locals declared ahead of it.
    const OptionLabel& label;
    Point pointer;
    float w, h;
    bool cut;
  };
  for (const Case& c : std::vector<Case>{{"in the open", knife, {300, 200}, 1280, 720, false},
                                         {"at the bottom right", knife, {1275, 715}, 1280, 720, false},
                                         {"wider than the screen", huge, {300, 200}, 1280, 720, true},
                                         {"wider than a small screen", huge, {10, 10}, 320, 200, true}}) {
    SCOPED_TRACE(c.what);
    const Rect box = use_label_rect(c.label, c.pointer, c.w, c.h);
    EXPECT_EQ(box.h, 22.0f);
    if (c.cut) {
      EXPECT_EQ(box.w, c.w - 4);
      EXPECT_EQ(box.x + box.w, c.w - 2);  // 2 px from the right edge
    } else {
      EXPECT_LE(box.x + box.w, c.w - 2);
      EXPECT_EQ(box.x, std::min(c.pointer.x + 18, std::round(c.w - box.w - 2)));
    }
    EXPECT_EQ(box.y, std::min(c.pointer.y + 18, c.h - 24));
  }
}

// The tooltip pairs the experience held with the total the next level needs. A skill missing from
// the list counts as 0 experience, so an empty list shows the threshold at index 1. At the last
// threshold there is no next level, and the total stands alone without a slash.
TEST(SkillTooltip, TheNextLevelUntilTheTop) {
  const game::Skill s{2};
  EXPECT_EQ(skill_xp_tooltip(std::vector<protocol::SkillXp>{{s, 25}}, s).front().text, "25 / 55 XP");
  EXPECT_EQ(skill_xp_tooltip({}, s).front().text, "0 / " + std::to_string(game::xp_thresholds()[1]) + " XP");
  const std::uint32_t top = game::xp_thresholds().back();
  EXPECT_EQ(skill_xp_tooltip(std::vector<protocol::SkillXp>{{s, top}}, s).front().text, std::to_string(top) + " XP");
}

TEST(MarketPointer, HiddenOnlyBehindTheThreeDialogs) {
  SessionState s = new_session_state();
  // The layout has a market block once the panel holds a session; the assertion below guards the
  // dereference that follows.
  s.market_panel.session.emplace();
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout plain = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  ASSERT_TRUE(plain.block<PanelKind::Market>());
  const Rect m = plain.block<PanelKind::Market>()->frame.rect;
  const Point on{m.x + m.w / 2, m.y + m.h / 2};
  EXPECT_EQ(market_pointer(plain, on), on);
  // The first layout does not follow later changes to the state, so the screen is laid out again
  // after the dialog opens.
  s.moderation.mute_dialog_open = true;
  const ScreenLayout muted = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  ASSERT_TRUE(muted.block<PanelKind::MuteDialog>());
  const Rect d = muted.block<PanelKind::MuteDialog>()->frame.rect;
  const Point on_dialog{d.x + d.w / 2, d.y + d.h / 2};
  // A covered pointer is replaced by a point far off the screen, so that nothing in the market can
  // count as hovered. Beside the dialog, at (5, 700), the pointer comes back unchanged even though
  // the dialog is open.
  EXPECT_EQ(market_pointer(muted, on_dialog), (Point{-10000, -10000}));
  EXPECT_EQ(market_pointer(muted, {5, 700}), (Point{5, 700}));
}

using testing_screen::inputs_for;

// A grave window with two piles; a context menu or the pointer on a pile.
TEST(PointerPass, DrawsTheMenuOverTheScreenAndATooltipOverAPile) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.open_grave = 1;
  InventoryView view;
  view.grave = {{&game::items::knife, 1}, {&game::items::coins, 250}};
  s.inventory_view.view = view;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  ASSERT_TRUE(layout.block<PanelKind::Grave>());

  // The screen as drawn with the pointer away, then the pass alone at
  // `pointer` over the session's own inventory view.
  const auto render = [&](const ScreenUi& ui, Point pointer, const char* png) {
    // The screen is drawn from a copy, so whatever that drawing changes stays out of the state
    // shared by the three frames.
    SessionState copy = s;
    std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
      update_glyph_atlases(1280, 720);
      // The base screen gets an empty ui and the same far pointer in every frame. A difference
      // between two frames therefore comes from the pass drawn on top of it.
      draw_game_screen(copy, inputs_for(copy, ScreenUi{}, {900, 420}));
      draw_pointer_pass(s, inputs_for(s, ui, pointer), layout);
    });
    if (frame) gpu::testing::save_if_asked(*frame, png);
    return frame;
  };
  // Index 1 is the second pile of the grave, the 250 coins.
  const Rect cell = grave_cell(*layout.block<PanelKind::Grave>(), 1);
  const Point on_coins{cell.x + cell.w / 2, cell.y + cell.h / 2};
  const Point away{900, 420};
  const ScreenUi none;
  ScreenUi with_menu;
  with_menu.context_menu = ContextMenu{{MenuEntry{mo::Take{&game::items::coins, 1},
                                                  OptionLabel{.name = "Coins", .name_class = ColourClass::Item, .verb = "Take"}},
                                        MenuEntry{mo::Cancel{}, OptionLabel{.verb = "Cancel"}}},
                                       820, 380, 160, 74};
  const std::optional<gpu::CapturedFrame> bare = render(none, away, "pointer_pass_bare.png");
  const std::optional<gpu::CapturedFrame> menu = render(with_menu, away, "pointer_pass_menu.png");
  const std::optional<gpu::CapturedFrame> tip = render(none, on_coins, "pointer_pass_tooltip.png");
  // A capture can come back empty, and the pixel checks below dereference all three frames.
  ASSERT_TRUE(bare && menu && tip);
  // The menu covers its box and nothing far from it.
  EXPECT_NE(gpu::testing::pixel_at(*menu, 830, 440), gpu::testing::pixel_at(*bare, 830, 440));
  // The menu starts at (820, 380), so (830, 440) lies inside it, while (700, 600) is left of it
  // and must keep the pixel of the bare frame.
  EXPECT_EQ(gpu::testing::pixel_at(*menu, 700, 600), gpu::testing::pixel_at(*bare, 700, 600));
  // The pile's tooltip lies beside the pointer, over what was there.
  bool tooltip_seen = false;
  // Searches a grid of 4 px steps to the right of the pointer, from 30 px above to 40 px below,
  // and stops at the first pixel that differs. One difference is enough, so the test does not
  // depend on the tooltip's exact place or size.
  for (float dx = 10; dx < 120 && !tooltip_seen; dx += 4)
    for (float dy = -30; dy < 40 && !tooltip_seen; dy += 4)
      tooltip_seen = gpu::testing::pixel_at(*tip, on_coins.x + dx, on_coins.y + dy) !=
                     gpu::testing::pixel_at(*bare, on_coins.x + dx, on_coins.y + dy);
  EXPECT_TRUE(tooltip_seen);
}

// A tree beside the player, depleted until tick 106 or standing, at a tick
// of 0.6 s: the hover text says when it is back, and offers no work then.
TEST(HoverText, ADepletedResourceSaysWhenItIsBack) {
  struct Case {
    const char* what;
    std::uint64_t state_word;
    std::uint64_t back_at;
    std::optional<std::string> back_line;
  };
  // The world stands at tick 100. A return at 106 leaves 6 ticks of 0.6 s, hence 3.6 s; a return
  // at 90 has passed and reads 0.0 s. The standing tree also carries 106, which shows that the
  // state word decides and not the tick alone.
  for (const Case& c : std::vector<Case>{{"depleted", 1, 106, "back in 3.6s"},
                                         {"depleted past its tick", 1, 90, "back in 0.0s"},
                                         {"standing", 0, 106, std::nullopt}}) {
    SCOPED_TRACE(c.what);
    SessionState s = testing_motion::session_with_world(100);
    s.phase = session_phase::Playing{};
    const game::Tile tile{3, 1, 0};
    // The tree is entered twice, as the node on the tile and as a state record with the same tile
    // packed; both are built from `tile` so that they agree.
    s.world->nodes_by_tile.insert_or_assign(tile, &game::nodes::tree);
    s.world->node_states.push_back(NodeState{{c.state_word, c.back_at}, &game::nodes::tree, 77, pack_xy(tile), 0});
    const std::vector<TooltipLine> lines = hover_text_lines(s, tile);
    // The checks below index the first two lines, so a shorter result has to end the test here.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, game::nodes::tree.name);
    if (c.back_line) {
      EXPECT_EQ(lines[1].text, *c.back_line);
      // The verb is the offer of work, and it may stand in none of the lines while the tree is
      // depleted.
      for (const TooltipLine& line : lines) EXPECT_NE(line.text, game::nodes::tree.verb);
    } else {
      for (const TooltipLine& line : lines) EXPECT_EQ(line.text.find("back in"), std::string::npos);
    }
  }
}

// The text is the ticks left times the tick length, with one decimal: 1100 - 100 = 1000 ticks of
// 0.6 s give 600.0. The ticks are unsigned, so a plain 90 - 100 would wrap to a huge number; a
// tick already passed has to read 0.0 instead.
TEST(BackInText, TheTicksLeftAtTheTickLength) {
  struct Case {
    std::uint64_t respawn, tick;
    double seconds;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{106, 100, 0.6, "back in 3.6s"},
                                         {100, 100, 0.6, "back in 0.0s"},
                                         {90, 100, 0.6, "back in 0.0s"},  // already passed
                                         {101, 100, 0.3, "back in 0.3s"},
                                         {1100, 100, 0.6, "back in 600.0s"}})
    EXPECT_EQ(back_in_text(c.respawn, c.tick, c.seconds), c.text) << c.respawn << " at " << c.tick;
}

// The vertices the pass pushes inside a box: what it draws there.
std::size_t drawn_within(const SessionState& s, const ScreenUi& ui, Point pointer, const ScreenLayout& layout,
                         const Rect& box) {
  shapes::ShapeList& list = shapes::shape_list();
  // The list is shared, so vertices left by an earlier drawing would be counted as the pass's own.
  shapes::clear_shape_list(list);
  draw_pointer_pass(s, inputs_for(s, ui, pointer), layout);
  std::size_t n = 0;
  // Counts corner points, edges of the box included, and not covered area: a shape that spans the
  // box with all its corners outside adds nothing.
  for (const shapes::ShapeVertex& v : list.vertices)
    n += v.x >= box.x && v.x <= box.x + box.w && v.y >= box.y && v.y <= box.y + box.h ? 1 : 0;
  shapes::clear_shape_list(list);
  return n;
}

// The pass over the bank's tabs, the map's layer buttons and a bank pile
// being dragged: each draws beside the pointer, and nothing where a panel
// in front hides the map.
TEST(PointerPass, BankTabsMapLegendAndTheDraggedPile) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.world.emplace();
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < 70) xp += 25;
  s.world->header.skills.push_back({static_cast<game::Skill>(12), xp});
  s.map_open = true;
  s.bank_panel.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.bank = {{{&game::items::logs, 30}, {&game::items::knife, 2}}};
  s.inventory_view.view = view;
  // No frame is rendered here, so the test sets the screen size, the scale of 1 and the glyph
  // atlases itself before the pass runs.
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  const BankLayout* bank = layout.open_block<PanelKind::Bank>();
  const MapLayout* map = layout.open_block<PanelKind::Map>();
  ASSERT_TRUE(bank && map && map->layer_row && !bank->tabs.empty());

  const Rect tab = bank->tabs.front();
  const Point on_tab{tab.x + tab.w / 2, tab.y + tab.h / 2};
  const Rect layer = map_layer_button(*map->layer_row, 0);
  const Point on_layer{layer.x + layer.w / 2, layer.y + layer.h / 2};
  // If the bank lay over the layer button, the legend would be hidden and the check for it below
  // would fail for the wrong reason.
  ASSERT_FALSE(over_panel(bank->frame, on_layer.x, on_layer.y));
  // Clear of both panels, over the world.
  const Point away{regions.world_view.x + 20, regions.world_view.y + regions.world_view.h - 20};
  // A box of 60 by 30 px that begins 4 px right of and below the pointer, where a tooltip is
  // expected.
  const auto beside = [](Point p) { return Rect{p.x + 4, p.y + 4, 60, 30}; };
  const ScreenUi none;
  ScreenUi dragging;
  dragging.panel_press = ItemPress{&game::items::logs, 0, away, PressState::Dragging, PanelKind::Bank};

  EXPECT_GT(drawn_within(s, none, on_tab, layout, beside(on_tab)), 0u) << "the tab's tooltip";
  EXPECT_GT(drawn_within(s, none, on_layer, layout, beside(on_layer)), 0u) << "the layer's legend";
  EXPECT_EQ(drawn_within(s, none, away, layout, beside(away)), 0u) << "nothing over plain ground";
  // A square of 48 px around the pointer, from 28 px left to 20 px right of it. It is first shown
  // to be empty without a drag, so the vertices counted next belong to the dragged pile.
  const Rect pile{away.x - 28, away.y - 30, 48, 48};
  EXPECT_EQ(drawn_within(s, none, away, layout, pile), 0u);
  EXPECT_GT(drawn_within(s, dragging, away, layout, pile), 0u) << "the dragged pile";

  // The conversations panel moved over the layer button hides its legend.
  s.conversations.open.push_back(Conversation{*player_name("Ann"), {}, false, 0});
  s.conversations.panel_open = true;
  PanelPlaces places;
  // Placed 20 px up and left of the button's corner, the panel covers the button. The pointer and
  // the box stay those that held a legend before, so the panel in front is what removes it.
  places.positions[static_cast<std::size_t>(PanelKind::Conversations)] = Point{layer.x - 20, layer.y - 20};
  const ScreenLayout covered = layout_screen(s, regions, places, {0, 0, 1280, 720});
  const ConversationsLayout* talks = covered.open_block<PanelKind::Conversations>();
  ASSERT_TRUE(talks && over_panel(talks->frame, on_layer.x, on_layer.y));
  EXPECT_EQ(drawn_within(s, none, on_layer, covered, beside(on_layer)), 0u);
}

// The skill's tooltip shows on an experience mark of the frame's heads-up
// display, and on nothing where the session has no mark.
TEST(PointerPass, TheSkillTooltipOnAnExperienceMark) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.world.emplace();
  s.nominal_tick_interval = 0.6;
  s.display_tick = 100.0;
  const XpStack gain = testing_world::xp_gain(100);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, {0, 0, 1280, 720});
  // The mark's place is worked out before the state holds the gain, so both counts below use the
  // same point, first without a mark and then with one.
  const Point on_mark = xp_mark_centre(lay_out_heads_up(s, regions.world_view), gain.id);
  // Reaches 150 px to either side, because a tooltip pushed back onto the screen may not start at
  // the pointer.
  const Rect around{on_mark.x - 150, on_mark.y - 40, 300, 100};  // the tooltip keeps on screen
  const ScreenUi none;
  EXPECT_EQ(drawn_within(s, none, on_mark, layout, around), 0u) << "no gain, no mark";
  // The layout is not made again: the pass finds the mark through the session state, and the same
  // layout now yields a tooltip.
  s.world_update_marks.xp_stacks = {gain};
  EXPECT_GT(drawn_within(s, none, on_mark, layout, around), 0u) << "the skill's tooltip";
}

}  // namespace
}  // namespace dm::client
