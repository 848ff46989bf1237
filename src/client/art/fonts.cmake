# The two text fonts: WOFF files from their npm package, unpacked into this
# build's folder at configure (scripts/setup.d/fonts, which checks the
# package's digest), then to TrueType by a tool of ours and compiled into
# dm_client_art.
set(dm_font_step ${PROJECT_SOURCE_DIR}/scripts/setup.d/fonts)
# The package and its tarball's name are written once, in the step; the
# tests read the tarball's name from the global property.
foreach(name package tarball)
  file(STRINGS ${dm_font_step} line REGEX "^${name}=\"[^\"]+\"$")
  string(REGEX REPLACE "^${name}=\"([^\"]+)\"$" "\\1" dm_font_${name} "${line}")
  if(NOT dm_font_${name})
    message(FATAL_ERROR "${dm_font_step} names no ${name}: a line ${name}=\"...\" is expected")
  endif()
endforeach()
set_property(GLOBAL PROPERTY dm_fonts_tarball ${dm_font_tarball})
set(DUNMARSH_FONTS_PACKAGE "" CACHE FILEPATH
  "The fonts' npm tarball ${dm_font_tarball}, handed in for a build without the network (empty: the one scripts/setup fetched, else fetched now)")
set(dm_font_dir ${CMAKE_BINARY_DIR}/fonts)
execute_process(COMMAND bash ${dm_font_step} ${dm_font_dir} ${DUNMARSH_FONTS_PACKAGE}
  RESULT_VARIABLE dm_font_status ERROR_VARIABLE dm_font_errors)
if(NOT dm_font_status EQUAL 0)
  # The step's own lines indented, so that CMake prints them unwrapped.
  string(STRIP "${dm_font_errors}" dm_font_errors)
  string(REPLACE "\n" "\n  " dm_font_errors "  ${dm_font_errors}")
  if(DUNMARSH_FONTS_PACKAGE)
    message(FATAL_ERROR "The fonts cannot be unpacked from DUNMARSH_FONTS_PACKAGE:\n${dm_font_errors}")
  endif()
  message(FATAL_ERROR "The fonts cannot be fetched:\n${dm_font_errors}\n"
    "Run scripts/setup where the npm registry can be reached, or hand their package in with "
    "-DDUNMARSH_FONTS_PACKAGE=/path/to/${dm_font_tarball} (from `npm pack ${dm_font_package}`).")
endif()
# Configured again when the step or the package handed in changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dm_font_step} ${DUNMARSH_FONTS_PACKAGE})
# Their licence asks to travel with them, as they are compiled in.
install(FILES ${dm_font_dir}/LICENSE-fonts.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
