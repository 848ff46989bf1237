#include "client/art/monsters/pending.hpp"

namespace dm::client {

void draw_sheep(const CreatureBodyInput&) {}
void draw_barmling(const CreatureBodyInput&) {}
void draw_ironshell_tortoise(const CreatureBodyInput&) {}
void draw_hollow_warden(const CreatureBodyInput&) {}
void draw_cairn(const CreatureBodyInput&) {}
void draw_scree_badger(const CreatureBodyInput&) {}

void draw_wallow_creature(CreatureKind, float, float, float, float, CreatureMotion) {}

void draw_great_serpent_link(const CreatureLinks&, std::size_t, float, const PartsMotion&) {}
void draw_giant_tortoise_link(const CreatureLinks&, std::size_t, float, const PartsMotion&) {}
void draw_drake_link(const CreatureLinks&, std::size_t, float, const PartsMotion&) {}
void draw_gravelmaw_link(const CreatureLinks&, std::size_t, float, const PartsMotion&) {}

void draw_rough_hewn_figure(float, float, float, const RoughHewnPose&) {}

}  // namespace dm::client
