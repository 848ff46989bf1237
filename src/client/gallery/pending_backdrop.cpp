/*
 * Draws the wardrobe, fauna and bodies galleries as a cleared background and one line of title.
 * They share one helper and differ only in text, baseline and size; the time is ignored.
 */
#include "client/gallery/pending_backdrop.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "client/art/text.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

constexpr std::array<float, 4> BACKGROUND{0.04f, 0.05f, 0.07f, 1.0f};
constexpr shapes::Colour TEXT{235.0f / 255, 231.0f / 255, 220.0f / 255, 1.0f};

// The clear is pushed first, or it would cover the title.
void title_only(std::string_view title, float baseline, std::uint16_t size) {
  shapes::push_clear(shapes::shape_list(), BACKGROUND);
  const float w = shapes::current_view().logical_width();
  draw_text_in_box(measure_text_line(16, baseline, w - 32, size, true), title, {TEXT, size, 1}, TextAlign::Left);
}

}  // namespace

void run_wardrobe_gallery(float) { title_only("Wardrobe", 32, 15); }
void run_fauna_gallery(float) { title_only("Fauna", 24, 20); }
void run_bodies_gallery(float) { title_only("Bodies", 24, 20); }

}  // namespace dm::client
