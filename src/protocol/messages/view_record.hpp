#pragma once
// What the player sees: the `View` the session thread keeps, its snapshot
// form, and the `ViewDelta` that moves it one step on.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/content/defs.hpp"
#include "game/engine/body.hpp"
#include "game/figures.hpp"
#include "game/state/inventory.hpp"
#include "game/state/map.hpp"
#include "game/world_event.hpp"
#include "protocol/messages/list_edits.hpp"
#include "protocol/messages/server_records.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

struct SkillXp {
  game::Skill skill{};
  std::uint32_t xp = 0;
  bool operator==(const SkillXp&) const = default;
};

enum class ViewRefKind : std::uint8_t { Tile, KeyA, KeyB, KeyC, KeyD, Id, Player };
inline constexpr std::uint32_t VIEW_REF_KINDS = 7;

// What the player is busy with. Only the field of its kind is meaningful:
// `tile` (Tile), `key` (KeyA..KeyD), `id` (Id) or `player` (Player).
struct ViewRef {
  ViewRefKind kind = ViewRefKind::Tile;
  game::Tile tile{};
  std::uint64_t key = 0;
  std::uint32_t id = 0;
  game::PlayerId player{};
  bool operator==(const ViewRef&) const = default;
};

inline constexpr std::uint32_t WORK_KINDS = 8;

// What a seen player is working at; `countdown` runs down with the ticks.
struct Work {
  std::uint8_t kind = 0;  // below WORK_KINDS
  std::uint8_t detail = 0;
  std::uint8_t countdown = 0;
  const game::RecipeDef* recipe = nullptr;  // none when absent
  bool operator==(const Work&) const = default;
};

// ---- the copy ----

// The names are made as they arrive, on the session thread, and shared by
// every copy of the view from then on: see game::FigureName.
struct ViewPlayer {
  game::PlayerId id{};
  game::FigureName name;
  bool flag = false;
  game::Tile place{};
  std::optional<Work> work;
  game::Equipment worn{};
  std::optional<std::uint8_t> extra;
  bool operator==(const ViewPlayer&) const = default;
};

struct ViewMark {
  std::uint64_t id = 0;
  game::Tile place{};
  std::optional<std::uint64_t> at;  // an absolute tick
  bool operator==(const ViewMark&) const = default;
};

struct ViewMonster {
  std::uint32_t id = 0;
  std::uint16_t kind = 0;
  game::Tile place{};
  std::uint32_t value = 0;
  game::Direction facing{};
  game::Trail trail{};
  bool operator==(const ViewMonster&) const = default;
};

struct ViewWalker {
  std::uint64_t id = 0;
  game::Tile place{};
  game::Direction facing{};
  bool flag = false;
  bool operator==(const ViewWalker&) const = default;
};

struct ViewLabel {
  std::uint64_t id = 0;
  game::Tile place{};
  std::string text;
  bool operator==(const ViewLabel&) const = default;
};

// The session thread's copy of what the player sees, fields in snapshot order.
struct View {
  std::uint64_t tick = 0;
  game::FigureName name;
  game::Tile position{};
  bool flag = false;
  std::vector<SkillXp> xp;
  std::vector<game::Tile> path;  // next tile first
  std::optional<ViewRef> focus;
  std::uint32_t number_a = 0;
  std::uint32_t number_b = 0;
  std::uint32_t number_c = 0;
  std::uint32_t number_d = 0;
  std::vector<ViewPlayer> players;
  std::vector<ViewMark> marks;
  std::vector<ViewMonster> monsters;
  std::vector<ViewWalker> walkers;
  std::vector<ViewLabel> labels;
  bool operator==(const View&) const = default;
};

// ---- the delta ----

// A monster's facing and trail as the delta packs them.
struct PackedTrail {
  game::Direction facing{};
  game::Trail trail{};
  bool operator==(const PackedTrail&) const = default;
};

using XpEdit = EditOf<SkillXp, std::int64_t>;  // a change adds a signed amount

namespace path_change {
struct Walked {
  std::uint64_t n = 0;  // tiles walked off the front
  std::vector<game::Direction> steps;
  bool operator==(const Walked&) const = default;
};
struct Steps {
  std::vector<game::Direction> steps;
  bool operator==(const Steps&) const = default;
};
struct Offsets {
  std::vector<Offset> offsets;
  bool operator==(const Offsets&) const = default;
};
}  // namespace path_change
using PathChange = std::variant<path_change::Walked, path_change::Steps, path_change::Offsets>;

namespace own_change {
struct Move { Offset offset; bool operator==(const Move&) const = default; };
struct SetFlag { bool value = false; bool operator==(const SetFlag&) const = default; };
struct EditXp { std::vector<XpEdit> edits; bool operator==(const EditXp&) const = default; };
struct ChangePath { PathChange change; bool operator==(const ChangePath&) const = default; };
struct SetFocus { std::optional<ViewRef> focus; bool operator==(const SetFocus&) const = default; };
struct SetNumberA { std::uint32_t value = 0; bool operator==(const SetNumberA&) const = default; };
struct AddNumberB { std::uint32_t value = 0; bool operator==(const AddNumberB&) const = default; };
struct AddNumberC { std::uint32_t value = 0; bool operator==(const AddNumberC&) const = default; };
struct SetName { std::string name; bool operator==(const SetName&) const = default; };
struct SetNumberD { std::uint32_t value = 0; bool operator==(const SetNumberD&) const = default; };
struct MoveTo { game::Tile tile{}; bool operator==(const MoveTo&) const = default; };
}  // namespace own_change
using OwnChange =
    std::variant<own_change::Move, own_change::SetFlag, own_change::EditXp, own_change::ChangePath,
                 own_change::SetFocus, own_change::SetNumberA, own_change::AddNumberB,
                 own_change::AddNumberC, own_change::SetName, own_change::SetNumberD,
                 own_change::MoveTo>;

struct SeenPlayer {
  game::PlayerId id{};
  std::string name;
  Offset place;
  std::optional<Work> work;
  game::Equipment worn{};
  std::optional<std::uint8_t> extra;
  bool flag = false;
  bool operator==(const SeenPlayer&) const = default;
};

// A change of a seen player, by kind 0..8. Only the fields the kind carries
// are read: 0 step; 1 place; 2 countdown; 3 work; 4 place, work; 5 place,
// work, worn, extra; 6 extra; 7 place, work, extra; 8 place, work, worn,
// extra, flag.
struct PlayerChange {
  std::uint8_t kind = 0;
  game::Direction step{};
  Offset place;
  std::uint8_t countdown = 0;
  std::optional<Work> work;
  game::Equipment worn{};
  std::optional<std::uint8_t> extra;
  bool flag = false;
  bool operator==(const PlayerChange&) const = default;
};
inline constexpr std::uint32_t PLAYER_CHANGE_KINDS = 9;

struct TimedMark {
  std::uint64_t id = 0;
  Offset place;
  std::optional<std::int64_t> at;  // relative to the view's tick
  bool operator==(const TimedMark&) const = default;
};

struct SeenMonster {
  std::uint32_t id = 0;
  std::uint16_t kind = 0;
  Offset place;
  std::uint32_t value = 0;
  PackedTrail trail;
  bool operator==(const SeenMonster&) const = default;
};

// A change of a seen monster, by kind 0..4: 0 step; 1 move; 2 value; 3 move
// and value; 4 move, facing and trail, and the value when present.
struct MonsterChange {
  std::uint8_t kind = 0;
  game::Direction step{};
  Offset place;
  std::uint32_t value = 0;
  PackedTrail trail;
  std::optional<std::uint32_t> new_value;  // kind 4 only
  bool operator==(const MonsterChange&) const = default;
};
inline constexpr std::uint32_t MONSTER_CHANGE_KINDS = 5;

struct LabelledMark {
  std::uint64_t id = 0;
  Offset place;
  std::string text;
  bool operator==(const LabelledMark&) const = default;
};

// Labels have no change step: the decoder refuses one.
struct NoLabelChange {
  bool operator==(const NoLabelChange&) const = default;
};

struct SeenWalker {
  std::uint64_t id = 0;
  Offset place;
  game::Direction facing{};
  bool flag = false;
  bool operator==(const SeenWalker&) const = default;
};

// A change of a seen walker, by kind 0..3: 0 step and face; 1 facing; 2 flag;
// 3 move, facing and flag.
struct WalkerChange {
  std::uint8_t kind = 0;
  game::Direction facing{};
  bool flag = false;
  Offset place;
  bool operator==(const WalkerChange&) const = default;
};
inline constexpr std::uint32_t WALKER_CHANGE_KINDS = 4;

struct Blow {
  std::uint64_t order = 0;  // events before it << 1, | 1 for a shot
  std::uint64_t striker = 0;
  std::uint64_t struck = 0;
  std::uint64_t amount = 0;
  bool operator==(const Blow&) const = default;
};

using PlayerEdit = EditOf<SeenPlayer, PlayerChange>;
using MarkEdit = EditOf<TimedMark, std::optional<std::int64_t>>;
using MonsterEdit = EditOf<SeenMonster, MonsterChange>;
using LabelEdit = EditOf<LabelledMark, NoLabelChange>;
using WalkerEdit = EditOf<SeenWalker, WalkerChange>;

// One step of the view.
struct ViewDelta {
  std::uint64_t ticks = 0;
  std::vector<OwnChange> own;
  std::vector<PlayerEdit> players;
  std::vector<MarkEdit> marks;
  std::optional<std::vector<MonsterEdit>> monsters;  // absent: unchanged
  std::vector<LabelEdit> labels;
  std::vector<Blow> blows;
  std::vector<WalkerEdit> walkers;
  std::vector<game::WorldEvent> events;
};

// ---- readers ----

// The delta, from just after its message's variant index.
[[nodiscard]] Decoded<ViewDelta> read_view_record(Reader& in);
// The whole view in snapshot form (whole tiles, absolute ticks).
[[nodiscard]] Decoded<View> read_view_snapshot(Reader& in);

[[nodiscard]] Decoded<std::vector<SkillXp>> read_skill_xp_list(Reader& in);
[[nodiscard]] Decoded<game::Direction> read_direction(Reader& in);
[[nodiscard]] Decoded<std::vector<game::Direction>> read_direction_list(Reader& in);
[[nodiscard]] Decoded<std::optional<ViewRef>> read_view_ref(Reader& in);
[[nodiscard]] Decoded<std::optional<Work>> read_work(Reader& in);
[[nodiscard]] Decoded<game::Equipment> read_worn_equipment(Reader& in);
[[nodiscard]] Decoded<PackedTrail> read_packed_trail(Reader& in);

// ---- writers (the server's side of the same forms; tests and tools) ----

[[nodiscard]] Encoded write_view_record(Bytes& out, const ViewDelta& delta);
[[nodiscard]] Encoded write_view_snapshot(Bytes& out, const View& view);
[[nodiscard]] Encoded write_worn_equipment(Bytes& out, const game::Equipment& worn);
void write_packed_trail(Bytes& out, const PackedTrail& trail);

}  // namespace dm::protocol
