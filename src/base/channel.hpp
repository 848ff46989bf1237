#pragma once
// A channel between two threads (the network threads and the user-interface
// thread talk through these): unbounded, one sender and one receiver, each
// end learning when the other has gone. A receiver on an asio thread can be
// woken by a waker that the channel calls (under its lock) whenever a value
// arrives or the sender goes.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace dm::base {

template <class T>
class Sender;
template <class T>
class Receiver;

namespace detail {

template <class T>
struct ChannelState {
  std::mutex mutex;
  std::deque<T> items;
  bool sender_gone = false;
  bool receiver_gone = false;
  std::function<void()> waker;
};

}  // namespace detail

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel();

template <class T>
class Sender {
 public:
  Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
  Sender& operator=(Sender&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;
  ~Sender() { release(); }

  // False (and the value dropped) when the receiving end has gone.
  bool send(T value) {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    if (state_->receiver_gone) return false;
    state_->items.push_back(std::move(value));
    if (state_->waker) state_->waker();
    return true;
  }
  bool receiver_gone() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->receiver_gone;
  }

 private:
  friend std::pair<Sender<T>, Receiver<T>> make_channel<T>();
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  // The state may go with this end's reference, so it is let go only once
  // its lock is no longer held.
  void release() {
    if (!state_) return;
    const std::shared_ptr<detail::ChannelState<T>> state = std::move(state_);
    std::lock_guard lock(state->mutex);
    state->sender_gone = true;
    if (state->waker) state->waker();
  }
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver(Receiver&& other) noexcept : state_(std::move(other.state_)) {}
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { release(); }

  // The oldest waiting value, without blocking.
  std::optional<T> try_receive() {
    if (!state_) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    if (state_->items.empty()) return std::nullopt;
    T value = std::move(state_->items.front());
    state_->items.pop_front();
    return value;
  }
  // Every waiting value in arrival order, without blocking.
  std::vector<T> drain() {
    std::vector<T> out;
    if (!state_) return out;
    std::lock_guard lock(state_->mutex);
    while (!state_->items.empty()) {
      out.push_back(std::move(state_->items.front()));
      state_->items.pop_front();
    }
    return out;
  }
  // True once the sender has gone and nothing is left to take.
  bool closed() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->sender_gone && state_->items.empty();
  }
  // Called under the channel's lock on every send and when the sender goes;
  // it must only post work elsewhere. An empty function removes it.
  void set_waker(std::function<void()> waker) {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->waker = std::move(waker);
  }

 private:
  friend std::pair<Sender<T>, Receiver<T>> make_channel<T>();
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  void release() {
    if (!state_) return;
    std::deque<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_gone = true;
      state_->waker = nullptr;
      dropped.swap(state_->items);
    }
    state_.reset();
  }
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto state = std::make_shared<detail::ChannelState<T>>();
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace dm::base
