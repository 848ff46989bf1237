/*
 * Turns a figure's state into one HeldPose: where shoulders, hands and held item go, and whether
 * they lie before or behind the body. Nothing is painted here; the caller draws from the returned
 * value. Fighting is settled first and overrides work. Work is then matched from the most specific
 * case to the most general, so the order of the branches matters. A pose returned untouched means
 * that the arms rest.
 */
#include "client/art/pawns/held_poses.hpp"

#include <cmath>

#include "client/art/items/item_art.hpp"
#include "client/art/pawns/work_poses.hpp"

namespace dm::client {
namespace {

using shapes::Point;

bool tagged(const ItemArt* art, ItemArtTag tag) { return art != nullptr && art->tag == tag; }

// Only the recipe's first output is ever shown. A missing recipe or an empty output list gives
// null.
const game::ItemDef* first_output(const game::RecipeDef* recipe) {
  if (recipe == nullptr || recipe->action.outputs.empty()) return nullptr;
  return recipe->action.outputs.front().item;
}

// Towards the target as the screen shows it; screen right when the facing
// gives no direction.
Point aim_of(float c, float s) {
  // The vertical part is flattened to 0.7 before the length is brought back to 1. A facing with c
  // = s = 0.707 becomes about (0.82, 0.57).
  const float x = c, y = 0.7f * s;
  const float m = std::hypot(x, y);
  // Written as a negated test so that NaN fails it as well as zero; an infinite length is caught
  // by the second half.
  if (!(m > 0) || !std::isfinite(m)) return {1, 0};
  return {x / m, y / m};
}

Point unit_or(Point v, Point fallback) {
  const float m = std::hypot(v.x, v.y);
  if (!(m > 0) || !std::isfinite(m)) return fallback;
  return {v.x / m, v.y / m};
}

HeldPose fight_pose(const game::Roamer& figure, float size, float c, float s, Point C) {
  HeldPose out;
  const game::ItemDef* weapon = figure.worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)];
  const ItemArt* art = art_of(weapon);
  // Pose 2 is pose 1 with its ammunition and values cleared.
  const bool cleared = figure.fight_pose == 2;
  const float draw = cleared ? 0 : figure.bow_draw;
  const float reach = cleared ? 0 : figure.cast_reach;
  const float glow = cleared ? 0 : figure.cast_glow;
  const Point aim = aim_of(c, s);

  if (tagged(art, ItemArtTag::Shortbow)) {
    BowDraw& b = out.bow;
    b.aim = aim;
    // Picks the side the shoulders and bow hand lean to. When the aim is nearly vertical its
    // sideways sign would flip at the slightest turn, so the vertical sign decides there: (0.2,
    // 0.98) gives 1.
    b.slant = std::fabs(aim.x) > 0.25f ? (aim.x > 0 ? 1.0f : -1.0f) : (aim.y > 0 ? 1.0f : -1.0f);
    b.shoulder_a = {C.x + 0.13f * size * b.slant, C.y};
    b.shoulder_b = {C.x - 0.13f * size * b.slant, C.y};
    b.bow_hand = {C.x + size * (0.05f * b.slant + 0.28f * aim.x), C.y + size * (0.01f + 0.28f * aim.y)};
    b.draw = draw;
    // The string hand moves back from the bow hand along the aim. At size 48 the distance is 2.4
    // with draw 0 and 15.36 with draw 1.
    const float pull = size * (0.05f + 0.27f * draw);
    b.string_hand = {b.bow_hand.x - pull * aim.x, b.bow_hand.y - pull * aim.y - 0.01f * size * draw};
    b.behind = aim.y < -0.35f;
    b.bow = weapon;
    b.ammo = cleared ? nullptr : figure.fight_ammo;
    b.nocked = figure.fight_pose == 1 || figure.fight_pose == 2;
    out.variant = HeldVariant::BowDraw;
    out.behind = b.behind;
    return out;
  }
  if (tagged(art, ItemArtTag::Wand) || tagged(art, ItemArtTag::Staff)) {
    Cast& k = out.cast;
    const float side = aim.x > 0 ? 1.0f : -1.0f;
    k.shoulder = {C.x + 0.13f * size * side, C.y};
    // As reach goes from 0 to 1 the hand moves out from 0.16 to 0.3 of the size sideways, while
    // its fixed drop of 0.12 below the shoulder turns into a rise of 0.05.
    k.hand = {k.shoulder.x + size * (0.16f + 0.14f * reach) * aim.x,
              k.shoulder.y + size * ((0.16f + 0.12f * reach) * aim.y + 0.12f - 0.17f * reach)};
    // Where the pointing line has no length the hand points along the aim.
    const Point towards = unit_or({aim.x, aim.y - 0.9f + 0.65f * reach}, aim);
    k.focus = {k.hand.x + 0.27f * size * towards.x, k.hand.y + 0.27f * size * towards.y};
    k.behind = aim.y < -0.35f;
    k.item = weapon;
    k.glow = glow;
    out.variant = HeldVariant::Cast;
    out.behind = k.behind;
    return out;
  }
  Wielded& w = out.wielded;
  const float K = figure.swing;
  if (weapon != nullptr) {
    // The arm angle falls from 1.95 at swing 0 to -0.6 at swing 1. Scale and grip must be set
    // after arm_frame, because its result replaces the whole frame.
    const float alpha = 1.95f - 2.55f * K;
    w.frame = arm_frame(alpha, c, s, C, size, 36 * 0.0155f * size);
    w.frame.scale = 0.0122f * size;
    w.frame.grip = grip_offset_of(*weapon);
    w.in_front = arm_in_front(alpha, s);
  } else {
    const float alpha = 2.15f - 2.5f * K;
    w.frame = arm_frame(alpha, c, s, C, size, 14 * 0.0155f * size);
    w.frame.scale = 0.0155f * size;
    w.frame.grip = 18;
    w.in_front = arm_in_front(alpha, s);
  }
  w.item = weapon;
  out.variant = HeldVariant::Wielded;
  out.in_front = w.in_front;
  return out;
}

}  // namespace

HeldPose pawn_held_pose(const game::Roamer& figure, float x, float y, float size, float c, float s, Point A) {
  const Point C{A.x, A.y + 0.05f * size};
  // Any fight pose returns here, so activity and work mode are not looked at while fighting.
  if (figure.fight_pose != game::FIGHT_POSE_NONE) return fight_pose(figure, size, c, s, C);
  HeldPose out;
  if (figure.activity == game::FigureActivity::None || figure.work_mode == 2) return out;
  const float e = figure.work_lean;
  const std::optional<WorkTarget> target = work_target_of(figure.activity_def);
  const StationArtKind* station = target ? std::get_if<StationArtKind>(&*target) : nullptr;
  // A target that is absent or is not a station leaves station null and counts as no fire.
  const bool at_fire =
      station != nullptr && (*station == StationArtKind::Campfire || *station == StationArtKind::Hearth);
  const ItemArt* tool = art_of(figure.held_tool);

  if (figure.work_mode == 0 && tagged(tool, ItemArtTag::Knife)) {
    KnifeWork& k = out.knife;
    const float alpha = 0.8f - 1.05f * e;
    const float ca = std::cos(alpha), sa = std::sin(alpha);
    // The arm's direction on screen, with a positive alpha lifting it. It serves twice, for the
    // hand and for the aim, so both stay on one line.
    const Point qr{ca * c, ca * s - sa};
    k.frame = arm_frame(alpha, c, s, C, size, 0);
    k.frame.hand_a = {C.x + 0.12f * size * qr.x, C.y + 0.12f * size * qr.y};
    k.frame.hand_b = {A.x + size * (0.2f * c + 0.06f * s), A.y + size * (0.15f + 0.1f * s)};
    k.frame.origin = k.frame.hand_a;
    // The aim lies 20.5 picture units beyond the hand. With the grip at 11.5 that is design y -9,
    // the middle of the knife's blade.
    k.frame.aim = {k.frame.origin.x + 20.5f * 0.012f * size * qr.x, k.frame.origin.y + 20.5f * 0.012f * size * qr.y};
    k.frame.scale = 0.012f * size;
    k.frame.grip = 11.5f;
    k.in_front = arm_in_front(alpha, s);
    k.product = first_output(figure.recipe);
    k.knife = figure.held_tool;
    out.variant = HeldVariant::KnifeWork;
    out.in_front = k.in_front;
    return out;
  }
  if (figure.work_mode == 0 && tagged(tool, ItemArtTag::Tool)) {
    if (!target) return out;  // no known target: the arms rest
    ToolWork& t = out.tool;
    const WorkPose pose = work_pose_of(0, figure.held_tool, *target);
    // The target's offset from the figure is scaled by size and added to the ground anchor. One
    // unit to the right at size 48 gives x + 48.
    const float tx = x + (figure.target.x - figure.x) * size, ty = y + (figure.target.y - figure.y) * size;
    const Point work_point = work_hand_offset(*target, tx, ty, x, y, size);
    work_pose_motion(t, pose, c, s, A, work_point, e, size);
    t.fishing = pose == WorkPose::Rod ? 1 : 0;
    t.line_end = work_point;
    t.sag = figure.work_lean;
    t.pull = figure.work_rise;
    t.item = figure.held_tool;
    out.variant = HeldVariant::ToolWork;
    // Read only after work_pose_motion has been handed t to fill in.
    out.in_front = t.in_front;
    return out;
  }
  if (figure.work_mode == 1 && at_fire) {
    Spit& sp = out.spit;
    const float alpha = 0.6f - 0.6f * e;
    sp.frame = arm_frame(alpha, c, s, C, size, 54 * 0.0155f * size);
    sp.frame.scale = 0.0155f * size;
    sp.frame.grip = 18;
    sp.in_front = arm_in_front(alpha, s);
    sp.food = first_output(figure.recipe);
    out.variant = HeldVariant::Spit;
    out.in_front = sp.in_front;
    return out;
  }
  // Takes what the branches above let through: mode 0 with neither knife nor tool, and mode 1 away
  // from a fire.
  if (figure.work_mode == 0 || figure.work_mode == 1) {
    ItemInHands& h = out.hands;
    const float w = (0.07f + 0.21f * e) * size;
    // The shoulders lie across the facing, on opposite sides of C, with the vertical part
    // flattened to 0.35.
    h.shoulder_a = {C.x - 0.15f * size * s, C.y + 0.15f * size * 0.35f * c};
    h.shoulder_b = {C.x + 0.15f * size * s, C.y - 0.15f * size * 0.35f * c};
    h.item_point = {A.x + w * c, A.y + 0.14f * size + 0.55f * w * s};
    const Point side{-0.07f * size * s, 0.035f * size * c};
    h.hand_a = {h.item_point.x + side.x, h.item_point.y + side.y};
    h.hand_b = {h.item_point.x - side.x, h.item_point.y - side.y};
    h.in_front = s > -0.2f;
    // Without a product to show, the hands still take this pose but hold a null item.
    h.item = figure.shows_product == 1 ? first_output(figure.recipe) : nullptr;
    out.variant = HeldVariant::ItemInHands;
    out.in_front = h.in_front;
    return out;
  }
  return out;
}

}  // namespace dm::client
