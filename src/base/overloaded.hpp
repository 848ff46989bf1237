#pragma once
// An overload set of lambdas for std::visit. Each alternative of the variant
// must find its own lambda: a new alternative with none is a compile error
// instead of a case passed over in silence.
#include <concepts>

namespace dm::base {

template <class... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

// For one lambda that serves several alternatives alike: `const one_of<A, B> auto&`.
template <class T, class... Us>
concept one_of = (std::same_as<T, Us> || ...);

}  // namespace dm::base
