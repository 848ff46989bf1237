#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace dm::game {

// A box for every 64 x 64 block of a level, kept by rows of blocks: a row is
// made when a box in it is first filled, so a level of a million blocks with
// few known costs one pointer a row, not one a block, to make, copy and free.
// With shared rows a copy shares them and a change copies only its own row.
template <class Box, bool SharedRows>
class BlockTable {
 public:
  using Row = std::vector<Box>;
  using RowHandle = std::conditional_t<SharedRows, std::shared_ptr<Row>, std::unique_ptr<Row>>;

  BlockTable() = default;
  // `count` boxes, `row_length` a row; all empty.
  BlockTable(std::uint64_t count, std::uint32_t row_length)
      : rows_(count == 0 ? 0 : (count + lengthen(row_length) - 1) / lengthen(row_length)),
        count_(count),
        row_length_(lengthen(row_length)) {}

  BlockTable(const BlockTable& other) : count_(other.count_), row_length_(other.row_length_) {
    rows_.reserve(other.rows_.size());
    for (const RowHandle& row : other.rows_) rows_.push_back(copy_row(row));
  }
  BlockTable& operator=(const BlockTable& other) {
    if (this != &other) *this = BlockTable(other);
    return *this;
  }
  BlockTable(BlockTable&&) noexcept = default;
  BlockTable& operator=(BlockTable&&) noexcept = default;

  std::uint64_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The box at `i`: an empty one past the end or in a row not yet made.
  const Box& operator[](std::uint64_t i) const {
    if (i >= count_) return none();
    const RowHandle& row = rows_[i / row_length_];
    return row ? (*row)[i % row_length_] : none();
  }

  // The box at `i` to fill (i < size()): its row is made when absent, and
  // copied first when another table shares it.
  Box& slot(std::uint64_t i) {
    RowHandle& row = rows_[i / row_length_];
    if (!row) {
      if constexpr (SharedRows)
        row = std::make_shared<Row>(row_length_);
      else
        row = std::make_unique<Row>(row_length_);
    } else if constexpr (SharedRows) {
      if (row.use_count() > 1) row = std::make_shared<Row>(*row);
    }
    return (*row)[i % row_length_];
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Box;
    using difference_type = std::ptrdiff_t;
    using pointer = const Box*;
    using reference = const Box&;

    const_iterator() = default;
    const_iterator(const BlockTable* table, std::uint64_t at) : table_(table), at_(at) {}
    reference operator*() const { return (*table_)[at_]; }
    pointer operator->() const { return &(*table_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++at_;
      return was;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

   private:
    const BlockTable* table_ = nullptr;
    std::uint64_t at_ = 0;
  };
  // Every box in order, the empty ones of absent rows too.
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  static std::uint32_t lengthen(std::uint32_t length) { return length == 0 ? 1 : length; }
  static const Box& none() {
    static const Box empty{};
    return empty;
  }
  static RowHandle copy_row(const RowHandle& row) {
    if constexpr (SharedRows) {
      return row;
    } else {
      if (!row) return nullptr;
      auto copy = std::make_unique<Row>();
      copy->reserve(row->size());
      for (const Box& box : *row)
        copy->push_back(box ? std::make_unique<typename Box::element_type>(*box) : nullptr);
      return copy;
    }
  }

  std::vector<RowHandle> rows_;
  std::uint64_t count_ = 0;
  std::uint32_t row_length_ = 1;
};

}  // namespace dm::game
