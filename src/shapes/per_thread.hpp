#pragma once
// One lazily made value per thread for each slot type. Reaching a slot after
// its thread has destroyed it stops the program instead of touching freed
// storage.
#include "base/invariant.hpp"

namespace dm::shapes {

template <class T>
class PerThread {
 public:
  static T& get() {
    if (ended_) base::stop_program("per-thread drawing state is alive when used");
    thread_local Holder holder;
    return holder.value;
  }

 private:
  struct Holder {
    T value{};
    ~Holder() { ended_ = true; }
  };
  // Trivially destructible, so it stays readable while the thread tears down.
  static inline thread_local bool ended_ = false;
};

}  // namespace dm::shapes
