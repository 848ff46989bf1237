/*
 * Works out what a person's arms and held things do, either at work or at rest. For work,
 * figure_work_pose resolves the activity to a station or node target and picks a pose;
 * work_hand_offset finds the point being worked on, and work_pose_motion turns pose, stroke and
 * point into hand and tool positions. For rest, worn_item_looks gathers colours and cloth kinds
 * from the equipment, and rest_arms_layout reads them to place the weapon and off-hand item. These
 * functions keep no state between calls; the layouts go into structs the caller owns.
 */
#include "client/art/pawns/work_poses.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "client/art/items/item_art.hpp"

namespace dm::client {
namespace {

using shapes::Point;

// Station kind k's default pose in byte k: furnace 6, anvil 2, campfire 7,
// hearth 7, archery bench 8, alchemy table 6, lectern 6, drafting table 6.
constexpr std::uint64_t STATION_POSES = 0x0606060807070206ULL;

constexpr std::size_t slot(game::EquipPart part) { return static_cast<std::size_t>(part); }

// Armour sub-kinds 6 and 7 are the cowls and the leather bodies.
ClothKind cloth_kind(const ItemArt* art) {
  if (art == nullptr) return ClothKind::Other;
  if (art->tag == ItemArtTag::Garment) return ClothKind::Garment;
  if (art->tag == ItemArtTag::Armour && (art->sub_kind == 6 || art->sub_kind == 7)) return ClothKind::Leather;
  return ClothKind::Other;
}

}  // namespace

// Mode 1 means bare hands whatever the tool, crouched at a campfire or hearth. Mode 0 lets the
// held tool decide. Any other mode, or a mode 0 item that isn't drawn as a tool, falls through to
// the target's default pose.
WorkPose work_pose_of(std::uint8_t mode, const game::ItemDef* tool, const WorkTarget& target) {
  const StationArtKind* station = std::get_if<StationArtKind>(&target);
  if (mode == 1) {
    return station != nullptr && (*station == StationArtKind::Campfire || *station == StationArtKind::Hearth)
               ? WorkPose::CrouchedHandWork
               : WorkPose::HandWork;
  }
  if (mode == 0) {
    const ItemArt* art = art_of(tool);
    // A tool's sub-kind is used directly as the pose number, so the two numberings must stay in
    // step.
    if (art != nullptr && art->tag == ItemArtTag::Tool) return static_cast<WorkPose>(art->sub_kind);
  }
  if (station != nullptr) {
    // A kind past the table has no default; hand work stands in for it.
    const auto kind = static_cast<std::uint8_t>(*station);
    // This guard also keeps the shift below 64 bits; kind 8 would shift by 64, which is undefined.
    if (kind > 7) return WorkPose::HandWork;
    // The cast to a byte drops the higher entries: the anvil, kind 1, shifts by 8 and keeps the
    // low byte 0x02.
    return static_cast<WorkPose>(static_cast<std::uint8_t>(STATION_POSES >> (8u * kind)));
  }
  const NodeArt& node = std::get<NodeArt>(target);
  if (const ShoalArt* shoal = std::get_if<ShoalArt>(&node.payload)) return shoal->pose;
  return node.tag() == NodeArtKind::Rock ? WorkPose::PickaxeSwing : WorkPose::AxeChop;
}

// Empty when the activity holds neither a station nor a node, or when its definition has no
// picture; figure_work_pose then reports no pose.
std::optional<WorkTarget> work_target_of(const game::ActivityDef& def) {
  if (const auto* station = std::get_if<const game::StationDef*>(&def)) {
    if (*station != nullptr) {
      if (const auto kind = station_art_kind_of(**station)) return WorkTarget{*kind};
    }
  } else if (const auto* node = std::get_if<const game::NodeDef*>(&def)) {
    if (const NodeArt* art = node_art_of(*node)) return WorkTarget{*art};
  }
  return std::nullopt;
}

std::optional<WorkPose> figure_work_pose(const game::Roamer& figure) {
  // A fight pose takes precedence over work, so the two never compete for the arms.
  if (figure.fight_pose != game::FIGHT_POSE_NONE) return std::nullopt;
  if (figure.activity == game::FigureActivity::None || figure.work_mode == 2) return std::nullopt;
  const std::optional<WorkTarget> target = work_target_of(figure.activity_def);
  if (!target) return std::nullopt;
  return work_pose_of(figure.work_mode, figure.held_tool, *target);
}

// The point lies on the worker's side of the target: (nx, ny) is the unit vector from target to
// worker, a scales the sideways shift and b is the whole vertical shift. At a furnace with e = 48
// and the worker directly to the right, nx = 1 and ny = 0, giving 16.32 across and 2.88 down.
Point work_hand_offset(const WorkTarget& target, float target_x, float target_y, float worker_x, float worker_y,
                       float e) {
  const float dx = worker_x - target_x, dy = worker_y - target_y;
  // At zero distance this is infinite, and 0 × infinity would put NaN into the point; the check
  // below swaps in a zero direction instead.
  const float inv = 1.0f / std::sqrt(dx * dx + dy * dy);
  // A worker on the target itself has no side to work from.
  const bool finite = std::isfinite(inv) && inv > 0;
  const float nx = finite ? dx * inv : 0.0f, ny = finite ? dy * inv : 0.0f;
  float a = 0, b = 0;
  if (const StationArtKind* station = std::get_if<StationArtKind>(&target)) {
    switch (*station) {
      case StationArtKind::Furnace: a = 0.34f, b = e * (0.14f * ny + 0.06f); break;
      // The two terms nearly cancel: at e = 48 they are 9.12 - 12.6, so the point sits 3.48 above
      // the target's anchor.
      case StationArtKind::Anvil: a = 0.1f, b = e * 0.19f - 12.6f * e / 48; break;
      case StationArtKind::Campfire:
      case StationArtKind::Hearth: a = 0.04f, b = -0.02f * e; break;
      case StationArtKind::ArcheryBench:
      case StationArtKind::AlchemyTable:
      case StationArtKind::Lectern:
      case StationArtKind::DraftingTable: a = 0.3f, b = e * (0.2f * ny - 0.08f); break;
    }
  } else {
    const NodeArt& node = std::get<NodeArt>(target);
    switch (node.tag()) {
      case NodeArtKind::Broadleaf:
      case NodeArtKind::Conifer: a = 0.065f * std::get<TreeArt>(node.payload).crown_scale, b = 0.17f * e; break;
      case NodeArtKind::Rock: a = 0.2f, b = e * (0.1f * ny + 0.25f); break;
      case NodeArtKind::Shoal: a = 0.1f, b = e * (0.06f * ny + 0.04f); break;
    }
  }
  return {target_x + e * a * nx, target_y + b};
}

// Here e is the progress of the stroke, not a tile size as in work_hand_offset, and c and s are
// the facing's components. The axe is aimed at the work point; the other poses swing at an angle
// along the facing and ignore the point.
void work_pose_motion(ToolWork& out, WorkPose pose, float c, float s, Point body, Point work_point, float e,
                      float size) {
  const float S = size;
  static constexpr std::array<float, 6> LENGTHS{28, 34, 29.5f, 56, 80, 54};
  const std::size_t i = std::to_underlying(pose);
  // LENGTHS is indexed by the pose's number, so reordering the poses would give tools the wrong
  // lengths. Poses past the sixth use 28.
  const float n = i < LENGTHS.size() ? LENGTHS[i] : 28;
  const Point C{body.x, body.y + 0.05f * S};
  HeldFrame& f = out.frame;
  if (pose == WorkPose::AxeChop) {
    // The axe swings in the picture plane towards the tree.
    const Point B{body.x, body.y + 0.16f * S};
    // The vertical difference is divided by 0.6 because qr squashes it by 0.6 again, so at e = 1
    // the axe points exactly at the work point. Earlier in the stroke it is turned away, by 2.2
    // radians at e = 0 and 1.1 at e = 0.5.
    const float theta = std::atan2((work_point.y - B.y) / 0.6f, work_point.x - B.x) + (1 - e) * 2.2f;
    const Point qr{std::cos(theta), 0.6f * std::sin(theta)};
    // arm_frame has to come first: the lines below overwrite its hands, origin and aim with points
    // along the axe's own direction.
    f = arm_frame(0, c, s, C, S, 0);
    f.hand_a = point_plus(B, 0.19f * S, qr);
    f.hand_b = point_plus(B, 0.12f * S, qr);
    f.origin = point_plus(B, 0.09f * S, qr);
    f.aim = point_plus(f.origin, n * 0.0155f * S, qr);
    // The squash shortens the axe as it turns upright: m is 1 when it lies level and 0.6 when
    // vertical. The drawn length takes m as its stretch, while the axis is brought back to unit
    // length.
    const float m = std::hypot(qr.x, qr.y);
    f.stretch_u = m;
    f.axis = m > 0.001f ? Point{qr.x / m, qr.y / m} : Point{0, -1};
    f.stretch_v = 1;
    f.mirror = 1;
    // With y growing downwards, a negative sine points up the screen, so the axe passes behind the
    // body once it is raised far enough.
    out.in_front = std::sin(theta) > -0.25f;
  } else {
    float alpha = 0;
    switch (pose) {
      // Positive angles lift the tool. The pickaxe falls from 1.95 to -0.6 over the stroke,
      // whereas the rod rises from 0.1 to 1.0.
      case WorkPose::PickaxeSwing: alpha = 1.95f - 2.55f * e; break;
      case WorkPose::HammerStrike: alpha = 1.45f - 1.4f * e; break;
      case WorkPose::NetCast: alpha = 1.05f - 1.33f * e; break;
      case WorkPose::Rod: alpha = 0.1f + 0.9f * e; break;
      case WorkPose::Roasting: alpha = 0.6f - 0.6f * e; break;
      case WorkPose::AxeChop: case WorkPose::HandWork: case WorkPose::CrouchedHandWork:
      case WorkPose::BenchWork: break;
    }
    f = arm_frame(alpha, c, s, C, S, n * 0.0155f * S);
    out.in_front = arm_in_front(alpha, s);
    if (pose == WorkPose::HammerStrike) {
      // The other hand holds the work low in front of the body.
      const float ca = std::cos(alpha), sa = std::sin(alpha);
      // This projects a direction raised by alpha onto the screen: the level part follows the
      // facing and the raised part is subtracted from y. Facing right at e = 0, alpha is 1.45 and
      // the hand is almost straight above C.
      f.hand_a = point_plus(C, 0.12f * S, {ca * c, ca * s - sa});
      f.hand_b = {body.x + S * (0.2f * c + 0.06f * s), body.y + S * (0.15f + 0.1f * s)};
    }
  }
  f.scale = 0.0155f * S;
  f.grip = 18;
  // The net gets wet only once its angle drops below zero, at about e = 0.79. At e = 0.9 the angle
  // is -0.147 and wet is 0.588; from an angle of -0.25 down it stays at 1.
  out.wet = pose == WorkPose::NetCast ? std::min(std::max(-4 * (1.05f - 1.33f * e), 0.0f), 1.0f) : 0.0f;
}

// A tome yields only the first ramp of its pair here; worn_item_looks takes the second for the
// gem. Items whose art carries no ramp give nothing.
std::optional<ColourRamp> worn_ramp_of(const game::ItemDef& item) {
  const ItemArt* art = item_art_of(item);
  if (art == nullptr) return std::nullopt;
  switch (art->tag) {
    case ItemArtTag::Tool:
    case ItemArtTag::Garment:
    case ItemArtTag::MeleeWeapon:
    case ItemArtTag::Armour:
      if (const auto* ramp = std::get_if<ColourRamp>(&art->payload)) return *ramp;
      return std::nullopt;
    case ItemArtTag::Tome:
      if (const auto* pair = std::get_if<RampPair>(&art->payload)) return pair->first;
      return std::nullopt;
    case ItemArtTag::Logs: case ItemArtTag::Ore: case ItemArtTag::Bar: case ItemArtTag::Compass:
    case ItemArtTag::Chart: case ItemArtTag::Coins: case ItemArtTag::Fish: case ItemArtTag::Shrimp:
    case ItemArtTag::CookedSalmon: case ItemArtTag::Bones: case ItemArtTag::Feather: case ItemArtTag::Chicken:
    case ItemArtTag::Meat: case ItemArtTag::Cowhide: case ItemArtTag::BadgerHide: case ItemArtTag::Barm:
    case ItemArtTag::FirstPint: case ItemArtTag::Knife: case ItemArtTag::ArrowShafts:
    case ItemArtTag::Arrowheads: case ItemArtTag::Sinew: case ItemArtTag::Arrows: case ItemArtTag::Shortbow:
    case ItemArtTag::Wand: case ItemArtTag::Staff: case ItemArtTag::SpellScroll: case ItemArtTag::ReturnScroll:
    case ItemArtTag::Shard: case ItemArtTag::Wool: case ItemArtTag::Parchment: case ItemArtTag::GalleryKey:
    case ItemArtTag::CaseFile: case ItemArtTag::PageFive: case ItemArtTag::StampedGravel:
    case ItemArtTag::NoiseNotice: case ItemArtTag::FirstPebble: case ItemArtTag::WatcherBead:
    case ItemArtTag::UndatedStone: case ItemArtTag::SigilRubbing: case ItemArtTag::CreatureDrop: break;
  }
  return std::nullopt;
}

void worn_item_looks(WornLooks& out, const game::Equipment& worn) {
  // Clearing first keeps a reused struct from showing items that have since been taken off.
  out = WornLooks{};
  const auto ramp = [&](game::EquipPart part) -> std::optional<ColourRamp> {
    const game::ItemDef* item = worn.worn[slot(part)];
    return item != nullptr ? worn_ramp_of(*item) : std::nullopt;
  };
  const auto kind = [&](game::EquipPart part, ClothKind& k, std::uint8_t& variant) {
    const ItemArt* art = art_of(worn.worn[slot(part)]);
    k = cloth_kind(art);
    variant = art != nullptr ? art->variant : 0;
  };
  const game::ItemDef* weapon = worn.worn[slot(game::EquipPart::Weapon)];
  // A weapon without art is left out, so rest_arms_layout treats the figure as unarmed.
  if (art_of(weapon) != nullptr) out.weapon = weapon;
  out.head = ramp(game::EquipPart::Head);
  out.body = ramp(game::EquipPart::Body);
  out.legs = ramp(game::EquipPart::Legs);
  out.hands = ramp(game::EquipPart::Hands);
  out.feet = ramp(game::EquipPart::Feet);
  out.off_hand = ramp(game::EquipPart::Shield);
  const ItemArt* shield = art_of(worn.worn[slot(game::EquipPart::Shield)]);
  if (shield != nullptr && shield->tag == ItemArtTag::Tome) {
    if (const auto* pair = std::get_if<RampPair>(&shield->payload)) out.tome = pair->second;
    out.tome_kind = static_cast<TomeKind>(shield->sub_kind);
  }
  kind(game::EquipPart::Head, out.head_kind, out.head_variant);
  kind(game::EquipPart::Body, out.body_kind, out.body_variant);
  kind(game::EquipPart::Legs, out.legs_kind, out.legs_variant);
}

// Items without art, and tags with no grip of their own, share the fallback of 12.
float grip_offset_of(const game::ItemDef& item) {
  const ItemArt* art = item_art_of(item);
  if (art == nullptr) return 12;
  switch (art->tag) {
    case ItemArtTag::Shortbow: return 0;
    case ItemArtTag::Wand: return 13;
    case ItemArtTag::Staff: return 10;
    case ItemArtTag::MeleeWeapon:
      switch (art->sub_kind) {
        case 0: return 8.4f;
        case 1: return 9.6f;
        default: return 12.8f;
      }
    case ItemArtTag::Logs: case ItemArtTag::Ore: case ItemArtTag::Bar: case ItemArtTag::Tool:
    case ItemArtTag::Compass: case ItemArtTag::Chart: case ItemArtTag::Coins: case ItemArtTag::Fish:
    case ItemArtTag::Shrimp: case ItemArtTag::CookedSalmon: case ItemArtTag::Bones: case ItemArtTag::Feather:
    case ItemArtTag::Chicken: case ItemArtTag::Meat: case ItemArtTag::Cowhide: case ItemArtTag::BadgerHide:
    case ItemArtTag::Barm: case ItemArtTag::FirstPint: case ItemArtTag::Knife: case ItemArtTag::ArrowShafts:
    case ItemArtTag::Arrowheads: case ItemArtTag::Sinew: case ItemArtTag::Arrows: case ItemArtTag::Tome:
    case ItemArtTag::SpellScroll: case ItemArtTag::ReturnScroll: case ItemArtTag::Shard: case ItemArtTag::Wool:
    case ItemArtTag::Parchment: case ItemArtTag::Garment: case ItemArtTag::Armour: case ItemArtTag::GalleryKey:
    case ItemArtTag::CaseFile: case ItemArtTag::PageFive: case ItemArtTag::StampedGravel:
    case ItemArtTag::NoiseNotice: case ItemArtTag::FirstPebble: case ItemArtTag::WatcherBead:
    case ItemArtTag::UndatedStone: case ItemArtTag::SigilRubbing: case ItemArtTag::CreatureDrop: break;
  }
  return 12;
}

void rest_arms_layout(RestArms& out, const WornLooks& looks, const FigureFrame& body, const RestHands& hands,
                      float size) {
  out = RestArms{};
  const float c = body.c, s = body.s, w = body.walk;
  const Point A = body.body;
  const Point C{A.x, A.y + 0.05f * size};
  const bool back = body.view == PawnView::Back;
  const bool side = body.view == PawnView::Side;
  // sigma is the screen side of the weapon hand: +1 is right, -1 is left. Seen from behind it is
  // right and from the front left; from the side it follows the facing, with c = 0 counting as
  // left.
  const float sigma = back || (side && c > 0) ? 1.0f : -1.0f;
  const Point weapon_hand = sigma < 0 ? hands.left : hands.right;

  if (looks.weapon != nullptr) {
    const ItemArt* art = item_art_of(*looks.weapon);
    const bool bow_or_staff =
        art != nullptr && (art->tag == ItemArtTag::Shortbow || art->tag == ItemArtTag::Staff);
    const bool two_handed = looks.weapon->equip != nullptr && looks.weapon->equip->two_handed;
    out.has_weapon = true;
    out.weapon.weapon = looks.weapon;
    // Tested before two_handed, so a bow or staff hangs from one hand even if its equipment entry
    // is marked two-handed.
    if (bow_or_staff) {
      out.weapon = {weapon_hand, looks.weapon, 0.12f * sigma + 0.06f * w};
      out.weapon_in_front = c >= -0.1f;
    } else if (two_handed) {
      const Point G{A.x + size * (0.1f * sigma + 0.04f * c), A.y + 0.21f * size};
      const float theta = 0.3f * sigma + 0.06f * w;
      // Half the gap between the hands along the shaft: at size 48 it is about 2.1, so they sit
      // about 4.2 apart around G.
      const float k = 0.0122f * 3.6f * size;
      const Point along{-std::sin(theta), std::cos(theta)};
      out.weapon = {G, looks.weapon, theta};
      // The threshold is -sin(π/8), so the weapon goes behind the body only when the facing points
      // more than 22.5 degrees up the screen.
      out.weapon_in_front = s >= -0.38268343f;
      out.two_handed = true;
      out.hand_a = point_plus(G, -k, along);
      out.hand_b = point_plus(G, k, along);
      const Point left_shoulder{C.x - 0.15f * size, C.y}, right_shoulder{C.x + 0.15f * size, C.y};
      // The upper hand, hand_a, is paired with the shoulder on the weapon's side, so swapping only
      // one of the two pairs would cross the arms.
      out.shoulder_a = sigma < 0 ? left_shoulder : right_shoulder;
      out.shoulder_b = sigma < 0 ? right_shoulder : left_shoulder;
    } else {
      out.weapon = {weapon_hand, looks.weapon, 0.38f * sigma + 0.14f * w};
      out.weapon_in_front = c >= -0.1f;
    }
  }

  if (looks.off_hand) {
    // The off-hand item takes the side opposite the weapon, even when no weapon is worn.
    const float so = -sigma;
    // The arm on that side swings by -E on the left, +E on the right.
    const float ex = 0.036f * size * w * c, ey = 0.036f * size * w * s;
    OffHand& off = out.off_hand;
    off.ramp = *looks.off_hand;
    off.gem = looks.tome;
    off.tome_kind = looks.tome_kind;
    // The side view draws the item closer in: at size 48 its offset before the swing is 3.84
    // rather than 7.44.
    off.place = {A.x + so * (side ? 0.08f : 0.155f) * size + so * ex, A.y + 0.17f * size + so * ey};
    off.tilt = -0.06f * so;
    off.face = !back;
    out.has_off_hand = true;
    // This mirrors the c >= -0.1 test of one-handed weapons: facing right puts the weapon in front
    // and this item behind, facing left the reverse, and between -0.1 and 0.1 both are in front.
    out.off_hand_in_front = c <= 0.1f;
  }
  out.off_hand_first = body.turn > 0;
}

}  // namespace dm::client
