#pragma once
// The plain records of the client's working copies that the game rules read
// and write. The session state holds them; nothing here knows the session.
#include <array>
#include <cstdint>
#include <span>

#include "game/content/defs.hpp"
#include "game/engine/body.hpp"
#include "game/engine/steps.hpp"
#include "game/monsters.hpp"
#include "game/state/bank.hpp"
#include "game/state/inventory.hpp"
#include "game/state/map.hpp"
#include "game/state/tile_set.hpp"
#include "game/world_event.hpp"

namespace dm::game {

// What the player owns, as the client's working copy.
struct Belongings {
  Inventory pack;
  Bank bank;
  std::array<std::uint32_t, SKILL_COUNT> xp{};  // by Skill value
  Equipment equipment;
};

// The world copy's lists as the order paths read them.
struct PersonPlace {
  std::uint64_t id = 0;
  const Shape* shape = nullptr;
  Tile tile{};
  std::uint8_t rotation = 0;
};
struct StationPlace {
  std::uint64_t id = 0;
  const StationDef* def = nullptr;  // its shape gives width and height
  Tile tile{};
  std::uint8_t rotation = 0;
};
// Passages, graves, ground items and resource nodes: an id and a tile.
struct ThingPlace {
  std::uint64_t id = 0;
  Tile tile{};
};
struct PlayerPlace {
  PlayerId id;
  Tile tile{};
};
struct CreaturePlace {
  std::uint32_t id = 0;
  std::size_t monster = 0;  // index into the checked monster definitions
  BodyState body;
};

// What the order paths read of the world copy. The session's world mirror
// holds the lists; this view only points at them.
struct WorldView {
  const AreaList* ground = nullptr;
  const TileSet* closed = nullptr;
  const Sides* sides = nullptr;
  const WorldLookups* lookups = nullptr;  // decor and resource nodes by tile
  Tile own_tile{};
  std::array<std::uint32_t, 2> own_pawn{};
  std::span<const PersonPlace> people;
  std::span<const StationPlace> stations;
  std::span<const ThingPlace> passages;
  std::span<const PlayerPlace> players;
  std::span<const CreaturePlace> creatures;
  std::span<const ThingPlace> graves;
  std::span<const ThingPlace> ground_items;
  std::span<const ThingPlace> nodes;
  std::span<const Monster> monsters;  // in welcome order
  Equipment worn;

  // Steps, sight and lookups all read this one world copy.
  [[nodiscard]] PathContext path_context() const { return {sides, ground, closed, lookups, lookups}; }
};

// Where the screen marks an order's target.
struct TargetMark {
  enum class Kind : std::uint8_t { None, Tile, Entity } kind = Kind::None;
  Tile tile{};
  std::uint64_t entity = 0;
  friend bool operator==(const TargetMark&, const TargetMark&) = default;
};

// The windows a new order closes; filled in by the input subsystem.
class OrderServices {
 public:
  virtual ~OrderServices() = default;
  // Closes the open trade offer and queues its closing; nothing when none is open.
  virtual void close_trade_window() = 0;
  // Closes the open dialog and the make dialog and flushes the Town Book draft.
  virtual void close_open_dialog() = 0;
};

// What the game screen's input side does for the order paths; filled in by
// the input subsystem.
class InputServices : public OrderServices {
 public:
  // Marks the order's target in the world.
  virtual void act_target_mark(const TargetMark& mark) = 0;
};

// The session-state fields every order changes.
struct OrderFields {
  bool facing_hint_present = false;
  std::array<float, 2> facing_hint{};
  bool pending_order = false;  // a remembered order awaiting the server's answer
  bool follow_up = false;
  std::array<std::uint32_t, 2> follow_up_values{};
  std::uint32_t order_counter = 0;
  bool attack_target_present = false;
  std::uint32_t attack_target = 0;
};

}  // namespace dm::game
