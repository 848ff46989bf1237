#pragma once
// Under AddressSanitizer: keeps Mesa's software drivers mapped for the whole
// run, so that the few allocations they keep for the process's life are
// reported under their name (and matched by the leak suppressions) instead
// of as an unknown module after the loader unmapped them.

namespace dm::client {

void keep_gpu_drivers_mapped();

}  // namespace dm::client
