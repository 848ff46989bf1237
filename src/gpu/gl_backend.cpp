/*
 * Draws planned shape frames with OpenGL, in an SDL window's context or in a windowless EGL one,
 * and hands captured pixels back. start_gl makes the context current, checks the size limit,
 * builds the program and a white texture, and moves the finished backend into a Renderer. From
 * then on begin_frame has to come first in a frame, because the uploads, render and read_back all
 * assume the context is current. render fills the vertex and index buffers, makes sure the screen
 * target has the frame's size, and runs the planned passes. Screen passes end up in one screen
 * texture, resolved from a multisampled buffer when sampling is on, and both the window blit and
 * read_back take their pixels from it.
 */
#include "gpu/gl_backend.hpp"

// Has to be defined before the OpenGL header is included, or the header declares only the function
// pointer types and the direct gl calls below do not compile.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/siphash.hpp"
#include "gpu/blend.hpp"
#include "gpu/buffers.hpp"
#include "gpu/capture.hpp"
#include "gpu/kept_meshes.hpp"
#include "gpu/plan.hpp"
#include "gpu/texture_requests.hpp"
#include "gpu/window.hpp"
#include "shapes/references.hpp"

#include "gpu/shapes_gl_frag.h"
#include "gpu/shapes_gl_vert.h"

namespace dm::gpu {

// Plain GL names with no destructor: a copy refers to the same GL objects, so exactly one copy may
// be given to release_texture.
struct GlTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0;  // render targets only
  std::uint32_t width = 0, height = 0;
  bool is_target = false;
};

// One block of kept meshes.
struct GlKeptBlock {
  GLuint vertices = 0, indices = 0;
};

// Owns its GL objects as bare integers, which the destructor frees by hand. Zero means not made
// yet, and the release code relies on that to cope with a backend whose start stopped halfway.
class GlBackend final : public RenderBackend {
 public:
  GlBackend() = default;
  ~GlBackend() override;

  std::string_view label() const override { return "Gl"; }
  [[nodiscard]] std::expected<void, DeviceFailure> begin_frame() override;
  void upload_textures(std::vector<shapes::TextureRequest> requests) override;
  const TextureFactsTable& texture_facts() const override { return facts; }
  [[nodiscard]] bool keep_meshes(const shapes::ShapeList& list) override;
  PlanFrame plan_frame(std::uint32_t width, std::uint32_t height) const override {
    return PlanFrame{width, height, VK_FORMAT_R8G8B8A8_UNORM, sample_count, 64};
  }
  [[nodiscard]] std::expected<Drawn, GpuError> render(const shapes::ShapeList& list, const PlanResult& planned,
                                                      const PlanFrame& frame, bool capture) override;
  [[nodiscard]] std::expected<CapturedFrame, GpuError> read_back() override;
  // Nothing to do here: ensure_screen compares the frame's size with the screen target on each
  // render and rebuilds the target when they differ.
  void resize(std::uint32_t, std::uint32_t) override {}

  EGLDisplay display = EGL_NO_DISPLAY;
  // At most one of this and window_context is set. has_context, make_current and the destructor
  // choose between the EGL and SDL paths by window_context.
  EGLContext context = EGL_NO_CONTEXT;
  // On a window: SDL's context of that window instead of the EGL one.
  std::shared_ptr<Window> window;
  SDL_GLContext window_context = nullptr;
  bool es = false;
  GLuint program = 0, vertex_array = 0, vertices = 0, indices = 0;
  // Stays -1 when the linked program has no such uniform; GL ignores uniform writes to location
  // -1.
  GLint transform = -1;
  // Bytes of storage allocated for the two frame buffers, not bytes in use. write_buffer and
  // map_for_writing both grow them, and zero means no storage yet.
  std::uint64_t vertex_size = 0, index_size = 0;
  KeptMeshes kept;
  // A freed block stays in its place with zero names, so the ids of later blocks keep pointing at
  // the right entry.
  std::vector<GlKeptBlock> kept_blocks;  // by block id
  base::HashMap<shapes::TextureId, GlTexture> textures;
  // The frame's own colour target (what a capture reads) and, with
  // multisampling, the image the screen passes draw into before the resolve.
  GLuint screen_texture = 0, screen_framebuffer = 0;
  GLuint multisample_buffer = 0, multisample_framebuffer = 0;
  std::uint32_t screen_width = 0, screen_height = 0;
  std::uint32_t sample_count = 1;
  TextureFactsTable facts;  // mirrors textures for the pass plan and the request checks
  std::uint32_t max_side = 0;

  bool has_context() const { return window_context || context != EGL_NO_CONTEXT; }
  // SDL reports success as 0, EGL as EGL_TRUE. The EGL path binds no surface at all, since drawing
  // goes to framebuffer objects.
  bool make_current() const {
    if (window_context) return SDL_GL_MakeCurrent(window->sdl(), window_context) == 0;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
  }
};

namespace {

using shapes::BlendMode;

GpuError gl_error(GpuError::Kind kind, std::string what) {
  return GpuError{kind, fmt::format("OpenGL: {}", what)};
}

// eglGetError also resets the stored error, so this has to run straight after the failed call and
// once per failure. A code of 0x3003 from eglCreateContext reads "eglCreateContext failed
// (0x3003)".
std::string egl_failure(std::string_view call) { return fmt::format("{} failed (0x{:04x})", call, eglGetError()); }

// Resets the entry afterwards, so a second call on the same object deletes nothing. A context must
// be current.
void release_texture(GlTexture& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.texture) glDeleteTextures(1, &t.texture);
  t = GlTexture{};
}

// Copes with a partly built target by checking each name, which lets ensure_screen call it from
// its own failure paths. The zeroed names and sizes make the next ensure_screen build afresh.
void release_screen(GlBackend& b) {
  if (b.screen_framebuffer) glDeleteFramebuffers(1, &b.screen_framebuffer);
  if (b.screen_texture) glDeleteTextures(1, &b.screen_texture);
  if (b.multisample_framebuffer) glDeleteFramebuffers(1, &b.multisample_framebuffer);
  if (b.multisample_buffer) glDeleteRenderbuffers(1, &b.multisample_buffer);
  b.screen_framebuffer = b.screen_texture = b.multisample_framebuffer = b.multisample_buffer = 0;
  b.screen_width = b.screen_height = 0;
}

// The shader body is the same for desktop GL and ES; only the header put in front differs. GLSL
// wants #version ahead of everything else, so the header is the first of the two parts and the
// body must not carry a version line of its own.
[[nodiscard]] std::expected<GLuint, DeviceFailure> compile(GLenum stage, const char* body, bool es) {
  const char* version = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const std::array<const char*, 2> parts{version, body};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, parts.size(), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // GL cuts a longer log to fit and ends it with a zero. The zeroed array keeps the text valid
    // even if nothing is written.
    std::array<char, 1024> log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    glDeleteShader(shader);
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::ShaderNotCompiled, log.data()});
  }
  return shader;
}

// Points the vertex array's attributes at `vertices` and its indices at
// `indices`: the frame's own buffers or a kept block's.
void draw_from(GLuint vertices, GLuint indices) {
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
  // the bind comes first. The index binding belongs to the vertex array itself, so the right
  // vertex array must already be bound.
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  constexpr GLsizei stride = sizeof(shapes::ShapeVertex);
  static_assert(stride == 24, "the vertex layout below is 24 bytes");
  // The 24 bytes split into three floats at 0 to 11, two floats at 12 to 19 and four bytes at 20
  // to 23. The bytes are normalised, so 255 reaches the shader as 1.0. A change to ShapeVertex has
  // to be matched here.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(20));
}

// On failure the names made so far stay in the backend, and its destructor deletes them.
[[nodiscard]] std::expected<void, DeviceFailure> build_program(GlBackend& b) {
  auto vert = compile(GL_VERTEX_SHADER, GL_SHAPES_vert, b.es);
  if (!vert) return std::unexpected(vert.error());
  auto frag = compile(GL_FRAGMENT_SHADER, GL_SHAPES_frag, b.es);
  if (!frag) {
    glDeleteShader(*vert);
    return std::unexpected(frag.error());
  }
  b.program = glCreateProgram();
  glAttachShader(b.program, *vert);
  glAttachShader(b.program, *frag);
  glLinkProgram(b.program);
  // The program keeps attached shaders alive, so deleting them here just marks them to go when the
  // program goes.
  glDeleteShader(*vert);
  glDeleteShader(*frag);
  GLint ok = GL_FALSE;
  glGetProgramiv(b.program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) return std::unexpected(DeviceFailure{DeviceFailure::Kind::ShaderNotLinked, {}});
  b.transform = glGetUniformLocation(b.program, "transform");
  glUseProgram(b.program);
  // Texture unit 0, the unit draw_passes activates before it binds any batch's texture.
  glUniform1i(glGetUniformLocation(b.program, "picture"), 0);

  glGenVertexArrays(1, &b.vertex_array);
  glBindVertexArray(b.vertex_array);
  glGenBuffers(1, &b.vertices);
  glGenBuffers(1, &b.indices);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // Records the attribute layout against the frame's own buffers although they have no storage
  // yet. The record is by buffer name, so storage allocated later under the same name is picked up
  // without pointing the attributes again.
  draw_from(b.vertices, b.indices);
  return {};
}

// The last return is reached only by a value outside the three enumerators; it keeps the function
// returning something on every path.
GLenum gl_factor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

void apply_blend(BlendMode mode) {
  const BlendFactors f = blend_factors(mode);
  glBlendFuncSeparate(gl_factor(f.colour_source), gl_factor(f.colour_destination), gl_factor(f.alpha_source),
                      gl_factor(f.alpha_destination));
}

// A texture object with its sampling set and no texels yet, left bound.
GlTexture texture_object(std::uint32_t width, std::uint32_t height, bool nearest) {
  GlTexture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // Neither filter uses mipmaps, which fits the single level that store_texels fills.
  const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return t;
}

// The bound texture's RGBA8 texels, from `pixels` (or, with a pixel unpack
// buffer bound, from that offset into it).
void store_texels(std::uint32_t width, std::uint32_t height, const void* pixels) {
  // A row is width * 4 bytes and so already a multiple of 4: a width of 3 gives 12 bytes, and GL
  // expects no padding between rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
}

// Non-null `pixels` must hold width * height * 4 bytes. Null gives a texture of zeros, because
// handing GL a null pointer would leave the texels undefined.
GlTexture new_texture(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels, bool nearest) {
  GlTexture t = texture_object(width, height, nearest);
  std::vector<std::uint8_t> zeros;
  if (!pixels) {
    // The product starts from a size_t so that a large side does not wrap in 32 bits: 32768 x
    // 32768 x 4 is exactly 2^32, which would come out as 0.
    zeros.assign(std::size_t{width} * height * 4, 0);
    pixels = zeros.data();
  }
  store_texels(width, height, pixels);
  return t;
}

// A texture of the request's coverage, expanded to RGBA8 straight into a
// pixel unpack buffer (the driver's memory) rather than a copy of our own.
[[nodiscard]] std::expected<GlTexture, DeviceFailure> coverage_texture(const shapes::CreateTexture& q) {
  // Computed in 64 bits for the same reason as in new_texture; a 1024 x 1024 texture takes 4194304
  // bytes.
  const std::uint64_t size = std::uint64_t{q.width} * q.height * 4;
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
  glBufferData(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
  void* mapped = glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(size),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  // A failed mapping skips the expansion. That, a false from expand_coverage and contents lost at
  // the unmap all end in the same NoPixelRoom error, with no texture object made.
  bool written = mapped != nullptr &&
                 shapes::expand_coverage(q.coverage, q.width, q.height,
                                         std::span(static_cast<std::uint8_t*>(mapped), static_cast<std::size_t>(size)));
  // False from the unmap: the buffer's contents were lost meanwhile.
  if (mapped != nullptr && glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER) != GL_TRUE) written = false;
  std::optional<GlTexture> t;
  if (written) {
    t = texture_object(q.width, q.height, q.sampler == 1);
    store_texels(q.width, q.height, nullptr);  // offset 0 into the buffer
  }
  // While a buffer is bound here GL reads every upload pointer as an offset into it, so leaving it
  // bound would break the plain uploads in new_texture and update_texture.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glDeleteBuffers(1, &buffer);
  if (!t) return std::unexpected(DeviceFailure{DeviceFailure::Kind::NoPixelRoom, {}});
  return *t;
}

// A framebuffer drawing into `texture`, left bound; false when it is not
// complete (the caller releases both).
bool framebuffer_on(GLuint texture, GLuint& framebuffer) {
  // The name is written to `framebuffer` before the completeness check, so the caller has
  // something to release when the result is false.
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// The OpenGL device work of the requests.
class GlTextures final : public TextureDevice {
 public:
  // Keeps a reference to the backend, so it must not outlive it; upload_textures makes one on its
  // stack for each call.
  explicit GlTextures(GlBackend& backend) : b_(backend) {}

  [[nodiscard]] std::expected<TextureFacts, DeviceFailure> create_texture(const shapes::CreateTexture& q) override {
    // Pixels win over coverage when a request has both. With neither, new_texture gets null and
    // the texture starts as zeros.
    if (q.pixels.empty() && !q.coverage.boxes.empty()) {
      auto t = coverage_texture(q);
      if (!t) return std::unexpected(t.error());
      return insert(q.id, *t);
    }
    return insert(q.id, new_texture(q.width, q.height, q.pixels.empty() ? nullptr : q.pixels.data(), q.sampler == 1));
  }

  // Targets are square, start as zeros and use linear filtering. is_target is what lets
  // draw_passes accept the texture as a pass's target.
  [[nodiscard]] std::expected<TextureFacts, DeviceFailure> create_target(const shapes::CreateTarget& q) override {
    GlTexture t = new_texture(q.size, q.size, nullptr, false);
    t.is_target = true;
    if (!framebuffer_on(t.texture, t.framebuffer)) {
      release_texture(t);
      return std::unexpected(DeviceFailure{DeviceFailure::Kind::TextureNotDrawable, {}});
    }
    return insert(q.id, t);
  }

  // Replaces the whole texture at its stored size, so the request must bring width * height * 4
  // bytes of pixels. An unknown id changes nothing and returns false.
  bool update_texture(const shapes::UpdateTexture& q) override {
    const auto found = b_.textures.find(q.id);
    if (found == b_.textures.end()) return false;
    const GlTexture& t = found->second;
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(t.width), static_cast<GLsizei>(t.height), GL_RGBA,
                    GL_UNSIGNED_BYTE, q.pixels.data());
    return true;
  }

  // An id that is not in the map is ignored.
  void free_texture(shapes::TextureId id) override {
    if (const auto found = b_.textures.find(id); found != b_.textures.end()) {
      release_texture(found->second);
      b_.textures.erase(found);
    }
  }

 private:
  TextureFacts insert(shapes::TextureId id, GlTexture texture) {
    // A reused id releases the old GL objects before the new names overwrite them; otherwise
    // nothing would refer to the old ones any more and they would leak.
    if (auto old = b_.textures.find(id); old != b_.textures.end()) {
      release_texture(old->second);
      old->second = texture;
    } else {
      b_.textures.emplace(id, texture);
    }
    return TextureFacts{texture.width, texture.height, texture.is_target};
  }

  GlBackend& b_;
};

// Grows `buffer` (in powers of two, like the Vulkan buffers) and writes `bytes`.
void write_buffer(GLenum kind, GLuint buffer, std::uint64_t& size, std::span<const std::byte> bytes) {
  glBindBuffer(kind, buffer);
  // New storage drops the old contents, which does no harm because a frame writes its data from
  // the start each time. The zero check gives a fresh buffer storage even for an empty frame.
  // Bytes past the data just written may be left from an earlier frame, so draws have to stay
  // within the current list's counts.
  if (bytes.size() > size || size == 0) {
    size = grown_size(bytes.size());
    glBufferData(kind, static_cast<GLsizeiptr>(size), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!bytes.empty()) glBufferSubData(kind, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

[[nodiscard]] std::expected<void, DeviceFailure> ensure_screen(GlBackend& b, std::uint32_t width,
                                                               std::uint32_t height) {
  // The usual case: the size has not changed and the target is kept, so no GL objects are made per
  // frame.
  if (b.screen_texture && b.screen_width == width && b.screen_height == height) return {};
  release_screen(b);
  GlTexture screen = new_texture(width, height, nullptr, false);
  b.screen_texture = screen.texture;
  if (!framebuffer_on(b.screen_texture, b.screen_framebuffer)) {
    release_screen(b);
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::FrameTargetNotDrawable, {}});
  }
  // The texture stays as the resolve's destination, since the multisampled renderbuffer is not
  // what the window blit or read_back reads.
  if (b.sample_count > 1) {
    glGenRenderbuffers(1, &b.multisample_buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, b.multisample_buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(b.sample_count), GL_RGBA8,
                                     static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glGenFramebuffers(1, &b.multisample_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, b.multisample_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.multisample_buffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      release_screen(b);
      return std::unexpected(DeviceFailure{DeviceFailure::Kind::SampledTargetNotDrawable, {}});
    }
  }
  // The size is recorded once everything is complete; each failure path above has already gone
  // through release_screen.
  b.screen_width = width;
  b.screen_height = height;
  return {};
}

// Grows `buffer` as write_buffer does and maps its first `bytes` for
// writing; null when there are none or the mapping fails.
void* map_for_writing(GLenum kind, GLuint buffer, std::uint64_t& size, std::uint64_t bytes) {
  // Binding an index buffer changes the bound vertex array, so render binds its own vertex array
  // before calling this.
  glBindBuffer(kind, buffer);
  if (bytes > size || size == 0) {
    size = grown_size(bytes);
    glBufferData(kind, static_cast<GLsizeiptr>(size), nullptr, GL_DYNAMIC_DRAW);
  }
  // GL rejects a mapping of length zero, so an empty range returns before the call. The caller has
  // to tell this null from a failed mapping by the byte count.
  if (bytes == 0) return nullptr;
  // The invalidate flag gives up the old contents, so the caller must write the whole range and
  // then unmap it before any draw uses the buffer.
  return glMapBufferRange(kind, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
}

// The indices a frame's batches are checked against: the list's own, or,
// for a list with references, none when every index written names a vertex.
struct FrameIndices {
  // Refers to memory owned by the list or by render's flattened copy, which must stay alive until
  // draw_passes is done.
  std::span<const std::uint32_t> indices;
  std::size_t vertex_count = 0;
  bool all_in_range = false;
  std::size_t index_count = 0;  // when all are in range
};

// Whether every index of the batch names a vertex of the list: GL offers no
// guaranteed bounds checks on vertex fetches.
bool batch_in_range(const FrameIndices& frame, const shapes::DrawBatch& batch) {
  // With all indices known to be in range, the batch's own limits are all that is left to check,
  // and no index is read back.
  if (frame.all_in_range) return batch.first < batch.end && batch.end <= frame.index_count;
  // Also turns down empty and reversed batches. With 4 vertices and indices 0 1 2 0 2 4, the batch
  // 0 to 3 passes, while 3 to 6 is refused because index 4 names no vertex.
  if (batch.first >= batch.end || batch.end > frame.indices.size()) return false;
  const auto count = frame.vertex_count;
  return std::all_of(frame.indices.begin() + batch.first, frame.indices.begin() + batch.end,
                     [count](std::uint32_t i) { return i < count; });
}

// Sets all the GL state it depends on first, then skips any pass or draw whose target, texture,
// matrix or indices do not hold up, and goes on with the rest.
void draw_passes(GlBackend& b, const shapes::ShapeList& list, const PlanResult& planned, const FrameIndices& indices) {
  const bool msaa = b.sample_count > 1;
  glUseProgram(b.program);
  glBindVertexArray(b.vertex_array);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  // Where the vertex array points: the frame's own buffers outside a draw from kept storage.
  std::uint32_t bound_block = FRAME_BUFFERS;
  for (const PassPlan& pass : planned.plan) {
    std::uint32_t area_w = pass.width, area_h = pass.height;
    if (pass.target_kind == 1) {
      const auto found = b.textures.find(pass.target_id);
      // A pass whose target has been freed, or was made as a plain texture, is dropped without an
      // error.
      if (found == b.textures.end() || !found->second.is_target) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, found->second.framebuffer);
      // The drawable area is cut to the real target, so a plan made for a larger size cannot give
      // scissors that reach outside it.
      area_w = std::min(area_w, found->second.width);
      area_h = std::min(area_h, found->second.height);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, msaa ? b.multisample_framebuffer : b.screen_framebuffer);
      area_w = std::min(area_w, b.screen_width);
      area_h = std::min(area_h, b.screen_height);
    }
    if (area_w == 0 || area_h == 0) continue;
    // The viewport keeps the pass's planned size, not the cut area, so shapes keep their scale and
    // the excess is clipped rather than squeezed in.
    glViewport(0, 0, static_cast<GLsizei>(pass.width), static_cast<GLsizei>(pass.height));
    if (pass.clear == 1) {
      // glClear obeys the scissor, which may still hold the last draw's rectangle, so it is set to
      // the whole area first.
      glScissor(0, 0, static_cast<GLsizei>(area_w), static_cast<GLsizei>(area_h));
      glClearColor(pass.colour[0], pass.colour[1], pass.colour[2], pass.colour[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // These remember what is bound so that neighbouring draws with the same state skip the GL
    // calls. They start empty in each pass, so its first draw sets everything. The vertex array's
    // source is tracked outside the loop and carries over from pass to pass.
    std::optional<BlendMode> bound_blend;
    std::optional<shapes::TextureId> bound_texture;
    std::optional<std::uint32_t> bound_slot;
    for_each_planned_draw(list, planned, pass, area_w, area_h, [&](const PlannedDraw& draw) {
      const shapes::DrawCommand& command = frame_commands(list, planned)[draw.command];
      const shapes::DrawBatch& batch = command.batch;
      const Scissor& scissor = draw.scissor;
      // Kept meshes had every index checked as they were uploaded.
      if (!command.is_references() && !batch_in_range(indices, batch)) return;
      const auto texture = b.textures.find(batch.texture);
      if (texture == b.textures.end()) return;
      const std::uint32_t slot = draw.slot;
      // A slot is a byte offset to a matrix of 16 floats, 64 bytes. With 192 bytes of matrices the
      // slots 0, 64 and 128 pass and 192 is refused. The sum is done in 64 bits so that a huge
      // slot cannot wrap past the check.
      if (std::uint64_t{slot} + 64 > planned.matrix_bytes.size()) return;
      if (bound_blend != batch.blend) {
        apply_blend(batch.blend);
        bound_blend = batch.blend;
      }
      if (bound_texture != batch.texture) {
        glBindTexture(GL_TEXTURE_2D, texture->second.texture);
        bound_texture = batch.texture;
      }
      if (bound_slot != slot) {
        std::array<float, 16> m;
        // Copied out rather than cast, because the byte buffer promises no float alignment.
        std::memcpy(m.data(), planned.matrix_bytes.data() + slot, sizeof m);
        glUniformMatrix4fv(b.transform, 1, GL_FALSE, m.data());
        bound_slot = slot;
      }
      // The rows of every target run from the top in memory, as the shader
      // turns y over, so scissors keep their top-down rows.
      glScissor(static_cast<GLint>(scissor.x), static_cast<GLint>(scissor.y), static_cast<GLsizei>(scissor.width),
                static_cast<GLsizei>(scissor.height));
      if (command.is_references()) {
        // One batch of references can become several draws, perhaps from different blocks; the
        // vertex array is pointed again only when the block changes.
        b.kept.for_each_draw(batch.first, batch.end, [&](const KeptDraw& kept) {
          if (bound_block != kept.block) {
            draw_from(b.kept_blocks[kept.block].vertices, b.kept_blocks[kept.block].indices);
            bound_block = kept.block;
          }
          // GL takes a byte offset into the bound index buffer, and an index is 4 bytes: first
          // index 6 starts at byte 24.
          glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kept.index_count), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(std::uintptr_t{kept.first_index} * 4));
        });
        return;
      }
      // An earlier batch may have left the vertex array on a kept block, where this batch's
      // indices would pick out unrelated vertices.
      if (bound_block != FRAME_BUFFERS) {
        draw_from(b.vertices, b.indices);
        bound_block = FRAME_BUFFERS;
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.end - batch.first), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(std::uintptr_t{batch.first} * 4));
    });
  }
  // The next call starts by assuming the vertex array points at the frame's buffers, so it has to
  // be left that way.
  if (bound_block != FRAME_BUFFERS) draw_from(b.vertices, b.indices);
  // Blits obey the scissor too. Left on, the last draw's rectangle would clip the resolve below
  // and the blit to the window in render.
  glDisable(GL_SCISSOR_TEST);
  if (msaa) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, b.multisample_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.screen_framebuffer);
    const auto w = static_cast<GLint>(b.screen_width), h = static_cast<GLint>(b.screen_height);
    // Averages the samples into the screen texture. A multisample resolve needs source and
    // destination rectangles of equal size, so turning the picture over is left to the later blit
    // in render.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
}

// Uses Mesa's surfaceless platform, which needs no window system. Either failure is reported as
// NoAdapter.
[[nodiscard]] std::expected<EGLDisplay, GpuError> open_display() {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    return std::unexpected(gl_error(GpuError::Kind::NoAdapter, egl_failure("eglGetPlatformDisplay")));
  }
  EGLint major = 0, minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
    return std::unexpected(gl_error(GpuError::Kind::NoAdapter, egl_failure("eglInitialize")));
  }
  return display;
}

// A 3.3 core context, else an ES 3.0 one; `es` tells which.
[[nodiscard]] std::expected<EGLContext, GpuError> create_context(EGLDisplay display, bool& es) {
  struct Kind {
    EGLenum api;
    EGLint renderable;
    std::array<EGLint, 7> attributes;
  };
  // Tried in order, desktop GL first. The attribute lists share one array size, so the shorter ES
  // list is padded with EGL_NONE, which ends the list at its first appearance.
  const std::array<Kind, 2> kinds{{
      {EGL_OPENGL_API,
       EGL_OPENGL_BIT,
       {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
      {EGL_OPENGL_ES_API,
       EGL_OPENGL_ES3_BIT,
       {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE, EGL_NONE, EGL_NONE}},
  }};
  // Each failed step overwrites this, so when both kinds fail the error describes the last one
  // tried.
  std::string failure = "no context could be made";
  for (const Kind& kind : kinds) {
    const std::array<EGLint, 5> wanted{EGL_RENDERABLE_TYPE, kind.renderable, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, wanted.data(), &config, 1, &count) != EGL_TRUE || count < 1) {
      failure = egl_failure("eglChooseConfig");
      continue;
    }
    // eglCreateContext makes a context for whichever API is bound on the thread, so the bind has
    // to come before it.
    if (eglBindAPI(kind.api) != EGL_TRUE) {
      failure = egl_failure("eglBindAPI");
      continue;
    }
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kind.attributes.data());
    if (context == EGL_NO_CONTEXT) {
      failure = egl_failure("eglCreateContext");
      continue;
    }
    es = kind.api == EGL_OPENGL_ES_API;
    return context;
  }
  return std::unexpected(gl_error(GpuError::Kind::DeviceRefused, failure));
}

}  // namespace

// Also runs when start_gl gives up early, so each name is tested before it is deleted. The GL
// deletes are skipped if the context cannot be made current, since they would otherwise act on
// whatever context is.
GlBackend::~GlBackend() {
  GlBackend* b = this;
  if (b->has_context() && b->make_current()) {
    for (auto& [id, t] : b->textures) release_texture(t);
    release_screen(*b);
    for (const GlKeptBlock& k : b->kept_blocks) {
      if (k.vertices) glDeleteBuffers(1, &k.vertices);
      if (k.indices) glDeleteBuffers(1, &k.indices);
    }
    if (b->vertices) glDeleteBuffers(1, &b->vertices);
    if (b->indices) glDeleteBuffers(1, &b->indices);
    if (b->vertex_array) glDeleteVertexArrays(1, &b->vertex_array);
    if (b->program) glDeleteProgram(b->program);
    // EGL puts off destroying a context that is still current, so it is released before
    // eglDestroyContext below.
    if (!b->window_context) eglMakeCurrent(b->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (b->window_context) {
    // The window member is destroyed after this body ends, so its SDL handle can still be used
    // here.
    SDL_GL_MakeCurrent(b->window->sdl(), nullptr);
    SDL_GL_DeleteContext(b->window_context);
  }
  // The display is the process's one surfaceless display, shared by every
  // renderer, so it is never terminated here.
  if (b->context != EGL_NO_CONTEXT) eglDestroyContext(b->display, b->context);
}

namespace {

// Kept blocks as static buffers, written through the copy target so that
// the vertex array's own bindings stay as they are.
class GlKeptStorage final : public KeptStorage {
 public:
  explicit GlKeptStorage(GlBackend& b) : b_(b) {}
  bool make_block(std::uint32_t block, std::uint32_t vertices, std::uint32_t indices) override {
    GlKeptBlock made;
    glGenBuffers(1, &made.vertices);
    glGenBuffers(1, &made.indices);
    glBindBuffer(GL_COPY_WRITE_BUFFER, made.vertices);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(std::uint64_t{vertices} * sizeof(shapes::ShapeVertex)),
                 nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, made.indices);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(std::uint64_t{indices} * sizeof(std::uint32_t)),
                 nullptr, GL_STATIC_DRAW);
    // Allocation failures show up only through the GL error flag. Both buffers are deleted and the
    // block table is left alone, so a refused block leaves no trace.
    if (glGetError() != GL_NO_ERROR) {
      glDeleteBuffers(1, &made.vertices);
      glDeleteBuffers(1, &made.indices);
      return false;
    }
    // The table grows to reach the id; entries skipped on the way hold zero names.
    if (block >= b_.kept_blocks.size()) b_.kept_blocks.resize(block + 1);
    b_.kept_blocks[block] = made;
    return true;
  }
  // Offsets arrive as counts of vertices and indices and become bytes here: first vertex 10 starts
  // at byte 240, first index 10 at byte 40. The ranges must fit the sizes given to make_block.
  void write_mesh(std::uint32_t block, std::uint32_t first_vertex, std::span<const shapes::ShapeVertex> vertices,
                  std::uint32_t first_index, std::span<const std::uint32_t> indices) override {
    const GlKeptBlock& k = b_.kept_blocks[block];
    glBindBuffer(GL_COPY_WRITE_BUFFER, k.vertices);
    glBufferSubData(GL_COPY_WRITE_BUFFER,
                    static_cast<GLintptr>(std::uint64_t{first_vertex} * sizeof(shapes::ShapeVertex)),
                    static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, k.indices);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(std::uint64_t{first_index} * sizeof(std::uint32_t)),
                    static_cast<GLsizeiptr>(indices.size_bytes()), indices.data());
  }
  void free_block(std::uint32_t block) override {
    GlKeptBlock& k = b_.kept_blocks[block];
    glDeleteBuffers(1, &k.vertices);
    glDeleteBuffers(1, &k.indices);
    // Clearing the names stops the destructor from deleting them again, when GL may have given the
    // same numbers to other buffers.
    k = GlKeptBlock{};
  }

 private:
  GlBackend& b_;
};

}  // namespace

// The storage adapter lives just for this call; the lasting state is in `kept` and `kept_blocks`.
bool GlBackend::keep_meshes(const shapes::ShapeList& list) {
  GlKeptStorage storage(*this);
  return kept.keep(list, storage);
}

std::expected<void, DeviceFailure> GlBackend::begin_frame() {
  if (!make_current()) return std::unexpected(DeviceFailure{DeviceFailure::Kind::Egl, egl_failure("eglMakeCurrent")});
  return {};
}

// max_side must be set before the first call, as start_gl does before it asks for the white
// texture.
void GlBackend::upload_textures(std::vector<shapes::TextureRequest> requests) {
  GlTextures device(*this);
  carry_out_texture_requests(std::move(requests), max_side, facts, device);
}

// An early return destroys `out`, and the backend's destructor then frees whatever had been made,
// the context included.
std::expected<std::unique_ptr<Renderer>, GpuError> start_gl(const std::shared_ptr<Window>& window,
                                                           std::uint32_t width, std::uint32_t height) {
  auto out = std::make_unique<GlBackend>();
  GlBackend& b = *out;
  if (window) {
    // A window opened for Vulkan takes no GL context: it is opened again.
    if (!window->opened_for_opengl()) {
      if (auto reopened = window->reopen_for_opengl(); !reopened) {
        return std::unexpected(gl_error(GpuError::Kind::SurfaceFailed, text(reopened.error())));
      }
    }
    // SDL reads these attributes when it creates the context, so they must be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // Set before the context because make_current and the destructor reach the SDL window through
    // it.
    b.window = window;
    b.window_context = SDL_GL_CreateContext(window->sdl());
    if (!b.window_context) return std::unexpected(gl_error(GpuError::Kind::SurfaceFailed, SDL_GetError()));
    if (!b.make_current()) return std::unexpected(gl_error(GpuError::Kind::SurfaceFailed, SDL_GetError()));
    // Waits for the display's refresh where the window system can.
    SDL_GL_SetSwapInterval(1);
  } else {
    auto display = open_display();
    if (!display) return std::unexpected(display.error());
    b.display = *display;
    auto context = create_context(b.display, b.es);
    if (!context) return std::unexpected(context.error());
    b.context = *context;
    if (!b.make_current()) {
      return std::unexpected(gl_error(GpuError::Kind::DeviceRefused, egl_failure("eglMakeCurrent")));
    }
  }

  // Zeros stand if a query fails. A largest side of 0 is then what oversized_frame is given, and a
  // sample limit of 0 means no multisampling.
  GLint max_side = 0, max_samples = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  const auto max = static_cast<std::uint32_t>(std::max(max_side, 0));
  if (auto refused = oversized_frame(window != nullptr, width, height, max)) return std::unexpected(*refused);
  // Four samples where offered, as on Vulkan; asking for one would give four.
  b.sample_count = max_samples >= 4 ? 4 : 1;
  if (auto built = build_program(b); !built) {
    return std::unexpected(gl_error(GpuError::Kind::DeviceRefused, text(built.error())));
  }
  b.max_side = max;
  // One opaque white texel under id 0. draw_passes skips a batch whose texture id is not in the
  // map, so batches that name id 0 draw nothing without it.
  std::vector<shapes::TextureRequest> white;
  white.emplace_back(shapes::CreateTexture{{255, 255, 255, 255}, 0, 1, 1, 1});
  b.upload_textures(std::move(white));
  // GL keeps an error flag until it is read, so this also catches an error left by the program and
  // buffer setup above.
  if (!b.textures.contains(0) || glGetError() != GL_NO_ERROR) {
    return std::unexpected(gl_error(GpuError::Kind::DeviceRefused, "the white texture could not be made"));
  }
  AdapterFacts adapter{"", max};
  // A null string from GL leaves the adapter's name empty.
  if (const GLubyte* name = glGetString(GL_RENDERER)) adapter.name = reinterpret_cast<const char*>(name);
  return std::make_unique<Renderer>(std::move(out), std::move(adapter), width, height);
}

std::expected<Drawn, GpuError> GlBackend::render(const shapes::ShapeList& list, const PlanResult& planned,
                                                 const PlanFrame& frame, bool capture) {
  GlBackend& b = *this;
  const std::uint32_t width = frame.width, height = frame.height;
  // The index buffer binding is stored in the vertex array, so the buffer writes below must happen
  // with this one bound.
  glBindVertexArray(b.vertex_array);
  FrameIndices checked{list.indices, list.vertices.size(), false, 0};
  // Declared out here because `checked` may refer to its indices until draw_passes returns.
  std::optional<shapes::ShapeList> flat;
  if (shapes::has_references(list) && !planned.kept) {
    // Written once, straight into the mapped buffers. Every index is in
    // range unless one reaches past the vertices; only then is the list
    // flattened and each batch checked as a plain list's are.
    const shapes::ResolvedCounts counts = shapes::resolved_counts(list);
    void* vertices = map_for_writing(GL_ARRAY_BUFFER, b.vertices, b.vertex_size,
                                     counts.vertices * sizeof(shapes::ShapeVertex));
    void* indices =
        map_for_writing(GL_ELEMENT_ARRAY_BUFFER, b.indices, b.index_size, counts.indices * sizeof(std::uint32_t));
    // A null pointer counts as a failure only when there was something to write; for a count of
    // zero it is the expected answer.
    const bool mapped = (vertices != nullptr || counts.vertices == 0) && (indices != nullptr || counts.indices == 0);
    std::uint32_t largest = 0;
    if (mapped) {
      largest = shapes::gather_list(list, static_cast<shapes::ShapeVertex*>(vertices),
                                    static_cast<std::uint32_t*>(indices));
    }
    bool kept = true;
    // A false unmap means the written data was lost. Both buffers have to be unmapped before
    // write_buffer may write to them on the fallback path.
    if (indices != nullptr) kept = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE;
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    if (vertices != nullptr) kept = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE && kept;
    // gather_list returns the largest index it wrote. With 8 vertices a largest of 7 lets every
    // batch pass on its limits alone, while 8 sends the list down the flattening path.
    if (mapped && kept && (counts.indices == 0 || largest < counts.vertices)) {
      checked = {{}, counts.vertices, true, counts.indices};
    } else {
      flat = shapes::flatten(list);
      write_buffer(GL_ARRAY_BUFFER, b.vertices, b.vertex_size, std::as_bytes(std::span(flat->vertices)));
      write_buffer(GL_ELEMENT_ARRAY_BUFFER, b.indices, b.index_size, std::as_bytes(std::span(flat->indices)));
      checked = {flat->indices, flat->vertices.size(), false, 0};
    }
  } else {
    // Taken by lists without references and by frames planned on kept meshes, whose reference
    // batches draw from the kept blocks instead of these buffers.
    write_buffer(GL_ARRAY_BUFFER, b.vertices, b.vertex_size, std::as_bytes(std::span(list.vertices)));
    write_buffer(GL_ELEMENT_ARRAY_BUFFER, b.indices, b.index_size, std::as_bytes(std::span(list.indices)));
  }
  if (auto screen = ensure_screen(b, width, height); !screen) return not_drawn(capture, text(screen.error()));

  draw_passes(b, list, planned, checked);
  // A captured frame is not shown; it stays in the screen texture for read_back.
  if (capture) return Drawn::Readable;
  if (b.window_context) {
    // The window's rows run from the bottom: the blit turns the frame over.
    const auto w = static_cast<GLint>(width), h = static_cast<GLint>(height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, b.screen_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The reversed destination rows do the turning: in a frame 600 high, source row 0 lands on
    // window row 599.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(b.window->sdl());
  } else {
    // There is no swap to push the commands out without a window, so they are flushed here.
    glFlush();
  }
  return Drawn::Nothing;
}

// Reads the screen texture as the last render left it, so it has to follow a render that returned
// Readable, with the context still current.
std::expected<CapturedFrame, GpuError> GlBackend::read_back() {
  CapturedFrame out;
  out.width = screen_width;
  out.height = screen_height;
  // Four bytes per pixel with no row padding, so 800 x 600 takes 1920000 bytes; glReadPixels fills
  // exactly this much.
  out.pixels.resize(std::size_t{out.width} * out.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Row 0 in GL is the picture's top row here, because the shader turns y over, so the rows need
  // no reordering.
  glReadPixels(0, 0, static_cast<GLsizei>(out.width), static_cast<GLsizei>(out.height), GL_RGBA, GL_UNSIGNED_BYTE,
               out.pixels.data());
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, fmt::format("OpenGL: error 0x{:04x}", e)});
  }
  order_channels(out.pixels, VK_FORMAT_R8G8B8A8_UNORM);
  return out;
}

}  // namespace dm::gpu
