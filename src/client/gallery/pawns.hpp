#pragma once
// The plain gallery's people: the eight facings, walkers, a speaker, every
// one-tile outfit, and workers round the work nodes, stations and benches.
#include <vector>

#include "game/figures.hpp"

namespace dm::client {

// The 98 people in drawing order; the walkers' phases follow the time.
std::vector<game::Roamer> plain_gallery_people(float time);

}  // namespace dm::client
