/*
 * Turns amounts and names into display text, with coins_text built on format_thousands.
 */
#include "client/session/amount_stub.hpp"

#include <fmt/format.h>

namespace dm::client {

std::string format_thousands(std::uint64_t amount) {
  const std::string digits = fmt::format("{}", amount);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 12345 gets it at i = 2, with
    // three left.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string coins_text(std::uint64_t amount) {
  if (amount == 1) return "1 coin";
  return fmt::format("{} coins", format_thousands(amount));
}

std::string capitalize_first(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

}  // namespace dm::client
