#include "client/gallery/heights.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "client/art/effects/missiles.hpp"
#include "client/art/world/scene.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "client/gallery/tile_set.hpp"

namespace dm::client {
namespace {

constexpr std::array<std::string_view, 13> SLOPE_ROWS{
    "..........", "..........", "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "..........", ".........@",
};

float panel_left(float yard_tile) { return 14.0f * yard_tile + 112.0f; }

game::SceneCreature standing(std::string_view key, float x, float y, float facing) {
  game::SceneCreature c;
  c.monster = &sheet_monster(key);
  c.x = x;
  c.y = y;
  c.facing = facing;
  return c;
}

}  // namespace

game::Sketch heights_sketch() { return gallery_map(SLOPE_ROWS, "the heights' map is valid"); }

std::optional<float> heights_tile(float yard_tile, float width, float height) {
  const float left = panel_left(yard_tile);
  const float tile = std::min(std::floor(std::min((width - 16.0f - left) / 10.0f, (height - 56.0f) / 13.0f)), 48.0f);
  if (!(tile >= 21.0f)) return std::nullopt;
  return tile;
}

game::Roamer heights_person() {
  game::Roamer p;
  p.kind = game::PersonKind::OwnPlayer;
  p.name = "Steel";
  p.fight_pose = 2;
  p.swing = 0.5f;
  p.lunge = 0.0f;
  p.x = 2.4f;
  p.y = 9.35f;
  p.worn = dressed({"steel_sword", "steel_kiteshield", "steel_full_helm", "steel_platebody", "steel_platelegs"});
  p.facing = base::PI;
  return p;
}

std::vector<game::SceneCreature> heights_creatures(float t) {
  struct Kind {
    std::string_view key;
    float standing_y;
    float walking_y;
  };
  constexpr std::array<Kind, 3> KINDS{{{"hollow_warden", 1.15f, 2.7f}, {"cairn", 4.25f, 5.8f},
                                       {"scree_badger", 7.1f, 8.0f}}};
  std::vector<game::SceneCreature> out;
  out.reserve(57);
  for (const Kind& kind : KINDS) {
    for (std::size_t i = 0; i < COMPASS.size(); ++i) {
      const float fi = static_cast<float>(i), x = fi * 1.17f + 0.6f;
      out.push_back(standing(kind.key, x, kind.standing_y, creature_facing(i)));
      game::SceneCreature walker = standing(kind.key, x, kind.walking_y, creature_facing(i));
      walker.pose.moving = 1;
      walker.pose.walk_phase = 2.0f * t + 0.13f * fi;
      out.push_back(walker);
    }
  }
  const std::array<game::SceneCreature, 3> fighters{standing("hollow_warden", 1.2f, 9.35f, 0.0f),
                                                    standing("cairn", 5.0f, 9.35f, base::PI),
                                                    standing("scree_badger", 8.6f, 9.35f, base::PI)};
  for (game::SceneCreature c : fighters) {
    c.pose.attack_swing = 1.0f;
    out.push_back(c);
  }
  constexpr std::array<float, 6> FADING_X{0.75f, 2.15f, 4.05f, 5.45f, 7.35f, 8.75f};
  for (std::size_t k = 0; k < KINDS.size(); ++k) {
    for (std::size_t j = 0; j < 2; ++j) {
      game::SceneCreature c = standing(KINDS[k].key, FADING_X[2 * k + j], 11.6f, j == 0 ? 0.0f : base::PI);
      c.pose.dying = 1;
      c.pose.fall = j == 0 ? 0.5f : 1.0f;
      c.pose.alpha = 1.0f;
      out.push_back(c);
    }
  }
  return out;
}

void draw_heights_panel(float t, float yard_tile, float width, float height) {
  const std::optional<float> tile = heights_tile(yard_tile, width, height);
  if (!tile) return;
  const float left = panel_left(yard_tile);
  draw_sheet_title("Foothills", left, 32.0f, 10.0f * *tile, 15);

  // The map never changes: parsed once, not every frame.
  static const game::Sketch slope = heights_sketch();
  const game::EmptyTileSource no_walls;
  SceneContents contents;
  contents.people.push_back(heights_person());
  contents.lists.creatures = heights_creatures(t);
  contents.lists.missiles.push_back(
      Missile{MissileKind::StoneClod, nullptr, 5.0f, 8.85f, 2.4f, 9.05f, &sheet_monster("cairn"), nullptr, 0.5f});
  contents.map = &slope.map;
  contents.tile_source = &no_walls;
  contents.clock = t;
  draw_world_scene(contents, centred_gallery_view({left, 40.0f, 10.0f * *tile, 13.0f * *tile}, *tile, gallery_level(slope)));
}

}  // namespace dm::client
