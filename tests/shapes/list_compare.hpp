/*
 * Lets a test check that two shape lists would draw the same. expect_same_list goes through the
 * buffers in turn and hands each pair of commands to same_command. Sizes are asserted before
 * contents are read, since the reads rely on equal lengths; a failed assertion leaves only this
 * helper, and the calling test goes on.
 */
#pragma once
// Compares two shape lists as the renderer reads them: vertex bytes,
// indices, transforms and every command's live fields.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "shapes/list.hpp"

namespace dm::shapes::testing {

inline bool same_command(const DrawCommand& a, const DrawCommand& b) {
  if (a.tag != b.tag) return false;
  if (a.tag == TAG_CLEAR_TARGET)
    return a.clear.r == b.clear.r && a.clear.g == b.clear.g && a.clear.b == b.clear.b && a.clear.a == b.clear.a;
  if (a.tag == TAG_SET_TARGET) {
    const SetTarget& p = a.set_target;
    const SetTarget& q = b.set_target;
    return p.kind == q.kind && p.target == q.target && p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
  }
  // Clip fields count even when the shared tag says unclipped, so leftover values there make two
  // lists differ.
  const DrawBatch& p = a.batch;
  const DrawBatch& q = b.batch;
  return p.clip_x == q.clip_x && p.clip_y == q.clip_y && p.clip_w == q.clip_w && p.clip_h == q.clip_h &&
         p.first == q.first && p.end == q.end && p.texture == q.texture && p.transform == q.transform &&
         p.blend == q.blend;
}

inline void expect_same_list(const ShapeList& got, const ShapeList& want, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(got.vertices.size(), want.vertices.size());
  // Bytes are stricter than float equality: 0.0 and -0.0 differ. The empty test keeps null
  // pointers away from memcmp.
  EXPECT_TRUE(got.vertices.empty() ||
              std::memcmp(got.vertices.data(), want.vertices.data(), want.vertices.size() * sizeof(ShapeVertex)) == 0);
  ASSERT_EQ(got.indices.size(), want.indices.size());
  EXPECT_TRUE(std::equal(got.indices.begin(), got.indices.end(), want.indices.begin()));
  EXPECT_EQ(got.transforms, want.transforms);
  ASSERT_EQ(got.commands.size(), want.commands.size());
  for (std::size_t i = 0; i < want.commands.size(); ++i)
    EXPECT_TRUE(same_command(got.commands[i], want.commands[i])) << "command " << i;
}

}  // namespace dm::shapes::testing
