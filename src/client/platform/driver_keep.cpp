#include "client/platform/driver_keep.hpp"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#endif

namespace dm::client {

void keep_gpu_drivers_mapped() {
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
  // A driver that is not installed is simply not kept.
  [[maybe_unused]] void* kept = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE);
  // The OpenGL one, which the window layer lets go with its window.
  kept = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace dm::client
