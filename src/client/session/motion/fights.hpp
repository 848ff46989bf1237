#pragma once
// The fights the player sees, replayed at the display tick: how far a
// swing has gone, whom a fighter faces, where a monster's body stands, and
// the players that fell around a world update.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "game/engine/body.hpp"
#include "game/figures.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// Slow in, slow out over 0..1.
template <std::floating_point F>
constexpr F ease(F h) {
  return h < F(0.5) ? F(2) * h * h : F(1) - F(2) * (F(1) - h) * (F(1) - h);
}

// The arm of a swing (0.55 at rest, 0 drawn back, 1 struck) and the flash
// of its impact.
struct Swing {
  float arm = 0.55f;
  float flash = 0.0f;
};

// The swing at e, 0..1 across the swing; the impact falls at 0.5.
[[nodiscard]] Swing swing_curve(double e);

// The fighter's weapon swing at t, from its blows, else its shots; `length`
// is the whole swing in ticks, centred on the record's tick.
[[nodiscard]] std::optional<Swing> fight_swing_at(const FightMirror& fights, const FighterKey& fighter, double length,
                                                  double t);

// The fighter's opponent at t: the newest recent blow between it and
// another, or its newest recent shot when that is not older.
[[nodiscard]] std::optional<FighterKey> fight_event_at(const FightMirror& fights, const FighterKey& fighter, double t);

// The blows and shots of the fights grouped by fighter, made once for a
// display tick, so that a frame asking about every figure walks only each
// figure's own records. It answers as fight_swing_at and fight_event_at do
// at that tick; rebuilt in place, a warm index allocates nothing.
class FightIndex {
 public:
  void rebuild(const FightMirror& fights, double t);
  [[nodiscard]] std::optional<Swing> swing_at(const FighterKey& fighter, double length) const;
  [[nodiscard]] std::optional<FighterKey> event_at(const FighterKey& fighter) const;

 private:
  // What a fighter's entry stands for; entries sort by fighter, then role,
  // then place in the fights' lists.
  enum class Role : std::uint8_t { Swing, Event, Shot };
  struct Entry {
    std::uint64_t who = 0;  // a player's index and generation, or a monster's id
    std::uint8_t monster = 0;
    Role role = Role::Swing;
    std::uint32_t at = 0;  // place in the blows or shots
  };
  [[nodiscard]] std::span<const Entry> entries_of(const FighterKey& fighter, Role role) const;

  const FightMirror* fights_ = nullptr;
  double t_ = 0.0;
  std::vector<Entry> entries_;
};

// Whether a player of the blow fell between the blow and t.
[[nodiscard]] bool find_timed_entry(std::span<const FallenFigure> fallen, const Blow& blow, double t);

// A monster's drawn place: its body's head link, its track, or where it fell.
[[nodiscard]] std::optional<game::FigurePoint> monster_body_pose(const FightMirror& fights, std::uint32_t id,
                                                                 double t);

// Where each link of a body placed at `place` stands, a link of even size
// centred between tiles.
[[nodiscard]] LinkCentres link_centres(std::span<const game::BodyLink> links, const game::BodyState& place);

using BodyTrails = base::HashMap<std::uint32_t, std::deque<BodySample>>;

// The two body places around t and how far between them t lies.
struct TrailSample {
  float fraction = 1.0f;
  const game::BodyState* earlier = nullptr;
  const game::BodyState* later = nullptr;
};
[[nodiscard]] std::optional<TrailSample> sample_body_trail(const BodyTrails& trails, std::uint32_t id, double t);

struct BodyPose {
  LinkCentres links;
  float heading = 0.0f;  // radians
};

// The body's link centres blended between the two trail places around t,
// turned the short way between their facings.
[[nodiscard]] std::optional<BodyPose> blend_body_poses(const BodyTrails& trails, std::uint32_t id,
                                                       std::span<const game::BodyLink> links, double t);

[[nodiscard]] const game::ItemDef* last_ammo_of(const base::HashMap<FighterKey, const game::ItemDef*>& ammo,
                                                const FighterKey& fighter);

// A player taken by a world update's events: who fell or yielded, as they stood.
struct CollectedFall {
  game::Roamer roamer;
  PlayerId player;
  bool yielded = false;
};

// The players of the shown level that fell, yielded or (the player) died in
// the events; read before the update changes the mirror.
[[nodiscard]] std::vector<CollectedFall> collect_fight_events(const SessionState& session,
                                                              std::span<const game::WorldEvent> events);

void record_fight_events(SessionState& session, std::vector<CollectedFall> collected, std::uint64_t tick,
                         game::Level level);

// Whether the list holds an event of the pattern's kind with equal fields.
[[nodiscard]] bool events_match(const game::WorldEvent& pattern, std::span<const game::WorldEvent> events);

// How long a fallen figure is drawn: 3.5 ticks, or 4.2 for one who yielded.
[[nodiscard]] double fallen_figure_span(const FallenFigure& figure);

}  // namespace dm::client
