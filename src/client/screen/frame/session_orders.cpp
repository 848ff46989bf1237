/*
 * Turns the session's world mirror into the lists and lookups the engine's order code reads, then
 * plans an order's walk or tests a walking goal against them. MirrorWorld is built afresh inside
 * each of the three public functions and lives only for that call. walk_order joins it with the
 * session in StateOrders, through which plan_order_path works. The order fields are edited in a
 * copy and reach the session through keep() only when an act comes back, while the calls that
 * close windows or mark the target go to the session at once.
 */
#include "client/screen/frame/session_orders.hpp"

#include "client/session/motion/trade_offers.hpp"
#include "client/session/motion/world_queries.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/closers.hpp"
#include "client/session/orders.hpp"
#include "game/engine/steps.hpp"
#include "game/world_view.hpp"

namespace dm::client {

namespace {

// Answers tile queries straight from the mirror's maps. It holds a reference, so the mirror must
// outlive it.
class MirrorLookups final : public game::WorldLookups {
 public:
  explicit MirrorLookups(const WorldMirror& mirror) : mirror_(mirror) {}
  std::optional<game::DecorEntry> sector_entry_at_tile(Tile tile) const override {
    auto ref = mirror_.decor_by_tile.find(tile);
    if (ref == mirror_.decor_by_tile.end()) return std::nullopt;
    // The level sits in bits 0 to 15 and two 16-bit coordinates follow above it: 0x000500030001
    // gives level 1, then 3, then 5.
    const std::uint64_t packed = ref->second.sector;
    const SectorKey key{static_cast<game::Level>(packed & 0xffffu), static_cast<std::uint16_t>((packed >> 16) & 0xffffu),
                        static_cast<std::uint16_t>((packed >> 32) & 0xffffu)};
    auto list = mirror_.decor_by_sector.find(key);
    // The tile map and the sector lists are separate, so the index is checked against the list
    // before use; a missing sector or an index past the end reads as no decor.
    if (list == mirror_.decor_by_sector.end() || ref->second.index >= list->second.size()) return std::nullopt;
    const game::PlacedDecor& piece = list->second[ref->second.index];
    return game::DecorEntry{piece.decor, piece.rotation};
  }
  const game::NodeDef* node_at_tile(Tile tile) const override {
    auto node = mirror_.nodes_by_tile.find(tile);
    return node == mirror_.nodes_by_tile.end() ? nullptr : node->second;
  }

 private:
  const WorldMirror& mirror_;
};

// The mirror's lists as the order paths read them, built for one order.
struct MirrorWorld {
  // The lists are filled before the view takes them, so it sees them complete. The view also
  // points into the mirror and at this object's own lookups: the mirror must outlive it, and a
  // copied or moved MirrorWorld would still point at the old lookups.
  explicit MirrorWorld(const WorldMirror& m) : lookups(m) {
    for (const NpcEntry& n : m.npcs)
      people.push_back({n.id, n.look ? &n.look->body : nullptr, unpack_xy(n.tile_xy, n.level), n.rotation});
    for (const StationEntry& s : m.stations) stations.push_back({s.id, s.station, Tile{s.x, s.y, s.level}, s.rotation});
    for (const PassageEntry& p : m.passages) passages.push_back({p.id, p.tile});
    for (const HeaderPlayer& p : m.header.players) players.push_back({p.id, p.tile});
    for (const HeaderMonster& c : m.header.monsters) creatures.push_back({c.id, c.kind, body_place(c)});
    for (const GraveMark& g : m.header.graves) graves.push_back({g.id, g.tile});
    for (const GroundItem& g : m.ground_items) ground_items.push_back({g.id, g.tile});
    // A node is listed only when client::node_at_tile yields one for its tile, since that call
    // supplies the id.
    for (const auto& [tile, def] : m.nodes_by_tile)
      if (auto node = client::node_at_tile(m, tile)) nodes.push_back({node->id, tile});
    view.ground = &m.levels;
    view.closed = &m.blocked_tiles;
    view.sides = &m.sides.grids;
    view.lookups = &lookups;
    // An unknown own tile becomes a default Tile here, so code that must tell the two apart has to
    // ask own_tile itself, as goal_reached_here does.
    view.own_tile = own_tile(m).value_or(Tile{});
    view.own_pawn = {m.own_player.index, m.own_player.generation};
    view.people = people;
    view.stations = stations;
    view.passages = passages;
    view.players = players;
    view.creatures = creatures;
    view.graves = graves;
    view.ground_items = ground_items;
    view.nodes = nodes;
    view.monsters = m.monster_kinds;
    view.worn = m.worn_items;
  }
  MirrorLookups lookups;
  std::vector<game::PersonPlace> people;
  std::vector<game::StationPlace> stations;
  std::vector<game::ThingPlace> passages;
  std::vector<game::PlayerPlace> players;
  std::vector<game::CreaturePlace> creatures;
  std::vector<game::ThingPlace> graves;
  std::vector<game::ThingPlace> ground_items;
  std::vector<game::ThingPlace> nodes;
  game::WorldView view;
};

// Gives plan_order_path its access to the session. Both references must outlive it, and
// pawn_moving dereferences state_.world, so the world must be present before one is built.
class StateOrders final : public OrderSession {
 public:
  StateOrders(SessionState& state, const MirrorWorld& world) : state_(state), world_(world) {
    // Planning continues the session's own count, which keep() then stores back.
    fields_.order_counter = state.fights.orders_sent;
  }
  bool playing() const override { return std::holds_alternative<session_phase::Playing>(state_.phase); }
  const game::WorldView* world() const override { return &world_.view; }
  bool pawn_moving(std::array<std::uint32_t, 2>) const override {
    return pawn_drawn_position(state_, *state_.world, state_.world->own_player).heading.has_value();
  }
  game::OrderFields& order_fields() override { return fields_; }
  void close_trade_window() override { client::close_trade_window(state_); }
  void close_open_dialog() override { client::close_open_dialog(state_); }
  void act_target_mark(const protocol::ClientAction& order) override { client::act_target_mark(state_, order); }

  // What the session keeps of the fields the order changed.
  void keep() {
    state_.fights.orders_sent = fields_.order_counter;
    state_.fights.opponent.reset();
    state_.pending_order_arrival = PendingOrderArrival{};
    // An order without a facing hint leaves the earlier one standing.
    if (fields_.facing_hint_present) state_.own_facing_hint = fields_.facing_hint;
  }

 private:
  SessionState& state_;
  const MirrorWorld& world_;
  game::OrderFields fields_;
};

}  // namespace

std::optional<protocol::ClientMessage> walk_order(SessionState& state, const protocol::ClientAction& order) {
  if (!state.world || !std::holds_alternative<session_phase::Playing>(state.phase)) return std::nullopt;
  const MirrorWorld world(*state.world);
  StateOrders orders(state, world);
  std::optional<protocol::ClientMessage> act = plan_order_path(orders, order);
  // An order that yields no act leaves the counter, the opponent and the pending arrival as they
  // were.
  if (act) orders.keep();
  return act;
}

std::optional<game::PathGoal> target_goal(const SessionState& state, const game::OrderTarget& target) {
  if (!state.world) return std::nullopt;
  const MirrorWorld world(*state.world);
  // Either layer of the optional can be empty; both cases become a plain none, so the double
  // dereference is reached only with a goal.
  std::optional<std::optional<game::PathGoal>> goal = game::order_goal(world.view, target);
  if (!goal || !*goal) return std::nullopt;
  return **goal;
}

bool goal_reached_here(const SessionState& state, const game::PathGoal& goal) {
  if (!state.world) return false;
  // Looked up before the lists are built, so an unknown position answers false without that work.
  const std::optional<Tile> here = own_tile(*state.world);
  if (!here) return false;
  const MirrorWorld world(*state.world);
  return game::goal_reached(goal, world.view.path_context(), *here);
}

}  // namespace dm::client
