#pragma once
// Reads the targets CMake configured (their folders, sources and links) and
// checks the #include "…" lines of a source tree against them.
#include <cstddef>
#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dm::layers {

struct Target {
  std::filesystem::path dir;                // the folder whose CMakeLists.txt made it
  std::set<std::filesystem::path> sources;  // absolute
  std::set<std::string> links;              // what its own files may use
  std::set<std::string> usage;              // what it passes on to those linking it
};

using Manifest = std::map<std::string, Target>;

// One line per record, tab-separated: "target NAME DIR", "source NAME PATH",
// "link NAME DEP", "usage NAME DEP".
Manifest read_manifest(std::istream& in);

// The targets whose headers a target's files may include: itself, its links,
// and what those pass on, transitively.
std::set<std::string> reachable(const Manifest& manifest, const std::string& target);

struct Violation {
  std::string file;     // relative to the tree's root
  std::string include;  // as written
  std::set<std::string> file_targets;
  std::set<std::string> header_targets;
};
std::string text(const Violation& v);

struct IncludeReport {
  std::vector<Violation> violations;
  std::size_t checked = 0;  // includes resolved to a file of a target
};

// Checks every file under `root`. An include is resolved beside the file,
// then from `root`; one that names no file there (a generated header, a
// library's) is not ours to check. A file belongs to the targets that
// compile it; a header to those that compile its .cpp, or else to the
// targets of the nearest folder up that has sources or a CMakeLists.txt.
IncludeReport check_includes(const Manifest& manifest, const std::filesystem::path& root);

}  // namespace dm::layers
