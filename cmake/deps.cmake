# The system libraries we build on, as global imported targets PkgConfig::<NAME>.
foreach(dep
    "SODIUM libsodium" "ZSTD libzstd" "ZLIB zlib" "PNG libpng" "FREETYPE freetype2"
    "VORBISFILE vorbisfile" "VORBISENC vorbisenc" "SDL2 sdl2" "X11 x11" "XTST xtst" "WAYLAND_CLIENT wayland-client"
    "VULKAN vulkan" "EGL egl" "GL gl" "GLESV2 glesv2"
    "NGTCP2 libngtcp2" "NGTCP2_CRYPTO libngtcp2_crypto_gnutls" "GNUTLS gnutls" "ICU_UC icu-uc")
  string(REPLACE " " ";" pair "${dep}")
  list(GET pair 0 var)
  list(GET pair 1 module)
  pkg_check_modules(${var} REQUIRED IMPORTED_TARGET GLOBAL ${module})
endforeach()
find_package(Threads REQUIRED)
