#include "client/gallery/fight.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/art/world/crossed_swords.hpp"
#include "client/art/world/overlays.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "client/gallery/tile_set.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

constexpr std::array<std::string_view, 10> FIELD_ROWS{
    "..............", "..............", "..............", "..............", "..............",
    "..............", "..............", "..............", "..............", ".............@",
};

constexpr float FIGHT_ROW = 4.35f;
constexpr float SHOT_ROW = 9.12f;

const game::MonsterDef* monster(std::string_view key) { return &sheet_monster(key); }

game::Roamer fighter(std::string_view name, int kind, std::uint8_t pose, float x, float y, float facing,
                     game::Equipment worn) {
  game::Roamer p;
  p.kind = kind == 0 ? game::PersonKind::OwnPlayer : game::PersonKind::OtherPlayer;
  p.name = name;
  p.fight_pose = pose;
  p.x = x;
  p.y = y;
  p.facing = facing;
  p.worn = worn;
  return p;
}

void fade(game::Roamer& p, float tip, float alpha) {
  p.fading = 1;
  p.tip = tip;
  p.alpha = alpha;
}

game::Equipment sword_kit() {
  return dressed({"bronze_sword", "bronze_kiteshield", "bronze_full_helm", "bronze_platebody", "bronze_platelegs"});
}
game::Equipment leather_archer() {
  return dressed({"shortbow", "leather_cowl", "leather_body", "leather_chaps", "leather_vambraces", "leather_boots"});
}

game::SceneCreature fighting_creature(std::string_view key, float x, float y, float facing, float swing) {
  game::SceneCreature c;
  c.monster = monster(key);
  c.x = x;
  c.y = y;
  c.facing = facing;
  c.pose.attack_swing = swing;
  return c;
}

game::SceneCreature fading(std::string_view key, float x, float y, float fall, float alpha, float facing) {
  game::SceneCreature c = fighting_creature(key, x, y, facing, 0.0f);
  c.pose.dying = 1;
  c.pose.fall = fall;
  c.pose.alpha = alpha;
  return c;
}

// Where the grid puts direction i along x.
float close_x(float i) { return i * 0.72f + 0.45f; }
float far_x(float i) { return i * 0.72f + 0.45f + 5.75f; }
float wide_x(float i) { return i * 1.45f + 0.6f; }

struct Fighter {
  float x, y;
  std::optional<std::string_view> creature;
  std::optional<std::uint32_t> damage;
  float health;
};
constexpr std::array<Fighter, 6> FIGHTERS{{
    {5.45f, FIGHT_ROW, "cow", 2, 0.625f},
    {7.9f, FIGHT_ROW, "chicken", 0, 1.0f / 3.0f},
    {10.2f, FIGHT_ROW, std::nullopt, std::nullopt, 0.55f},
    {6.0f, 5.6f, std::nullopt, 12, 0.0f},
    {4.3f, FIGHT_ROW, std::nullopt, std::nullopt, 0.8f},
    {7.0f, FIGHT_ROW, std::nullopt, std::nullopt, 0.3f},
}};

shapes::Colour bytes(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

void draw_fight_marks(const SceneView& view, float y_top, float right, float tile) {
  const float gx = right - 44.5f;
  draw_round_gauge(gx, y_top + 44.5f, 20, 20, bytes(235, 231, 220));
  draw_round_gauge(gx, y_top + 117.5f, 5, 20, bytes(255, 140, 102));
  draw_round_gauge(gx, y_top + 190.5f, 14, 20, bytes(90, 160, 74));

  const std::array<XpMark, 4> badges{{
      {0, 24, 0.7f, 0.6f, 3.0f, 2.0f, -1.0f, 8, LevelledUp::No},
      {1, 9999, 0.7f, 0.6f, 3.0f, 0.4f, -1.0f, 1, LevelledUp::No},
      {2, 3, 0.7f, 0.6f, 3.0f, 2.0f, -1.0f, 0, LevelledUp::Lately},
      {3, 1, 0.7f, 0.6f, 0.08f, 0.08f, -1.0f, 2, LevelledUp::No},
  }};
  for (const XpMark& badge : badges) {
    draw_xp_badge(right + 42.0f, y_top + (static_cast<float>(badge.slot) + 0.6f) * 52.0f, badge);
  }

  const float pulse_y = y_top + 322.4f;
  draw_tile_pulse(right + 42.0f, pulse_y, tile, 1.0f, 2.4f);
  const std::array<SkillMark, 2> marks{{{1.0f, 2.4f, 12, 8}, {1.0f, 2.4f, 200, 0}}};
  draw_skill_marks(right + 42.0f, std::round(pulse_y - 0.66f * tile + 4.0f) - 13.0f - 3.0f - 23.54f, marks);

  draw_world_banner(screen_x(view, 7.3f), screen_y(view, 5.55f) - 0.96f * tile, "3", 1.0f);

  const std::array<std::pair<float, shapes::Colour>, 2> duels{{
      {right - 44.5f, bytes(255, 107, 94)},
      {right - 86.5f, bytes(125, 132, 140)},
  }};
  for (const auto& [x, ring] : duels) {
    const float y = y_top + 247.0f;
    shapes::fill_ring(x, y, 15.75f, 18.25f, ring);
    {
      shapes::ScratchMesh scratch;
      shapes::write_regular_polygon(scratch.mesh(), x, y, 15.75f, 72, 0.0f, bytes(27, 30, 35));
      scratch.push();
    }
    draw_crossed_swords(x, y + 1.0f, 22.0f);
  }
}

}  // namespace

game::Sketch fight_sketch() { return gallery_map(FIELD_ROWS, "the fight's map is valid"); }

std::vector<game::Roamer> fight_people() {
  std::vector<game::Roamer> people;
  people.reserve(25);
  const auto posed = [](game::Roamer p, float swing, float lunge) {
    p.swing = swing;
    p.lunge = lunge;
    return p;
  };
  people.push_back(posed(fighter("Sword", 0, 2, 4.3f, FIGHT_ROW, 0.0f, sword_kit()), 1.0f, 1.0f));
  people.push_back(
      posed(fighter("Fists", 1, 2, 7.0f, FIGHT_ROW, 0.0f, dressed({"iron_full_helm", "iron_platebody"})), 1.0f, 0.0f));
  people.push_back(posed(fighter("Mace", 1, 2, 10.2f, FIGHT_ROW, base::PI / 2.0f,
                                 dressed({"iron_mace", "iron_kiteshield", "iron_full_helm", "iron_platebody",
                                          "iron_platelegs", "iron_gauntlets", "iron_boots"})),
                         0.0f, 0.0f));
  game::Roamer falling = fighter("Falling", 0, game::FIGHT_POSE_NONE, 6.0f, 5.6f, 0.0f, sword_kit());
  fade(falling, 0.5f, 1.0f);
  people.push_back(std::move(falling));
  game::Roamer down =
      fighter("Down", 1, game::FIGHT_POSE_NONE, 8.6f, 5.6f, base::PI, dressed({"iron_full_helm", "iron_platebody"}));
  fade(down, 1.0f, 0.5000002f);
  people.push_back(std::move(down));

  constexpr std::array<std::string_view, 3> ARROWS{"bone_arrows", "bronze_arrows", "iron_arrows"};
  for (std::size_t i = 0; i < COMPASS.size(); ++i) {
    const float fi = static_cast<float>(i);
    game::Roamer archer =
        fighter("", 0, 1, close_x(fi), 7.95f, COMPASS[i].facing,
                i % 2 == 0 ? leather_archer()
                           : dressed({"oak_shortbow", "studded_cowl", "studded_body", "studded_chaps",
                                      "studded_vambraces", "studded_boots"}));
    archer.fight_ammo = &sheet_item(ARROWS[i % 3]);
    archer.bow_draw = 1.0f;
    people.push_back(posed(std::move(archer), 0.55f, 0.0f));
    game::Roamer mage = fighter("", 1, 1, far_x(fi), 7.95f, COMPASS[i].facing, dressed({"apprentice_wand"}));
    mage.cast_reach = 1.0f;
    mage.cast_glow = std::sin(1.7f * fi) * 0.5f + 0.5f;
    people.push_back(posed(std::move(mage), 0.55f, 0.0f));
  }

  people.push_back(posed(fighter("Shot", 0, 0, 0.6f, SHOT_ROW, 0.0f, leather_archer()), 0.55f, 0.0f));
  game::Roamer mage = fighter("Mage", 1, 1, 5.6f, SHOT_ROW, 0.0f, dressed({"apprentice_wand"}));
  mage.cast_reach = 0.8f;
  mage.cast_glow = 0.6f;
  people.push_back(posed(std::move(mage), 0.55f, 0.0f));
  people.push_back(posed(fighter("Knight", 1, 2, 10.3f, SHOT_ROW, 0.0f,
                                 dressed({"iron_sword", "iron_kiteshield", "iron_full_helm", "iron_platebody",
                                          "iron_platelegs", "iron_gauntlets", "iron_boots"})),
                         0.55f, 0.0f));
  game::Roamer rising = fighter("Rising", 1, game::FIGHT_POSE_NONE, 7.3f, 5.55f, base::PI, {});
  fade(rising, 0.777778f, 1.0f);
  people.push_back(std::move(rising));
  return people;
}

std::vector<game::SceneCreature> fight_creatures(float t) {
  std::vector<game::SceneCreature> out;
  out.reserve(100);
  struct GridRow {
    std::string_view key;
    float y;
    std::uint32_t walking;
    float (*x)(float);
  };
  constexpr std::array<GridRow, 10> GRID{{
      {"chicken", -0.05f, 0, close_x},
      {"chicken", 0.75f, 1, close_x},
      {"barmling", -0.05f, 0, far_x},
      {"barmling", 0.75f, 1, far_x},
      {"cow", 1.65f, 0, wide_x},
      {"cow", 2.6f, 1, wide_x},
      {"sheep", 3.45f, 0, close_x},
      {"sheep", 3.45f, 1, far_x},
      {"ironshell_tortoise", 6.95f, 0, close_x},
      {"ironshell_tortoise", 6.95f, 1, far_x},
  }};
  for (const GridRow& row : GRID) {
    for (std::size_t i = 0; i < COMPASS.size(); ++i) {
      const float fi = static_cast<float>(i);
      game::SceneCreature c = fighting_creature(row.key, row.x(fi), row.y, creature_facing(i), 0.0f);
      c.pose.moving = row.walking;
      c.pose.walk_phase = 2.0f * t + 0.13f * fi;
      out.push_back(c);
    }
  }

  out.push_back(fighting_creature("chicken", 0.6f, FIGHT_ROW, 0.0f, 1.0f));
  out.push_back(fighting_creature("cow", 1.9f, FIGHT_ROW, 0.0f, 1.0f));
  out.push_back(fighting_creature("cow", 5.45f, FIGHT_ROW, base::PI, -0.35f));
  out.push_back(fighting_creature("chicken", 7.9f, FIGHT_ROW, base::PI, 1.0f));
  out.push_back(fighting_creature("barmling", 9.05f, FIGHT_ROW, base::PI / 2.0f, 1.0f));
  out.push_back(fighting_creature("ironshell_tortoise", 11.15f, FIGHT_ROW, base::PI, 1.0f));
  out.push_back(fighting_creature("sheep", 12.9f, FIGHT_ROW, base::PI, 1.0f));

  const float sw = 3.0f * base::PI / 4.0f;
  out.push_back(fading("chicken", 0.6f, 5.6f, 0.5f, 1.0f, 0.0f));
  out.push_back(fading("chicken", 1.7f, 5.6f, 1.0f, 0.5000002f, base::PI));
  out.push_back(fading("cow", 3.0f, 5.6f, 0.5f, 1.0f, base::PI / 4.0f));
  out.push_back(fading("cow", 4.4f, 5.6f, 1.0f, 1.0f, base::PI));
  out.push_back(fading("barmling", 12.2f, 5.6f, 0.5f, 1.0f, sw));
  out.push_back(fading("barmling", 13.15f, 5.6f, 1.0f, 1.0f, sw));
  out.push_back(fading("ironshell_tortoise", 12.2f, 6.95f, 0.5f, 1.0f, sw));
  out.push_back(fading("ironshell_tortoise", 13.15f, 6.95f, 1.0f, 1.0f, sw));
  out.push_back(fading("sheep", 1.7f, 6.15f, 0.5f, 1.0f, 0.0f));
  out.push_back(fading("sheep", 3.0f, 6.15f, 1.0f, 1.0f, base::PI));

  out.push_back(fighting_creature("cow", 4.6f, SHOT_ROW, base::PI, 0.0f));
  out.push_back(fighting_creature("ironshell_tortoise", 8.8f, SHOT_ROW, base::PI, 0.0f));
  out.push_back(fighting_creature("barmling", 13.1f, SHOT_ROW, base::PI, 1.0f));
  return out;
}

std::vector<Missile> fight_strikes() {
  const game::ItemDef* scroll = &sheet_item("splinter_scroll");
  return {
      {MissileKind::Arrow, &sheet_item("iron_arrows"), 0.6f, SHOT_ROW, 4.6f, SHOT_ROW, nullptr, monster("cow"), 0.55f},
      {MissileKind::SpellBolt, nullptr, 5.6f, SHOT_ROW, 8.8f, SHOT_ROW, nullptr, monster("ironshell_tortoise"), 0.6f},
      {MissileKind::SpellBolt, scroll, 5.6f, SHOT_ROW, 12.4f, SHOT_ROW, nullptr, nullptr, 0.5f},
      {MissileKind::PuffBall, nullptr, 13.1f, SHOT_ROW, 10.3f, SHOT_ROW, monster("barmling"), nullptr, 0.45f},
      {MissileKind::StoneClod, nullptr, 17.0f, SHOT_ROW, 10.3f, SHOT_ROW, monster("gravelmaw"), nullptr, 0.3f},
  };
}

std::vector<Impact> fight_hits() {
  return {
      {1, nullptr, 8.8f, SHOT_ROW, monster("ironshell_tortoise"), 0.12f},
      {1, &sheet_item("splinter_scroll"), 12.4f, SHOT_ROW, nullptr, 0.15f},
      {2, nullptr, 10.3f, SHOT_ROW, nullptr, 0.18f},
      {4, nullptr, 0.6f, SHOT_ROW, nullptr, 0.2f},
  };
}

std::vector<HitNumber> fight_hit_numbers() {
  std::vector<HitNumber> out;
  for (const Fighter& f : FIGHTERS) {
    if (f.damage) out.push_back({f.x, f.y, f.creature, *f.damage, 0.3f});
  }
  return out;
}

std::vector<HealthBar> fight_health_bars() {
  std::vector<HealthBar> out;
  for (const Fighter& f : FIGHTERS) out.push_back({f.x, f.y, f.creature, f.health});
  return out;
}

void draw_fight_panel(float t, float tile) {
  const float y_top = 9.0f * tile + 60.0f, right = 16.0f + 14.0f * tile;
  draw_sheet_title("Fight", 16.0f, 9.0f * tile + 52.0f, 14.0f * tile, 15);

  // The map never changes: parsed once, not every frame.
  static const game::Sketch field = fight_sketch();
  const game::EmptyTileSource no_walls;
  SceneContents contents;
  contents.people = fight_people();
  contents.lists.creatures = fight_creatures(t);
  contents.lists.tile_marks = {game::Tile{11, 6, 0}};
  contents.lists.hit_numbers = fight_hit_numbers();
  contents.lists.health_bars = fight_health_bars();
  contents.lists.missiles = fight_strikes();
  contents.lists.impacts = fight_hits();
  SceneTarget cow;
  cow.body.kind = TargetBody::MONSTER;
  cow.body.monster = "cow";
  cow.definition = monster("cow");
  cow.x = 0.6f;
  cow.y = 1.65f;
  contents.targets.push_back(std::move(cow));
  contents.map = &field.map;
  contents.tile_source = &no_walls;
  contents.clock = t;
  const SceneView view = centred_gallery_view({16.0f, y_top, 14.0f * tile, 10.0f * tile}, tile, gallery_level(field));
  draw_world_scene(contents, view);
  draw_fight_marks(view, y_top, right, tile);
}

}  // namespace dm::client
