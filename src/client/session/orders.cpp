#include "client/session/orders.hpp"

#include <type_traits>
#include <utility>
#include <variant>

namespace dm::client {

namespace {

// The list an order's target is looked up in, or no walk.
game::OrderTarget order_target_of(const protocol::ClientAction& order) {
  namespace act = protocol::client_action;
  namespace target = game::order_target;
  return std::visit(
      [](const auto& a) -> game::OrderTarget {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, act::WalkTo>) {
          return target::WalkTo{a.tile};
        } else if constexpr (std::is_same_v<A, act::Gather>) {
          return target::Node{a.node};
        } else if constexpr (std::is_same_v<A, act::UseItemOn>) {
          return target::Node{a.target};
        } else if constexpr (std::is_same_v<A, act::TalkTo> || std::is_same_v<A, act::TradeNpc> ||
                             std::is_same_v<A, act::BankAt> || std::is_same_v<A, act::MarketAt>) {
          return target::Person{a.person};
        } else if constexpr (std::is_same_v<A, act::TakeGround>) {
          return target::GroundItem{a.ground_item};
        } else if constexpr (std::is_same_v<A, act::MakeRecipe>) {
          // Made by hand unless a station is named.
          if (a.station) return target::Station{*a.station};
          return target::NoWalk{};
        } else if constexpr (std::is_same_v<A, act::UseStation>) {
          return target::Station{a.station};
        } else if constexpr (std::is_same_v<A, act::TradeWith> || std::is_same_v<A, act::Follow>) {
          return target::Player{a.player};
        } else if constexpr (std::is_same_v<A, act::Stop> || std::is_same_v<A, act::SetRunning>) {
          return target::NoWalk{};
        } else if constexpr (std::is_same_v<A, act::AttackMonster>) {
          return target::AttackMonster{a.creature};
        } else if constexpr (std::is_same_v<A, act::OpenGrave>) {
          return target::Grave{a.grave};
        } else if constexpr (std::is_same_v<A, act::Pass>) {
          return target::Passage{a.passage};
        } else if constexpr (std::is_same_v<A, act::AttackPlayer>) {
          return target::AttackPlayer{a.player};
        } else {
          static_assert(std::is_same_v<A, act::Survey>, "every order names its target");
          return target::Survey{a.tile};
        }
      },
      order);
}

}  // namespace

std::optional<protocol::ClientMessage> plan_order_path(OrderSession& session, const protocol::ClientAction& order) {
  const game::WorldView* world = session.world();
  if (!world || !session.playing()) return std::nullopt;
  std::optional<game::PlannedOrder> planned =
      game::plan_order_walk(*world, order_target_of(order), session.pawn_moving(world->own_pawn));
  if (!planned) return std::nullopt;

  protocol::client_message::Act act{order, std::move(planned->walk)};
  if (planned->walk_to) act.action = protocol::client_action::WalkTo{*planned->walk_to};
  game::settle_order(session.order_fields(), session, *planned);
  session.act_target_mark(act.action);
  return protocol::ClientMessage{std::move(act)};
}

}  // namespace dm::client
