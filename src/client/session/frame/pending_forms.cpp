/*
 * Both calls return at once, leaving the session state unchanged.
 */
#include "client/session/frame/pending_forms.hpp"

namespace dm::client {

void submit_market_form(SessionState&) {}
void type_into_amount_prompt(SessionState&, std::span<const std::uint32_t>) {}

}  // namespace dm::client
