// A trade or duel partner with a name far longer than any line shows: the
// windows draw what the name's start draws, and a frame of either reads no
// more of the name than that.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "client/art/glyphs.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/trade_fixture.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"
#include "support/counting_new/counting_new.hpp"

namespace dm::client {
namespace {

namespace items = game::items;

// Words of 1 to 9 letters after a start that the fonts lack (drawn as "?"),
// `bytes` in all.
std::string long_name(std::size_t bytes) {
  std::string text = "Gr\u2603nwald ";
  for (std::size_t k = 0; text.size() < bytes; ++k) text += std::string(1 + k % 9, static_cast<char>('a' + k % 20)) + ' ';
  text.resize(bytes);
  return text;
}

// The frame's vertices, byte for byte.
std::string vertices_of_frame() {
  const auto& v = shapes::shape_list().vertices;
  return {reinterpret_cast<const char*>(v.data()), v.size() * sizeof(shapes::ShapeVertex)};
}

const PanelFrame FRAME{{0, 0, 1280, 720}, {300, 100, 680, 520}, {936, 108, 28, 28}, {300, 100, 680, 44}};

template <class Test>
void on_a_screen(const Test& test) {
  std::thread([&] {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    test();
    (void)shapes::take_texture_requests();
  }).join();
}

TEST(LongPartnerNames, TheWindowsShowWhatTheNamesStartShows) {
  const std::string name = long_name(256 << 10);
  const std::string start = name.substr(0, 2000);
  on_a_screen([&] {
    const auto drawn = [](const auto& draw) {
      shapes::clear_shape_list(shapes::shape_list());
      draw();
      return vertices_of_frame();
    };

    SessionState trade = testing_trade::trading({{&items::knife, 2}});
    const TradeLayout trade_layout{FRAME, {{316, 200, 188, 188}, {616, 200, 188, 188}, 4}, {316, 560, 200, 34},
                                   {540, 560, 120, 34}, 4, 4, {300, 520, 680, 100}};
    const auto draw_trade = [&] { draw_trade_window(trade_layout, trade, {0, 0}); };
    // A frame of either window copies none of the name: each line reads only its start.
    const auto frame_bytes = [&](const auto& draw) {
      shapes::clear_shape_list(shapes::shape_list());
      return testing_alloc::allocations_of(draw).bytes;
    };
    for (const std::string* partner : {&start, &name}) trade.current_trade_offer->name = *partner;
    const std::string long_trade = drawn(draw_trade);
    const std::size_t long_trade_bytes = frame_bytes(draw_trade);
    trade.current_trade_offer->name = start;
    EXPECT_EQ(drawn(draw_trade), long_trade);
    EXPECT_LT(long_trade_bytes, frame_bytes(draw_trade) + (std::size_t{64} << 10));

    SessionState duel = testing_motion::session_with_world();
    duel.phase = session_phase::Playing{};
    DuelWindow& window = duel.duel_window.emplace();
    window.name = start;
    window.their_stake = DuelStake{};
    window.their_stake->worn.assign(8, game::ItemStack{});
    const DuelLayout duel_layout{FRAME, {316, 500, 300, 24}, {316, 560, 200, 34}, {540, 560, 120, 34},
                                 {316, 470, 640, 24}};
    const auto draw_duel = [&] { draw_duel_window(duel_layout, duel, {0, 0}); };
    const std::string short_duel = drawn(draw_duel);
    const std::size_t short_bytes = frame_bytes(draw_duel);
    window.name = name;
    EXPECT_EQ(drawn(draw_duel), short_duel);
    EXPECT_LT(frame_bytes(draw_duel), short_bytes + (std::size_t{64} << 10));
  });
}

}  // namespace
}  // namespace dm::client
