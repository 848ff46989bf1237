#pragma once
// Rules on the links between the targets CMake configured, by their folders:
// panels stay apart, the session model stays below, and no library links one
// of a folder ranked above its own.
#include <filesystem>
#include <string>
#include <vector>

#include "layers/include_layers.hpp"

namespace dm::layers {

enum class LinkRule { PanelLinksPanel, SessionLinksAbove, LinksHigherLayer };

struct LinkViolation {
  LinkRule rule;
  std::string target, target_dir;  // folders relative to the tree's root
  std::string dep, dep_dir;
};
std::string text(const LinkViolation& v);

// Targets outside `src_root` (packages) are never refused. The first two
// rules follow what a target reaches; the third only its own links.
std::vector<LinkViolation> check_links(const Manifest& manifest, const std::filesystem::path& src_root);

}  // namespace dm::layers
