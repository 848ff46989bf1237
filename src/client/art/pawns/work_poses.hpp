#pragma once
// How a working person holds itself and swings its tool, and what its worn
// items look like: lookups into the item, station and node picture tables
// that draw nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "client/art/pawns/figure_frame.hpp"
#include "client/art/pawns/held.hpp"
#include "client/art/nodes/node_art.hpp"
#include "client/art/nodes/work_pose.hpp"
#include "client/art/stations/station_art_table.hpp"
#include "client/art/pictures.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"

namespace dm::client {

// a + k × d.
inline shapes::Point point_plus(shapes::Point a, float k, shapes::Point d) { return {a.x + k * d.x, a.y + k * d.y}; }

using WorkTarget = std::variant<StationArtKind, NodeArt>;

// Mode 0: the held tool decides; 1: hand work; anything else: the target.
WorkPose work_pose_of(std::uint8_t mode, const game::ItemDef* tool, const WorkTarget& target);

// The station's or node's entry in the picture tables, none when it has none.
std::optional<WorkTarget> work_target_of(const game::ActivityDef& def);

// The pose a figure's work shows, none when it shows no work (no activity,
// mode 2, a fight, or a target without a picture).
std::optional<WorkPose> figure_work_pose(const game::Roamer& figure);

// Where the stroke of a worker at (worker_x, worker_y) lands on the target at
// (target_x, target_y), seen from the worker's side; e is the tile size.
shapes::Point work_hand_offset(const WorkTarget& target, float target_x, float target_y, float worker_x,
                               float worker_y, float e);

// Fills the frame, wetness and side of a tool pose (0..5) at cycle value e.
void work_pose_motion(ToolWork& out, WorkPose pose, float c, float s, shapes::Point body, shapes::Point work_point,
                      float e, float size);

// What a worn head, body or legs item is made of: a garment (hat, robe,
// skirt), leather (the cowls and the leather, studded and gritted bodies), or
// anything else, an empty slot included.
enum class ClothKind : std::uint8_t { Other = 0, Leather = 1, Garment = 2 };

struct WornLooks {
  const game::ItemDef* weapon = nullptr;  // only with a picture
  std::optional<ColourRamp> head, body, legs, hands, feet, off_hand;
  ColourRamp tome{};              // the Shield slot tome's gem ramp
  TomeKind tome_kind = TomeKind::None;
  ClothKind head_kind = ClothKind::Other;
  std::uint8_t head_variant = 0;
  ClothKind body_kind = ClothKind::Other;
  std::uint8_t body_variant = 0;
  ClothKind legs_kind = ClothKind::Other;
  std::uint8_t legs_variant = 0;
};

// Slots in the order weapon, shield, head, body, legs, hands, feet, ammo and
// the ammunition count, which is not read.
void worn_item_looks(WornLooks& out, const game::Equipment& worn);

// The first ramp of a tool, tome, garment, melee weapon or armour picture.
std::optional<ColourRamp> worn_ramp_of(const game::ItemDef& item);

// Design units from the picture's origin to the hand.
float grip_offset_of(const game::ItemDef& item);

// The resting hands: where the weapon hangs and the off-hand thing sits,
// which side of the body each is on and, for a two-handed weapon, the arms
// that hold it.
struct RestArms {
  bool has_weapon = false;
  RestGrip weapon;
  bool weapon_in_front = false;
  bool two_handed = false;
  shapes::Point shoulder_a, shoulder_b;  // two-handed: weapon side first
  shapes::Point hand_a, hand_b;
  bool has_off_hand = false;
  OffHand off_hand;
  bool off_hand_in_front = false;
  bool off_hand_first = false;  // when both are drawn at one step
};

// The resting hands of the two arms after their walk swing, screen-left first.
struct RestHands {
  shapes::Point left, right;
};

void rest_arms_layout(RestArms& out, const WornLooks& looks, const FigureFrame& body, const RestHands& hands,
                      float size);

}  // namespace dm::client
