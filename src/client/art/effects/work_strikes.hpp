#pragma once
// The burst a worker's stroke throws off its target: chips and a falling
// leaf from trees, a flash, sparks and chips from rock, a ripple and drops
// from shoals, sparks and embers over fires, a flash and sparks at the
// anvil. Every particle is a pure function of the strike's age and seed.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/art/pawns/work_poses.hpp"
#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// One entry of the scene's work strike list.
struct WorkStrike {
  std::uint32_t target_kind = 0;  // 1 a station, anything else a node
  const game::StationDef* station = nullptr;
  const game::NodeDef* node = nullptr;
  float worker_x = 0.0f;  // tiles
  float worker_y = 0.0f;
  float age = 0.0f;  // seconds
  std::uint32_t seed = 0;
  game::Tile tile;  // the target's
};

// The strike's target in the picture tables; none draws nothing.
std::optional<WorkTarget> strike_target(const WorkStrike& strike);

// [0, 1) from a seed, a particle index and a salt.
float strike_noise(std::uint32_t seed, std::uint32_t i, std::uint32_t salt);

struct StrikeParticle {
  enum Kind : std::uint32_t { WoodChip, StoneChip, SparkStreak, Flash, Leaf, Ember, Droplet, Ripple };
  Kind kind = Flash;
  float x = 0, y = 0;    // centre, or a streak's head
  float x1 = 0, y1 = 0;  // a streak's tail
  float angle = 0;
  float radius = 0;  // flash, ember, droplet; a chip's size
  float rx = 0, ry = 0;  // ripple
  std::uint32_t shape_seed = 0;
  shapes::Colour colour;  // with the alpha
};

// The particles of one strike in drawing order; `centre` is the target
// tile's centre and `worker` the worker's point on screen.
void strike_particles(std::vector<StrikeParticle>& out, const WorkStrike& strike, const WorkTarget& target,
                      shapes::Point centre, shapes::Point worker, float tile);

void draw_strike_particle(const StrikeParticle& particle, float tile);

// Both of the above; a target in neither table draws nothing.
void draw_work_strike(const WorkStrike& strike, shapes::Point centre, shapes::Point worker, float tile);

}  // namespace dm::client
