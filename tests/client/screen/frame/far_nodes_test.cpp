// A resource node the server lists no state for is known by its packed
// tile: on levels as large as they come, at rows and columns past 255 and
// at the far corner of the world, the player finds it as beside the
// world's first tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/screen/frame/pointer_layer.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace act = protocol::client_action;
namespace mo = menu_option;

// The player welcomed at `own` on `level`, the sector holding `tree`
// loaded with nothing but grass and the tree, and a pack of an axe and a
// knife.
ScreenRun run_beside_tree(const game::MapLevel& level, Tile own, Tile tree) {
  ScreenRun run;
  run.state = new_session_state();
  protocol::Welcome w;
  w.player = testing_frame::OWN;
  w.view = testing_frame::view_at(100, own);
  w.level = level;
  run.from_server(protocol::ServerEvent{protocol::Box<protocol::Welcome>(std::move(w))});
  game::Sector sector = testing_mirror::empty_sector(
      SectorKey{tree.level, static_cast<std::uint16_t>(tree.x / 64), static_cast<std::uint16_t>(tree.y / 64)});
  sector.nodes.push_back(game::PlacedNode{tree, &game::nodes::tree});
  run.from_server(protocol::SectorData{game::write_sector(sector)});
  run.wait(0.05);
  if (run.state.world) {
    game::Inventory pack(28);
    pack[0] = game::ItemStack{&game::items::bronze_axe, 1};
    pack[1] = game::ItemStack{&game::items::knife, 1};
    run.state.world->pack = std::move(pack);
  }
  return run;
}

// The name and verb of the menu row that gathers, when the menu has one.
std::optional<std::string> gather_row(const ScreenUi& ui) {
  if (!ui.context_menu) return std::nullopt;
  for (const MenuEntry& row : ui.context_menu->rows)
    if (std::holds_alternative<mo::Gather>(row.option))
      return std::string(row.label.verb) + " " + row.label.name.value_or("(no name)");
  return std::nullopt;
}

TEST(FarNodes, ANodeAnywhereOnALevelIsNamedGatheredAndWorkedWithATool) {
  constexpr std::uint16_t FAR_EDGE = 65535 - 4;
  struct Case {
    const char* what;
    game::MapLevel level;
    Tile own, tree;
  };
  const Case cases[] = {
      {"beside the world's first tile", {0, 0, 0, 192, 192}, {10, 10, 0}, {10, 13, 0}},
      {"past row 255", {0, 0, 0, 512, 512}, {100, 297, 0}, {100, 300, 0}},
      {"past column 255", {0, 0, 0, 512, 512}, {297, 100, 0}, {300, 100, 0}},
      {"past both, at the far corner of the world", {3, 1022, 1022, 128, 128},
       {FAR_EDGE, FAR_EDGE - 3, 3}, {FAR_EDGE, FAR_EDGE, 3}},
  };
  const std::string nothing = "Nothing interesting happens.";
  const auto said_nothing = [&](const SessionState& s) {
    return std::count_if(s.log.lines.begin(), s.log.lines.end(), [&](const LogLine& l) { return l.text == nothing; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = run_beside_tree(c.level, c.own, c.tree);
    ASSERT_TRUE(run.state.world) << "the welcome is taken";
    ASSERT_EQ(run.state.world->nodes_by_tile.count(c.tree), 1u) << "the sector is taken";
    const ScreenRun::At on_tree = ScreenRun::on_tile(c.tree);

    // Hovered: its name and what it offers.
    run.frame(on_tree);
    std::vector<std::string> hover;
    for (const TooltipLine& line : hover_text_lines(run.state, c.tree)) hover.push_back(line.text);
    EXPECT_EQ(hover, (std::vector<std::string>{"Tree", "Chop down"}));

    // A click walks there to chop it down.
    EXPECT_EQ(walked_orders(run.click(on_tree)),
              std::vector<protocol::ClientAction>{act::Gather{game::pack_tile(c.tree)}});

    // An axe used on it asks to work it; a knife does not fit it, and says so.
    run.choose(ScreenRun::pack_slot(0), is_option<mo::UseItem>);
    EXPECT_EQ(walked_orders(run.click(on_tree)),
              (std::vector<protocol::ClientAction>{act::UseItemOn{game::pack_tile(c.tree), &game::items::bronze_axe}}));
    const auto before = said_nothing(run.state);
    run.choose(ScreenRun::pack_slot(1), is_option<mo::UseItem>);
    EXPECT_EQ(walked_orders(run.click(on_tree)), std::vector<protocol::ClientAction>{});
    EXPECT_EQ(said_nothing(run.state), before + 1) << "the knife on the tree";

    // Its menu names it.
    run.right_click(on_tree);
    EXPECT_EQ(gather_row(run.ui), std::optional<std::string>("Chop down Tree"));
  }
}

}  // namespace
}  // namespace dm::client
