// The map and the conversations panel drawn side by side from the blocks
// their own lay-outs give them.
#include <gtest/gtest.h>

#include "client/art/glyphs.hpp"
#include "client/screen/conversations/draw_conversations.hpp"
#include "client/screen/map/draw_map.hpp"
#include "client/screen/map/map_results.hpp"
#include "client/screen/panel_space.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/social/name.hpp"
#include "game/content/registry.hpp"
#include "gpu/gpu_support.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using shapes::Rect;

// Each block is empty when the state gives that panel no lay-out, so a caller has to test both
// before using them.
struct WindowBlocks {
  std::optional<MapLayout> map;
  std::optional<ConversationsLayout> conversations;
};

// Both panels are laid out in one 1280 by 720 space, the size the test also renders at; changing
// one without the other would shift the sampled pixel.
WindowBlocks lay_out_windows(const SessionState& state) {
  const PanelSpace s = testing_screen::unmoved_panel_space(1280, 720);
  return {lay_out_map(s, state), lay_out_conversations(s, state)};
}

// The parsed name is dereferenced unchecked, so the text must be a valid player name.
PlayerName talker_name(std::string_view text) { return *player_name(text); }

// The map at level 70 with a chosen search result and two conversations,
// drawn on a dark screen.
SessionState windows_map_session() {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  // The loop stops at the first multiple of 25 that reaches level 70, so the test holds no
  // experience figure of its own.
  std::uint32_t xp = 0;
  while (game::skill_level_for_xp(xp) < 70) xp += 25;
  s.world->header.skills.push_back({static_cast<game::Skill>(12), xp});
  s.world->header.own_name = "Me";
  s.map_open = true;
  s.map_layers = 0b0010010;  // people and creatures hidden
  s.map_sketches.search_field.text = "copper";
  s.map_sketches.search_results = std::vector<protocol::SketchEntry>{{1, 0, 3}, {0, 18, 120000}, {1, 1, 1}};
  s.map_sketches.chosen_result = "Furnace";
  Conversations& t = s.conversations;
  t.open.push_back(Conversation{talker_name("Ann"), {}, false, 0});
  t.open.push_back(Conversation{talker_name("Bob"), {}, true, 0});
  // Ann's conversation gets a line with each value of Said's flag and one notice, so the picture
  // shows the three forms.
  t.open[0].messages.push_back(conversation_message::Said{"hello there, fancy a trade?", false});
  t.open[0].messages.push_back(conversation_message::Said{"sure, meet me at the bank", true});
  t.open[0].messages.push_back(conversation_message::Notice{"Ann is now offline."});
  // The shown conversation is picked by name and has to match an open one; Bob's would have no
  // messages to draw.
  t.shown = talker_name("Ann");
  t.panel_open = true;
  s.display_tick = 100;
  return s;
}

TEST(MapAndConversationPanels, DrawnOffscreen) {
  SessionState s = windows_map_session();
  const WindowBlocks layout = lay_out_windows(s);
  ASSERT_TRUE(layout.map && layout.conversations);
  // At scale 1 a layout unit is one pixel, which lets the check below use layout coordinates as
  // pixel positions.
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  update_glyph_atlases(1280, 720);
  std::optional<gpu::CapturedFrame> frame = gpu::testing::render_shapes(1280, 720, [&] {
    update_glyph_atlases(1280, 720);
    draw_map_panel(s, *layout.map, {-10000, -10000});
    draw_conversations_panel(s, *layout.conversations, {-10000, -10000});
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "map_and_conversations.png");
  // The chosen result's row is ringed in gold.
  const Rect box = map_results_box(s, *layout.map)->box;
  // The point is 4.5 right of and 16 below the results box's corner. Strong red and green with
  // weak blue count as gold, and the loose bounds leave room for blended edges.
  const Pixel rim = gpu::testing::pixel_at(*frame, box.x + 4.5f, box.y + 16);
  EXPECT_GT(rim[0], 150);
  EXPECT_GT(rim[1], 120);
  EXPECT_LT(rim[2], 90);
}

}  // namespace
}  // namespace dm::client
