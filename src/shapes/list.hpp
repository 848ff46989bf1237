#pragma once
// The frame's display list: coloured triangles and textured quads grouped
// into draw batches, plus the value types every drawing layer shares.
// All of it is per thread; only the user-interface thread's list is rendered.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dm::shapes {

// Straight (not premultiplied) alpha, nominally 0..1 per channel.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Point {
  float x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Left, top, width, height; y points down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Column-major: m[0..3] is column 0.
struct Matrix4 {
  std::array<float, 16> m{};

  static Matrix4 identity();
  static Matrix4 translation(float x, float y, float z);
  static Matrix4 scaling(float x, float y, float z);
  friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

// a × b: b is applied first.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// The renderer's vertex buffer format, uploaded unchanged.
struct ShapeVertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(ShapeVertex) == 24);
static_assert(offsetof(ShapeVertex, u) == 12);
static_assert(offsetof(ShapeVertex, r) == 20);

// At most 65,536 vertices; each index points into this mesh's own vertices.
struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// Names a texture or render target known to the renderer; 0 is its white texel.
using TextureId = std::uint32_t;

enum class BlendMode : std::uint8_t {
  StraightAlpha = 0,
  IntoTarget = 1,     // into a target cleared to transparent
  Premultiplied = 2,  // such a target's texture back onto the screen
};

// Command tags; the renderer switches on them.
inline constexpr std::uint32_t TAG_DRAW_BATCH = 0;
inline constexpr std::uint32_t TAG_DRAW_BATCH_CLIPPED = 1;
inline constexpr std::uint32_t TAG_CLEAR_TARGET = 2;
inline constexpr std::uint32_t TAG_SET_TARGET = 3;

// A run of the list's indices drawn with one state. The clip fields are
// window pixels and count only under TAG_DRAW_BATCH_CLIPPED.
struct DrawBatch {
  std::uint32_t clip_x = 0, clip_y = 0, clip_w = 0, clip_h = 0;
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  TextureId texture = 0;
  std::uint32_t transform = 0;
  BlendMode blend = BlendMode::StraightAlpha;
};

// Plain members (no initialisers), so it can live in the command's union.
struct ClearTarget {
  float r, g, b, a;
};

// Sends what follows to a target; the logical rectangle fills the whole target.
struct SetTarget {
  std::uint32_t kind;  // 0 the screen, 1 a texture render target
  TextureId target;    // ignored for the screen
  float x, y, w, h;
};

// A tagged record: `tag` tells which member is live.
struct DrawCommand {
  std::uint32_t tag = TAG_DRAW_BATCH;
  union {
    DrawBatch batch{};
    ClearTarget clear;
    SetTarget set_target;
  };

  bool is_batch() const { return tag == TAG_DRAW_BATCH || tag == TAG_DRAW_BATCH_CLIPPED; }
  static DrawCommand of_batch(std::uint32_t tag, const DrawBatch& batch);
  static DrawCommand of_clear(const ClearTarget& clear);
  static DrawCommand of_set_target(const SetTarget& target);
};

// The list's clip state in window pixels; tag 0 none, 1 set.
struct ListClip {
  std::uint32_t tag = 0;
  std::uint32_t x = 0, y = 0, w = 0, h = 0;
};

struct ShapeList {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;        // base vertex already added
  std::vector<Matrix4> transforms{Matrix4::identity()};  // never empty
  std::vector<DrawCommand> commands;
  // The drawing state copied into every new batch.
  ListClip clip;
  TextureId texture = 0;
  std::uint32_t transform = 0;
  BlendMode blend = BlendMode::StraightAlpha;
};

// The thread's current list, created on first use. `layer_list` is the same
// list, named so where code sets the list's state or targets itself.
ShapeList& shape_list();
ShapeList& layer_list();

// Draws a mesh, or records it while a recording is active. A mesh without
// indices is ignored.
void push_mesh(const ShapeMesh& mesh);
void push_mesh(std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices);

// Appends vertices and widened indices, extending the last batch when it
// continues it with the same state.
void append_mesh_to_list(ShapeList& list, std::span<const ShapeVertex> vertices,
                         std::span<const std::uint16_t> indices);

// One quad sampling `texture`, indices 0, 1, 2, 0, 2, 3. While recording it
// draws nothing and marks the recording incomplete.
void draw_textured_quad(TextureId texture, const std::array<ShapeVertex, 4>& vertices);

// Drops the trailing batches (they would be cleared over) and appends a clear.
void push_clear(ShapeList& list, const std::array<float, 4>& colour);
void push_set_target(ShapeList& list, std::uint32_t kind, TextureId target, const Rect& rect);

// Empties a list for reuse, keeping every vector's capacity.
void clear_shape_list(ShapeList& list);

// Hands over the finished list; the spare list (or a new one) becomes current.
ShapeList take_shape_list();

// Clears the list and parks it as the spare, dropping any list parked there.
void recycle_shape_list(ShapeList list);

// clamp(c × 255, 0, 255) truncated; NaN gives 0. Bytes in order r, g, b, a.
std::array<std::uint8_t, 4> to_rgba8(const Colour& colour);

}  // namespace dm::shapes
