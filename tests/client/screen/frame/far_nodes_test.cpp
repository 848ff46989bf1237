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

// The player welcomed at `own` on `level`, the sector holding the nodes
// loaded with nothing but grass and them (all in one sector), and a pack of
// an axe, a knife and a pickaxe.
ScreenRun run_beside_nodes(const game::MapLevel& level, Tile own, const std::vector<game::PlacedNode>& nodes) {
  ScreenRun run;
  run.state = new_session_state();
  run.from_server(welcome(100, own, level));
  const Tile first = nodes.front().tile;
  game::Sector sector = testing_mirror::empty_sector(
      SectorKey{first.level, static_cast<std::uint16_t>(first.x / 64), static_cast<std::uint16_t>(first.y / 64)});
  sector.nodes = nodes;
  run.from_server(protocol::SectorData{game::write_sector(sector)});
  run.wait(0.05);
  if (run.state.world) {
    game::Inventory pack(28);
    pack[0] = game::ItemStack{&game::items::bronze_axe, 1};
    pack[1] = game::ItemStack{&game::items::knife, 1};
    pack[2] = game::ItemStack{&game::items::bronze_pickaxe, 1};
    run.state.world->pack = std::move(pack);
  }
  return run;
}

ScreenRun run_beside_tree(const game::MapLevel& level, Tile own, Tile tree) {
  return run_beside_nodes(level, own, {game::PlacedNode{tree, &game::nodes::tree}});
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

// Named apart: the files of a test program may be compiled as one.
namespace two_nodes {

constexpr Tile TREE{10, 13, 0};
constexpr Tile ROCK{13, 10, 0};
// An id no tile packs to.
constexpr std::uint64_t NO_TILE = (std::uint64_t{1} << 48) | 7;

// The header lists `states` (each a reference and the tile of its node),
// and the mirror's node states are gathered from it as a world update does.
void know_nodes_by(WorldMirror& world, const std::vector<std::pair<std::uint64_t, Tile>>& states) {
  world.header.node_states.clear();
  for (const auto& [reference, tile] : states) world.header.node_states.push_back(NodeStateItem{{}, reference, tile});
  auto collected = collect_node_states(world);
  ASSERT_TRUE(collected);
  world.node_states = std::move(*collected);
}

// A tree and a rock beside the player, known by `states`.
ScreenRun run_beside_tree_and_rock(const std::vector<std::pair<std::uint64_t, Tile>>& states) {
  ScreenRun run = run_beside_nodes({0, 0, 0, 192, 192}, Tile{10, 10, 0},
                                   {game::PlacedNode{TREE, &game::nodes::tree},
                                    game::PlacedNode{ROCK, &game::nodes::copper_rock}});
  if (run.state.world) know_nodes_by(*run.state.world, states);
  return run;
}

// A node is named, offered and gathered by its own id: its state's
// reference when the header lists one, else its packed tile, even where
// that id is the packed tile of the other node.
TEST(FarNodes, EachOfTwoNodesIsNamedAndGatheredByItsOwnId) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint64_t, Tile>> states;
    std::uint64_t tree_id, rock_id;
  };
  const std::uint64_t at_tree = game::pack_tile(TREE), at_rock = game::pack_tile(ROCK);
  const Case cases[] = {
      {"both known by their tiles", {}, at_tree, at_rock},
      {"each known by the other's tile", {{at_rock, TREE}, {at_tree, ROCK}}, at_rock, at_tree},
      {"the tree by an id no tile packs to", {{NO_TILE, TREE}}, NO_TILE, at_rock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = run_beside_tree_and_rock(c.states);
    ASSERT_TRUE(run.state.world);
    ASSERT_EQ(run.state.world->node_states.size(), c.states.size());
    const struct {
      Tile tile;
      const game::NodeDef& node;
      std::uint64_t id;
    } nodes[] = {{TREE, game::nodes::tree, c.tree_id}, {ROCK, game::nodes::copper_rock, c.rock_id}};
    for (const auto& n : nodes) {
      SCOPED_TRACE(n.node.name);
      const ScreenRun::At on_node = ScreenRun::on_tile(n.tile);
      run.frame(on_node);
      std::vector<std::string> hover;
      for (const TooltipLine& line : hover_text_lines(run.state, n.tile)) hover.push_back(line.text);
      EXPECT_EQ(hover, (std::vector<std::string>{std::string(n.node.name), std::string(n.node.verb)}));
      EXPECT_EQ(walked_orders(run.click(on_node)), std::vector<protocol::ClientAction>{act::Gather{n.id}});
      run.right_click(on_node);
      EXPECT_EQ(gather_row(run.ui), std::string(n.node.verb) + " " + std::string(n.node.name));
      run.click(ScreenRun::menu_row(is_option<mo::Cancel>));
    }
  }
}

// A menu opened on the tree while it was known by its tile, chosen once the
// header knows it by another id: the tile's id names no node any more, so
// nothing is asked for, nor is the refused order of that id the tree's.
TEST(FarNodes, ANodeKnownByAnotherIdIsNotTheNodeOfItsTile) {
  const std::uint64_t at_tree = game::pack_tile(TREE);
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint64_t, Tile>> states;  // once the menu is open
    std::vector<protocol::ClientAction> asked;
  };
  const Case cases[] = {
      {"still known by its tile", {}, {act::Gather{at_tree}}},
      {"the tree now known by an id no tile packs to", {{NO_TILE, TREE}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = run_beside_tree_and_rock({});
    ASSERT_TRUE(run.state.world);
    run.right_click(ScreenRun::on_tile(TREE));
    ASSERT_EQ(gather_row(run.ui), std::optional<std::string>("Chop down Tree"));
    know_nodes_by(*run.state.world, c.states);
    EXPECT_EQ(walked_orders(run.click(ScreenRun::menu_row(is_option<mo::Gather>))), c.asked);

    run.from_server(protocol::ServerEvent{
        protocol::ActionRefused{act::Gather{at_tree}, game::Refusal(game::RefusalKind::Depleted)}});
    run.wait(0.05);
    ASSERT_FALSE(run.state.log.lines.empty());
    EXPECT_EQ(run.state.log.lines.back().text, c.asked.empty() ? "Can't gather Resource: resource is depleted"
                                                              : "Can't gather Tree: resource is depleted");
  }
}

}  // namespace two_nodes

}  // namespace
}  // namespace dm::client
