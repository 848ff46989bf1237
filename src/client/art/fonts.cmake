# The two text fonts: fetched WOFF files (scripts/setup.d/fonts) unpacked to
# TrueType by a tool of ours and compiled into dm_client_art.
set(dm_font_dir ${PROJECT_SOURCE_DIR}/build/fonts)
set(dm_font_woffs ${dm_font_dir}/IBMPlexSans-Regular.woff ${dm_font_dir}/IBMPlexSans-SemiBold.woff)
foreach(woff IN LISTS dm_font_woffs)
  if(NOT EXISTS ${woff})
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/setup.d/fonts RESULT_VARIABLE dm_font_fetch)
    break()
  endif()
endforeach()
foreach(woff IN LISTS dm_font_woffs)
  if(NOT EXISTS ${woff})
    message(FATAL_ERROR "${woff} is missing: run scripts/setup (it fetches the fonts)")
  endif()
endforeach()

add_executable(dm_embed_font ${PROJECT_SOURCE_DIR}/tools/fonts/embed_font.cpp)
target_compile_features(dm_embed_font PRIVATE cxx_std_23)
target_link_libraries(dm_embed_font PRIVATE PkgConfig::ZLIB)

set(dm_font_out ${CMAKE_CURRENT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${dm_font_out})
set(dm_font_sources)
foreach(pair "IBMPlexSans-Regular;regular_font_file" "IBMPlexSans-SemiBold;semibold_font_file")
  list(GET pair 0 stem)
  list(GET pair 1 symbol)
  add_custom_command(
    OUTPUT ${dm_font_out}/${stem}.ttf ${dm_font_out}/${stem}.cpp
    COMMAND dm_embed_font ${dm_font_dir}/${stem}.woff ${dm_font_out}/${stem}.ttf ${dm_font_out}/${stem}.cpp ${symbol}
    DEPENDS dm_embed_font ${dm_font_dir}/${stem}.woff
    COMMENT "Unpacking ${stem}.woff"
    VERBATIM)
  list(APPEND dm_font_sources ${dm_font_out}/${stem}.cpp)
endforeach()
# Each embedded font is one large array: compiled on its own, never batched.
set_source_files_properties(${dm_font_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(dm_client_art PRIVATE ${dm_font_sources})
target_link_libraries(dm_client_art PUBLIC PkgConfig::FREETYPE Threads::Threads)
