/*
 * Checks the quoted includes of a source tree against the link graph of its build targets.
 * Tab-separated records become the graph, an index of owners is built from it, and the tree's
 * files are then read line by line. An include passes when a target owning the header is reachable
 * from a target owning the including file. Files and headers without an owner are skipped, not
 * reported. Owner lookups compare weakly canonical paths, so both the index and its callers must
 * normalise first.
 */
#include "layers/include_layers.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>
#include <sstream>

namespace dm::layers {

namespace fs = std::filesystem;

namespace {

// An empty field between two tabs is kept, but one after a last tab is not: "link\ta\t" gives two
// fields, which read_manifest then skips.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

bool is_header(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".hpp" || ext == ".h" || ext == ".hh" || ext == ".inc";
}

bool is_source_file(const fs::path& p) {
  const std::string ext = p.extension().string();
  return is_header(p) || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// The name in a line `#include "name"`, spaces allowed around the '#'.
std::optional<std::string> quoted_include(std::string_view line) {
  const auto skip_blanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skip_blanks();
  // Only a prefix is tested here; the quote required after the blanks is what turns away
  // include_next and <name> forms.
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skip_blanks();
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t end = line.find('"');
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  return std::string(line.substr(0, end));
}

class Owners {
 public:
  Owners(const Manifest& manifest, const fs::path& root) : root_(fs::weakly_canonical(root)) {
    for (const auto& [name, target] : manifest) {
      made_in_[fs::weakly_canonical(target.dir)].insert(name);
      for (const fs::path& source : target.sources) {
        const fs::path file = fs::weakly_canonical(source);
        files_[file].insert(name);
        // Keyed by the source's own folder, not the target's, so headers beside sources in a
        // subfolder go to the target compiling there.
        compiled_in_[file.parent_path()].insert(name);
      }
    }
  }

  // Tries the most exact answer first: the file's own record, then for a header a source of the
  // same stem (low/low.hpp takes the owners of low/low.cpp), then the folders upwards. The path
  // must already be weakly canonical, like the map keys.
  std::set<std::string> of(const fs::path& file) const {
    if (auto it = files_.find(file); it != files_.end()) return it->second;
    if (is_header(file)) {
      for (const char* ext : {".cpp", ".cc", ".c"}) {
        fs::path sibling = file;
        sibling.replace_extension(ext);
        if (auto it = files_.find(sibling); it != files_.end()) return it->second;
      }
    }
    for (fs::path dir = file.parent_path();; dir = dir.parent_path()) {
      // The targets compiling sources here, else those whose CMakeLists.txt is here.
      if (auto it = compiled_in_.find(dir); it != compiled_in_.end()) return it->second;
      if (auto it = made_in_.find(dir); it != made_in_.end()) return it->second;
      // The root itself is still looked up before the walk stops. The test for a folder that is
      // its own parent ends the loop at the top of the file system.
      if (dir == root_ || dir == dir.parent_path() || !dir.string().starts_with(root_.string())) return {};
    }
  }

 private:
  fs::path root_;
  std::map<fs::path, std::set<std::string>> files_;
  std::map<fs::path, std::set<std::string>> compiled_in_;
  std::map<fs::path, std::set<std::string>> made_in_;
};

std::string joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "no target" : out;
}

}  // namespace

Manifest read_manifest(std::istream& in) {
  Manifest manifest;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = fields_of(line);
    if (f.size() != 3) continue;
    // Creates the target at its first mention, so records may come in any order; a repeated
    // "target" record replaces the folder, while repeats of the others merge in their sets.
    Target& target = manifest[f[1]];
    if (f[0] == "target") target.dir = f[2];
    else if (f[0] == "source") target.sources.insert(f[2]);
    else if (f[0] == "link") target.links.insert(f[2]);
    else if (f[0] == "usage") target.usage.insert(f[2]);
  }
  return manifest;
}

// The start contributes its links, later names only their usage. If a links b, and b links c and d
// but passes on c alone, a reaches a, b and c, not d.
std::set<std::string> reachable(const Manifest& manifest, const std::string& target) {
  std::set<std::string> seen{target};
  std::vector<std::string> todo;
  if (auto it = manifest.find(target); it != manifest.end()) todo.assign(it->second.links.begin(), it->second.links.end());
  while (!todo.empty()) {
    const std::string name = todo.back();
    todo.pop_back();
    // A name already seen is not expanded again, which is what ends the loop when targets link in
    // a cycle.
    if (!seen.insert(name).second) continue;
    if (auto it = manifest.find(name); it != manifest.end())
      todo.insert(todo.end(), it->second.usage.begin(), it->second.usage.end());
  }
  return seen;
}

std::string text(const Violation& v) {
  return v.file + " (" + joined(v.file_targets) + ") includes \"" + v.include + "\" of " + joined(v.header_targets) +
         ", which its link dependencies do not reach";
}

IncludeReport check_includes(const Manifest& manifest, const fs::path& root_in) {
  const fs::path root = fs::weakly_canonical(root_in);
  const Owners owners(manifest, root);
  std::map<std::string, std::set<std::string>> reach;
  // Returns a reference into the map, which later insertions leave valid. A copy would break the
  // begin and end pair below, since its two calls must see the same set.
  const auto reach_of = [&](const std::string& name) -> const std::set<std::string>& {
    auto it = reach.find(name);
    if (it == reach.end()) it = reach.emplace(name, reachable(manifest, name)).first;
    return it->second;
  };

  IncludeReport report;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && is_source_file(entry.path())) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    const std::set<std::string> file_targets = owners.of(fs::weakly_canonical(file));
    if (file_targets.empty()) continue;
    // The union over the file's targets: a file compiled into two targets may include what either
    // one reaches.
    std::set<std::string> allowed;
    for (const std::string& t : file_targets) allowed.insert(reach_of(t).begin(), reach_of(t).end());
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const std::optional<std::string> quoted = quoted_include(line);
      if (!quoted) continue;
      const std::string& include = *quoted;
      fs::path header = file.parent_path() / include;
      if (!fs::is_regular_file(header)) header = root / include;
      if (!fs::is_regular_file(header)) continue;
      const std::set<std::string> header_targets = owners.of(fs::weakly_canonical(header));
      if (header_targets.empty()) continue;
      // Counted before the verdict, so a caller can tell a tree without violations from one where
      // nothing was resolved.
      ++report.checked;
      const bool ok = std::any_of(header_targets.begin(), header_targets.end(),
                                  [&](const std::string& t) { return allowed.contains(t); });
      if (!ok)
        report.violations.push_back(
            {fs::relative(file, root).generic_string(), include, file_targets, header_targets});
    }
  }
  return report;
}

}  // namespace dm::layers
