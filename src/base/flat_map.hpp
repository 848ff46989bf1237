#pragma once
// An open-addressing hash map for small plain keys and values that are
// stored and taken out in bulk (the world's by-tile maps): one array of
// slots, linear probing, deletion by shifting back, so no node is allocated
// per entry and a lookup touches neighbouring memory. It hashes with the
// same SipHash-1-3 as every map, with fresh keys per map.
#include <cstddef>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/siphash.hpp"

namespace dm::base {

template <class K, class V>
class FlatHashMap {
  // A slot's tag is its key's hash with the low bit set; 0 marks it free.
  struct Slot {
    std::pair<K, V> entry{};
    std::uint64_t tag = 0;
    [[nodiscard]] bool used() const { return tag != 0; }
  };
  static std::uint64_t tag_of(std::uint64_t hash) { return hash | 1u; }
  static std::size_t home_of(std::uint64_t tag, std::size_t mask) { return static_cast<std::size_t>(tag >> 1) & mask; }

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;

  template <bool Const>
  class Iter {
    using SlotPtr = std::conditional_t<Const, const Slot*, Slot*>;

   public:
    using value_type = std::pair<K, V>;
    using reference = std::conditional_t<Const, const std::pair<K, V>&, std::pair<K, V>&>;
    using pointer = std::conditional_t<Const, const std::pair<K, V>*, std::pair<K, V>*>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;

    Iter() = default;
    Iter(SlotPtr at, SlotPtr end) : at_(at), end_(end) { skip(); }
    operator Iter<true>() const { return Iter<true>(at_, end_); }

    reference operator*() const { return at_->entry; }
    pointer operator->() const { return &at_->entry; }
    Iter& operator++() {
      ++at_;
      skip();
      return *this;
    }
    Iter operator++(int) {
      Iter before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.at_ == b.at_; }

   private:
    void skip() {
      while (at_ != end_ && !at_->used()) ++at_;
    }
    SlotPtr at_ = nullptr;
    SlotPtr end_ = nullptr;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  FlatHashMap() = default;

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] const SipHash<K>& hash_function() const { return hasher_; }

  iterator begin() { return iterator(slots_.data(), slots_.data() + slots_.size()); }
  iterator end() { return iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
  const_iterator begin() const { return const_iterator(slots_.data(), slots_.data() + slots_.size()); }
  const_iterator end() const {
    return const_iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size());
  }

  // Empties the map and keeps its room and its hash keys.
  void clear() {
    for (Slot& s : slots_) s = Slot{};
    size_ = 0;
  }

  iterator find(const K& key) {
    const std::size_t at = locate(key, tag_of_key(key));
    return at == NONE ? end() : iterator(slots_.data() + at, slots_.data() + slots_.size());
  }
  const_iterator find(const K& key) const {
    const std::size_t at = locate(key, tag_of_key(key));
    return at == NONE ? end() : const_iterator(slots_.data() + at, slots_.data() + slots_.size());
  }
  [[nodiscard]] bool contains(const K& key) const { return locate(key, tag_of_key(key)) != NONE; }
  [[nodiscard]] std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }
  const V& at(const K& key) const {
    const std::size_t at = locate(key, tag_of_key(key));
    if (at == NONE) throw std::out_of_range("FlatHashMap::at: no such key");
    return slots_[at].entry.second;
  }

  // Adds the entry unless the key is there; true when it was added.
  std::pair<iterator, bool> emplace(const K& key, const V& value) { return put(key, value, false); }
  // Adds the entry or replaces the value of the key's entry.
  std::pair<iterator, bool> insert_or_assign(const K& key, const V& value) { return put(key, value, true); }

  // Takes the key's entry out; the number taken (0 or 1).
  std::size_t erase(const K& key) { return erase_at(locate(key, tag_of_key(key))); }

  // The bulk forms hash a few keys ahead and ask for their slots early: one
  // store or removal after another would each wait on memory.

  // Takes out every listed key, calling taken(i) when key i had an entry.
  template <class Taken>
  void erase_each(std::span<const K> keys, Taken taken) {
    walk_ahead(keys.size(), [&](std::size_t i) -> const K& { return keys[i]; },
               [&](std::size_t i, std::uint64_t tag) {
                 if (erase_at(locate(keys[i], tag)) != 0) taken(i);
               });
  }
  void erase_each(std::span<const K> keys) {
    erase_each(keys, [](std::size_t) {});
  }
  // emplace, or insert_or_assign, of every listed entry in list order.
  void emplace_each(std::span<const std::pair<K, V>> entries) { put_each(entries, false); }
  void insert_or_assign_each(std::span<const std::pair<K, V>> entries) { put_each(entries, true); }

 private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  std::size_t locate(const K& key, std::uint64_t tag) const {
    if (slots_.empty()) return NONE;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home_of(tag, mask);; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.used()) return NONE;
      if (s.tag == tag && s.entry.first == key) return i;
    }
  }
  std::uint64_t tag_of_key(const K& key) const { return tag_of(hasher_(key)); }

  // Calls act(i, tag of key i) for every i below count, with the slots of
  // the next keys already asked for.
  template <class KeyAt, class Act>
  void walk_ahead(std::size_t count, KeyAt key_at, Act act) {
    constexpr std::size_t AHEAD = 8;
    std::array<std::uint64_t, AHEAD> tags{};
    auto ask = [&](std::size_t i) {
      tags[i % AHEAD] = tag_of_key(key_at(i));
      if (!slots_.empty()) __builtin_prefetch(&slots_[home_of(tags[i % AHEAD], slots_.size() - 1)]);
    };
    for (std::size_t i = 0; i < std::min(AHEAD, count); ++i) ask(i);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t tag = tags[i % AHEAD];
      if (i + AHEAD < count) ask(i + AHEAD);
      act(i, tag);
    }
  }

  std::size_t erase_at(std::size_t hole) {
    if (hole == NONE) return 0;
    // Shift later entries of the probe run back so no lookup meets a gap
    // before its entry.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; slots_[next].used(); next = (next + 1) & mask) {
      const std::size_t home = home_of(slots_[next].tag, mask);
      // The entry may fill the hole when its home does not lie in (hole, next].
      const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (!stays) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
    --size_;
    return 1;
  }

  void put_each(std::span<const std::pair<K, V>> entries, bool assign) {
    // Room first, so that the slots asked for stay where they are.
    while ((size_ + entries.size()) * 4 > slots_.size() * 3) grow();
    walk_ahead(entries.size(), [&](std::size_t i) -> const K& { return entries[i].first; },
               [&](std::size_t i, std::uint64_t tag) { put(entries[i].first, entries[i].second, assign, tag); });
  }

  std::pair<iterator, bool> put(const K& key, const V& value, bool assign) {
    return put(key, value, assign, tag_of_key(key));
  }
  std::pair<iterator, bool> put(const K& key, const V& value, bool assign, std::uint64_t tag) {
    if (const std::size_t at = locate(key, tag); at != NONE) {
      if (assign) slots_[at].entry.second = value;
      return {iterator(slots_.data() + at, slots_.data() + slots_.size()), false};
    }
    // At most three quarters full, so every probe run ends.
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    const std::size_t at = free_slot(tag);
    slots_[at] = Slot{{key, value}, tag};
    ++size_;
    return {iterator(slots_.data() + at, slots_.data() + slots_.size()), true};
  }

  std::size_t free_slot(std::uint64_t tag) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home_of(tag, mask);
    while (slots_[i].used()) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.used()) slots_[free_slot(s.tag)] = s;
  }

  SipHash<K> hasher_;
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace dm::base
