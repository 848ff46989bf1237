#pragma once
// How a drawing operation hands over its geometry: while nothing records,
// written straight into the list's unzeroed new slots, or into the scratch
// mesh and pushed while a recording is active.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/invariant.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes {

// A mesh's indices are u16, so it holds at most this many vertices.
inline constexpr std::size_t MESH_VERTEX_LIMIT = 65536;

// Starts a batch of the list's state for the indices from `first` on.
void open_list_batch(ShapeList& list, std::uint32_t first);

// Gives the indices from `first` to the list's end, written straight into
// the list, to the last batch when it continues it with the same state, else
// to a new batch. Inline: nearly every operation only extends the last one.
[[gnu::always_inline]] inline void close_list_batch(ShapeList& list, std::uint32_t first) {
  // A plain batch continues under no clip, a clipped one under the same
  // clip; the tags are the clip's own tags.
  static_assert(TAG_DRAW_BATCH == 0 && TAG_DRAW_BATCH_CLIPPED == 1);
  if (!list.commands.empty() && continues_in_list_state(list, list.commands.back(), list.clip.tag, first)) {
    list.commands.back().batch.end = static_cast<std::uint32_t>(list.indices.size());
    return;
  }
  open_list_batch(list, first);
}

// The bytes of a colour, as to_rgba8 gives them. Art pushes runs of pieces
// in one colour, so the last conversion is kept; the cache is keyed on the
// colour's bits, so it only ever skips work.
inline std::array<std::uint8_t, 4> cached_rgba8(const Colour& colour) {
  // Constant-initialised (the zero colour's bytes are zeros), so no guard.
  struct Cache {
    std::array<std::uint32_t, 4> bits{};
    std::array<std::uint8_t, 4> bytes{};
  };
  constinit thread_local Cache cache;
#if defined(__SSE2__)
  static_assert(sizeof(Colour) == 4 * sizeof(float));
  // The bits compared in one register, not through the stack.
  const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&colour.r));
  auto* kept = reinterpret_cast<__m128i*>(cache.bits.data());
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_loadu_si128(kept))) != 0xffff) [[unlikely]] {
    _mm_storeu_si128(kept, bits);
    // to_rgba8's rule in four lanes: NaN and below zero give 0 (max keeps
    // its second operand for NaN), 255 and above 255, the rest truncated.
    const __m128 scaled = _mm_mul_ps(_mm_castsi128_ps(bits), _mm_set1_ps(255.0f));
    const __m128 held = _mm_min_ps(_mm_max_ps(scaled, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i words = _mm_cvttps_epi32(held);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(words, words), _mm_setzero_si128());
    const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    std::memcpy(cache.bytes.data(), &packed, sizeof packed);
  }
#else
  const std::array<std::uint32_t, 4> bits{std::bit_cast<std::uint32_t>(colour.r), std::bit_cast<std::uint32_t>(colour.g),
                                          std::bit_cast<std::uint32_t>(colour.b), std::bit_cast<std::uint32_t>(colour.a)};
  if (bits != cache.bits) [[unlikely]] {
    cache.bits = bits;
    cache.bytes = to_rgba8(colour);
  }
#endif
  return cache.bytes;
}

// Grows a mesh's vector by n and returns where the new items start.
template <class T>
T* grow(std::vector<T>& items, std::size_t n) {
  const std::size_t old = items.size();
  items.resize(old + n);
  return items.data() + old;
}

// The same in a list, whose new slots are left unwritten.
template <class T>
[[gnu::always_inline]] inline T* grow(ListBuffer<T>& items, std::size_t n) {
  return items.grow(n);
}

// Index `k` of a piece whose first vertex is `base`, in the target's type.
template <class I>
I index_at(I base, unsigned k) {
  return static_cast<I>(base + k);
}

// Whether a drawing operation holds the thread's scratch mesh now.
bool scratch_mesh_held();

// The whole of emit below, for what its inline part does not take: a
// recording, a list not made yet or one without room. Out of line, so the
// common path makes no call and keeps its arguments in registers.
template <class Put>
[[gnu::noinline]] void emit_slowly(std::size_t vertices, std::size_t indices, Put put) {
  if (recording_slot()) {
    ScratchMesh s;
    ShapeMesh& mesh = s.mesh();
    put(grow(mesh.vertices, vertices), grow(mesh.indices, indices), std::uint16_t{0});
    s.push();
    return;
  }
  ShapeList& list = shape_list();
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  put(grow(list.vertices, vertices), grow(list.indices, indices), base);
  close_list_batch(list, first);
}

// One operation of `vertices` vertices and `indices` indices (more than
// none). `put` writes them through (vertex pointer, index pointer, index of
// the first vertex), the indices as u32 in the list or u16 in the mesh, and
// must write every slot it is given: the list's are not zeroed first. It
// captures by value, so that what it holds stays in registers.
template <class Put>
[[gnu::always_inline]] inline void emit(std::size_t vertices, std::size_t indices, const Put& put) {
  ShapeList* list = list_detail::made_current_list;
  const ShapeRecording* recording = recording_detail::made_recording_slot;
  if (list != nullptr && recording != nullptr && !recording->has_value() &&
      vertices <= list->vertices.capacity() - list->vertices.size() &&
      indices <= list->indices.capacity() - list->indices.size()) [[likely]] {
    const auto base = static_cast<std::uint32_t>(list->vertices.size());
    const auto first = static_cast<std::uint32_t>(list->indices.size());
    put(list->vertices.grow(vertices), list->indices.grow(indices), base);
    close_list_batch(*list, first);
    return;
  }
  emit_slowly(vertices, indices, put);
}

}  // namespace dm::shapes
