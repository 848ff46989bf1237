#pragma once
// The people drawn each frame: players in view, the people near the player
// and, for a few ticks, the figures of players who fell or yielded. Every
// value is worked out for the display tick, so the figure art only draws.
#include <optional>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"

namespace dm::client {

// What a working player shows of its work at one moment; the work mode's
// numbers are the figure's.
enum class WorkMode : std::uint8_t { WithTool = 0, WithoutTool = 1, Finished = 2 };
struct WorkMotion {
  game::FigureActivity activity = game::FigureActivity::Node;
  game::ActivityDef place;
  WorkMode work_mode = WorkMode::WithTool;
  bool shows_product = false;  // the current swing has not struck yet
  const game::ItemDef* tool = nullptr;
  const game::RecipeDef* recipe = nullptr;
  float arm = 0.55f;
  float flash = 0.0f;
  float weight = 0.0f;
  game::FigurePoint work_tile;
};

// The work swing of a player at t, from its work record; none while it
// does not work.
[[nodiscard]] std::optional<WorkMotion> fighter_motion(const base::HashMap<PlayerId, WorkRecord>& work,
                                                       PlayerId player, double t);

// One player's figure at t; the index, when given, was made at t.
[[nodiscard]] game::Roamer roamer_figure(const SessionState& session, const WorldMirror& mirror,
                                         const HeaderPlayer& player, double t);
[[nodiscard]] game::Roamer roamer_figure(const SessionState& session, const WorldMirror& mirror,
                                         const HeaderPlayer& player, double t, const FightIndex& fights);

// Everyone to draw at the session's display tick; empty without a world.
[[nodiscard]] std::vector<game::Roamer> collect_roamers(const SessionState& session);
// The same into a list kept from frame to frame, so a warm frame allocates
// no list.
void collect_roamers(const SessionState& session, std::vector<game::Roamer>& out);
// The same with the fights' index made at the display tick.
void collect_roamers(const SessionState& session, const FightIndex& fights, std::vector<game::Roamer>& out);

// The first recipe of the station, skills in table order; compiled-in
// content gives every station one.
[[nodiscard]] const game::RecipeDef& first_station_recipe(const game::StationDef& station);

}  // namespace dm::client
