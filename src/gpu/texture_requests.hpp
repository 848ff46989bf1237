#pragma once
// The half of carrying out texture requests that is the same on every back
// end: which requests are refused and with which line, what an update or a
// free finds, and the facts the pass plan reads. The device work is the back
// end's.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/siphash.hpp"
#include "gpu/device.hpp"
#include "gpu/plan.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

using TextureFactsTable = base::HashMap<shapes::TextureId, TextureFacts>;

// One back end's device work. Each call gets a request that passed the checks.
class TextureDevice {
 public:
  virtual ~TextureDevice() = default;
  // Makes the texture under the request's id, in place of any entry there,
  // filled with its pixels or else its coverage's texels, which fits (no
  // boxes: zeros). Error: why not.
  [[nodiscard]] virtual std::expected<TextureFacts, DeviceFailure> create_texture(
      const shapes::CreateTexture& request) = 0;
  [[nodiscard]] virtual std::expected<TextureFacts, DeviceFailure> create_target(
      const shapes::CreateTarget& request) = 0;
  // Writes pixels over a whole texture that exists, is no render target and
  // has exactly that many bytes. False: the write failed.
  virtual bool update_texture(const shapes::UpdateTexture& request) = 0;
  // Releases an entry that exists.
  virtual void free_texture(shapes::TextureId id) = 0;
};

// Carries the requests out in order. `facts` holds what exists and is kept
// up to date; refusals go to standard error as "gpu: ..." lines, and each
// request's pixel and coverage bytes are released once it is handled.
void carry_out_texture_requests(std::vector<shapes::TextureRequest> requests, std::uint32_t max_side,
                                TextureFactsTable& facts, TextureDevice& device);

}  // namespace dm::gpu
