#include "client/gallery/pawns.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "base/angles.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/world.hpp"
#include "client/session/station_recipes.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

using base::PI;

game::PersonKind default_look(std::size_t k) {
  return k % 2 == 0 ? game::PersonKind::OwnPlayer : game::PersonKind::OtherPlayer;
}

// A worker one step from its target on side k, facing it, in full work pose.
game::Roamer worker(std::size_t k, game::Tile target) {
  const CompassSide& side = COMPASS_SIDES[k];
  const float tx = target.x, ty = target.y;
  const float x = tx + static_cast<float>(side.dx), y = ty + static_cast<float>(side.dy);
  game::Roamer p = gallery_person(side.name, default_look(k), x, y, std::atan2(ty - y, tx - x));
  p.target = {tx, ty};
  p.work_lean = 1.0f;
  p.work_weight = 1.0f;
  return p;
}

struct BenchWorker {
  std::string_view name;
  float x, y, facing;
  const game::RecipeDef* recipe;
};

const std::array<BenchWorker, 4> BENCH_WORKERS = {{
    {"S", 2, 54, -PI / 2, &game::recipes::fletch_iron_arrows},
    {"W", 5, 53, 0, &game::recipes::string_oak_shortbow},
    {"S", 10, 54, -PI / 2, &game::recipes::stitch_leather_body},
    {"W", 13, 53, 0, &game::recipes::stitch_studded_body},
}};

// The weakest tool of the kind, the one a worker of the gallery holds.
const game::ItemDef* tool_item(const game::ToolKind* kind) {
  return kind == nullptr || kind->tiers.empty() ? nullptr : kind->tiers.front().item;
}

bool covers_one_tile(const game::OutfitDef& outfit) {
  return outfit.body.width() == 1 && outfit.body.height() == 1;
}

}  // namespace

std::vector<game::Roamer> plain_gallery_people(float time) {
  std::vector<game::Roamer> people;
  people.reserve(98);

  for (std::size_t k = 0; k < COMPASS_SIDES.size(); ++k)
    people.push_back(gallery_person(COMPASS_SIDES[k].name, default_look(k), 3 + 1.5f * static_cast<float>(k), 29,
                            COMPASS_SIDES[k].facing));

  game::Roamer walking = gallery_person("Walking", game::PersonKind::OwnPlayer, 6, 30, 0);
  walking.walking = 1;
  walking.walk_phase = 2 * time;
  people.push_back(std::move(walking));
  game::Roamer running = gallery_person("Running", game::PersonKind::OtherPlayer, 9, 30, 3 * PI / 4);
  running.walking = 1;
  running.walk_phase = 4 * time;
  people.push_back(std::move(running));
  game::Roamer bob = gallery_person("Bob", game::PersonKind::OtherPlayer, 15, 29, PI / 2);
  bob.chat = "gl with the copper!";
  people.push_back(std::move(bob));

  const auto npcs = game::npc_defs();
  std::size_t k = 0;
  for (const game::OutfitDef* outfit : game::outfit_defs()) {
    if (!covers_one_tile(*outfit)) continue;
    game::Roamer p = gallery_person(npcs[k % npcs.size()]->name, game::PersonKind::Dressed, 11 + 0.75f * static_cast<float>(k),
                            30, 3 * PI / 4);
    p.outfit = outfit;
    people.push_back(std::move(p));
    ++k;
  }

  for (const WorkNodeRow& row : work_node_rows()) {
    for (std::size_t side = 0; side < COMPASS_SIDES.size(); ++side) {
      game::Roamer p = worker(side, work_node_tile(row, side));
      p.activity = game::FigureActivity::Node;
      p.activity_def = row.node;
      p.held_tool = side % 2 == 0 ? row.first_tool : row.second_tool;
      people.push_back(std::move(p));
    }
  }

  for (const WorkStationRow& row : work_station_rows()) {
    const std::vector<const game::RecipeDef*> recipes = collect_skill_entries(*row.station);
    const game::ItemDef* tool = recipes.empty() ? nullptr : tool_item(recipes.front()->action.tool);
    for (std::size_t side = 0; side < COMPASS_SIDES.size(); ++side) {
      game::Roamer p = worker(side, {static_cast<std::uint16_t>(2 + 2 * side), row.y, 0});
      p.activity = game::FigureActivity::Station;
      p.activity_def = row.station;
      if (!recipes.empty()) p.recipe = recipes[side % recipes.size()];
      if (tool != nullptr) {
        p.held_tool = tool;
      } else {
        p.work_mode = 1;  // hand work
        p.shows_product = static_cast<std::uint8_t>((side / 2) % 2);
      }
      people.push_back(std::move(p));
    }
  }

  const auto benches = archery_benches();
  for (std::size_t b = 0; b < BENCH_WORKERS.size(); ++b) {
    const BenchWorker& w = BENCH_WORKERS[b];
    game::Roamer p = gallery_person(w.name, default_look(b), w.x, w.y, w.facing);
    p.activity = game::FigureActivity::Station;
    p.activity_def = benches[b].station;
    p.recipe = w.recipe;
    p.held_tool = &game::items::knife;
    p.target = {static_cast<float>(benches[b].tile.x), static_cast<float>(benches[b].tile.y)};
    p.work_lean = 1.0f;
    p.work_weight = 1.0f;
    people.push_back(std::move(p));
  }
  return people;
}

}  // namespace dm::client
