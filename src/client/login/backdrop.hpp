#pragma once
// The piece of the town behind the login form: a 48 x 32 sketch of street
// between two strips of grass, two trees, two people and the spawn tile,
// with the town square's decor laid on it.
#include <cstdint>
#include <string>

#include "game/state/sketch.hpp"

namespace dm::client {

inline constexpr std::uint16_t BACKDROP_COLUMNS = 48;
inline constexpr std::uint16_t BACKDROP_ROWS = 32;

// One row of the sketch, 48 characters.
std::string backdrop_sketch_row(std::uint16_t row);

// The 32 rows joined by "\n", with none after the last.
std::string backdrop_sketch_text();

// The parsed sketch with its decor in place; compiled-in text, so a parse
// failure stops the program.
game::Sketch build_backdrop();

// Fills this thread's backdrop slot with `build_backdrop` when it is empty.
void init_backdrop_slot();

// This thread's backdrop, built on the first read and kept for the thread.
const game::Sketch& access_backdrop();

}  // namespace dm::client
