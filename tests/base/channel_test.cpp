#include "base/channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dm::base {
namespace {

// The end that goes last holds the last reference to the shared state: it
// must not free the state, and with it the mutex, while it still holds the
// lock. ThreadSanitizer sees the unlock of freed memory; the other
// sanitizers do not.
TEST(Channel, TheLastEndToGoLetsTheStateGoOnlyAfterItsLock) {
  enum class Last { SenderDestroyed, SenderMovedOver, ReceiverDestroyed, ReceiverMovedOver };
  for (const Last last : {Last::SenderDestroyed, Last::SenderMovedOver, Last::ReceiverDestroyed,
                          Last::ReceiverMovedOver}) {
    SCOPED_TRACE(static_cast<int>(last));
    int woken = 0;
    {
      auto [sender, receiver] = make_channel<std::string>();
      receiver.set_waker([&woken] { ++woken; });
      // A value longer than a short string's own buffer, left waiting.
      ASSERT_TRUE(sender.send(std::string(64, 'x')));
      if (last == Last::SenderDestroyed || last == Last::SenderMovedOver) {
        { Receiver<std::string> gone = std::move(receiver); }
        EXPECT_TRUE(sender.receiver_gone());
        EXPECT_FALSE(sender.send("after"));
        if (last == Last::SenderMovedOver) {
          auto [other, other_receiver] = make_channel<std::string>();
          sender = std::move(other);
          EXPECT_TRUE(sender.send("to the other"));
          EXPECT_EQ(other_receiver.try_receive(), "to the other");
        }
      } else {
        { Sender<std::string> gone = std::move(sender); }
        EXPECT_FALSE(receiver.closed()) << "the waiting value is still there";
        EXPECT_EQ(receiver.try_receive(), std::string(64, 'x'));
        EXPECT_TRUE(receiver.closed());
        if (last == Last::ReceiverMovedOver) {
          auto [other_sender, other] = make_channel<std::string>();
          receiver = std::move(other);
          EXPECT_TRUE(other_sender.send("to the other"));
          EXPECT_EQ(receiver.try_receive(), "to the other");
        }
      }
    }
    // The send, and for a receiver that went first none after it; a sender
    // that goes while the waker is set wakes the receiver.
    EXPECT_EQ(woken, last == Last::ReceiverDestroyed || last == Last::ReceiverMovedOver ? 2 : 1);
  }
}

// Each end on a thread of its own, both going at once, again and again:
// whichever is last frees the state after its own unlock, and every value
// sent before the receiver went is taken or dropped whole.
TEST(Channel, EndsGoingOnTwoThreadsAtOnce) {
  constexpr int ROUNDS = 2000;
  for (int round = 0; round < ROUNDS; ++round) {
    auto [sender, receiver] = make_channel<std::vector<int>>();
    std::atomic<bool> go{false};
    std::thread sending([&go, sender = std::move(sender)]() mutable {
      while (!go.load(std::memory_order_acquire)) {}
      for (int i = 0; i < 4; ++i)
        if (!sender.send(std::vector<int>(8, i))) break;
      Sender<std::vector<int>> gone = std::move(sender);
    });
    go.store(true, std::memory_order_release);
    std::optional<std::vector<int>> first = receiver.try_receive();
    if (first) {
      EXPECT_EQ(*first, std::vector<int>(8, 0));
    }
    { Receiver<std::vector<int>> gone = std::move(receiver); }
    sending.join();
  }
}

}  // namespace
}  // namespace dm::base
