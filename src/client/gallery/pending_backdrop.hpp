#pragma once
// The gallery frames whose scenes are not written yet, as the shell calls
// them, once a frame with the gallery time in seconds. Each draws its
// background and title only.
namespace dm::client {

void run_wardrobe_gallery(float t);
void run_fauna_gallery(float t);
void run_bodies_gallery(float t);

}  // namespace dm::client
