#pragma once
// Turns the player's order into the Act request sent for it, with the walk
// the client plans toward the order's target.
#include <array>
#include <cstdint>
#include <optional>

#include "game/engine/orders.hpp"
#include "game/world_view.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// What planning an order reads and changes of the session state. The
// session state implements it; the two windows an order closes come from
// the game screen's input side.
class OrderSession : public game::OrderServices {
 public:
  // Whether the session is in its playing phase.
  [[nodiscard]] virtual bool playing() const = 0;
  // The world copy; none before the first one has arrived.
  [[nodiscard]] virtual const game::WorldView* world() const = 0;
  // The heading flag of the pawn's drawn position: set while it moves along
  // a motion track, clear while it stands.
  [[nodiscard]] virtual bool pawn_moving(std::array<std::uint32_t, 2> pawn) const = 0;
  // The fields every order changes.
  [[nodiscard]] virtual game::OrderFields& order_fields() = 0;
  // Places the screen's mark on the target of the order as it is sent.
  virtual void act_target_mark(const protocol::ClientAction& order) = 0;
};

// The Act for an order: the order, or a walk to the reachable tile nearest
// its goal when no walk reaches it, with its WalkPath (absent for orders
// without a walk). None outside the playing phase, without a world copy, or
// when the target has left the world copy; the session is then untouched.
[[nodiscard]] std::optional<protocol::ClientMessage> plan_order_path(OrderSession& session,
                                                                     const protocol::ClientAction& order);

}  // namespace dm::client
