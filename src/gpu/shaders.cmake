# Our shader, compiled to SPIR-V at build time and embedded as word arrays.
find_program(DM_GLSLANG glslangValidator REQUIRED)
set(dm_shader_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/gpu)
file(MAKE_DIRECTORY ${dm_shader_dir})
set(dm_shader_headers)
foreach(stage vert frag)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/shaders/shapes.${stage})
  set(out ${dm_shader_dir}/shapes_${stage}.spv.h)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${DM_GLSLANG} --quiet -V --target-env vulkan1.0 --vn spv_shapes_${stage}
            --depfile ${out}.d -o ${out} ${src}
    DEPENDS ${src}
    DEPFILE ${out}.d
    COMMENT "SPIR-V of shapes.${stage}"
    VERBATIM)
  list(APPEND dm_shader_headers ${out})
endforeach()
add_custom_target(dm_gpu_shaders DEPENDS ${dm_shader_headers})
add_dependencies(dm_gpu dm_gpu_shaders)
target_include_directories(dm_gpu PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)

# The OpenGL form of the same shader, embedded as text.
foreach(stage vert frag)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/shaders/shapes_gl.${stage})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  file(READ ${src} dm_gl_text)
  file(WRITE ${dm_shader_dir}/shapes_gl_${stage}.h.tmp
       "inline constexpr const char* GL_SHAPES_${stage} = R\"glsl(${dm_gl_text})glsl\";\n")
  file(COPY_FILE ${dm_shader_dir}/shapes_gl_${stage}.h.tmp ${dm_shader_dir}/shapes_gl_${stage}.h ONLY_IF_DIFFERENT)
endforeach()
