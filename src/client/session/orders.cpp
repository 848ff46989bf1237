/*
 * Builds the Act message for an order and updates the session to match. The order is first turned
 * into the kind of target the walk planner understands, then planned against the world copy. Only
 * a successful plan goes on to change the session.
 */
#include "client/session/orders.hpp"

#include <utility>
#include <variant>

#include "base/overloaded.hpp"

namespace dm::client {

namespace {

// The list an order's target is looked up in, or no walk.
game::OrderTarget order_target_of(const protocol::ClientAction& order) {
  namespace act = protocol::client_action;
  namespace target = game::order_target;
  // There is no catch-all case, so a new kind of order stops compiling until it is given a target
  // here.
  return std::visit(
      base::overloaded{
        [](const act::WalkTo& a) -> game::OrderTarget {
          return target::WalkTo{a.tile};
        },
        [](const act::Gather& a) -> game::OrderTarget {
          return target::Node{a.node};
        },
        [](const act::UseItemOn& a) -> game::OrderTarget {
          return target::Node{a.target};
        },
        [](const base::one_of<act::TalkTo, act::TradeNpc, act::BankAt, act::MarketAt> auto& a) -> game::OrderTarget {
          return target::Person{a.person};
        },
        [](const act::TakeGround& a) -> game::OrderTarget {
          return target::GroundItem{a.ground_item};
        },
        [](const act::MakeRecipe& a) -> game::OrderTarget {
          // Made by hand unless a station is named.
          if (a.station) return target::Station{*a.station};
          return target::NoWalk{};
        },
        [](const act::UseStation& a) -> game::OrderTarget {
          return target::Station{a.station};
        },
        [](const base::one_of<act::TradeWith, act::Follow> auto& a) -> game::OrderTarget {
          return target::Player{a.player};
        },
        [](const base::one_of<act::Stop, act::SetRunning> auto&) -> game::OrderTarget {
          return target::NoWalk{};
        },
        [](const act::AttackMonster& a) -> game::OrderTarget {
          return target::AttackMonster{a.creature};
        },
        [](const act::OpenGrave& a) -> game::OrderTarget {
          return target::Grave{a.grave};
        },
        [](const act::Pass& a) -> game::OrderTarget {
          return target::Passage{a.passage};
        },
        [](const act::AttackPlayer& a) -> game::OrderTarget {
          return target::AttackPlayer{a.player};
        },
        [](const act::Survey& a) -> game::OrderTarget {
          return target::Survey{a.tile};
        },
      },
      order);
}

}  // namespace

std::optional<protocol::ClientMessage> plan_order_path(OrderSession& session, const protocol::ClientAction& order) {
  const game::WorldView* world = session.world();
  if (!world || !session.playing()) return std::nullopt;
  // Up to the check below the session is only read, which is why a failed plan can return without
  // undoing anything.
  std::optional<game::PlannedOrder> planned =
      game::plan_order_walk(*world, order_target_of(order), session.pawn_moving(world->own_pawn));
  if (!planned) return std::nullopt;

  // The walk is moved out of planned here; walk_to is still read from it afterwards.
  protocol::client_message::Act act{order, std::move(planned->walk)};
  // When the planner names a tile in walk_to, the order itself is not sent: a TalkTo, for example,
  // goes out as a WalkTo to that tile.
  if (planned->walk_to) act.action = protocol::client_action::WalkTo{*planned->walk_to};
  game::settle_order(session.order_fields(), session, *planned);
  // The mark follows act.action, not order, so a replaced order marks the tile walked to.
  session.act_target_mark(act.action);
  return protocol::ClientMessage{std::move(act)};
}

}  // namespace dm::client
