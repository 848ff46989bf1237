/*
 * Checks each queued texture request against the size limit and the table of known textures, and
 * passes the ones that hold up to the device. The facts table is changed after each request, so a
 * later request in the same batch sees what an earlier one made or freed. A refused request is
 * dropped and the rest still run.
 */
#include "gpu/texture_requests.hpp"

#include <cstdio>
#include <variant>

#include <fmt/format.h>

#include "base/overloaded.hpp"

namespace dm::gpu {
namespace {

void refuse(shapes::TextureId id, std::uint32_t width, std::uint32_t height, std::uint32_t max_side) {
  std::fputs(
      fmt::format("gpu: texture {} of {} x {} refused (at most {} a side)\n", id, width, height, max_side).c_str(),
      stderr);
}

bool side_fits(std::uint32_t side, std::uint32_t max_side) { return side >= 1 && side <= max_side; }

// A failed creation leaves the table as it was, so an entry already under this id keeps its old
// facts.
void record(TextureFactsTable& facts, shapes::TextureId id, const std::expected<TextureFacts, DeviceFailure>& made) {
  if (made) {
    facts[id] = *made;
  } else {
    std::fputs(fmt::format("gpu: texture {} could not be made: {}\n", id, text(made.error())).c_str(), stderr);
  }
}

}  // namespace

void carry_out_texture_requests(std::vector<shapes::TextureRequest> requests, std::uint32_t max_side,
                                TextureFactsTable& facts, TextureDevice& device) {
  for (auto& request : requests) {
    std::visit(
        base::overloaded{
          [&](const shapes::CreateTexture& q) {
            // 64 bits: a side near the u32 limit must not wrap the count.
            const std::uint64_t expected = std::uint64_t{q.width} * q.height * 4;
            // Empty pixels pass, as they stand for coverage or zeros. Given pixels must match
            // exactly: 256 x 256 needs 262,144 bytes.
            if (!side_fits(q.width, max_side) || !side_fits(q.height, max_side) ||
                (!q.pixels.empty() && q.pixels.size() != expected)) {
              refuse(q.id, q.width, q.height, max_side);
              return;
            }
            // Pixels and coverage boxes are two sources for the same texels, so a request may
            // carry only one of them.
            const bool both = !q.pixels.empty() && !q.coverage.boxes.empty();
            if (both || !shapes::coverage_fits(q.coverage, q.width, q.height)) {
              std::fputs(fmt::format("gpu: texture {} refused (its coverage does not fit its {} x {} texels)\n", q.id,
                                     q.width, q.height)
                             .c_str(),
                         stderr);
              return;
            }
            record(facts, q.id, device.create_texture(q));
          },
          [&](const shapes::CreateTarget& q) {
            if (!side_fits(q.size, max_side)) {
              refuse(q.id, q.size, q.size, max_side);
              return;
            }
            record(facts, q.id, device.create_target(q));
          },
          [&](const shapes::UpdateTexture& q) {
            const auto found = facts.find(q.id);
            // An unknown id or a render target is passed over without a line on standard error.
            if (found == facts.end() || found->second.is_target) return;
            if (q.pixels.size() != std::uint64_t{found->second.width} * found->second.height * 4) {
              std::fputs(fmt::format("gpu: texture {} updated with the wrong size\n", q.id).c_str(), stderr);
              return;
            }
            if (!device.update_texture(q))
              std::fputs(fmt::format("gpu: texture {} could not be updated\n", q.id).c_str(), stderr);
          },
          [&](const shapes::FreeTexture& q) {
            // Freeing an unknown id does nothing, so a repeated free is harmless to the table.
            if (!facts.contains(q.id)) return;
            device.free_texture(q.id);
            facts.erase(q.id);
          },
        },
        request);
    // The pixel bytes go as soon as their request is done.
    request = shapes::FreeTexture{};
  }
}

}  // namespace dm::gpu
