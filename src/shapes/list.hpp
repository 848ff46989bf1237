#pragma once
// The frame's display list: coloured triangles and textured quads grouped
// into draw batches, plus the value types every drawing layer shares.
// All of it is per thread; only the user-interface thread's list is rendered.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/geometry.hpp"
#include "base/invariant.hpp"

namespace dm::shapes {

// Straight (not premultiplied) alpha, nominally 0..1 per channel.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// The drawing vocabulary speaks the base geometry.
using base::Point;
using base::Rect;

// Column-major: m[0..3] is column 0.
struct Matrix4 {
  std::array<float, 16> m{};

  static Matrix4 identity();
  static Matrix4 translation(float x, float y, float z);
  static Matrix4 scaling(float x, float y, float z);
  friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// a × b: b is applied first.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// The renderer's vertex buffer format, uploaded unchanged.
struct ShapeVertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(ShapeVertex) == 24);
static_assert(offsetof(ShapeVertex, u) == 12);
static_assert(offsetof(ShapeVertex, r) == 20);

// At most 65,536 vertices; each index points into this mesh's own vertices.
struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// A list's growable array, with the few members of std::vector its users
// need. Growing leaves the new slots unwritten instead of zeroing them, as
// every writer fills each slot it asks for, and the common growth (room
// left) is a few inline instructions. Only for implicit-lifetime element
// types, whose objects the allocation itself creates.
template <class T>
class ListBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  ListBuffer() = default;
  ListBuffer(const ListBuffer& other) { insert(end(), other.begin(), other.end()); }
  ListBuffer(ListBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  ListBuffer& operator=(const ListBuffer& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  ListBuffer& operator=(ListBuffer&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~ListBuffer() { release(); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t capacity() const noexcept { return capacity_; }
  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  const T* cbegin() const noexcept { return data_; }
  const T* cend() const noexcept { return data_ + size_; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  // Whether the contents are these, element by element.
  friend bool operator==(const ListBuffer& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

  // n more slots at the end, unwritten; returns the first.
  [[gnu::always_inline]] T* grow(std::size_t n) {
    if (n > capacity_ - size_) grow_storage(size_ + checked_room(n));
    T* at = data_ + size_;
    size_ += n;
    return at;
  }
  // Slots past the old size are left unwritten.
  void resize(std::size_t n) {
    if (n > size_) {
      grow(n - size_);
    } else {
      size_ = n;
    }
  }
  void reserve(std::size_t n) {
    if (n > capacity_) move_to(n);
  }
  void clear() noexcept { size_ = 0; }
  void push_back(const T& value) {
    const T copy = value;  // `value` may live in this buffer
    *grow(1) = copy;
  }
  void pop_back() noexcept { --size_; }

  // Only at the end. The range may lie in this buffer: a move to larger
  // storage copies it before the old storage is freed.
  template <class It>
  void insert(const T* at, It first, It last) {
    base::require(at == end(), "a list buffer inserts only at its end");
    const auto n = static_cast<std::size_t>(std::distance(first, last));
    if (n > capacity_ - size_) {
      const std::size_t wanted = size_ + checked_room(n);
      const std::size_t room = std::max(wanted, 2 * capacity_);
      T* fresh = std::allocator<T>{}.allocate(room);
      if (size_ != 0) std::memcpy(fresh, data_, size_ * sizeof(T));
      std::copy(first, last, fresh + size_);
      release();
      data_ = fresh;
      capacity_ = room;
    } else {
      std::copy(first, last, data_ + size_);
    }
    size_ += n;
  }
  template <class It>
  void assign(It first, It last) {
    ListBuffer fresh;
    fresh.insert(fresh.end(), first, last);
    *this = std::move(fresh);
  }

 private:
  std::size_t checked_room(std::size_t n) const {
    if (n > std::size_t{PTRDIFF_MAX} / sizeof(T) - size_) throw std::length_error("ListBuffer too long");
    return n;
  }
  // To at least `wanted` slots, doubling so that growth stays amortised;
  // out of line, so that grow stays small where it is inlined.
  [[gnu::noinline]] void grow_storage(std::size_t wanted) { move_to(std::max(wanted, 2 * capacity_)); }
  void move_to(std::size_t room) {
    T* fresh = std::allocator<T>{}.allocate(room);
    if (size_ != 0) std::memcpy(fresh, data_, size_ * sizeof(T));
    release();
    data_ = fresh;
    capacity_ = room;
  }
  void release() noexcept {
    if (data_) std::allocator<T>{}.deallocate(data_, capacity_);
    data_ = nullptr;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Names a texture or render target known to the renderer; 0 is its white texel.
using TextureId = std::uint32_t;

enum class BlendMode : std::uint8_t {
  StraightAlpha = 0,
  IntoTarget = 1,     // into a target cleared to transparent
  Premultiplied = 2,  // such a target's texture back onto the screen
};

// Command tags; the renderer switches on them.
inline constexpr std::uint32_t TAG_DRAW_BATCH = 0;
inline constexpr std::uint32_t TAG_DRAW_BATCH_CLIPPED = 1;
inline constexpr std::uint32_t TAG_CLEAR_TARGET = 2;
inline constexpr std::uint32_t TAG_SET_TARGET = 3;
// Stored meshes drawn with one state, unclipped or clipped: the batch's
// first and end name a run of the list's references instead of its
// indices. Only in a list that allows references; flatten resolves them, the
// renderer draws them from its kept storage (else resolves them in its upload).
inline constexpr std::uint32_t TAG_DRAW_REFERENCES = 4;
inline constexpr std::uint32_t TAG_DRAW_REFERENCES_CLIPPED = 5;

// A run of the list's indices drawn with one state. The clip fields are
// window pixels and count only under the clipped tags.
struct DrawBatch {
  std::uint32_t clip_x = 0, clip_y = 0, clip_w = 0, clip_h = 0;
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  TextureId texture = 0;
  std::uint32_t transform = 0;
  BlendMode blend = BlendMode::StraightAlpha;
};

// Plain members (no initialisers), so it can live in the command's union.
struct ClearTarget {
  float r, g, b, a;
};

// Sends what follows to a target; the logical rectangle fills the whole target.
struct SetTarget {
  std::uint32_t kind;  // 0 the screen, 1 a texture render target
  TextureId target;    // ignored for the screen
  float x, y, w, h;
};

// A tagged record: `tag` tells which member is live.
struct DrawCommand {
  std::uint32_t tag = TAG_DRAW_BATCH;
  union {
    DrawBatch batch{};
    ClearTarget clear;
    SetTarget set_target;
  };

  bool is_batch() const { return tag == TAG_DRAW_BATCH || tag == TAG_DRAW_BATCH_CLIPPED; }
  bool is_references() const { return tag == TAG_DRAW_REFERENCES || tag == TAG_DRAW_REFERENCES_CLIPPED; }
  static DrawCommand of_batch(std::uint32_t tag, const DrawBatch& batch);
  static DrawCommand of_clear(const ClearTarget& clear);
  static DrawCommand of_set_target(const SetTarget& target);
};

// The list's clip state in window pixels; tag 0 none, 1 set.
struct ListClip {
  std::uint32_t tag = 0;
  std::uint32_t x = 0, y = 0, w = 0, h = 0;
};

// Storage a list may keep referring to. Whoever makes it never changes,
// moves or frees the bytes behind it while anyone else holds it.
using MeshOwner = std::shared_ptr<const void>;

// A stored mesh a list draws without copying it. Its vertices come after
// the first `list_vertices` of the list's own and its indices after the
// first `list_indices`, as a copy appended at that point would lie.
struct MeshReference {
  const ShapeVertex* vertices = nullptr;
  const std::uint16_t* indices = nullptr;
  std::uint32_t vertex_count = 0;
  std::uint32_t index_count = 0;
  std::uint32_t list_vertices = 0;
  std::uint32_t list_indices = 0;
  std::uint32_t owner = 0;  // into the list's reference_owners
};

struct ShapeList {
  ListBuffer<ShapeVertex> vertices;
  ListBuffer<std::uint32_t> indices;  // base vertex already added
  std::vector<Matrix4> transforms{Matrix4::identity()};  // never empty
  std::vector<DrawCommand> commands;
  // Whether replays of stored meshes may refer to them (TAG_DRAW_REFERENCES)
  // instead of copying them; off again once the list is cleared.
  bool allow_references = false;
  std::vector<MeshReference> references;
  std::vector<MeshOwner> reference_owners;  // keeps the referenced storage alive
  std::size_t referenced_vertices = 0;
  std::size_t referenced_indices = 0;
  // The drawing state copied into every new batch.
  ListClip clip;
  TextureId texture = 0;
  std::uint32_t transform = 0;
  BlendMode blend = BlendMode::StraightAlpha;
};

// Whether indices from `first` on, drawn under `tag` in this texture,
// transform, blend and clip, continue the command `last` in one drawing
// state: the same tag, `last` ending at `first`, the same state and, under a
// clip (the clip's tag not 0), the same clip. The one test of whether a
// batch or a run of references extends the one before it.
[[gnu::always_inline]] inline bool continues_in_state(const DrawCommand& last, std::uint32_t tag,
                                                      std::uint32_t first, TextureId texture,
                                                      std::uint32_t transform, BlendMode blend,
                                                      const ListClip& clip) {
  const DrawBatch& b = last.batch;
  return last.tag == tag && b.end == first && b.texture == texture && b.transform == transform &&
         b.blend == blend &&
         (clip.tag == 0 || (b.clip_x == clip.x && b.clip_y == clip.y && b.clip_w == clip.w && b.clip_h == clip.h));
}

// The same, in the list's current state.
[[gnu::always_inline]] inline bool continues_in_list_state(const ShapeList& list, const DrawCommand& last,
                                                           std::uint32_t tag, std::uint32_t first) {
  return continues_in_state(last, tag, first, list.texture, list.transform, list.blend, list.clip);
}

namespace list_detail {
// The thread's current list once made, so that nearly every look-up (one
// for each drawing operation) is one inline load. Cleared as the list is
// destroyed: a later look-up goes through make_current_list and stops there.
inline constinit thread_local ShapeList* made_current_list = nullptr;
ShapeList& make_current_list();
}  // namespace list_detail

// The thread's current list, created on first use. `layer_list` is the same
// list, named so where code sets the list's state or targets itself.
inline ShapeList& shape_list() {
  if (ShapeList* made = list_detail::made_current_list) [[likely]] return *made;
  return list_detail::make_current_list();
}
inline ShapeList& layer_list() { return shape_list(); }

// Draws a mesh, or records it while a recording is active. A mesh without
// indices is ignored.
void push_mesh(const ShapeMesh& mesh);
void push_mesh(std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices);

// Appends vertices and widened indices, extending the last batch when it
// continues it with the same state.
void append_mesh_to_list(ShapeList& list, std::span<const ShapeVertex> vertices,
                         std::span<const std::uint16_t> indices);

namespace list_detail {
// Refers to the mesh; the caller has made its storage the list's last owner.
void append_mesh_reference(ShapeList& list, std::span<const ShapeVertex> vertices,
                           std::span<const std::uint16_t> indices);
}  // namespace list_detail

// As append_mesh_to_list, for a mesh in storage that `owner` keeps alive and
// unchanged: a list that allows references refers to it, keeping the owner
// (once for a run of meshes of one owner), else the mesh is copied.
template <class T>
void append_stored_mesh(ShapeList& list, const std::shared_ptr<T>& owner, std::span<const ShapeVertex> vertices,
                        std::span<const std::uint16_t> indices) {
  if (!list.allow_references || !owner) {
    append_mesh_to_list(list, vertices, indices);
    return;
  }
  const void* held = owner.get();
  if (list.reference_owners.empty() || list.reference_owners.back().get() != held) list.reference_owners.push_back(owner);
  list_detail::append_mesh_reference(list, vertices, indices);
}

// One quad sampling `texture`, indices 0, 1, 2, 0, 2, 3. While recording it
// draws nothing and marks the recording incomplete.
void draw_textured_quad(TextureId texture, const std::array<ShapeVertex, 4>& vertices);

// Drops the trailing batches (they would be cleared over) and appends a
// clear. Dropped references still take their place in the resolved list,
// as the copies would.
void push_clear(ShapeList& list, const std::array<float, 4>& colour);
void push_set_target(ShapeList& list, std::uint32_t kind, TextureId target, const Rect& rect);

// Empties a list for reuse, keeping every vector's capacity; releases the
// storage it referred to and turns references off.
void clear_shape_list(ShapeList& list);

// Hands over the finished list; the spare list (or a new one) becomes current.
ShapeList take_shape_list();

// Clears the list and parks it as the spare, dropping any list parked there.
void recycle_shape_list(ShapeList list);

// clamp(c × 255, 0, 255) truncated; NaN gives 0. Bytes in order r, g, b, a.
std::array<std::uint8_t, 4> to_rgba8(const Colour& colour);

}  // namespace dm::shapes
