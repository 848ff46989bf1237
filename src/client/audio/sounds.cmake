# The two sounds: synthesised and encoded by a tool of ours at build time,
# then compiled into dm_client_audio.
add_executable(dm_make_sounds ${PROJECT_SOURCE_DIR}/tools/sounds/make_sounds.cpp)
target_compile_features(dm_make_sounds PRIVATE cxx_std_23)
# Optimised even in debug builds, so the build step stays short.
target_compile_options(dm_make_sounds PRIVATE -O2)
# libvorbisenc's own package names neither libvorbis nor libogg, which the tool calls too.
pkg_check_modules(DM_VORBIS_CORE REQUIRED IMPORTED_TARGET vorbis ogg)
target_link_libraries(dm_make_sounds PRIVATE PkgConfig::VORBISENC PkgConfig::DM_VORBIS_CORE)

set(dm_sound_out ${CMAKE_CURRENT_BINARY_DIR}/sounds)
file(MAKE_DIRECTORY ${dm_sound_out})
add_custom_command(
  OUTPUT ${dm_sound_out}/music.ogg ${dm_sound_out}/effect.ogg ${dm_sound_out}/sounds_data.cpp
  COMMAND dm_make_sounds ${dm_sound_out}
  DEPENDS dm_make_sounds
  COMMENT "Synthesising the sounds"
  VERBATIM)
set_source_files_properties(${dm_sound_out}/sounds_data.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(dm_client_audio PRIVATE ${dm_sound_out}/sounds_data.cpp)
