#pragma once
// Stored meshes kept in device storage between frames: a list's references
// are uploaded the first time they are drawn and afterwards drawn from
// there, so a warm frame copies only the list's own vertices. The
// bookkeeping is the same for every back end; each back end makes, fills
// and frees the blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/siphash.hpp"
#include "shapes/list.hpp"

namespace dm::gpu {

// A back end's blocks of kept storage: each one vertex and one index
// buffer. Block ids are small and reused once freed.
class KeptStorage {
 public:
  virtual ~KeptStorage() = default;
  // Room for `vertices` vertices and `indices` u32 indices; false when the
  // device refuses.
  [[nodiscard]] virtual bool make_block(std::uint32_t block, std::uint32_t vertices, std::uint32_t indices) = 0;
  // One mesh at its places; its indices already count from the block's
  // first vertex.
  virtual void write_mesh(std::uint32_t block, std::uint32_t first_vertex,
                          std::span<const shapes::ShapeVertex> vertices, std::uint32_t first_index,
                          std::span<const std::uint32_t> indices) = 0;
  virtual void free_block(std::uint32_t block) = 0;
};

struct KeptLimits {
  std::uint32_t block_vertices = 1u << 18;  // 6 MiB
  std::uint32_t block_indices = 1u << 20;   // 4 MiB
};

// Names the frame's own vertex and index buffers where a block id could stand.
inline constexpr std::uint32_t FRAME_BUFFERS = 4294967295u;

// One draw from kept storage.
struct KeptDraw {
  std::uint32_t block = 0;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
};

// What is held, for the back end's users to check.
struct KeptFacts {
  std::size_t owners = 0;
  std::size_t meshes = 0;
  std::size_t blocks = 0;
  std::uint64_t block_vertices = 0;  // room of all blocks
  std::uint64_t live_vertices = 0;   // of the meshes held
  std::uint64_t uploaded_vertices = 0;  // in all, since the start
};

class KeptMeshes {
 public:
  explicit KeptMeshes(KeptLimits limits = {}) : limits_(limits) {}

  // Keeps every mesh the list's reference runs draw, uploading those not
  // kept yet, then releases the meshes of owners the list no longer refers
  // to, and everything once dead room outweighs the live meshes. False when
  // a mesh cannot be kept (an index past its vertices, or the device
  // refused a block): that frame is drawn from copies.
  [[nodiscard]] bool keep(const shapes::ShapeList& list, KeptStorage& storage);

  // The draws of references [first, end) of the list last kept, in order;
  // meshes lying one after another in a block are joined.
  template <class Draw>
  void for_each_draw(std::uint32_t first, std::uint32_t end, Draw&& draw) const {
    end = std::min<std::uint32_t>(end, static_cast<std::uint32_t>(places_.size()));
    KeptDraw run{};
    for (std::uint32_t k = first; k < end; ++k) {
      const KeptDraw& at = places_[k];
      if (at.index_count == 0) continue;
      if (run.index_count != 0 && run.block == at.block && run.first_index + run.index_count == at.first_index) {
        run.index_count += at.index_count;
        continue;
      }
      if (run.index_count != 0) draw(run);
      run = at;
    }
    if (run.index_count != 0) draw(run);
  }

  // Releases every block, as the back end goes or its device is lost.
  void release_all(KeptStorage& storage);

  KeptFacts facts() const;

 private:
  struct MeshKey {
    const void* vertices = nullptr;
    const void* indices = nullptr;
    std::uint32_t vertex_count = 0, index_count = 0;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
    friend void hash_append(base::SipHash13& h, const MeshKey& k) {
      h.write_int(reinterpret_cast<std::uintptr_t>(k.vertices));
      h.write_int(reinterpret_cast<std::uintptr_t>(k.indices));
      h.write_int(k.vertex_count);
      h.write_int(k.index_count);
    }
  };
  struct Mesh {
    MeshKey key;
    std::uint32_t owner = 0;  // into owners_
    KeptDraw place;
    std::uint32_t first_vertex = 0, vertex_count = 0;
  };
  struct Owner {
    shapes::MeshOwner owner;
    std::uint64_t seen = 0;  // the last frame that drew one of its meshes
  };
  struct Block {
    bool made = false;
    std::uint32_t vertex_room = 0, index_room = 0;
    std::uint32_t vertices_used = 0, indices_used = 0;
    std::uint32_t live_meshes = 0;
    std::uint64_t live_vertices = 0, live_indices = 0;
  };

  // Where the mesh lies, uploaded first when new; false when it cannot be kept.
  [[nodiscard]] bool find_or_upload(const shapes::MeshReference& r, std::uint32_t owner, KeptStorage& storage,
                                    KeptDraw& place);
  // The owner's slot in owners_, made when new, marked seen this frame.
  std::uint32_t owner_of(const shapes::MeshOwner& owner);
  // A block with room for the mesh; false when the device refuses.
  [[nodiscard]] bool block_for(std::uint32_t vertices, std::uint32_t indices, KeptStorage& storage,
                               std::uint32_t& block);
  void release_unseen(KeptStorage& storage);
  void free_block(std::uint32_t block, KeptStorage& storage);

  KeptLimits limits_;
  std::uint64_t frame_ = 0;
  std::vector<Mesh> meshes_;
  base::HashMap<MeshKey, std::uint32_t> mesh_at_;
  std::vector<Owner> owners_;
  base::HashMap<std::uintptr_t, std::uint32_t> owner_at_;
  std::vector<Block> blocks_;
  std::uint32_t current_block_ = 0;  // where small meshes go; may be unmade
  std::vector<KeptDraw> places_;  // of each reference of the list last kept
  std::vector<std::uint32_t> widened_;  // scratch for an upload's indices
  std::uint64_t uploaded_vertices_ = 0;
};

}  // namespace dm::gpu
