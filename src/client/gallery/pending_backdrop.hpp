#pragma once
// The six gallery frames as the shell calls them, once a frame with the
// gallery time in seconds. Until their scenes are written each draws its
// background and title only.
namespace dm::client {

void run_gallery_screen(float t);
void run_town_gallery(float t);
void run_wardrobe_gallery(float t);
void run_fauna_gallery(float t);
void run_bodies_gallery(float t);
void run_country_gallery(float t);

}  // namespace dm::client
