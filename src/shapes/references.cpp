#include "shapes/references.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dm::shapes {
namespace {

void join_or_push(std::vector<DrawCommand>& out, std::uint32_t tag, const DrawBatch& batch, bool may_join) {
  // `tag` is a batch's, which is its clip's tag.
  if (may_join && !out.empty() &&
      continues_in_state(out.back(), tag, batch.first, batch.texture, batch.transform, batch.blend,
                         ListClip{tag, batch.clip_x, batch.clip_y, batch.clip_w, batch.clip_h})) {
    out.back().batch.end = batch.end;
    return;
  }
  out.push_back(DrawCommand::of_batch(tag, batch));
}

void copy_vertices(ShapeVertex* out, const ShapeVertex* from, std::size_t n) {
  if (n != 0) std::memcpy(out, from, n * sizeof(ShapeVertex));
}

// The loop every list index moved past references goes through; it returns
// the largest index it wrote, or `largest` when that is larger. Four at a
// time (the compiler keeps this loop scalar), with the same sums and maximum.
std::uint32_t shift_indices(std::uint32_t* __restrict out, const std::uint32_t* __restrict from, std::size_t n,
                            std::uint32_t shift, std::uint32_t largest) {
  std::size_t k = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    // Unsigned lanes compare as signed once their top bit is flipped.
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i by = _mm_set1_epi32(static_cast<int>(shift));
    __m128i most = flip;  // zero, flipped
    for (; k + 4 <= n; k += 4) {
      const __m128i i = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)), by);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), i);
      const __m128i flipped = _mm_xor_si128(i, flip);
      const __m128i greater = _mm_cmpgt_epi32(flipped, most);
      most = _mm_or_si128(_mm_and_si128(greater, flipped), _mm_andnot_si128(greater, most));
    }
    alignas(16) std::array<std::uint32_t, 4> lanes;
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes.data()), _mm_xor_si128(most, flip));
    largest = std::max(largest, *std::max_element(lanes.begin(), lanes.end()));
  }
#endif
  for (; k < n; ++k) {
    const std::uint32_t i = from[k] + shift;
    out[k] = i;
    largest = std::max(largest, i);
  }
  return largest;
}

}  // namespace

// Eight at a time (the compiler keeps this loop scalar), with the same sums
// and maximum.
std::uint32_t widen_indices(std::uint32_t* __restrict out, const std::uint16_t* __restrict from, std::size_t n,
                            std::uint32_t base, std::uint32_t largest) {
  std::size_t k = 0;
#if defined(__SSE2__)
  // No sum wraps here, so the largest is base plus the largest index read;
  // u16 lanes compare as signed once their top bit is flipped.
  if (n >= 8 && base <= UINT32_MAX - 0xFFFFu) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i first = _mm_set1_epi32(static_cast<int>(base));
    __m128i most = flip;  // zero, flipped
    for (; k + 8 <= n; k += 8) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
      most = _mm_max_epi16(most, _mm_xor_si128(x, flip));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_add_epi32(first, _mm_unpacklo_epi16(x, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), _mm_add_epi32(first, _mm_unpackhi_epi16(x, zero)));
    }
    alignas(16) std::array<std::uint16_t, 8> lanes;
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes.data()), _mm_xor_si128(most, flip));
    largest = std::max(largest, base + *std::max_element(lanes.begin(), lanes.end()));
  }
#endif
  for (; k < n; ++k) {
    const std::uint32_t i = base + from[k];
    out[k] = i;
    largest = std::max(largest, i);
  }
  return largest;
}

void resolve_commands(const ShapeList& list, std::vector<DrawCommand>& out) {
  out.clear();
  const std::vector<MeshReference>& refs = list.references;
  // References [0, passed) lie before the point reached, holding
  // `passed_indices` indices.
  std::size_t passed = 0;
  std::uint64_t passed_indices = 0;
  auto pass_to = [&](std::size_t k) {
    for (; passed < k; ++passed) passed_indices += refs[passed].index_count;
  };
  bool after_references = false;
  for (const DrawCommand& command : list.commands) {
    if (command.is_references()) {
      const std::size_t first = std::min<std::size_t>(command.batch.first, refs.size());
      const std::size_t end = std::clamp<std::size_t>(command.batch.end, first, refs.size());
      if (first == end || first < passed) continue;  // no list made through append_stored_mesh has these
      pass_to(first);
      DrawBatch batch = command.batch;
      batch.first = static_cast<std::uint32_t>(refs[first].list_indices + passed_indices);
      const std::uint64_t before = passed_indices;
      pass_to(end);
      batch.end = static_cast<std::uint32_t>(batch.first + (passed_indices - before));
      join_or_push(out, command.tag - TAG_DRAW_REFERENCES, batch, true);
      after_references = true;
      continue;
    }
    if (command.is_batch()) {
      DrawBatch batch = command.batch;
      // A reference at the batch's first index came before the batch's own
      // indices, unless the batch holds none.
      while (passed < refs.size() && (refs[passed].list_indices < batch.first ||
                                      (refs[passed].list_indices == batch.first && batch.first < batch.end))) {
        passed_indices += refs[passed].index_count;
        ++passed;
      }
      batch.first = static_cast<std::uint32_t>(batch.first + passed_indices);
      batch.end = static_cast<std::uint32_t>(batch.end + passed_indices);
      // Only a batch met right after references could have been joined to
      // them; the list joined its own batches already.
      join_or_push(out, command.tag, batch, after_references);
      after_references = false;
      continue;
    }
    out.push_back(command);
    after_references = false;
  }
}

std::uint32_t gather_list(const ShapeList& list, ShapeVertex* vertices, std::uint32_t* indices) {
  std::size_t own_vertices = 0;  // of the list's own, written so far
  std::size_t own_indices = 0;
  std::uint32_t shift = 0;  // referenced vertices written so far
  std::uint32_t largest = 0;
  ShapeVertex* v = vertices;
  std::uint32_t* i = indices;
  auto own_until = [&](std::size_t vertex_end, std::size_t index_end) {
    vertex_end = std::clamp(vertex_end, own_vertices, list.vertices.size());
    index_end = std::clamp(index_end, own_indices, list.indices.size());
    copy_vertices(v, list.vertices.data() + own_vertices, vertex_end - own_vertices);
    v += vertex_end - own_vertices;
    largest = shift_indices(i, list.indices.data() + own_indices, index_end - own_indices, shift, largest);
    i += index_end - own_indices;
    own_vertices = vertex_end;
    own_indices = index_end;
  };
  for (const MeshReference& r : list.references) {
    own_until(r.list_vertices, r.list_indices);
    // The base vertex as the copying path takes it: the list's size, as u32.
    const auto base = static_cast<std::uint32_t>(v - vertices);
    copy_vertices(v, r.vertices, r.vertex_count);
    v += r.vertex_count;
    largest = widen_indices(i, r.indices, r.index_count, base, largest);
    i += r.index_count;
    shift += r.vertex_count;
  }
  own_until(list.vertices.size(), list.indices.size());
  return largest;
}

ShapeList flatten(const ShapeList& list) {
  ShapeList out;
  const ResolvedCounts counts = resolved_counts(list);
  out.vertices.resize(counts.vertices);
  out.indices.resize(counts.indices);
  gather_list(list, out.vertices.data(), out.indices.data());
  out.transforms = list.transforms;
  resolve_commands(list, out.commands);
  out.clip = list.clip;
  out.texture = list.texture;
  out.transform = list.transform;
  out.blend = list.blend;
  return out;
}

}  // namespace dm::shapes
