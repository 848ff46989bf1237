#pragma once
// What the session thread hands the user interface: each link update, boxed,
// and at last why the session ended.
#include <memory>
#include <string>
#include <variant>

#include "protocol/messages/server_event.hpp"

namespace dm::protocol {

struct InboxItem {
  // One server message as applied to the link copies.
  struct Update {
    std::unique_ptr<ServerEvent> update;
  };
  // Why the session ended; always the last item.
  struct Disconnected {
    std::string reason;
  };
  std::variant<Update, Disconnected> value;
};

}  // namespace dm::protocol
