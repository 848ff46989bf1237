/*
 * Fills the calling thread's display list and hands finished lists over. push_mesh sends a mesh
 * either to the active recording or to the list, where its indices are shifted past the vertices
 * already there and drawn by a batch carrying the list's clip, texture, transform and blend.
 * Stored meshes can be noted as references instead, grouped into runs in much the same way. A
 * batch copies the state when it is opened, so state must be set before the mesh is added. Taking
 * and recycling lists rotates their storage through a current and a spare slot.
 */
#include "shapes/list.hpp"

#include <compare>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

#include "shapes/emit.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes {

Matrix4 Matrix4::identity() {
  Matrix4 out;
  out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1.0f;
  return out;
}

// Column 3 starts at m[12], so the offsets fill its first three rows.
Matrix4 Matrix4::translation(float x, float y, float z) {
  Matrix4 out = identity();
  out.m[12] = x;
  out.m[13] = y;
  out.m[14] = z;
  return out;
}

Matrix4 Matrix4::scaling(float x, float y, float z) {
  Matrix4 out = identity();
  out.m[0] = x;
  out.m[5] = y;
  out.m[10] = z;
  return out;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Row `row` of a times column `col` of b. With a = translation(10, 0, 0) and b = scaling(2,
      // 2, 2), x = 1 is doubled first and then moved, giving 12.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
      out.m[col * 4 + row] = sum;
    }
  }
  return out;
}

DrawCommand DrawCommand::of_batch(std::uint32_t tag, const DrawBatch& batch) {
  DrawCommand out;
  out.tag = tag;
  out.batch = batch;
  return out;
}

// A new command starts with `batch` live; assigning `clear` makes that the live union member. Tag
// and member must change together, because readers pick the member by the tag.
DrawCommand DrawCommand::of_clear(const ClearTarget& clear) {
  DrawCommand out;
  out.tag = TAG_CLEAR_TARGET;
  out.clear = clear;
  return out;
}

DrawCommand DrawCommand::of_set_target(const SetTarget& target) {
  DrawCommand out;
  out.tag = TAG_SET_TARGET;
  out.set_target = target;
  return out;
}

namespace {

struct ListSlots {
  ShapeList current;
  std::optional<ShapeList> spare;
  ~ListSlots();
};

// The thread's slots once made, so that nearly every look-up (one for each
// drawing operation) is one load. Cleared as they are destroyed: a later
// look-up goes through PerThread again and stops there.
constinit thread_local ListSlots* made_list_slots = nullptr;

ListSlots::~ListSlots() {
  made_list_slots = nullptr;
  list_detail::made_current_list = nullptr;
}

ListSlots& list_slots() {
  if (ListSlots* made = made_list_slots) [[likely]] return *made;
  ListSlots& slots = PerThread<ListSlots>::get();
  made_list_slots = &slots;
  return slots;
}

}  // namespace

// Not in the anonymous namespace: an iterator carries every operator its
// category asks for, whether or not the algorithms here call each one.
namespace list_detail {

// Reads a mesh's u16 indices as list indices past `base`.
struct WideningIndices {
  using iterator_category = std::random_access_iterator_tag;
  using value_type = std::uint32_t;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = std::uint32_t;

  const std::uint16_t* at;
  std::uint32_t base;

  // The sum is 32 bits wide, so base 70000 and index 5 give 70005, which a u16 could not hold.
  std::uint32_t operator*() const { return base + *at; }
  std::uint32_t operator[](difference_type n) const { return base + at[n]; }
  WideningIndices& operator++() {
    ++at;
    return *this;
  }
  WideningIndices operator++(int) {
    WideningIndices old = *this;
    ++at;
    return old;
  }
  WideningIndices& operator--() {
    --at;
    return *this;
  }
  WideningIndices operator--(int) {
    WideningIndices old = *this;
    --at;
    return old;
  }
  WideningIndices& operator+=(difference_type n) {
    at += n;
    return *this;
  }
  WideningIndices& operator-=(difference_type n) {
    at -= n;
    return *this;
  }
  friend WideningIndices operator+(WideningIndices i, difference_type n) { return i += n; }
  friend WideningIndices operator+(difference_type n, WideningIndices i) { return i += n; }
  friend WideningIndices operator-(WideningIndices i, difference_type n) { return i -= n; }
  // Distance and comparisons look at the position only, so both iterators must walk the same index
  // array; a differing base would go unnoticed.
  friend difference_type operator-(WideningIndices a, WideningIndices b) { return a.at - b.at; }
  friend bool operator==(WideningIndices a, WideningIndices b) { return a.at == b.at; }
  friend auto operator<=>(WideningIndices a, WideningIndices b) { return a.at <=> b.at; }
};

}  // namespace list_detail

namespace {

using list_detail::WideningIndices;

std::uint8_t channel_byte(float c) {
  float scaled = c * 255.0f;
  if (!(scaled > 0.0f)) return 0;  // also NaN
  // Converting a float that does not fit the byte is undefined, so both ends are settled before
  // the cast. 0.5 scales to 127.5 and truncates to 127.
  if (scaled >= 255.0f) return 255;
  return static_cast<std::uint8_t>(scaled);
}

// A batch of [first, end) carrying the list's current drawing state.
DrawBatch batch_in_list_state(const ShapeList& list, std::uint32_t first, std::uint32_t end) {
  DrawBatch batch;
  batch.clip_x = list.clip.x;
  batch.clip_y = list.clip.y;
  batch.clip_w = list.clip.w;
  batch.clip_h = list.clip.h;
  batch.first = first;
  batch.end = end;
  batch.texture = list.texture;
  batch.transform = list.transform;
  batch.blend = list.blend;
  return batch;
}

}  // namespace

// The cached address stays good across take_shape_list, which moves contents in and out of
// `current` but never replaces the object itself.
ShapeList& list_detail::make_current_list() {
  ShapeList& list = list_slots().current;
  list_detail::made_current_list = &list;
  return list;
}

void push_mesh(std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices) {
  if (indices.empty()) return;
  ShapeRecording& recording = recording_slot();
  if (!recording) {
    append_mesh_to_list(shape_list(), vertices, indices);
    return;
  }
  record_piece(vertices, indices);
}

void push_mesh(const ShapeMesh& mesh) { push_mesh(mesh.vertices, mesh.indices); }

void append_mesh_to_list(ShapeList& list, std::span<const ShapeVertex> vertices,
                         std::span<const std::uint16_t> indices) {
  // Both sizes must be read before anything is inserted. With 4 vertices and 6 indices present, a
  // quad's 0, 1, 2, 0, 2, 3 is stored as 4, 5, 6, 4, 6, 7 and its run starts at index 6.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  list.vertices.insert(list.vertices.end(), vertices.begin(), vertices.end());
  // Widened as they are copied in, without zeroing the new slots first.
  list.indices.insert(list.indices.end(), WideningIndices{indices.data(), base},
                      WideningIndices{indices.data() + indices.size(), base});
  close_list_batch(list, first);
}

// Stores pointers into the mesh rather than its data, and adds its sizes to the referenced totals.
// reference_owners must not be empty: the owner index is its size minus one, which would wrap.
void list_detail::append_mesh_reference(ShapeList& list, std::span<const ShapeVertex> vertices,
                                        std::span<const std::uint16_t> indices) {
  const auto at = static_cast<std::uint32_t>(list.references.size());
  const MeshReference made{vertices.data(),
                           indices.data(),
                           static_cast<std::uint32_t>(vertices.size()),
                           static_cast<std::uint32_t>(indices.size()),
                           static_cast<std::uint32_t>(list.vertices.size()),
                           static_cast<std::uint32_t>(list.indices.size()),
                           static_cast<std::uint32_t>(list.reference_owners.size() - 1)};
  list.references.push_back(made);
  list.referenced_vertices += vertices.size();
  list.referenced_indices += indices.size();
  static_assert(TAG_DRAW_REFERENCES_CLIPPED == TAG_DRAW_REFERENCES + 1);
  // The clip tag is 0 or 1, so the sum picks the unclipped or the clipped reference tag; the
  // assertion above holds the two adjacent.
  const std::uint32_t tag = TAG_DRAW_REFERENCES + list.clip.tag;
  // Extends the last run when it continues it in the same state with
  // nothing of the list's own in between, as a copy would extend its batch.
  if (!list.commands.empty() && at != 0) {
    DrawCommand& last = list.commands.back();
    const MeshReference& before = list.references[at - 1];
    // Equal list positions mean that no vertices or indices of the list's own were added since the
    // previous reference. A run [0, 1) followed by reference 1 in the same state then becomes [0,
    // 2).
    if (continues_in_list_state(list, last, tag, at) && before.list_vertices == made.list_vertices &&
        before.list_indices == made.list_indices) {
      last.batch.end = at + 1;
      return;
    }
  }
  list.commands.push_back(DrawCommand::of_batch(tag, batch_in_list_state(list, at, at + 1)));
}

// The batch runs from `first` to the present end of the indices, so the mesh's indices must
// already be in the list. The clip tag serves directly as the command tag: 0 is a plain batch, 1 a
// clipped one.
void open_list_batch(ShapeList& list, std::uint32_t first) {
  const auto end = static_cast<std::uint32_t>(list.indices.size());
  list.commands.push_back(DrawCommand::of_batch(list.clip.tag, batch_in_list_state(list, first, end)));
}

void draw_textured_quad(TextureId texture, const std::array<ShapeVertex, 4>& vertices) {
  if (recording_slot()) {
    textured_quad_seen() = true;
    return;
  }
  static constexpr std::uint16_t quad_indices[6] = {0, 1, 2, 0, 2, 3};
  ShapeList& list = shape_list();
  list.texture = texture;
  append_mesh_to_list(list, vertices, quad_indices);
  // Goes back to the white texel, not to whatever texture was set before the call.
  list.texture = 0;
}

void push_clear(ShapeList& list, const std::array<float, 4>& colour) {
  // Stops at the first clear or target switch, so batches drawn to an earlier target survive. Only
  // the commands go; their vertices and indices stay in the list, and later index offsets still
  // count them.
  while (!list.commands.empty() && (list.commands.back().is_batch() || list.commands.back().is_references()))
    list.commands.pop_back();
  list.commands.push_back(DrawCommand::of_clear({colour[0], colour[1], colour[2], colour[3]}));
}

void push_set_target(ShapeList& list, std::uint32_t kind, TextureId target, const Rect& rect) {
  list.commands.push_back(DrawCommand::of_set_target({kind, target, rect.x, rect.y, rect.w, rect.h}));
}

void clear_shape_list(ShapeList& list) {
  list.vertices.clear();
  list.indices.clear();
  list.commands.clear();
  list.transforms.clear();
  // Transform index 0 must name a matrix at all times, so the identity goes straight back in.
  list.transforms.push_back(Matrix4::identity());
  list.clip = ListClip{};
  list.texture = 0;
  list.transform = 0;
  list.blend = BlendMode::StraightAlpha;
  list.allow_references = false;
  // The references hold raw pointers into the owners' storage, so they go before the owners are
  // let go.
  list.references.clear();
  list.reference_owners.clear();
  list.referenced_vertices = 0;
  list.referenced_indices = 0;
}

ShapeList take_shape_list() {
  ListSlots& slots = list_slots();
  // Moving leaves plain fields such as the clip and blend as they were and the vectors unfit to
  // rely on, so `current` is assigned afresh in both branches below.
  ShapeList finished = std::move(slots.current);
  if (slots.spare) {
    slots.current = std::move(*slots.spare);
    // Without the reset the slot would still count as filled, and the next take would make a
    // moved-from list current.
    slots.spare.reset();
  } else {
    slots.current = ShapeList{};
  }
  return finished;
}

void recycle_shape_list(ShapeList list) {
  // Clearing happens before parking because take_shape_list makes the spare current without
  // clearing it.
  clear_shape_list(list);
  list_slots().spare = std::move(list);
}

std::array<std::uint8_t, 4> to_rgba8(const Colour& colour) {
  return {channel_byte(colour.r), channel_byte(colour.g), channel_byte(colour.b), channel_byte(colour.a)};
}

}  // namespace dm::shapes
