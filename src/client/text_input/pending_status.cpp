/*
 * Judges each character alone, so a text such as "1.2.3" passes the filter.
 */
#include "client/text_input/pending_status.hpp"

namespace dm::client {

bool amount_char_ok(char32_t c) {
  switch (c) {
    case U',': case U'.': case U'k': case U'm': case U'b': case U'K': case U'M': case U'B': return true;
    default: return c >= U'0' && c <= U'9';
  }
}

}  // namespace dm::client
