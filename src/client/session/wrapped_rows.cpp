/*
 * Joins a text's rows into one string and records where each ends, so an empty row still keeps its
 * place.
 */
#include "client/session/wrapped_rows.hpp"

#include "client/text/still_runs.hpp"

namespace dm::client {

void WrappedRows::keep(std::span<const std::string> rows, float at, std::size_t bytes) {
  joined.clear();
  ends.clear();
  for (const std::string& row : rows) {
    append_without_still_runs(joined, row);
    ends.push_back(joined.size());
  }
  width = at;
  text_bytes = bytes;
}

}  // namespace dm::client
