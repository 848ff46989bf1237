#pragma once
// The names over the people of the world view, each on a dark pill, and
// over them a light speech bubble with what the person said. Text sizes stay
// fixed whatever the zoom; only the height above the feet follows it.
#include <span>
#include <string>
#include <string_view>

#include "client/art/world/draw_list.hpp"
#include "client/art/world/scene.hpp"
#include "game/figures.hpp"

namespace dm::client {

// Names every name made from now on to be measured for its label where it
// is made; a program calls it once before its threads make names.
void measure_names_for_labels();

// At most 80 characters, cut at a character's end and followed by "…".
std::string speech_text(std::string_view said);

// The labels of the Person items in list order, read from the person copies.
void draw_name_labels(std::span<const SceneItem> items, std::span<const game::Roamer> persons, const SceneView& view);

}  // namespace dm::client
