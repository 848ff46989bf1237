// Every picture's meshes, down to the last bit of every vertex and index,
// pinned by a digest: a change in how a picture is built (its storage, its
// helpers, its constants) must leave what it draws untouched. A deliberate
// change of a picture updates its row with the digest the failure prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/weapons.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using shapes::ShapeMesh;

// FNV-1a over each mesh's counts and bytes, so mesh boundaries count too.
struct Digest {
  // The 64-bit FNV starting value. It and the multiplier below are part of each pinned digest, so
  // changing either would invalidate every row.
  std::uint64_t h = 0xcbf29ce484222325u;
  // Folds n bytes into the running state, each by an exclusive or and then a multiplication that
  // wraps at 64 bits. The state carries over between calls, so the order of the calls matters as
  // much as their data.
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3u;
  }
  // Hashes all eight bytes of the number in the machine's own byte order, as bytes does for floats
  // and indices. The pinned rows therefore hold for machines that share that order.
  void count(std::uint64_t n) { bytes(&n, sizeof n); }
};

// Swaps in an empty recording, draws, then swaps it out again, which also turns recording off for
// the next row. The draw call must leave the recording in place, because the result is
// dereferenced straight away.
std::uint64_t digest_of(const std::function<void()>& draw) {
  shapes::swap_recording(std::vector<ShapeMesh>{});
  draw();
  const std::vector<ShapeMesh> meshes = *shapes::swap_recording(std::nullopt);
  Digest d;
  // The mesh count goes in first and each vertex and index count before its data, so moving a
  // vertex from one mesh to the next changes the digest even if the flat run of bytes stays the
  // same.
  d.count(meshes.size());
  for (const ShapeMesh& m : meshes) {
    d.count(m.vertices.size());
    for (const shapes::ShapeVertex& v : m.vertices) {
      // Copying the fields into plain arrays fixes their order and keeps any padding in the vertex
      // type out of the hash. Floats go in bit by bit, so even 0 and -0 give different digests.
      const float f[5] = {v.x, v.y, v.z, v.u, v.v};
      const std::uint8_t c[4] = {v.r, v.g, v.b, v.a};
      d.bytes(f, sizeof f);
      d.bytes(c, sizeof c);
    }
    d.count(m.indices.size());
    // The length is in bytes, two for each index: six indices add twelve bytes.
    d.bytes(m.indices.data(), m.indices.size() * sizeof(std::uint16_t));
  }
  return d.h;
}

// All eight colours differ, so a picture that reads the wrong slot changes its digest. The last is
// half transparent, which brings alpha into the rows that use it.
const std::array<shapes::Colour, 8> DIGEST_PALETTE{rgb(1, 2, 3),   rgb(10, 20, 30), rgb(40, 50, 60), rgb(70, 80, 90),
                                            rgb(100, 7, 5), rgb(6, 100, 9),  rgb(3, 8, 100),  rgb(9, 9, 9, 0.5f)};
// Offset, turned by 0.4 radians and scaled by 1.3, so a slip in any part of the placement
// arithmetic shows in the rows that use it.
const ArtPlacement TURNED = ArtPlacement::at(12.5f, -7, 0.4f, 1.3f);
// The outline has two inward corners, (10, 10) and (3, 7), so it exercises the polygon fill beyond
// convex shapes.
const std::array<Point, 7> CONCAVE{{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {3, 7}}};

// Ties a picture to the digest its meshes must have; the name only labels a failure.
struct Row {
  const char* name;
  std::function<void()> draw;
  std::uint64_t digest;
};

TEST(PictureDigests, EveryPictureDrawsTheMeshesItDrewBefore) {
  // Arguments are part of what is pinned: changing a position, seed or size here needs a new
  // digest even when the picture's code is the same.
  const Row rows[] = {
      {"tool handle", [] { draw_tool_handle(TURNED, 1.3f); }, 0x591facd6c305acbfu},
      {"axe", [] { draw_axe(3, 4, 1.25f, DIGEST_PALETTE); }, 0x35755d9f550accb5u},
      {"pickaxe", [] { draw_pickaxe(3, 4, 1.25f, DIGEST_PALETTE); }, 0x9ff7430686a5bd6fu},
      {"hammer", [] { draw_hammer(TURNED, 1.3f, DIGEST_PALETTE); }, 0x7b7c2cd421a237d5u},
      {"crystal", [] { draw_crystal(TURNED, {11, 4.4f, 1.2f}, DIGEST_PALETTE); }, 0x78a8609eafbe9e3au},
      {"coin", [] { draw_coin(5, 6, 1.25f, 10.5f); }, 0x58fd7ae529c7edf1u},
      {"ore, seed 3", [] { draw_ore(5, 6, 0.8f, DIGEST_PALETTE, 3); }, 0xb281d69efa40fb45u},
      {"ore, a high seed", [] { draw_ore(-5, 6, 1.5f, DIGEST_PALETTE, 0xdeadbeefu); }, 0x1e0087cc8d1348c1u},
      {"shield, upright", [] { draw_shield({}, 1, DIGEST_PALETTE); }, 0x896d8a181b1d0504u},
      {"shield, turned", [] { draw_shield(TURNED, 1.3f, DIGEST_PALETTE); }, 0xab482546b98e4213u},
      {"glowing gem", [] { draw_glowing_gem(4, 5, 4, 1.2f, std::span(DIGEST_PALETTE).subspan(4)); }, 0x8a8a92246093d312u},
      {"wand", [] { draw_wand(TURNED, 1.3f, DIGEST_PALETTE); }, 0x26f30f5469de51edu},
      {"bow at rest", [] { draw_bow({}, 1, DIGEST_PALETTE, 0); }, 0x41147a5323dc40ddu},
      {"bow drawn, turned", [] { draw_bow(TURNED, 1.3f, DIGEST_PALETTE, 0.6f); }, 0x97bce1a9618764b5u},
      {"skill icon 0", [] { draw_skill_icon(0, 30, 40, 70); }, 0x0aaa0b7dc9bbbc9bu},
      {"skill icon 1", [] { draw_skill_icon(1, 30, 40, 70); }, 0x2f052cb471b177b4u},
      {"skill icon 2", [] { draw_skill_icon(2, 30, 40, 70); }, 0x4ab04a630928422du},
      {"skill icon 3", [] { draw_skill_icon(3, 30, 40, 70); }, 0xb912a5b3592e7c95u},
      {"skill icon 4", [] { draw_skill_icon(4, 30, 40, 70); }, 0x45528844e7f5bda9u},
      {"skill icon 5", [] { draw_skill_icon(5, 30, 40, 70); }, 0x76bb723b0e3db177u},
      {"skill icon 6", [] { draw_skill_icon(6, 30, 40, 70); }, 0x6d1c13efe89ac83bu},
      {"skill icon 7", [] { draw_skill_icon(7, 30, 40, 70); }, 0x95af409f98264aa5u},
      {"skill icon 8", [] { draw_skill_icon(8, 30, 40, 70); }, 0x3a348cf9cd34b315u},
      {"skill icon 9", [] { draw_skill_icon(9, 30, 40, 70); }, 0xcf3d7564e9738375u},
      {"skill icon 10", [] { draw_skill_icon(10, 30, 40, 70); }, 0x6b7514ef4b7f15b1u},
      {"skill icon 11", [] { draw_skill_icon(11, 30, 40, 70); }, 0xa9ee2e85cbc836ecu},
      {"skill icon 12", [] { draw_skill_icon(12, 30, 40, 70); }, 0xfa13f819f25f5e88u},
      {"skill icon 13", [] { draw_skill_icon(13, 30, 40, 70); }, 0x7f0c28c5b5e75537u},
      {"skill icon 13, small", [] { draw_skill_icon(13, -3, 2, 12); }, 0x3ad80195d886b21cu},
      {"capped lines", [] {
         // Two lines share one recording, a thin one and a thick one, so the row also pins their
         // order.
         draw_capped_line(1, 2, 30, 17, 3, DIGEST_PALETTE[1]);
         draw_capped_line(1, 2, 60, -17, 24, DIGEST_PALETTE[2]);
       }, 0xa375f0487eb4652eu},
      {"ellipse polygon", [] { fill_ellipse_polygon(3, 4, 30, 12, 0.7f, DIGEST_PALETTE[3]); }, 0x69e81a8de780e048u},
      {"half disc", [] { fill_half_disc({5, 6}, 1.25f, 2, -3, 9.5f, 5, DIGEST_PALETTE[4]); }, 0x59ca833bfca4809eu},
      {"polygon", [] { fill_polygon(CONCAVE, DIGEST_PALETTE[5]); }, 0x0dd269293366b43eu},
  };
  for (const Row& row : rows) {
    const std::uint64_t got = digest_of(row.draw);
    // EXPECT lets the loop go on, so one run reports every changed row. The value is printed in
    // hex ready for the table; leading zeros are missing from it, which does not alter the number.
    EXPECT_EQ(got, row.digest) << row.name << ": now 0x" << std::hex << got;
  }
}

}  // namespace
}  // namespace dm::client
