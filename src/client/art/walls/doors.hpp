#pragma once
// Doorway pieces: a plank door standing folded back, and the arched stone
// head over a doorway, which each tile of the doorway draws its slice of.
namespace dm::client {

// The door leaf (left_x .. left_x + width) standing on base_y; the opening
// is `height` pixels high.
void draw_door(float tile, float height, float left_x, float base_y, float width);

// The arch over the doorway run_x0 .. run_x1, drawn only inside
// band_x0 ≤ x ≤ band_x1; its top edge at top_y.
void draw_arch_over_door(float tile, float run_x0, float run_x1, float band_x0, float band_x1, float top_y);

}  // namespace dm::client
