#pragma once
// One session thread and its two channel ends, for tests and benchmarks that
// run the client's session against the scripted test server.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "base/channel.hpp"
#include "protocol/link/inbox.hpp"
#include "protocol/messages/client_message.hpp"
#include "server/client.hpp"
#include "server/settings.hpp"

namespace dm::test {

struct SessionRun {
  std::optional<base::Sender<protocol::ClientMessage>> requests;
  std::optional<base::Receiver<protocol::InboxItem>> inbox;
  std::thread thread;

  SessionRun(net::ServerSettings settings, std::string name, protocol::SecretText password,
             std::chrono::milliseconds connect_limit = net::SESSION_CONNECT_LIMIT) {
    auto [request_sender, request_receiver] = base::make_channel<protocol::ClientMessage>();
    auto [inbox_sender, inbox_receiver] = base::make_channel<protocol::InboxItem>();
    requests.emplace(std::move(request_sender));
    inbox.emplace(std::move(inbox_receiver));
    thread = std::thread(net::run_session_thread, std::move(settings), std::move(name), std::move(password),
                         std::move(request_receiver), std::move(inbox_sender), connect_limit);
  }
  SessionRun(const SessionRun&) = delete;
  SessionRun& operator=(const SessionRun&) = delete;
  ~SessionRun() {
    requests.reset();
    inbox.reset();
    thread.join();
  }

  // The next inbox item, or none when nothing came within the limit.
  std::optional<protocol::InboxItem> next(std::chrono::milliseconds limit = std::chrono::milliseconds(20'000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (auto item = inbox->try_receive()) return item;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }
};

}  // namespace dm::test
