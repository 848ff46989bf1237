/*
 * Keeps meshes in device blocks across frames, so that a mesh is written once and found again by
 * the addresses and counts in its key. Each keep call runs in a fixed order: mark the owners the
 * list draws, release what the others held, then find or upload each drawn mesh and note its place
 * for for_each_draw. Owners, meshes and blocks refer to each other by index, so compacting a
 * vector means renumbering or rebuilding whatever points into it.
 */
#include "gpu/kept_meshes.hpp"

#include <algorithm>
#include <limits>

#include "shapes/references.hpp"

namespace dm::gpu {
namespace {

constexpr std::uint32_t NO_OWNER = std::numeric_limits<std::uint32_t>::max();

// Calls `visit(k)` for each reference the list's reference runs draw.
template <class Visit>
bool for_each_drawn_reference(const shapes::ShapeList& list, Visit&& visit) {
  // Runs are cut to the list: with 7 references, a run of 5 to 9 visits 5 and 6, and one starting
  // at 9 visits nothing. A visit that returns false ends the walk at once.
  const std::size_t count = list.references.size();
  for (const shapes::DrawCommand& command : list.commands) {
    if (!command.is_references()) continue;
    const std::size_t first = std::min<std::size_t>(command.batch.first, count);
    const std::size_t end = std::clamp<std::size_t>(command.batch.end, first, count);
    for (std::size_t k = first; k < end; ++k)
      if (!visit(k)) return false;
  }
  return true;
}

}  // namespace

bool KeptMeshes::keep(const shapes::ShapeList& list, KeptStorage& storage) {
  ++frame_;
  // Owners first, so that what this frame no longer draws is released
  // before its room is asked for again.
  const bool owned = for_each_drawn_reference(list, [&](std::size_t k) {
    const std::uint32_t owner = list.references[k].owner;
    if (owner >= list.reference_owners.size() || !list.reference_owners[owner]) return false;
    owner_of(list.reference_owners[owner]);
    return true;
  });
  // Nothing has been released or uploaded at this point, and places_ still belongs to the list
  // kept before.
  if (!owned) return false;
  release_unseen(storage);

  // References outside the drawn runs keep an index count of zero, which for_each_draw skips.
  places_.assign(list.references.size(), KeptDraw{});
  std::uint32_t last_owner = NO_OWNER, slot = 0;
  return for_each_drawn_reference(list, [&](std::size_t k) {
    const shapes::MeshReference& r = list.references[k];
    if (r.owner != last_owner) {
      // Slots from the first pass can't be reused, because release_unseen may have renumbered
      // them. Neighbouring references with the same owner share one lookup.
      slot = owner_of(list.reference_owners[r.owner]);
      last_owner = r.owner;
    }
    return find_or_upload(r, slot, storage, places_[k]);
  });
}

std::uint32_t KeptMeshes::owner_of(const shapes::MeshOwner& owner) {
  const auto key = reinterpret_cast<std::uintptr_t>(owner.get());
  const auto [at, made] = owner_at_.try_emplace(key, static_cast<std::uint32_t>(owners_.size()));
  if (made) owners_.push_back(Owner{owner, 0});
  owners_[at->second].seen = frame_;
  return at->second;
}

bool KeptMeshes::find_or_upload(const shapes::MeshReference& r, std::uint32_t owner, KeptStorage& storage,
                                KeptDraw& place) {
  if (r.index_count == 0) return true;  // draws nothing
  const MeshKey key{r.vertices, r.indices, r.vertex_count, r.index_count};
  // A found mesh stays under the owner it was uploaded for. Contents are not compared, so the data
  // behind a kept key must stay unchanged.
  if (const auto found = mesh_at_.find(key); found != mesh_at_.end()) {
    place = meshes_[found->second].place;
    return true;
  }
  std::uint32_t block = 0;
  if (!block_for(r.vertex_count, r.index_count, storage, block)) return false;
  Block& b = blocks_[block];
  const std::uint32_t first_vertex = b.vertices_used;
  widened_.resize(r.index_count);
  // With first_vertex 100 and 4 vertices, indices 0 to 3 become 100 to 103; the largest less 100
  // is 3, which is below 4, so the mesh passes.
  const std::uint32_t largest = shapes::widen_indices(widened_.data(), r.indices, r.index_count, first_vertex);
  // Such an index would read another mesh's vertices, or past the block.
  if (r.vertex_count == 0 || largest - first_vertex >= r.vertex_count) return false;
  storage.write_mesh(block, first_vertex, std::span(r.vertices, r.vertex_count), b.indices_used, widened_);
  place = KeptDraw{block, b.indices_used, r.index_count};
  // Counts move only after the index check, so a rejected mesh takes no room. A block made just
  // for it has no live mesh, and the next release_unseen frees it.
  b.vertices_used += r.vertex_count;
  b.indices_used += r.index_count;
  ++b.live_meshes;
  b.live_vertices += r.vertex_count;
  b.live_indices += r.index_count;
  mesh_at_.emplace(key, static_cast<std::uint32_t>(meshes_.size()));
  meshes_.push_back(Mesh{key, owner, place, first_vertex, r.vertex_count});
  uploaded_vertices_ += r.vertex_count;
  return true;
}

bool KeptMeshes::block_for(std::uint32_t vertices, std::uint32_t indices, KeptStorage& storage,
                           std::uint32_t& block) {
  if (current_block_ < blocks_.size()) {
    const Block& c = blocks_[current_block_];
    // Used never exceeds room, so subtracting can't wrap, whereas adding the mesh's count to what
    // is used could.
    if (c.made && vertices <= c.vertex_room - c.vertices_used && indices <= c.index_room - c.indices_used) {
      block = current_block_;
      return true;
    }
  }
  const std::uint32_t wide = std::max(limits_.block_vertices, 1u), deep = std::max(limits_.block_indices, 1u);
  // A mesh larger than a block gets one of its own size; small meshes go on
  // filling the current block.
  const bool own = vertices > wide || indices > deep;
  // With the default limit of 262144 vertices, a mesh of 300000 gets a block of exactly 300000,
  // which it fills.
  const std::uint32_t vertex_room = own ? std::max(vertices, 1u) : wide;
  const std::uint32_t index_room = own ? indices : deep;
  std::uint32_t id = 0;
  while (id < blocks_.size() && blocks_[id].made) ++id;
  // The device is asked before blocks_ changes, so a refusal leaves the bookkeeping as it was.
  if (!storage.make_block(id, vertex_room, index_room)) return false;
  if (id == blocks_.size()) blocks_.emplace_back();
  blocks_[id] = Block{true, vertex_room, index_room, 0, 0, 0, 0, 0};
  if (!own) current_block_ = id;
  block = id;
  return true;
}

void KeptMeshes::free_block(std::uint32_t block, KeptStorage& storage) {
  storage.free_block(block);
  // The entry stays as an unmade slot, so the other block ids remain valid and this one can be
  // reused.
  blocks_[block] = Block{};
}

void KeptMeshes::release_unseen(KeptStorage& storage) {
  if (std::any_of(owners_.begin(), owners_.end(), [&](const Owner& o) { return o.seen != frame_; })) {
    // Maps old slots to new ones: if the middle of three owners is unseen, this becomes 0,
    // NO_OWNER, 1.
    std::vector<std::uint32_t> moved_to(owners_.size(), NO_OWNER);
    std::vector<Owner> kept;
    for (std::uint32_t i = 0; i < owners_.size(); ++i) {
      if (owners_[i].seen != frame_) continue;
      moved_to[i] = static_cast<std::uint32_t>(kept.size());
      kept.push_back(std::move(owners_[i]));
    }
    owners_ = std::move(kept);
    // Dropping a mesh lowers only the live counts. The used counts stay, since its room lies among
    // that of other meshes and can't be handed out singly.
    std::erase_if(meshes_, [&](Mesh& m) {
      if (moved_to[m.owner] != NO_OWNER) {
        m.owner = moved_to[m.owner];
        return false;
      }
      Block& b = blocks_[m.place.block];
      --b.live_meshes;
      b.live_vertices -= m.vertex_count;
      b.live_indices -= m.place.index_count;
      return true;
    });
    owner_at_.clear();
    for (std::uint32_t i = 0; i < owners_.size(); ++i)
      owner_at_.emplace(reinterpret_cast<std::uintptr_t>(owners_[i].owner.get()), i);
    // Erasing shifted the meshes, so the stored indices are stale and the table is built again.
    mesh_at_.clear();
    for (std::uint32_t i = 0; i < meshes_.size(); ++i) mesh_at_.emplace(meshes_[i].key, i);
  }
  std::uint64_t room_v = 0, room_i = 0, live_v = 0, live_i = 0;
  for (std::uint32_t id = 0; id < blocks_.size(); ++id) {
    Block& b = blocks_[id];
    if (!b.made) continue;
    if (b.live_meshes == 0) {
      free_block(id, storage);
      continue;
    }
    room_v += b.vertex_room;
    room_i += b.index_room;
    live_v += b.live_vertices;
    live_i += b.live_indices;
  }
  // Room is taken only at a block's end, so what released meshes leave
  // between live ones stays dead until their block empties. Past a bound,
  // everything is uploaded afresh instead.
  if (room_v > 2 * live_v + limits_.block_vertices || room_i > 2 * live_i + limits_.block_indices) {
    // By default, two blocks hold 524288 vertices; with 10000 live the bound is 282144, so all
    // goes, while with 150000 live it is 562144 and they stay. The owners are kept, as this frame
    // draws them, and keep then uploads their meshes again.
    for (std::uint32_t id = 0; id < blocks_.size(); ++id)
      if (blocks_[id].made) free_block(id, storage);
    meshes_.clear();
    mesh_at_.clear();
  }
}

// Block entries remain but are unmade, so current_block_ may go stale without harm: block_for
// checks made before using it.
void KeptMeshes::release_all(KeptStorage& storage) {
  for (std::uint32_t id = 0; id < blocks_.size(); ++id)
    if (blocks_[id].made) free_block(id, storage);
  meshes_.clear();
  mesh_at_.clear();
  owners_.clear();
  owner_at_.clear();
  places_.clear();
}

KeptFacts KeptMeshes::facts() const {
  KeptFacts out;
  out.owners = owners_.size();
  out.meshes = meshes_.size();
  for (const Block& b : blocks_) {
    if (!b.made) continue;
    ++out.blocks;
    out.block_vertices += b.vertex_room;
    out.live_vertices += b.live_vertices;
  }
  // A running total: a mesh uploaded again counts again, and releasing one takes nothing off.
  out.uploaded_vertices = uploaded_vertices_;
  return out;
}

}  // namespace dm::gpu
