/*
 * Both window operations return at once and leave the session state unchanged.
 */
#include "client/inventory/pending_forms.hpp"

namespace dm::client {

void offer_to_window(SessionState&, const game::ItemDef*, std::uint64_t) {}
void take_from_window(SessionState&, const game::ItemDef*, std::uint64_t) {}

}  // namespace dm::client
