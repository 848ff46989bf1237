#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

namespace dm::game {

// A box for every 64 x 64 block of a level, kept by rows of blocks: a row is
// made when a box in it is first filled, so a level of a million blocks with
// few known costs one pointer a row, not one a block, to make, copy and free.
// With shared rows a copy shares the list of rows and the rows, and a change
// copies the list and its own row only. A box is found by its row and
// column, so a lookup divides nothing, and its row is one array of boxes, so
// a lookup follows the list of rows and the row, nothing more.
template <class Box, bool SharedRows>
class BlockTable {
 public:
  using value_type = Box;
  using RowHandle = std::conditional_t<SharedRows, std::shared_ptr<Box[]>, std::unique_ptr<Box[]>>;
  using RowList = std::conditional_t<SharedRows, std::shared_ptr<RowHandle[]>, std::unique_ptr<RowHandle[]>>;

  BlockTable() = default;
  // `rows` rows of `columns` boxes, all empty; none when either is 0.
  BlockTable(std::uint64_t rows, std::uint64_t columns)
      : rows_(rows == 0 || columns == 0 ? nullptr : new_row_list(rows)),
        row_count_(columns == 0 ? 0 : rows),
        row_length_(rows == 0 ? 0 : columns) {}

  BlockTable(const BlockTable& other) : row_count_(other.row_count_), row_length_(other.row_length_) {
    if constexpr (SharedRows) {
      rows_ = other.rows_;
    } else if (other.rows_) {
      rows_ = new_row_list(row_count_);
      for (std::uint64_t r = 0; r < row_count_; ++r) rows_[r] = copy_row(other.rows_[r]);
    }
  }
  BlockTable& operator=(const BlockTable& other) {
    if (this != &other) *this = BlockTable(other);
    return *this;
  }
  // A moved-from table is empty, as a moved-from vector is.
  BlockTable(BlockTable&& other) noexcept
      : rows_(std::move(other.rows_)),
        row_count_(std::exchange(other.row_count_, 0)),
        row_length_(std::exchange(other.row_length_, 0)) {}
  BlockTable& operator=(BlockTable&& other) noexcept {
    if (this != &other) {
      rows_ = std::move(other.rows_);
      row_count_ = std::exchange(other.row_count_, 0);
      row_length_ = std::exchange(other.row_length_, 0);
    }
    return *this;
  }

  std::uint64_t rows() const { return row_count_; }
  std::uint64_t columns() const { return row_length_; }
  std::uint64_t size() const { return row_count_ * row_length_; }
  bool empty() const { return row_count_ == 0; }

  // The box at (row, column): an empty one outside the table or in a row
  // not yet made.
  const Box& at(std::uint64_t row, std::uint64_t column) const {
    if (row >= row_count_ || column >= row_length_) return NONE;
    const RowHandle& boxes = rows_[row];
    return boxes ? boxes[column] : NONE;
  }

  // The box `i` places along the rows; it divides, so lookups go by row and column.
  const Box& operator[](std::uint64_t i) const {
    if (i >= size()) return NONE;
    return at(i / row_length_, i % row_length_);
  }

  // The box at (row, column) to fill, inside the table: its row is made when
  // absent, and the list and the row are copied first when another table
  // shares them. Sharing is told by use_count(), which is exact only while
  // every table sharing a list or row lives on one thread, as the map's
  // ground and its copies do: a copy made or dropped on another thread
  // between the count and the write would go unseen.
  Box& slot(std::uint64_t row, std::uint64_t column) {
    if constexpr (SharedRows) {
      if (rows_.use_count() > 1) {
        RowList own = new_row_list(row_count_);
        std::copy(rows_.get(), rows_.get() + row_count_, own.get());
        rows_ = std::move(own);
      }
    }
    RowHandle& boxes = rows_[row];
    if (!boxes) {
      if constexpr (SharedRows)
        boxes = std::make_shared<Box[]>(row_length_);
      else
        boxes = std::make_unique<Box[]>(row_length_);
    } else if constexpr (SharedRows) {
      if (boxes.use_count() > 1) {
        auto own = std::make_shared<Box[]>(row_length_);
        std::copy(boxes.get(), boxes.get() + row_length_, own.get());
        boxes = std::move(own);
      }
    }
    return boxes[column];
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Box;
    using difference_type = std::ptrdiff_t;
    using pointer = const Box*;
    using reference = const Box&;

    const_iterator() = default;
    const_iterator(const BlockTable* table, std::uint64_t row) : table_(table), row_(row) {}
    reference operator*() const { return table_->at(row_, column_); }
    pointer operator->() const { return &table_->at(row_, column_); }
    const_iterator& operator++() {
      if (++column_ == table_->row_length_) {
        column_ = 0;
        ++row_;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.row_ == b.row_ && a.column_ == b.column_;
    }

   private:
    const BlockTable* table_ = nullptr;
    std::uint64_t row_ = 0;
    std::uint64_t column_ = 0;
  };
  // Every box row by row, the empty ones of absent rows too.
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, row_count_}; }

 private:
  static inline const Box NONE{};

  static RowList new_row_list(std::uint64_t rows) {
    if constexpr (SharedRows)
      return std::make_shared<RowHandle[]>(rows);
    else
      return std::make_unique<RowHandle[]>(rows);
  }

  RowHandle copy_row(const RowHandle& row) const {
    if constexpr (SharedRows) {
      return row;
    } else {
      if (!row) return nullptr;
      auto copy = std::make_unique<Box[]>(row_length_);
      for (std::uint64_t c = 0; c < row_length_; ++c)
        if (row[c]) copy[c] = std::make_unique<typename Box::element_type>(*row[c]);
      return copy;
    }
  }

  RowList rows_;
  std::uint64_t row_count_ = 0;
  std::uint64_t row_length_ = 0;
};

}  // namespace dm::game
