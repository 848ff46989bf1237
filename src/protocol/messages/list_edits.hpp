#pragma once
// The one edit form of every edited list: keep n, drop n, insert, change the
// next entry, walked once with a cursor over the old list.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/overloaded.hpp"
#include "protocol/messages/server_records.hpp"

namespace dm::protocol {

inline constexpr std::string_view EDIT_PAST_END = "an edit past the end of its list";
inline constexpr std::string_view CHANGE_PAST_END = "a change past the end of its list";

// A list edit whose fourth step changes the next entry by a `Change`.
template <class Entry, class Change>
using EditOf = std::variant<Keep, Drop, Insert<Entry>, Change>;

// Leaves a carried-over entry as it is.
struct CarryUnchanged {
  template <class T>
  void operator()(T&) const {}
};

// Applies `edits` to `old` (not changed). `make(Entry&&)` turns an inserted
// entry into a list entry and `change(T, Change&&)` gives the next old entry
// changed; both give the entry or a failure text. `carry(T&)` is applied to
// every old entry that reaches the output (kept, changed or left after the
// last edit) before any change. The first failure ends the whole application.
template <class T, class Entry, class Change, class Make, class ChangeEntry, class Carry = CarryUnchanged>
[[nodiscard]] std::expected<std::vector<T>, std::string_view> apply_edits(std::span<const T> old,
                                                            std::vector<EditOf<Entry, Change>>&& edits,
                                                            Make&& make, ChangeEntry&& change,
                                                            Carry&& carry = {}) {
  constexpr bool carries = !std::is_same_v<std::remove_cvref_t<Carry>, CarryUnchanged>;
  std::vector<T> out;
  out.reserve(old.size());
  std::size_t cursor = 0;
  const auto keep_run = [&](std::size_t n) {
    const std::size_t first = out.size();
    out.insert(out.end(), old.begin() + static_cast<std::ptrdiff_t>(cursor),
               old.begin() + static_cast<std::ptrdiff_t>(cursor + n));
    if constexpr (carries) {
      for (std::size_t i = first; i < out.size(); ++i) carry(out[i]);
    }
    cursor += n;
  };
  using Failure = std::optional<std::string_view>;
  for (auto& edit : edits) {
    const std::size_t left = old.size() - cursor;
    const Failure failed = std::visit(
        base::overloaded{
            [&](const Keep& keep) -> Failure {
              if (keep.n > left) return EDIT_PAST_END;
              keep_run(static_cast<std::size_t>(keep.n));
              return std::nullopt;
            },
            [&](const Drop& drop) -> Failure {
              if (drop.n > left) return EDIT_PAST_END;
              cursor += static_cast<std::size_t>(drop.n);
              return std::nullopt;
            },
            [&](Insert<Entry>& insert) -> Failure {
              for (auto& entry : insert.entries) {
                std::expected<T, std::string_view> made = make(std::move(entry));
                if (!made) return made.error();
                out.push_back(std::move(*made));
              }
              return std::nullopt;
            },
            [&](Change& next) -> Failure {
              if (left == 0) return CHANGE_PAST_END;
              T entry = old[cursor];
              carry(entry);
              std::expected<T, std::string_view> changed = change(std::move(entry), std::move(next));
              if (!changed) return changed.error();
              out.push_back(std::move(*changed));
              ++cursor;
              return std::nullopt;
            },
        },
        edit);
    if (failed) return std::unexpected(*failed);
  }
  keep_run(old.size() - cursor);
  return out;
}

}  // namespace dm::protocol
