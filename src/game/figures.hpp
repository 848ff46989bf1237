#pragma once
// The per-frame records of the people and creatures to draw. The session
// builds them from its mirror each frame (the galleries build their own);
// the scene and the figure and creature art only read them, so they live
// here, below both, as plain data.
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "base/angles.hpp"
#include "game/content/defs.hpp"
#include "game/monsters.hpp"
#include "game/state/inventory.hpp"

namespace dm::game {

// Who a figure is; the figure art picks looks and special figures from it.
enum class PersonKind : std::uint64_t { OwnPlayer = 0, OtherPlayer = 1, Dressed = 2 };

// What a person works at.
enum class FigureActivity : std::uint64_t { Node = 0, Station = 1, None = 2 };

// The node or station being worked; empty when the figure does no work.
using ActivityDef = std::variant<std::monostate, const NodeDef*, const StationDef*>;

// A point in tile units (fractional; whole values are tile centres).
struct FigurePoint {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const FigurePoint&, const FigurePoint&) = default;
};

// The hash of a name that sets a figure's sway.
[[nodiscard]] std::uint32_t name_hash(std::string_view name);

// What the drawing side works out once from a long name (its label's
// measure). The program names the one function that makes it before any
// thread makes names; a name made from then on carries its measure, worked
// out where the name is made: for a name from the server, on the session
// thread as the name arrives, so that no frame measures it.
class NameMeasure {
 public:
  virtual ~NameMeasure() = default;
};
using NameMeasurer = std::unique_ptr<const NameMeasure> (*)(std::string_view name);
void measure_names_with(NameMeasurer measurer);

// A person's name as figures carry it: made once where the name arrives and
// shared by every figure made from it, so that a figure made each frame
// copies no text, and its hash is taken once.
class FigureName {
 public:
  FigureName() = default;
  FigureName(std::string text);
  FigureName(const char* text) : FigureName(std::string(text)) {}
  FigureName(std::string_view text) : FigureName(std::string(text)) {}
  // A name compiled into the program, which lasts as long as it runs: made
  // without a copy or an allocation, known by the same identity each time.
  [[nodiscard]] static FigureName lasting(std::string_view text);

  [[nodiscard]] std::string_view text() const { return shared_ ? std::string_view(shared_->text) : lasting_; }
  operator std::string_view() const { return text(); }
  [[nodiscard]] bool empty() const { return text().empty(); }
  [[nodiscard]] std::size_t size() const { return text().size(); }
  [[nodiscard]] std::uint32_t hash() const { return hash_; }
  // The text's 64-bit FNV-1a hash, taken once where the name is made.
  [[nodiscard]] std::uint64_t fnv1a_hash() const;
  // The same for every copy of one made name; apart for names made apart.
  [[nodiscard]] const void* identity() const { return text().data(); }
  // The drawing side's measure, when a measurer was named before it was made.
  [[nodiscard]] const NameMeasure* measure() const { return shared_ ? shared_->measure.get() : nullptr; }

  friend bool operator==(const FigureName& a, const FigureName& b) {
    return a.identity() == b.identity() || a.text() == b.text();
  }
  template <class Text>
    requires(!std::same_as<Text, FigureName> && std::convertible_to<const Text&, std::string_view>)
  friend bool operator==(const FigureName& a, const Text& b) {
    return a.text() == std::string_view(b);
  }

 private:
  struct Shared {
    std::string text;
    std::uint64_t fnv1a = 0;
    std::unique_ptr<const NameMeasure> measure;
  };
  std::shared_ptr<const Shared> shared_;
  std::string_view lasting_;
  std::uint32_t hash_ = 0;
};

// The fight pose byte: what the arms hold up.
inline constexpr std::uint8_t FIGHT_POSE_NONE = 3;

// One person to draw: players, ordinary people and the special people.
// Fields that do not apply to the figure's kind, activity or pose stay at
// their defaults.
struct Roamer {
  PersonKind kind = PersonKind::OwnPlayer;
  const OutfitDef* outfit = nullptr;  // Dressed people only
  FigureActivity activity = FigureActivity::None;
  ActivityDef activity_def;
  std::uint8_t work_mode = 0;      // 0 the tool decides, 1 hand work, 2 no work pose
  std::uint8_t shows_product = 0;  // 1 while the current swing has not struck yet
  const ItemDef* held_tool = nullptr;
  FigurePoint target;  // the worked tile
  const RecipeDef* recipe = nullptr;
  float work_lean = 0.0f;    // the work swing's arm curve
  float work_rise = 0.0f;    // and its flash
  float work_weight = 0.0f;  // 0..1: how much of the work pose shows
  FigureName name;
  std::optional<std::string> chat;  // said over the head
  std::uint32_t walking = 0;
  float walk_phase = 0.0f;  // tiles walked; one stride per 1.0
  const ItemDef* fight_ammo = nullptr;
  float bow_draw = 0.0f;
  float cast_reach = 0.0f;
  float cast_glow = 0.0f;
  std::uint8_t fight_pose = FIGHT_POSE_NONE;
  float swing = 0.55f;  // the blow's arm curve; 0.55 at rest
  float lunge = 0.0f;   // the blow's flash
  float x = 0.0f;
  float y = 0.0f;
  Equipment worn;
  std::uint32_t fading = 0;  // 1 for a fallen figure: tip and alpha apply
  float tip = 0.0f;          // how far it has fallen, 0..1
  float alpha = 1.0f;
  float facing = base::HALF_PI;  // radians; 0 screen right, pi/2 towards the viewer
  bool cape = false;             // sways with a phase taken from the name
};

// The pose part of a creature record: the walk, the fall of a creature the
// world has taken away, and the blow it strikes.
struct CreaturePose {
  std::uint32_t moving = 0;
  float walk_phase = 0.0f;    // tiles walked along the track; set while moving
  std::uint32_t dying = 0;    // fall and alpha apply only while set
  float fall = 0.0f;          // 0 upright .. 1 fallen
  float alpha = 1.0f;
  float attack_swing = 0.0f;  // 0 with no blow under way
};

inline constexpr std::size_t CREATURE_LINK_LIMIT = 16;

// One creature to draw.
struct SceneCreature {
  CreaturePose pose;
  std::uint32_t has_links = 0;  // 1: links hold the body's link positions
  std::array<FigurePoint, CREATURE_LINK_LIMIT> links{};  // tile units
  std::uint8_t link_count = 0;  // links in use, at most 16
  const MonsterDef* monster = nullptr;
  float x = 0.0f;  // tile units
  float y = 0.0f;
  float facing = base::HALF_PI;  // radians, atan2 on screen: 0 east, pi/2 south
};

}  // namespace dm::game

template <>
struct fmt::formatter<dm::game::FigureName> : fmt::formatter<std::string_view> {
  auto format(const dm::game::FigureName& name, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(name.text(), ctx);
  }
};
