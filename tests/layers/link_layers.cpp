#include "layers/link_layers.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

namespace dm::layers {

namespace fs = std::filesystem;

namespace {

// The folders under client/screen/ that hold one panel each, with the world's
// overlays kept apart from them the same way. frame/ is where they meet.
constexpr std::string_view PANELS[] = {"bank", "market", "amount", "menu", "trade", "quests", "map", "log",
                                       "side", "make", "book", "moderation", "grave", "landlord", "conversations",
                                       "world"};

// All that the session model may reach inside the tree.
// The frame's input record and key codes are plain values the text helpers edit with.
constexpr std::string_view SESSION_MAY_REACH[] = {"base", "game", "protocol", "client/input", "client/text", "client/session"};

// Lowest first. Folders of one rank may link each other; a folder takes the
// rank of its longest entry, and one without any entry is not ranked.
constexpr struct {
  int rank;
  std::string_view folder;
} LAYERS[] = {
    {0, "base"},
    {1, "game"},
    {2, "protocol"},
    {3, "server"},
    {4, "shapes"},
    {5, "gpu"}, {5, "icon"},
    {6, "client/input"},
    {7, "client/text"},
    {8, "client/audio"},
    {9, "client/process"},
    {10, "client/update"},
    {11, "client/session"},
    {12, "client/art"},
    {13, "client/widgets"},
    {14, "client/login"}, {14, "client/gallery"},
    {15, "client/screen"},
    {16, "client/screen/frame"},  // where the panels meet, above them
    {17, "client/shell"},
    {18, "client/platform"},
    {19, "client/app"},
};

// Whole names only: client/text is not a prefix of client/text_input.
bool under(const fs::path& folder, std::string_view prefix) {
  const fs::path p(prefix);
  return std::mismatch(p.begin(), p.end(), folder.begin(), folder.end()).first == p.end();
}

std::optional<fs::path> folder_in(const fs::path& dir, const fs::path& root) {
  fs::path rel = fs::weakly_canonical(dir).lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return rel;
}

// The panel a folder belongs to (folders below a panel's are its own), or "".
std::string panel_of(const fs::path& folder) {
  if (!under(folder, "client/screen") || std::distance(folder.begin(), folder.end()) < 3) return {};
  const std::string name = std::next(folder.begin(), 2)->string();
  return std::ranges::find(PANELS, name) != std::end(PANELS) ? name : "";
}

std::optional<int> rank_of(const fs::path& folder) {
  std::optional<int> rank;
  std::size_t longest = 0;
  for (const auto& layer : LAYERS)
    if (under(folder, layer.folder) && layer.folder.size() > longest) {
      rank = layer.rank;
      longest = layer.folder.size();
    }
  return rank;
}

std::string_view rule_text(LinkRule rule) {
  switch (rule) {
    case LinkRule::PanelLinksPanel: return "a panel's library links another panel's";
    case LinkRule::SessionLinksAbove: return "a library under client/session links one above it";
    case LinkRule::LinksHigherLayer: return "a library links one in a folder above its own";
  }
  return "";
}

}  // namespace

std::string text(const LinkViolation& v) {
  const char* verb = v.rule == LinkRule::LinksHigherLayer ? ") links " : ") reaches ";
  return v.target + " (" + v.target_dir + verb + v.dep + " (" + v.dep_dir + "): " + std::string(rule_text(v.rule));
}

std::vector<LinkViolation> check_links(const Manifest& manifest, const fs::path& src_root) {
  const fs::path root = fs::weakly_canonical(src_root);
  std::map<std::string, fs::path> folders;  // the targets inside the tree
  for (const auto& [name, target] : manifest)
    if (auto folder = folder_in(target.dir, root)) folders.emplace(name, *folder);

  std::vector<LinkViolation> out;
  const auto refuse = [&](LinkRule rule, const std::string& name, const std::string& dep) {
    out.push_back({rule, name, folders.at(name).generic_string(), dep, folders.at(dep).generic_string()});
  };
  for (const auto& [name, folder] : folders) {
    const std::string panel = panel_of(folder);
    const bool in_session = under(folder, "client/session");
    if (!panel.empty() || in_session)
      for (const std::string& dep : reachable(manifest, name)) {
        const auto it = folders.find(dep);
        if (dep == name || it == folders.end()) continue;
        const std::string dep_panel = panel_of(it->second);
        if (!panel.empty() && !dep_panel.empty() && dep_panel != panel) refuse(LinkRule::PanelLinksPanel, name, dep);
        const auto below = [&](std::string_view f) { return under(it->second, f); };
        if (in_session && std::ranges::none_of(SESSION_MAY_REACH, below)) refuse(LinkRule::SessionLinksAbove, name, dep);
      }
    const std::optional<int> rank = rank_of(folder);
    if (!rank) continue;
    for (const std::string& dep : manifest.at(name).links) {
      const auto it = folders.find(dep);
      if (it == folders.end()) continue;
      if (const std::optional<int> dep_rank = rank_of(it->second); dep_rank && *dep_rank > *rank)
        refuse(LinkRule::LinksHigherLayer, name, dep);
    }
  }
  return out;
}

}  // namespace dm::layers
