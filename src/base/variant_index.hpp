#pragma once
// The place of a type among a variant's alternatives, for tying a wire tag
// to the alternative it stands for: `static_assert(alternative_index<V, T> == 3)`.
// A type that is not an alternative, or is one twice, does not compile.
#include <cstddef>
#include <type_traits>
#include <variant>

namespace dm::base {
namespace detail {

template <class T, class... Ts>
consteval std::size_t index_among() {
  constexpr bool same[] = {std::is_same_v<T, Ts>...};
  std::size_t found = 0;
  std::size_t hits = 0;
  for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
    if (same[i]) {
      found = i;
      ++hits;
    }
  }
  if (hits != 1) throw "the type is not exactly one of the variant's alternatives";
  return found;
}

template <class V, class T>
struct alternative_index_of;
template <class T, class... Ts>
struct alternative_index_of<std::variant<Ts...>, T> {
  static constexpr std::size_t value = index_among<T, Ts...>();
};

}  // namespace detail

template <class V, class T>
inline constexpr std::size_t alternative_index = detail::alternative_index_of<V, T>::value;

}  // namespace dm::base
