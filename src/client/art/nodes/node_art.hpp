#pragma once
// What each resource node looks like: one static picture record per node,
// found by the identity of its definition. The node drawer, the world scene
// and the figure art (which chooses a worker's pose from it) all read this
// table; the drawing itself is in node.hpp.
#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "client/art/nodes/work_pose.hpp"
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::game {
struct NodeDef;
}

namespace dm::client {

// A circle of a tree's crown, in crown units (K = crown_scale × tile).
struct CrownCircle {
  float x = 0, y = 0;
  float radius = 0;
};

struct TreeArt {
  std::span<const CrownCircle> crown;  // empty for the conifer
  // Outline and dark spots, body, highlights, light dots.
  std::array<shapes::Colour, 4> leaves;
  // Bark, bark shade, cut wood.
  std::array<shapes::Colour, 3> trunk;
  float crown_scale = 1;
  float trunk_scale = 1;
  bool conifer = false;  // the living tree is the conifer picture
};

struct RockArt {
  ColourRamp ore;
  ColourRamp stone;
  bool glow = false;  // a crystal seam rather than a plain ore rock
};

struct ShoalArt {
  ColourRamp fish;
  float fish_size = 1;
  std::uint8_t fish_count = 0;
  WorkPose pose = WorkPose::AxeChop;  // of a person fishing there
  bool shrimp = false;
};

enum class NodeArtKind : std::uint8_t { Broadleaf = 0, Conifer = 1, Rock = 2, Shoal = 3 };

struct NodeArt {
  std::variant<TreeArt, RockArt, ShoalArt> payload;

  constexpr NodeArtKind tag() const {
    if (const TreeArt* tree = std::get_if<TreeArt>(&payload))
      return tree->conifer ? NodeArtKind::Conifer : NodeArtKind::Broadleaf;
    return std::holds_alternative<RockArt>(payload) ? NodeArtKind::Rock : NodeArtKind::Shoal;
  }
};

struct NodeArtEntry {
  const game::NodeDef* node = nullptr;
  NodeArt art;
};

inline constexpr std::size_t NODE_ART_ENTRIES = 14;

// The fourteen compiled-in nodes, in table order.
std::span<const NodeArtEntry, NODE_ART_ENTRIES> node_art_table();

// The node's picture, by the identity of its definition; none for a node
// (or no node) the table does not hold.
const NodeArt* node_art_of(const game::NodeDef* node);

}  // namespace dm::client
