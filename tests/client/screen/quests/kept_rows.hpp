#pragma once
// Kept rows as plain strings, to compare with a fresh wrapping.
#include <string>
#include <vector>

#include "client/session/wrapped_rows.hpp"

namespace dm::client::testing {

inline std::vector<std::string> rows_of(const WrappedRows& rows) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < rows.size(); ++i) out.emplace_back(rows[i]);
  return out;
}

}  // namespace dm::client::testing
