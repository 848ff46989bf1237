/*
 * Holds the picture record of each known node in one constant table and finds a record by the
 * address of the node's definition. Small constexpr builders wrap the tree, rock and shoal records
 * into the NodeArt variant, so the table is built at compile time and callers get views or
 * pointers into it that stay valid for the whole run.
 */
#include <algorithm>
#include <array>

#include "client/art/nodes/node_art.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace nodes = game::nodes;

// Negative y is up. TreeArt keeps only a span of these circles, so they need to be named constants
// that outlive the table. The widest reach here is 0.17 + 0.18 = 0.35, or 16.8 pixels at scale 1
// on a 48 pixel tile.
constexpr std::array<CrownCircle, 4> TREE_CROWN{
    CrownCircle{0, 0.02f, 0.26f}, {-0.17f, 0.08f, 0.18f}, {0.17f, 0.08f, 0.18f}, {0, -0.15f, 0.19f}};
constexpr std::array<CrownCircle, 6> OAK_CROWN{CrownCircle{0, 0, 0.27f}, {-0.20f, 0.07f, 0.19f}, {0.20f, 0.07f, 0.19f},
                                               {-0.12f, -0.14f, 0.19f}, {0.13f, -0.13f, 0.19f}, {0, 0.13f, 0.18f}};

constexpr ColourRamp COMMON_STONE{rgb(56, 52, 47), rgb(108, 102, 95), rgb(148, 141, 132), rgb(191, 184, 174)};

// The arguments follow TreeArt's field order; the two scales are both floats, so swapping them
// would still compile.
constexpr NodeArt tree(std::span<const CrownCircle> crown, std::array<shapes::Colour, 4> leaves,
                       std::array<shapes::Colour, 3> trunk, float crown_scale, float trunk_scale, bool conifer) {
  return {TreeArt{crown, leaves, trunk, crown_scale, trunk_scale, conifer}};
}

// Stone comes last so that it can default, although RockArt stores it before glow.
constexpr NodeArt rock(const ColourRamp& ore, bool glow, const ColourRamp& stone = COMMON_STONE) {
  return {RockArt{ore, stone, glow}};
}

constexpr NodeArt shoal(const ColourRamp& fish, float size, std::uint8_t count, WorkPose pose, bool shrimp) {
  return {ShoalArt{fish, size, count, pose, shrimp}};
}

// Each row pairs a definition's address with its art. A row too many fails to compile, but a
// missing one leaves a last entry with a null node, so NODE_ART_ENTRIES has to change along with
// the rows. The larch passes an empty crown because its living picture is the conifer.
constexpr std::array<NodeArtEntry, NODE_ART_ENTRIES> TABLE{{
    {&nodes::tree,
     tree(TREE_CROWN, {rgb(32, 70, 42), rgb(47, 107, 56), rgb(74, 145, 70), rgb(134, 197, 106)},
          {rgb(107, 69, 39), rgb(71, 48, 27), rgb(201, 156, 100)}, 1.0f, 1.0f, false)},
    {&nodes::oak,
     tree(OAK_CROWN, {rgb(42, 59, 27), rgb(74, 100, 39), rgb(109, 138, 53), rgb(169, 191, 95)},
          {rgb(88, 73, 47), rgb(59, 48, 32), rgb(180, 139, 88)}, 1.16f, 1.3f, false)},
    {&nodes::copper_rock, rock({rgb(124, 54, 18), rgb(201, 104, 44), rgb(242, 168, 98), rgb(247, 201, 154)}, false)},
    {&nodes::tin_rock, rock({rgb(61, 64, 68), rgb(138, 144, 150), rgb(195, 200, 204), rgb(230, 233, 235)}, false)},
    {&nodes::iron_rock, rock({rgb(59, 36, 32), rgb(125, 74, 60), rgb(184, 131, 111), rgb(210, 165, 150)}, false)},
    {&nodes::force_seam, rock({rgb(31, 63, 143), rgb(79, 143, 240), rgb(156, 198, 255), rgb(255, 255, 255)}, true)},
    {&nodes::bright_seam, rock({rgb(74, 58, 140), rgb(168, 156, 240), rgb(220, 212, 255), rgb(255, 255, 255)}, true)},
    {&nodes::larch,
     tree({}, {rgb(63, 90, 34), rgb(111, 146, 56), rgb(147, 181, 82), rgb(188, 214, 129)},
          {rgb(110, 67, 48), rgb(58, 34, 24), rgb(224, 180, 142)}, 1.1f, 1.1f, true)},
    {&nodes::salt_vein,
     rock({rgb(191, 169, 161), rgb(246, 239, 235), rgb(255, 255, 255), rgb(255, 255, 255)}, false,
          {rgb(165, 125, 116), rgb(226, 200, 191), rgb(242, 227, 220), rgb(255, 250, 247)})},
    {&nodes::still_seam, rock({rgb(18, 68, 63), rgb(47, 149, 133), rgb(127, 224, 207), rgb(226, 255, 249)}, true)},
    {&nodes::anthracite_rock, rock({rgb(15, 16, 19), rgb(43, 44, 51), rgb(77, 80, 92), rgb(169, 176, 194)}, false)},
    {&nodes::shrimp_shoal,
     shoal({rgb(79, 98, 107), rgb(157, 180, 189), rgb(201, 218, 222), rgb(238, 246, 247)}, 0.85f, 7, WorkPose::NetCast, true)},
    {&nodes::trout_shoal,
     shoal({rgb(51, 64, 42), rgb(111, 125, 72), rgb(165, 178, 122), rgb(223, 230, 194)}, 1.2f, 4, WorkPose::Rod, false)},
    {&nodes::salmon_shoal,
     shoal({rgb(47, 61, 79), rgb(127, 150, 173), rgb(188, 203, 217), rgb(238, 243, 247)}, 1.5f, 3, WorkPose::Rod, false)},
}};

}  // namespace

std::span<const NodeArtEntry, NODE_ART_ENTRIES> node_art_table() { return TABLE; }

const NodeArt* node_art_of(const game::NodeDef* node) {
  // A linear search that compares addresses, so a copy of a definition with equal contents is not
  // found.
  const auto it = std::ranges::find(TABLE, node, &NodeArtEntry::node);
  // The null test keeps a null node from matching an entry whose own node is null.
  return node != nullptr && it != TABLE.end() ? &it->art : nullptr;
}

}  // namespace dm::client
