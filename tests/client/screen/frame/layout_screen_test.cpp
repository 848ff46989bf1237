/*
 * Checks where layout_screen puts the panels and dialogs, and how large it makes them, for a given
 * session state, remembered places and screen size. Each test opens panels by setting the state
 * fields that stand for them, then goes through lay_out, which derives the screen regions from the
 * same screen. Results are read by kind with block or panel_frame, null for a panel that is not
 * laid out, or as a front-first list from open_panel_frames. Most expected numbers follow from the
 * world view, which starts at (0, 32) and is 280 narrower and 192 shorter than the screen.
 */
#include "client/screen/frame/layout_screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/pointer_fixture.hpp"
#include "client/widgets/screen_regions.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using shapes::Rect;

using testing_pointer::SCREEN;  // 1280 x 720: world view (0, 32, 1000, 528)

// The regions and the layout must come from one screen size, so a test that changes the screen
// passes it here once. Empty places mean nothing was dragged or resized, which gives the defaults.
ScreenLayout lay_out(const SessionState& state, const PanelPlaces& places = {}, const Rect& screen = SCREEN) {
  return layout_screen(state, screen_regions(screen.w, screen.h, SideTab::Inventory), places, screen);
}

// Every panel and dialog open at once, each showing as little as it can.
SessionState all_open() {
  SessionState s = new_session_state();
  MakeDialog make;
  make.recipes = {&game::recipes::carve_bone_arrowheads, &game::recipes::cut_shafts_logs};
  make.title = "Make";
  s.make_dialog = make;
  s.npc_trade_panel.emplace();
  // A prompt is laid out only while its window is open too, so this one relies on the windows
  // opened further down.
  s.amount_prompt.kind = AmountPromptKind::Withdraw;
  s.moderation.mute_dialog_open = true;
  s.moderation.unmute_field = printable_entry(100);
  s.current_trade_offer.emplace();
  s.duel_window.emplace();
  s.bank_panel.emplace();
  s.market_panel.session.emplace();
  s.open_grave = 1;
  s.quest_book.emplace();
  s.quest_book->checked.push_back(CheckedQuest{});
  // Zero counts as an open banner: the QuestComplete block is read from this state without a null
  // check.
  s.quest_banner = 0;
  s.conversations.panel_open = true;
  s.conversations.open.emplace_back();
  s.town_book.book.emplace();
  s.map_open = true;
  s.sheet_open = true;
  s.sheet_sketches = new_map_sketches();
  return s;
}

TEST(LayoutScreen, NothingOpenGivesNoBlocks) {
  const ScreenLayout layout = lay_out(new_session_state());
  EXPECT_TRUE(open_panel_frames(layout).empty());
}

// The default places, in the world view under the status bar.
TEST(LayoutScreen, EveryBlockAtItsDefaultPlace) {
  struct Case {
    PanelKind kind;
    Rect rect;
  };
  // The world view runs to (1000, 560), with its centre at (500, 296). Some panels are centred on
  // both axes, as the mute dialog: 270 + 460 / 2 = 500 and 137 + 318 / 2 = 296. Others are centred
  // across but hang from the top, as the market at 32 + 12 = 44. The rest keep to a corner: trade
  // and duel 20 in from the top left, conversations with its foot at 550, 10 above the view's end.
  const Case cases[] = {
      {PanelKind::MuteDialog, {270, 137, 460, 318}},   {PanelKind::UnmuteDialog, {290, 171, 420, 250}},
      {PanelKind::AmountPicker, {350, 193, 300, 206}}, {PanelKind::TradeWindow, {20, 52, 422, 352}},
      {PanelKind::DuelWindow, {20, 52, 656, 490}},     {PanelKind::TownBook, {200, 44, 600, 512}},
      {PanelKind::MakeDialog, {190, 179, 620, 194}},   {PanelKind::SellWindow, {24, 56, 350, 220}},
      {PanelKind::Bank, {200, 61, 600, 470}},          {PanelKind::Market, {40, 44, 920, 512}},
      {PanelKind::Grave, {278, 84, 444, 164}},         {PanelKind::LandlordSheet, {280, 100, 440, 392}},
      {PanelKind::Conversations, {12, 250, 440, 300}}, {PanelKind::Map, {12, 42, 820, 500}},
  };
  const ScreenLayout layout = lay_out(all_open());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const PanelFrame* frame = panel_frame(layout, c.kind);
    ASSERT_NE(frame, nullptr);
    // The area is the whole screen, not the world view, even for panels that open inside the view.
    EXPECT_EQ(frame->area, SCREEN);
    EXPECT_EQ(frame->rect, c.rect);
    // A square of 26, 12 in from the right edge and 10 down: for the mute dialog, (692, 147).
    EXPECT_EQ(frame->close, (Rect{c.rect.x + c.rect.w - 38, c.rect.y + 10, 26, 26}));
    EXPECT_EQ(frame->title_bar.x, c.rect.x);
    // The title bar must end before the close button starts, so that no point belongs to both.
    EXPECT_LE(frame->title_bar.x + frame->title_bar.w, frame->close.x);
  }
  // Its height follows the font: only its width and centre are fixed.
  const QuestCompleteLayout& quest = *layout.block<PanelKind::QuestComplete>();
  EXPECT_EQ(quest.frame.rect.x, 300);
  EXPECT_EQ(quest.frame.rect.w, 400);
  EXPECT_FLOAT_EQ(quest.frame.rect.y + quest.frame.rect.h / 2, 296);
  EXPECT_TRUE(quest.rewards.empty());
}

// A panel opening at its default place is moved the least needed to lie
// inside the world view, by its own width and height: the map as the
// player resized it, and panels on a screen only just too short for them.
TEST(LayoutScreen, DefaultPlacesStayInsideTheWorldView) {
  struct Case {
    const char* name;
    PanelKind kind;
    Rect screen;  // its world view: (0, 32, w - 280, h - 192)
    std::optional<PanelSize> map_size;
    Rect placed;
  };
  // On the full screen the view ends at 1000 across and 560 down. A map 519 tall would end at 42 +
  // 519 = 561, so it moves up one; one 600 tall cannot fit, so its top stops at 32 and its foot
  // runs over. Sideways, 12 + 989 = 1001 moves it left by one. For the market, a screen 716 tall
  // ends the view at 556, just 44 + 512; at 715 it moves up one. The duel window needs 52 + 490 =
  // 542, and a screen 701 tall gives 541.
  const Case cases[] = {
      {"map, as it opens", PanelKind::Map, SCREEN, std::nullopt, {12, 42, 820, 500}},
      {"map, exactly as tall as the room below its place", PanelKind::Map, SCREEN, PanelSize{820, 518}, {12, 42, 820, 518}},
      {"map, one taller", PanelKind::Map, SCREEN, PanelSize{820, 519}, {12, 41, 820, 519}},
      {"map, taller than the view", PanelKind::Map, SCREEN, PanelSize{820, 600}, {12, 32, 820, 600}},
      {"map, one wider than the room right of its place", PanelKind::Map, SCREEN, PanelSize{989, 500}, {11, 42, 989, 500}},
      {"map, wider than the view", PanelKind::Map, SCREEN, PanelSize{1100, 500}, {0, 42, 1100, 500}},
      {"market, exactly fits", PanelKind::Market, {0, 0, 1280, 716}, std::nullopt, {40, 44, 920, 512}},
      {"market, one short", PanelKind::Market, {0, 0, 1280, 715}, std::nullopt, {40, 43, 920, 512}},
      {"market, far too short", PanelKind::Market, {0, 0, 1280, 600}, std::nullopt, {40, 32, 920, 512}},
      {"duel window, one short", PanelKind::DuelWindow, {0, 0, 1280, 701}, std::nullopt, {20, 51, 656, 490}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelPlaces places;
    places.map_size = c.map_size;
    const ScreenLayout layout = lay_out(all_open(), places, c.screen);
    const PanelFrame* frame = panel_frame(layout, c.kind);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect, c.placed);
  }
}

TEST(LayoutScreen, AllFifteenOpenAreListedFrontFirst) {
  const OpenPanels open = open_panel_frames(lay_out(all_open()));
  // The sizes must match before the loop, which uses one index for both lists.
  ASSERT_EQ(open.size(), STACKING_ORDER.size());
  for (std::size_t i = 0; i < open.size(); ++i) EXPECT_EQ(open[i].kind, STACKING_ORDER[i]) << i;
  EXPECT_EQ(open.front().kind, PanelKind::MuteDialog);
  EXPECT_EQ(open.back().kind, PanelKind::Map);
}

TEST(LayoutScreen, SellAndTradeOpenTogetherListTradeFirst) {
  SessionState s = new_session_state();
  // This field opens SellWindow and the next one TradeWindow. The list follows the stacking order,
  // whichever was set first.
  s.npc_trade_panel.emplace();
  s.current_trade_offer.emplace();
  const OpenPanels open = open_panel_frames(lay_out(s));
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].kind, PanelKind::TradeWindow);
  EXPECT_EQ(open[1].kind, PanelKind::SellWindow);
}

// A dragged panel stays where it was put as far as the screen allows; it is
// never pulled back into the world view.
TEST(LayoutScreen, DraggedPanelsAreOnlyKeptOnTheScreen) {
  struct Case {
    shapes::Point dragged;
    shapes::Point placed;
  };
  // The far limit is the screen less the dialog's size: 1280 - 460 = 820 and 720 - 318 = 402. The
  // last case lies at y 10, above the world view's top of 32, and must stay there.
  for (const Case c : {Case{{900, 500}, {820, 402}}, Case{{-40, -40}, {0, 0}}, Case{{600, 10}, {600, 10}}}) {
    PanelPlaces places;
    // Places are indexed by the numeric value of the kind.
    places.positions[static_cast<std::size_t>(PanelKind::MuteDialog)] = c.dragged;
    SessionState s = new_session_state();
    s.moderation.mute_dialog_open = true;
    const ScreenLayout layout = lay_out(s, places);
    EXPECT_EQ(layout.block<PanelKind::MuteDialog>()->frame.rect, (Rect{c.placed.x, c.placed.y, 460, 318}));
  }
}

TEST(LayoutScreen, ConversationsPanelSizeLimits) {
  struct Case {
    PanelSize stored;
    bool collapsed;
    PanelSize shown;
  };
  // The stored size is raised to at least 300 by 220 and cut to the screen. A folded panel keeps
  // its stored width but is 47 high, whatever height was stored.
  const Case cases[] = {
      {{250, 150}, false, {300, 220}},
      {{600, 500}, true, {600, 47}},
      {{5000, 5000}, false, {1280, 720}},
  };
  for (const Case& c : cases) {
    SessionState s = new_session_state();
    s.conversations.panel_open = true;
    s.conversations.open.emplace_back();
    s.conversations.panel_folded = c.collapsed;
    PanelPlaces places;
    places.conversations_size = c.stored;
    // The reference below reads through the pointer that block returns, so the layout stays in a
    // local for as long as it is used.
    const ScreenLayout b_layout = lay_out(s, places);
    const ConversationsLayout& b = *b_layout.block<PanelKind::Conversations>();
    EXPECT_EQ(b.frame.rect.w, c.shown.w);
    EXPECT_EQ(b.frame.rect.h, c.shown.h);
    EXPECT_EQ(b.collapsed, c.collapsed);
    EXPECT_EQ(b.frame.title_bar.w, c.shown.w - 74);
  }
}

// Tabs share the width, each between 52 and 98 wide.
TEST(LayoutScreen, ConversationTabsShareTheWidth) {
  SessionState s = new_session_state();
  s.conversations.panel_open = true;
  s.conversations.open.resize(8);
  const ScreenLayout b_layout = lay_out(s);
  const ConversationsLayout& b = *b_layout.block<PanelKind::Conversations>();
  ASSERT_EQ(b.tabs.size(), 8u);
  EXPECT_FLOAT_EQ(b.tabs[0].w, 52);  // (416 - 42) / 8 is below the least
  // The close mark ends 2 short of the tab's right edge: 32 + 18 = 50 of 52.
  EXPECT_EQ(b.tab_closes[1], (Rect{b.tabs[1].x + 32, b.tabs[1].y + 2, 18, 22}));
}

// The least experience that gives the level, found by halving the range, which needs
// skill_level_for_xp never to fall as experience grows. The answer stays between lo and hi
// throughout. The upper end itself is never tried, so a level not reached below it gives back
// 1'000'000'000.
std::uint32_t xp_for(std::uint8_t level) {
  std::uint32_t lo = 0, hi = 1'000'000'000;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (game::skill_level_for_xp(mid) >= level) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

// A session with the map open, the skill at exactly the asked level and the given item in worn
// slot 1; null leaves the slot empty. The world must exist because the skills are kept in its
// header.
SessionState map_session(std::uint8_t cartography, const game::ItemDef* shield) {
  SessionState s = new_session_state();
  s.map_open = true;
  s.world.emplace();
  s.world->header.skills = {protocol::SkillXp{game::Skill::Cartography, xp_for(cartography)}};
  InventoryView view;
  view.worn.worn[1] = shield;
  s.inventory_view.view = view;
  return s;
}

TEST(LayoutScreen, MapLevelDecidesTheLayerRow) {
  struct Case {
    std::uint8_t cartography;
    const game::ItemDef* shield;
    std::uint8_t level;
    bool layer_row;
  };
  // The layer row appears from map level 30. An atlas adds 5 to the level, but only once the skill
  // reaches the atlas's own least level: the bound atlas gives nothing at 59 and makes 60 into 65.
  const Case cases[] = {
      {29, nullptr, 29, false},
      {30, nullptr, 30, true},
      {59, &game::items::bound_atlas, 59, true},  // below the atlas's least level
      {60, &game::items::bound_atlas, 65, true},
      {195, &game::items::master_atlas, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cartography));
    const ScreenLayout map_layout = lay_out(map_session(c.cartography, c.shield));
    const MapLayout& map = *map_layout.block<PanelKind::Map>();
    EXPECT_EQ(map.map_level, c.level);
    EXPECT_EQ(map.layer_row.has_value(), c.layer_row);
    // The height above the map proper: 44, or 80 with the layer row. The view starts 6 below that
    // and ends 8 above the panel's foot, so either way it ends at 534: 92 + 442 without the row,
    // 128 + 406 with it.
    const float r = c.layer_row ? 80.0f : 44.0f;
    EXPECT_EQ(map.map_view, (Rect{20, 42 + r + 6, 804, 500 - r - 14}));
    EXPECT_EQ(map.view.rect, map.map_view);
  }
}

TEST(LayoutScreen, MapSizeAndZoomLimits) {
  SessionState s = new_session_state();
  s.map_open = true;
  PanelPlaces places;
  // Both stored values are out of range: the size is raised to its least, 360 by 260, and the
  // scale of 40 is cut to 14.
  places.map_size = PanelSize{100, 100};
  places.map_scale = 40;
  const Rect small{0, 0, 320, 200};
  const ScreenLayout map_layout = lay_out(s, places, small);
  const MapLayout& map = *map_layout.block<PanelKind::Map>();
  EXPECT_EQ(map.frame.rect, (Rect{0, 0, 360, 260}));  // larger than the screen: kept at its corner
  EXPECT_EQ(map.view.zoom, 14);
  // With no world there are no skills to read, and the level falls back to 1.
  EXPECT_EQ(map.map_level, 1);
}

TEST(LayoutScreen, PricePromptWithoutCostLinesIsSizedForOne) {
  SessionState s = new_session_state();
  // Without an open market session the price prompt would not be laid out, and the block read
  // below would be null.
  s.market_panel.session.emplace();
  s.amount_prompt.kind = AmountPromptKind::OrderPrice;
  const ScreenLayout picker_layout = lay_out(s);
  const AmountPickerLayout& picker = *picker_layout.block<PanelKind::AmountPicker>();
  ASSERT_TRUE(picker.price);
  EXPECT_EQ(picker.price->cost_lines, 1u);
  EXPECT_EQ(picker.frame.rect.h, 282);
  EXPECT_EQ(picker.frame.rect.w, 418);
}

// A prompt whose window has closed is not laid out.
TEST(LayoutScreen, PromptWithoutItsWindowIsAbsent) {
  using enum AmountPromptKind;
  // No window is opened here, only the prompt's kind set, so each block must come back null.
  for (const AmountPromptKind kind : {Withdraw, Offer, OrderPrice}) {
    SessionState s = new_session_state();
    s.amount_prompt.kind = kind;
    EXPECT_FALSE(lay_out(s).block<PanelKind::AmountPicker>()) << static_cast<int>(kind);
  }
}

TEST(LayoutScreen, EmptyBankHasNoContentAndNoScroll) {
  SessionState s = new_session_state();
  s.bank_panel.emplace();
  // A scroll left over from a fuller bank. With no content there is nothing to scroll, so the
  // layout brings it back to 0.
  s.bank_panel->scroll = 300;
  const ScreenLayout bank_layout = lay_out(s);
  const BankLayout& bank = *bank_layout.block<PanelKind::Bank>();
  EXPECT_EQ(bank.content_height, 0);
  EXPECT_EQ(bank.scroll, 0);
  EXPECT_TRUE(bank.separators.empty());
}

// Placed with the height of the longest material's list, so picking a
// material does not move the dialog.
TEST(LayoutScreen, MakeDialogWithMaterialsKeepsItsPlace) {
  SessionState s = new_session_state();
  MakeDialog make;
  make.title = "Fletching";
  make.recipes = {&game::recipes::carve_bone_arrowheads, &game::recipes::cut_shafts_logs,
                  &game::recipes::fletch_bone_arrows};
  // One tile a recipe, in the same order, showing its first input; front() needs every recipe here
  // to have at least one. Having tiles is what gives the dialog its two modes, tiles until a
  // material is picked and rows after.
  for (const game::RecipeDef* recipe : make.recipes) make.tiles.push_back(recipe->action.inputs.front().item);
  s.make_dialog = make;
  // Copied, not referenced: the layout is a temporary that ends with this statement.
  const MakeLayout tiles = *lay_out(s).block<PanelKind::MakeDialog>();
  s.make_dialog->picked = true;
  const MakeLayout rows = *lay_out(s).block<PanelKind::MakeDialog>();
  EXPECT_EQ(tiles.list_mode, MakeListMode::Tiles);
  EXPECT_EQ(rows.list_mode, MakeListMode::Rows);
  // Only the corner is compared, since the height may differ between the two modes.
  EXPECT_EQ(tiles.frame.rect.x, rows.frame.rect.x);
  EXPECT_EQ(tiles.frame.rect.y, rows.frame.rect.y);
  EXPECT_FALSE(tiles.has_button);
  ASSERT_TRUE(rows.has_button);
  EXPECT_EQ(rows.button, (Rect{rows.frame.rect.x + 12, rows.frame.rect.y + 9, 30, 28}));
  // The button ends at 12 + 30 = 42, so the title bar starts 4 after it instead of at the panel's
  // edge.
  EXPECT_EQ(rows.frame.title_bar.x, rows.frame.rect.x + 46);
}

TEST(LayoutScreen, MakeDialogCardsTakeThreeColumnsOnlyInAWideLowView) {
  SessionState s = new_session_state();
  MakeDialog make;
  make.title = "Make";
  // Seven cards fill four rows of two or three rows of three, so the number of columns changes the
  // height.
  make.recipes.assign(7, &game::recipes::cut_shafts_logs);
  s.make_dialog = make;
  // Four rows of two need 92 * 4 + 36 + 102 = 506: a lower view takes three.
  // The world view is the screen less 32 above and 160 below.
  EXPECT_EQ(lay_out(s, {}, Rect{0, 0, 1500, 697}).block<PanelKind::MakeDialog>()->columns, 3u);
  EXPECT_EQ(lay_out(s, {}, Rect{0, 0, 1500, 698}).block<PanelKind::MakeDialog>()->columns, 2u);
  // a view below 920 wide
  EXPECT_EQ(lay_out(s, {}, Rect{0, 0, 1199, 690}).block<PanelKind::MakeDialog>()->columns, 2u);
  const MakeLayout cards = *lay_out(s, {}, Rect{0, 0, 1500, 690}).block<PanelKind::MakeDialog>();
  // Three rows of 92 with two gaps of 12 between them, plus 102 for the rest of the dialog, makes
  // 402.
  EXPECT_EQ(cards.frame.rect.h, 92 * 3 + 24 + 102);  // never capped by the view
}

bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// Every kind on screens from the smallest to the largest gives finite
// rectangles on the screen, and the same layout twice.
TEST(LayoutScreen, SweepOfScreensIsFiniteAndDeterministic) {
  const SessionState s = all_open();
  // The steps are whole numbers that a float holds exactly, so the largest screen, 3840 by 2160,
  // is reached.
  for (float w = 640; w <= 3840; w += 320) {
    for (float h = 360; h <= 2160; h += 360) {
      const Rect screen{0, 0, w, h};
      const OpenPanels first = open_panel_frames(lay_out(s, {}, screen));
      const OpenPanels second = open_panel_frames(lay_out(s, {}, screen));
      ASSERT_EQ(first.size(), 15u);
      for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " kind " << static_cast<int>(first[i].kind));
        const PanelFrame& f = first[i].frame;
        EXPECT_EQ(first[i].kind, second[i].kind);
        EXPECT_EQ(f, second[i].frame);
        for (const Rect& r : {f.area, f.rect, f.close, f.title_bar}) EXPECT_TRUE(finite(r));
        EXPECT_GE(f.rect.x, 0);
        EXPECT_GE(f.rect.y, 0);
        // A panel wider than the screen cannot end inside it; it is then held only to a left edge
        // not below 0. The height is treated alike.
        if (f.rect.w <= w) {
          EXPECT_LE(f.rect.x + f.rect.w, w);
        }
        if (f.rect.h <= h) {
          EXPECT_LE(f.rect.y + f.rect.h, h);
        }
        EXPECT_GE(f.title_bar.w, 0);
      }
    }
  }
}

TEST(OwnDrawPosition, UsesAFreshBodyRecordElseTheHeldPawnPosition) {
  struct Case {
    double age;
    bool yielded;
    bool from_body;
  };
  // A body record is used from its own tick up to and including 3.5 ticks later, and past that
  // only when yielded. At -0.1 the display clock has not reached the death yet, so the record is
  // passed over.
  for (const Case c : {Case{3.5, 0, true}, Case{3.6, 0, false}, Case{4.1, 1, true}, Case{4.1, 0, false}, Case{-0.1, 0, false}}) {
    SessionState s = new_session_state();
    s.world.emplace();
    s.world->own_player = {1, 1};
    s.world->header.own_tile = {40, 40, 0};
    s.display_tick = 100;
    FallenFigure body;
    // The same id as own_player, so the record is the player's own body.
    body.player = {1, 1};
    body.roamer.x = 12.5f;
    body.roamer.y = 7.25f;
    body.yielded = c.yielded;
    s.display_tick = 100 + c.age;
    body.tick = 100;
    s.fights.fallen_figures.push_back(body);
    const std::array<float, 2> at = own_draw_position(s);
    if (c.from_body) {
      EXPECT_EQ(at, (std::array<float, 2>{12.5f, 7.25f})) << c.age;
    } else {
      // No track: the drawn position (the origin) held within 3 tiles of the tile.
      EXPECT_EQ(at, (std::array<float, 2>{37, 37})) << c.age;
    }
  }
  // With no world there is no tile to hold the position near, so it stays at the origin.
  EXPECT_EQ(own_draw_position(new_session_state()), (std::array<float, 2>{0, 0}));
}

}  // namespace
}  // namespace dm::client
