#include "client/gallery/fauna.hpp"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "client/art/world/scene.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "client/gallery/tile_set.hpp"

namespace dm::client {
namespace {

constexpr std::size_t FAUNA_WIDTH = 28;
constexpr std::size_t FAUNA_HEIGHT = 16;
constexpr float FAUNA_FIGHT_ROW = 11.35f;
constexpr float STRUCK_ROW = 13.05f;
constexpr float IRON_X = 13.0f;

game::SceneCreature creature(std::string_view key, float x, float y, float facing) {
  game::SceneCreature c;
  c.monster = &sheet_monster(key);
  c.x = x;
  c.y = y;
  c.facing = facing;
  return c;
}

game::Roamer iron_person(std::string_view name, float x, float y, float facing) {
  game::Roamer p;
  p.kind = game::PersonKind::OtherPlayer;
  p.name = name;
  p.x = x;
  p.y = y;
  p.facing = facing;
  p.worn = dressed({"iron_sword", "iron_kiteshield", "iron_full_helm", "iron_platebody", "iron_platelegs"});
  return p;
}

}  // namespace

game::Sketch fauna_sketch() {
  const std::string grass(FAUNA_WIDTH, '.');
  const std::string corner = std::string(FAUNA_WIDTH - 1, '.') + "@";
  std::array<std::string_view, FAUNA_HEIGHT> rows;
  rows.fill(grass);
  rows.back() = corner;
  return gallery_map(rows, "the fauna's map is valid");
}

std::vector<game::SceneCreature> fauna_gallery_creatures() {
  struct Row {
    std::string_view key;
    float x;
    float facing;
  };
  constexpr std::array<Row, 6> ROWS{{{"thistlewisp", 11.9f, 0.0f},
                                     {"dungrumbler", 14.25f, base::PI},
                                     {"grumbleback", 1.0f, 0.0f},
                                     {"mossbuck", 5.0f, 0.0f},
                                     {"inkcap", 21.5f, base::PI},
                                     {"loghermit", 25.8f, base::PI}}};
  std::vector<game::SceneCreature> out;
  for (const Row& row : ROWS) {
    game::SceneCreature c = creature(row.key, row.x, FAUNA_FIGHT_ROW, row.facing);
    c.pose.attack_swing = 1.0f;
    out.push_back(c);
  }
  return out;
}

std::vector<game::SceneCreature> fauna_creatures(float t) {
  struct Pair {
    std::string_view a;
    std::string_view b;
    float y;
    float dy;
  };
  constexpr std::array<Pair, 3> PAIRS{{{"grumbleback", "thistlewisp", 0.95f, 1.35f},
                                       {"dungrumbler", "mossbuck", 4.55f, 1.75f},
                                       {"inkcap", "loghermit", 8.0f, 1.45f}}};
  std::vector<game::SceneCreature> out;
  out.reserve(114);
  for (const Pair& pair : PAIRS) {
    for (const auto& [key, left] : {std::pair{pair.a, 0.8f}, std::pair{pair.b, 14.4f}}) {
      for (std::size_t i = 0; i < COMPASS.size(); ++i) {
        const float fi = static_cast<float>(i), x = fi * 1.7f + left;
        out.push_back(creature(key, x, pair.y, creature_facing(i)));
        game::SceneCreature walker = creature(key, x, pair.y + pair.dy, creature_facing(i));
        walker.pose.moving = 1;
        walker.pose.walk_phase = fi * 0.13f + 2.0f * t;
        out.push_back(walker);
      }
    }
  }
  for (const game::SceneCreature& c : fauna_gallery_creatures()) out.push_back(c);
  constexpr std::array<std::string_view, 6> FADING{"grumbleback", "thistlewisp", "dungrumbler",
                                                   "mossbuck",    "inkcap",      "loghermit"};
  for (std::size_t k = 0; k < FADING.size(); ++k) {
    const float fk = static_cast<float>(k);
    for (const auto& [dx, fall, facing] : {std::tuple{1.0f, 0.5f, 0.0f}, std::tuple{2.9f, 1.0f, base::PI}}) {
      game::SceneCreature c = creature(FADING[k], fk * 4.6f + dx, 14.65f, facing);
      c.pose.dying = 1;
      c.pose.fall = fall;
      c.pose.alpha = 1.0f;
      out.push_back(c);
    }
  }
  return out;
}

std::vector<game::Roamer> fauna_people() {
  return {iron_person("Iron", IRON_X, FAUNA_FIGHT_ROW, base::PI), iron_person("Struck", 3.5f, STRUCK_ROW, base::PI),
          iron_person("Struck", 10.5f, STRUCK_ROW, base::PI), iron_person("Struck", 17.5f, STRUCK_ROW, 0.0f),
          iron_person("Struck", 24.5f, STRUCK_ROW, 0.0f)};
}

std::vector<Missile> fauna_strikes() {
  const auto strike = [](MissileKind kind, float from_x, std::string_view key, float progress) {
    return Missile{kind, nullptr, from_x, FAUNA_FIGHT_ROW, IRON_X, FAUNA_FIGHT_ROW, &sheet_monster(key), nullptr, progress};
  };
  return {strike(MissileKind::RumbleWave, 1.0f, "grumbleback", 0.2f),
          strike(MissileKind::Acorn, 5.0f, "mossbuck", 0.5f),
          strike(MissileKind::SporeCloud, 21.5f, "inkcap", 0.45f),
          strike(MissileKind::QuillVolley, 25.8f, "loghermit", 0.2f)};
}

std::vector<Impact> fauna_hits() {
  return {{8, nullptr, 3.5f, STRUCK_ROW, nullptr, 0.12f},
          {5, nullptr, 10.5f, STRUCK_ROW, nullptr, 0.18f},
          {7, nullptr, 17.5f, STRUCK_ROW, nullptr, 0.24f},
          {6, nullptr, 24.5f, STRUCK_ROW, nullptr, 0.3f}};
}

void run_fauna_gallery(float t) {
  clear_gallery_screen();
  const float width = gallery_logical_size().w;
  draw_sheet_title("Fauna", 16.0f, 24.0f, width - 32.0f, 20);

  // The map never changes: parsed once, not every frame.
  static const game::Sketch field = fauna_sketch();
  const game::EmptyTileSource no_walls;
  SceneContents contents;
  contents.lists.missiles = fauna_strikes();
  contents.lists.impacts = fauna_hits();
  contents.people = fauna_people();
  contents.lists.creatures = fauna_creatures(t);
  const game::MapLevel level = gallery_level(field);
  contents.map = &field.map;
  contents.tile_source = &no_walls;
  contents.clock = t;
  draw_world_scene(contents, corner_gallery_view({(width - 1120.0f) / 2.0f, 40.0f, 1120.0f, 640.0f}, 40.0f, level));
}

}  // namespace dm::client
