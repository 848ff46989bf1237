/*
 * Walks the commands once, carrying the current target, its projection and whether a pass is open,
 * and fills a PlanResult that a back end can replay. Passes hold ranges of command indices, and
 * batch_slots runs parallel to the same commands, so planning and drawing must both take their
 * span from frame_commands. Batches that cannot be drawn keep NO_SLOT instead of being removed,
 * which keeps the indices aligned. batch_scissor applies the walk's clip arithmetic again at draw
 * time, against the area it is given.
 */
#include "gpu/plan.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "shapes/references.hpp"

namespace dm::gpu {
namespace {

using shapes::DrawCommand;
using shapes::Matrix4;

// Clamps instead of wrapping: start 10 with length 4294967295 gives 4294967295, where a plain sum
// would give 9 and make a huge clip look empty.
std::uint32_t saturating_end(std::uint32_t start, std::uint32_t length) {
  const std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
  return length > max - start ? max : start + length;
}

bool is_clipped_command(const DrawCommand& command) {
  return command.tag == shapes::TAG_DRAW_BATCH_CLIPPED || command.tag == shapes::TAG_DRAW_REFERENCES_CLIPPED;
}

enum class Current : std::uint8_t { Screen, Texture, None };

}  // namespace

// The last four values are the translation: with x = 0 and w = 800, x 0 maps to -1 and 800 to 1,
// while the top edge maps to 1 and the bottom to -1.
Matrix4 projection(float x, float y, float w, float h) {
  Matrix4 m;
  m.m = {2.0f / w, 0, 0, 0,  //
         0, -2.0f / h, 0, 0,  //
         0, 0, 0.5f, 0,       //
         -1.0f - 2.0f * x / w, 1.0f + 2.0f * y / h, 0.5f, 1.0f};
  return m;
}

// Reads `kept` and `resolved`, so both must be set first; the span points into `list` or `planned`
// and lasts no longer than they do.
std::span<const DrawCommand> frame_commands(const shapes::ShapeList& list, const PlanResult& planned) {
  if (shapes::has_references(list) && !planned.kept) return planned.resolved;
  return list.commands;
}

void plan_passes(const shapes::ShapeList& list, const base::HashMap<shapes::TextureId, TextureFacts>& textures,
                 const PlanFrame& frame, PlanResult& out) {
  out.plan.clear();
  out.matrix_bytes.clear();
  out.keys.clear();
  std::size_t index_count = list.indices.size();
  out.kept = frame.keeps_meshes && shapes::has_references(list);
  if (shapes::has_references(list) && !out.kept) {
    shapes::resolve_commands(list, out.resolved);
    // Resolved batches are bounds-checked against the resolved index count, not the list's own.
    index_count = shapes::resolved_counts(list).indices;
  } else {
    out.resolved.clear();
  }
  const std::span<const DrawCommand> commands = frame_commands(list, out);
  out.batch_slots.assign(commands.size(), NO_SLOT);

  Current current = Current::Screen;
  shapes::TextureId current_id = 0;
  std::uint32_t target_width = frame.width, target_height = frame.height;
  Matrix4 proj = projection(0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height));
  // Counts target changes, so a matrix is not reused under another projection when the transform
  // index happens to repeat.
  std::uint64_t generation = 0;
  bool pass_open = false;
  bool screen_started = false;
  bool matrix_written = false;
  std::uint32_t last_transform = 0;
  std::uint64_t last_generation = 0;
  std::uint32_t last_offset = 0;

  auto open_pass = [&](std::uint64_t first, std::uint32_t clear, std::array<float, 4> colour) {
    PassPlan pass;
    pass.target_kind = current == Current::Screen ? 0 : 1;
    pass.target_id = current == Current::Screen ? 0 : current_id;
    pass.width = target_width;
    pass.height = target_height;
    pass.first = pass.end = first;
    pass.clear = clear;
    pass.colour = colour;
    pass.format = frame.format;
    pass.sample_count = current == Current::Screen ? frame.sample_count : 1;
    out.plan.push_back(pass);
    if (current == Current::Screen) screen_started = true;
    pass_open = true;
  };

  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    if (command.tag == shapes::TAG_SET_TARGET) {
      const shapes::SetTarget& set = command.set_target;
      if (set.kind == 1) {
        const auto found = textures.find(set.target);
        if (found != textures.end() && found->second.is_target) {
          current = Current::Texture;
          current_id = set.target;
          target_width = found->second.width;
          target_height = found->second.height;
        } else {
          // Draws and clears are dropped until a later command sets a usable target.
          current = Current::None;
        }
      } else {
        current = Current::Screen;
        target_width = frame.width;
        target_height = frame.height;
      }
      proj = projection(set.x, set.y, set.w, set.h);
      ++generation;
      pass_open = false;
      continue;
    }
    if (command.tag == shapes::TAG_CLEAR_TARGET) {
      if (current == Current::None) continue;
      const shapes::ClearTarget& c = command.clear;
      // The pass starts after the clear command, and stays in the plan even if no batch follows.
      open_pass(i + 1, 1, {c.r, c.g, c.b, c.a});
      continue;
    }
    // Reference runs are left only in a plan over kept meshes.
    if (!(command.is_batch() || command.is_references())) continue;

    const shapes::DrawBatch& batch = command.batch;
    const std::size_t run_end = command.is_references() ? list.references.size() : index_count;
    // A run's bounds count references or indices according to its kind; a texture is also never
    // sampled while it is the target.
    if (current == Current::None || batch.first >= batch.end || batch.end > run_end ||
        batch.transform >= list.transforms.size() || !textures.contains(batch.texture) ||
        (current == Current::Texture && batch.texture == current_id)) {
      continue;
    }
    if (is_clipped_command(command)) {
      const std::uint32_t x1 = std::min(saturating_end(batch.clip_x, batch.clip_w), target_width);
      const std::uint32_t y1 = std::min(saturating_end(batch.clip_y, batch.clip_h), target_height);
      if (batch.clip_y >= y1 || batch.clip_x >= x1) continue;
    }

    if (!pass_open) {
      // Only a first screen pass opened by a draw clears to opaque black; later ones must keep
      // what is already there.
      const bool clears = current == Current::Screen && !screen_started;
      open_pass(i, clears ? 1 : 0, clears ? std::array<float, 4>{0, 0, 0, 1} : std::array<float, 4>{});
    }
    // Skipped commands may fall inside the range: draws at 3 and 5 give first 3, end 6, and
    // command 4 keeps NO_SLOT.
    out.plan.back().end = i + 1;

    // Only the last matrix written is compared, so transforms A, B, A take three slots; with a
    // stride of 256 their offsets are 0, 256 and 512.
    if (!(matrix_written && generation == last_generation && batch.transform == last_transform)) {
      const std::size_t offset = out.matrix_bytes.size();
      out.matrix_bytes.resize(offset + frame.stride, 0);
      const Matrix4 m = proj * list.transforms[batch.transform];
      std::memcpy(out.matrix_bytes.data() + offset, m.m.data(), sizeof m.m);
      last_transform = batch.transform;
      last_generation = generation;
      last_offset = static_cast<std::uint32_t>(offset);
      matrix_written = true;
    }
    // The slot is a byte offset into matrix_bytes, not an index.
    out.batch_slots[i] = last_offset;

    const PipelineKey key{out.plan.back().format, out.plan.back().sample_count, batch.blend};
    if (std::find(out.keys.begin(), out.keys.end(), key) == out.keys.end()) out.keys.push_back(key);
  }

  // A frame that never drew to or cleared the screen still gets one empty pass that clears it to
  // black.
  if (!screen_started) {
    current = Current::Screen;
    target_width = frame.width;
    target_height = frame.height;
    open_pass(commands.size(), 1, {0, 0, 0, 1});
  }
}

bool batch_scissor(const DrawCommand& command, std::uint32_t width, std::uint32_t height, Scissor& out) {
  if (!is_clipped_command(command)) {
    out = {0, 0, width, height};
    return width > 0 && height > 0;
  }
  const shapes::DrawBatch& b = command.batch;
  const std::uint32_t x1 = std::min(saturating_end(b.clip_x, b.clip_w), width);
  const std::uint32_t y1 = std::min(saturating_end(b.clip_y, b.clip_h), height);
  // Testing before subtracting keeps the unsigned sizes from wrapping: clip_x 700, clip_w 200 in a
  // width of 800 gives 100, and clip_x 800 gives false.
  if (x1 <= b.clip_x || y1 <= b.clip_y) return false;
  out = {b.clip_x, b.clip_y, x1 - b.clip_x, y1 - b.clip_y};
  return true;
}

}  // namespace dm::gpu
