// Things on the ground lie on one level of the world. Where two levels hold
// items at the same x and y, the player on either level sees, is offered and
// is told of only his own level's; after a change of level the list the
// server sent for the old one still holds the old level's items, which stay
// out of sight.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/screen/frame/drawn_frame.hpp"
#include "client/screen/frame/pointer_layer.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace act = protocol::client_action;
namespace mo = menu_option;

// Named apart: the files of a test program may be compiled as one.
namespace ground_levels {

constexpr Tile OWN_TILE{10, 10, 0};
// Two tiles east of the player, on whichever level.
constexpr std::uint16_t PILE_X = 12, PILE_Y = 10;
// The shadow under every item on the ground, one a pile.
constexpr shapes::Colour ITEM_SHADOW{0.0f, 0.0f, 0.0f, 0.28f};

Tile pile(game::Level level) { return Tile{PILE_X, PILE_Y, level}; }
Tile own_on(game::Level level) { return Tile{OWN_TILE.x, OWN_TILE.y, level}; }

protocol::GroundItem lying(std::uint64_t id, const game::ItemDef& item, game::Level level) {
  return protocol::GroundItem{.id = id, .tile = pile(level), .item = &item, .count = 1};
}

// Frames until `done`, a stuck run ending after many.
template <class Done>
bool settle(ScreenRun& run, Done done) {
  for (int i = 0; i < 400 && !done(run.state); ++i) run.wait(0.05);
  return done(run.state);
}

// The player welcomed on `welcomed` with the ground `ground` sent there,
// then, when asked, moved by the server to level `moved_to`, the ground
// list left as it was.
ScreenRun run_with(game::Level welcomed, const std::vector<protocol::GroundItem>& ground,
                   std::optional<game::Level> moved_to) {
  ScreenRun run;
  run.state = new_session_state();
  run.from_server(welcome(100, own_on(welcomed), testing_mirror::level_of(welcomed, 0, 0).level));
  run.from_server(protocol::SectorData{game::write_sector(testing_mirror::empty_sector(SectorKey{welcomed, 0, 0}))});
  run.from_server(protocol::GroundItems{ground});
  run.world_update(101, own_on(welcomed));
  EXPECT_TRUE(settle(run, [&](const SessionState& s) { return s.world && s.world->ground_items.size() == ground.size(); }))
      << "the ground never reaches the mirror";
  if (moved_to) {
    run.from_server(protocol::LevelChange{testing_mirror::level_of(*moved_to, 0, 0).level, false});
    run.from_server(protocol::SectorData{game::write_sector(testing_mirror::empty_sector(SectorKey{*moved_to, 0, 0}))});
    run.world_update(102, own_on(*moved_to));
    EXPECT_TRUE(settle(run, [&](const SessionState& s) {
      return s.world && s.world->current_level.level.level == *moved_to && s.world->header.own_tile.level == *moved_to &&
             s.held_updates.hold == HeldUpdates::Hold::NotHolding;
    })) << "the level change is never shown";
  }
  return run;
}

// The item shadows drawn around the pile's x and y in a frame of the run.
std::vector<DrawnCorner> drawn_at_pile(ScreenRun& run) {
  const FrameGeometry g = run.drawn_frame(1280, 720);
  const SceneView& v = g.scene;
  const float left = v.offset_x + static_cast<float>(PILE_X - v.origin_x) * v.tile_size;
  const float top = v.offset_y + static_cast<float>(PILE_Y - v.origin_y) * v.tile_size;
  // A tile's items spread a little past its edges.
  const float half = v.tile_size / 2;
  return corners_in({left - half, top - half, 2 * v.tile_size, 2 * v.tile_size}, ITEM_SHADOW);
}

// "Verb Name" of each menu row that takes from the ground, in menu order.
std::vector<std::string> take_rows(const ScreenUi& ui) {
  std::vector<std::string> out;
  if (!ui.context_menu) return out;
  for (const MenuEntry& row : ui.context_menu->rows)
    if (std::holds_alternative<mo::TakeGround>(row.option))
      out.push_back(std::string(row.label.verb) + " " + row.label.name.value_or("(no name)"));
  return out;
}

TEST(GroundLevels, OnlyTheShownLevelsItemsAtAnXAndYAreDrawnOfferedAndHovered) {
  namespace items = game::items;
  const std::string knife(items::knife.name), axe(items::iron_axe.name), coins(items::coins.name);
  struct Case {
    const char* what;
    game::Level welcomed;
    std::optional<game::Level> moved_to;
    std::vector<protocol::GroundItem> ground;
    // Of the player's level, as it shows: the menu's rows, newest first, the
    // hover text and what a click on the pile asks: to walk there when
    // nothing of the level lies on it.
    std::vector<std::string> takes;
    std::vector<std::string> hover;
    std::vector<protocol::ClientAction> clicked;
  };
  const Case cases[] = {
      {"on level 0, level 1's axe listed last", 0, std::nullopt,
       {lying(1, items::knife, 0), lying(2, items::iron_axe, 1)},
       {"Take " + knife}, {knife, "Take"}, {act::TakeGround{1}}},
      {"on level 0, level 1's axe listed first", 0, std::nullopt,
       {lying(2, items::iron_axe, 1), lying(1, items::knife, 0)},
       {"Take " + knife}, {knife, "Take"}, {act::TakeGround{1}}},
      {"on level 1, level 0's knife beside its axe", 1, std::nullopt,
       {lying(1, items::knife, 0), lying(2, items::iron_axe, 1)},
       {"Take " + axe}, {axe, "Take"}, {act::TakeGround{2}}},
      {"on level 0, two items of level 1 and none of its own", 0, std::nullopt,
       {lying(2, items::iron_axe, 1), lying(3, items::coins, 1)}, {}, {}, {act::WalkTo{pile(0)}}},
      {"on level 1, two of its own and one of level 0 between them", 1, std::nullopt,
       {lying(2, items::iron_axe, 1), lying(1, items::knife, 0), lying(3, items::coins, 1)},
       {"Take " + coins, "Take " + axe}, {coins, "Take"}, {act::TakeGround{3}}},
      {"moved from level 0 to 1, the list of level 0 kept", 0, 1,
       {lying(1, items::knife, 0), lying(2, items::iron_axe, 1)},
       {"Take " + axe}, {axe, "Take"}, {act::TakeGround{2}}},
      {"moved from level 1 to 0, the list of level 1 kept", 1, 0,
       {lying(1, items::knife, 0), lying(2, items::iron_axe, 1), lying(3, items::coins, 1)},
       {"Take " + knife}, {knife, "Take"}, {act::TakeGround{1}}},
      {"moved from level 0 to 1, only level 0's knife in the list", 0, 1,
       {lying(1, items::knife, 0)}, {}, {}, {act::WalkTo{pile(1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const game::Level shown = c.moved_to.value_or(c.welcomed);
    ScreenRun run = run_with(c.welcomed, c.ground, c.moved_to);
    ASSERT_TRUE(run.state.world);

    // Drawn as the ground of the shown level alone would be.
    std::vector<protocol::GroundItem> own_level;
    for (const protocol::GroundItem& g : c.ground)
      if (g.tile.level == shown) own_level.push_back(g);
    ScreenRun alone = run_with(c.welcomed, own_level, c.moved_to);
    const std::vector<DrawnCorner> drawn = drawn_at_pile(run);
    EXPECT_EQ(drawn, drawn_at_pile(alone));
    EXPECT_EQ(drawn.empty(), c.takes.empty()) << "the shown level's items are drawn";

    const ScreenRun::At on_pile = ScreenRun::on_tile(pile(shown));
    run.frame(on_pile);
    std::vector<std::string> hover;
    for (const TooltipLine& line : hover_text_lines(run.state, pile(shown))) hover.push_back(line.text);
    EXPECT_EQ(hover, c.hover);

    run.right_click(on_pile);
    EXPECT_EQ(take_rows(run.ui), c.takes);
    run.click(ScreenRun::menu_row(is_option<mo::Cancel>));

    EXPECT_EQ(walked_orders(run.click(on_pile)), c.clicked);
  }
}

}  // namespace ground_levels

}  // namespace
}  // namespace dm::client
