// A player's name from the server far longer than any screen, where the
// pointer and the context menu show it: of ordinary words, of U+00AD (no
// width, no picture) and of U+200B (drawn as "?"). A frame reads and
// allocates about what it does with a name as wide as can show (4 KiB of
// the same text), and the menu and the hover text look just as they do
// drawn from the whole name.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/screen/frame/pointer_layer.hpp"
#include "client/screen/log/bars.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/menu/entry_layout.hpp"
#include "client/screen/menu/options.hpp"
#include "client/screen/offscreen.hpp"
#include "client/screen/trade/duel_timer.hpp"
#include "client/widgets/tooltip.hpp"
#include "screen_inputs.hpp"
#include "server_text_kinds.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

using testing_screen::same_pixels;
using testing_texts::server_text_of;
using testing_texts::TEXT_KINDS;
using testing_texts::TextKind;

constexpr PlayerId NAMED{2, 7};
constexpr game::Tile NAMED_TILE{12, 12, 0};
constexpr shapes::Point POINTER{400, 300};
const shapes::Rect MENU_AREA{0, 0, 1280, 720};

void add_named_player(SessionState& s, const std::string& name) {
  s.world->header.players.push_back(HeaderPlayer{.id = NAMED, .tile = NAMED_TILE, .name = name});
}

// Hovered, a player is named only once a duel with them has started.
void start_duel_with_named(SessionState& s, const std::string& name) {
  add_named_player(s, name);
  DuelWindow duel;
  duel.timer = true;
  duel.opponent = NAMED;
  duel.name = name;
  s.duel_window = duel;
}

std::optional<ContextMenu> menu_on_named_player(const SessionState& s, const ScreenUi& ui) {
  const GameScreenInputs in = testing_screen::inputs_for(s, ui, POINTER);
  const ScreenLayout layout = layout_screen(s, in.regions, ui.places, in.screen);
  return open_context_menu(s, in.regions, layout, in.screen, NAMED_TILE, POINTER.x, POINTER.y);
}

// The log's line asking for a trade, its asker named.
std::optional<ContextMenu> menu_on_trade_request(SessionState& s, const ScreenUi& ui, const std::string& name) {
  LogLine request{"Someone wishes to trade with you.", name, LogLineKind::TradeRequest};
  request.player_id = NAMED;
  push_log_line(s.log, request);
  const GameScreenInputs in = testing_screen::inputs_for(s, ui, POINTER);
  const ScreenLayout layout = layout_screen(s, in.regions, ui.places, in.screen);
  const LogRows rows = log_rows(s, in.regions);
  if (rows.shown.empty()) return std::nullopt;
  const float y = rows.top + 18 * static_cast<float>(rows.shown.back().first_row) + 9;
  return open_context_menu(s, in.regions, layout, in.screen, std::nullopt, in.regions.chat_panel.x + 30, y);
}

struct NamePlace {
  const char* name;
  // The name's length it is set against: the menu made in the frame reads
  // what the widest screen could show, as a name just wider than that does.
  std::size_t like_bytes;
  // Puts the name where the place shows it, before the first frame.
  std::function<void(SessionState&, ScreenUi&, const std::string&)> put;
  std::optional<game::Tile> hovered;
  bool over_duel_timer;
  // What the player does in every frame, as a right-click.
  std::function<void(const SessionState&, ScreenUi&)> each_frame;
};

const NamePlace NAME_PLACES[] = {
    {"the hover text over the duel's opponent", std::size_t{4} << 10,
     [](SessionState& s, ScreenUi&, const std::string& name) { start_duel_with_named(s, name); }, NAMED_TILE,
     false, nullptr},
    {"the duel timer's tooltip", std::size_t{4} << 10,
     [](SessionState& s, ScreenUi&, const std::string& name) { start_duel_with_named(s, name); }, std::nullopt,
     true, nullptr},
    {"the menu open on the player", std::size_t{4} << 10,
     [](SessionState& s, ScreenUi& ui, const std::string& name) {
       start_duel_with_named(s, name);
       ui.context_menu = menu_on_named_player(s, ui);
     },
     std::nullopt, false, nullptr},
    {"the menu opened on the player in the frame", std::size_t{128} << 10,
     [](SessionState& s, ScreenUi&, const std::string& name) { start_duel_with_named(s, name); }, std::nullopt,
     false, [](const SessionState& s, ScreenUi& ui) { ui.context_menu = menu_on_named_player(s, ui); }},
    {"the menu open on the log's trade request", std::size_t{4} << 10,
     [](SessionState& s, ScreenUi& ui, const std::string& name) { ui.context_menu = menu_on_trade_request(s, ui, name); },
     std::nullopt, false, nullptr},
};

struct NameFrameCost {
  std::uint64_t characters = 0;
  std::size_t bytes = 0;
};

// A frame after the first: the characters the texts read and the bytes allocated.
NameFrameCost name_frame_cost(const NamePlace& place, const std::string& name) {
  SessionState s = testing_frame::played_session(100);
  ScreenUi ui;
  place.put(s, ui, name);
  const auto frame = [&] {
    if (place.each_frame) place.each_frame(s, ui);
    shapes::clear_shape_list(shapes::shape_list());
    GameScreenInputs in = testing_screen::inputs_for(s, ui, POINTER);
    if (place.over_duel_timer) in = testing_screen::inputs_for(s, ui, in.heads_up.duel_timer_centre);
    in.hovered_tile = place.hovered;
    draw_game_screen(s, in);
  };
  frame();
  NameFrameCost cost;
  const std::uint64_t before = text_characters_read();
  cost.bytes = testing_alloc::allocations_of(frame).bytes;
  cost.characters = text_characters_read() - before;
  return cost;
}

TEST(ServerTextsInMenus, AFrameCostsWhatCanShowWhateverTheCharacters) {
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    for (const TextKind kind : TEXT_KINDS) {
      const std::string long_name = server_text_of(kind, std::size_t{4} << 20);
      for (const NamePlace& place : NAME_PLACES) {
        SCOPED_TRACE(::testing::Message() << place.name << ", kind " << static_cast<int>(kind));
        const NameFrameCost short_cost = name_frame_cost(place, server_text_of(kind, place.like_bytes));
        const NameFrameCost long_cost = name_frame_cost(place, long_name);
        EXPECT_LT(long_cost.characters, short_cost.characters + 4096);
        EXPECT_LT(long_cost.bytes, short_cost.bytes + (std::size_t{64} << 10));
      }
    }
    (void)shapes::take_texture_requests();
  }).join();
}

// The menu, the hover text and the duel timer's tooltip as they were drawn
// from the whole name, and as the frame draws them now: the same pixels,
// with the name far wider than the screen and the pointer over a row.
TEST(ServerTextsInMenus, ALongNameLooksAsTheWholeNameDoes) {
  for (const TextKind kind : TEXT_KINDS) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind));
    const std::string whole = server_text_of(kind, std::size_t{256} << 10);
    SessionState s = testing_frame::played_session(100);
    start_duel_with_named(s, whole);
    const shapes::Point over_row{POINTER.x, POINTER.y + 24};
    ScreenUi ui;

    // The menu: its rows and box from the whole names, each piece drawn whole.
    testing_screen::Offscreen whole_menu;
    std::vector<MenuEntry> rows;
    for (const MenuOption& o : menu_options_at(s, NAMED_TILE)) rows.push_back(MenuEntry{o, option_label(*s.world, o)});
    const std::optional<ContextMenu> placed = place_context_menu(rows, MENU_AREA, POINTER.x, POINTER.y);
    ASSERT_TRUE(placed);
    std::vector<std::vector<MenuPiece>> pieces;
    for (const MenuEntry& row : placed->rows) pieces.push_back(menu_row_pieces(row.label));
    draw_context_menu({placed->x, placed->y, placed->width, placed->height}, pieces, over_row.x, over_row.y);
    const gpu::CapturedFrame whole_menu_picture = whole_menu.take("long_name_menu_whole.png");

    testing_screen::Offscreen frame_menu;
    ui.context_menu = menu_on_named_player(s, ui);
    ASSERT_TRUE(ui.context_menu);
    EXPECT_LT(ui.context_menu->rows[0].label.name->size(), whole.size());
    GameScreenInputs in = testing_screen::inputs_for(s, ui, over_row);
    draw_pointer_pass(s, in, layout_screen(s, in.regions, ui.places, in.screen));
    EXPECT_TRUE(same_pixels(frame_menu.take("long_name_menu_frame.png"), whole_menu_picture));

    // The hover text: its first line the whole name.
    ui.context_menu.reset();
    testing_screen::Offscreen whole_hover;
    std::vector<TooltipLine> lines = hover_text_lines(s, NAMED_TILE);
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(std::string_view(whole).substr(0, lines[0].text.size()), lines[0].text);
    lines[0].text = whole;
    draw_tooltip(lines, POINTER.x, POINTER.y);
    const gpu::CapturedFrame whole_hover_picture = whole_hover.take("long_name_hover_whole.png");

    testing_screen::Offscreen frame_hover;
    in = testing_screen::inputs_for(s, ui, POINTER);
    in.hovered_tile = NAMED_TILE;
    draw_pointer_pass(s, in, layout_screen(s, in.regions, ui.places, in.screen));
    EXPECT_TRUE(same_pixels(frame_hover.take("long_name_hover_frame.png"), whole_hover_picture));

    // The duel timer's tooltip: "Duel with " and the whole name.
    testing_screen::Offscreen whole_timer;
    in = testing_screen::inputs_for(s, ui, POINTER);
    const shapes::Point timer = in.heads_up.duel_timer_centre;
    const std::optional<PendingDuel> pending = pending_duel_timer(s);
    ASSERT_TRUE(pending);
    lines = duel_timer_tooltip(*pending);
    lines[0].text = "Duel with " + whole;
    draw_tooltip(lines, timer.x, timer.y);
    const gpu::CapturedFrame whole_timer_picture = whole_timer.take("long_name_timer_whole.png");

    testing_screen::Offscreen frame_timer;
    in = testing_screen::inputs_for(s, ui, timer);
    draw_pointer_pass(s, in, layout_screen(s, in.regions, ui.places, in.screen));
    EXPECT_TRUE(same_pixels(frame_timer.take("long_name_timer_frame.png"), whole_timer_picture));
  }
}

}  // namespace
}  // namespace dm::client
