/*
 * Builds the list of figures for one frame from the session and its world mirror. Players come
 * first, then fallen figures, then people near the own player, with one fight index shared by all
 * player figures. A player's figure is filled in layers: position, gear, speech and facing, work,
 * and last the fight stance, which reads the gear already set. Work and fight poses are computed
 * from recorded ticks and the time asked for, so the same records and time give the same pose.
 */
#include "client/session/motion/roamers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "game/engine/body.hpp"

namespace dm::client {

namespace {

constexpr float REST_ARM = 0.55f;

std::optional<std::uint64_t> shot_tick(const Shot& s, const FighterKey& me) {
  if (s.shooter != me) return std::nullopt;
  return s.tick;
}

// The ranged stance around the player's own shots; none when no shot is
// within a tick of t.
bool ranged_stance(const FightMirror& fights, const FighterKey& me, double t, game::Roamer& r) {
  // The nearest shot at or after t and the latest one before it; a shot exactly at t counts as the
  // next one.
  std::optional<double> next;
  std::optional<double> prev;
  bool any = false;
  for (const Shot& s : fights.shots) {
    auto tick = shot_tick(s, me);
    if (!tick) continue;
    any = true;
    const double at = static_cast<double>(*tick);
    if (at >= t) {
      if (!next || at < *next) next = at;
    } else if (!prev || at > *prev) {
      prev = at;
    }
  }
  if (!any) return false;
  const bool next_near = next && *next - t <= 1.0;
  const bool prev_near = prev && t - *prev < 1.0;
  if (!next_near && !prev_near) return false;
  double draw = 0.0;
  double raise = 0.0;
  double lower = 0.0;
  double release = 0.0;
  if (next_near) {
    const double ahead = *next - t;
    // The draw starts 0.9 ticks before the shot and is full from 0.12 ticks before it: at 0.51
    // ahead the curve gets 0.39 / 0.78 = 0.5.
    draw = ahead <= 0.12 ? 1.0 : ahead <= 0.9 ? ease((0.9 - ahead) / 0.78) : 0.0;
    raise = ease(std::clamp((0.8 - ahead) / 0.8, 0.0, 1.0));
  }
  if (prev) lower = 1.0 - ease(std::clamp((t - *prev) / 0.8, 0.0, 1.0));
  // The glow peaks at the shot. It builds up over 0.3 ticks and fades over half a tick, so both
  // 0.15 before and 0.25 after give 0.5. Starting from 0 cuts off the negative values of distant
  // shots.
  if (next) release = std::max(release, 1.0 - (*next - t) / 0.3);
  if (prev) release = std::max(release, 1.0 - 2.0 * (t - *prev));
  release = std::min(release, 1.0);
  r.bow_draw = static_cast<float>(draw);
  r.cast_reach = static_cast<float>(std::max(raise, lower));
  r.cast_glow = static_cast<float>(release);
  // Pose 0 holds for 0.6 ticks after a shot; the rest of the stance uses pose 1.
  r.fight_pose = prev && t - *prev < 0.6 ? 0 : 1;
  r.fight_ammo = last_ammo_of(fights.last_ammo, me);
  return true;
}

void copy_work(const WorkMotion& w, game::Roamer& r) {
  r.activity = w.activity;
  r.activity_def = w.place;
  r.work_mode = static_cast<std::uint8_t>(w.work_mode);
  r.shows_product = w.shows_product ? 1 : 0;
  r.held_tool = w.tool;
  r.target = w.work_tile;
  r.recipe = w.recipe;
  r.work_lean = w.arm;
  r.work_rise = w.flash;
  r.work_weight = w.weight;
}

void copy_motion(const MotionSample& s, game::Roamer& r) {
  r.x = s.x;
  r.y = s.y;
  // Whether the optional is set decides walking, not its value: a phase of 0 is still a walk.
  r.walking = s.walked ? 1 : 0;
  r.walk_phase = s.walked.value_or(0.0f);
}

template <class Map, class Key>
float facing_or_default(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? base::HALF_PI : it->second;
}

// The stance from the player's own shots, else its swing, else the opponent
// it stands against.
void fight_stance(const SessionState& session, const WorldMirror& mirror, const FightIndex& index, PlayerId player,
                  bool own, double t, game::Roamer& r) {
  const game::ItemDef* weapon = r.worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)];
  const game::EquipDef* equip = weapon != nullptr ? weapon->equip : nullptr;
  // Bare hands and weapons without a speed count as speed 4. For melee this picks the wider swing
  // window of 2 ticks; speeds below 2 get 1.
  const std::uint8_t speed = equip != nullptr && equip->speed != 0 ? equip->speed : 4;
  const game::CombatStyle style = equip != nullptr ? equip->style : game::CombatStyle::Melee;
  const FighterKey me = player;
  const FightMirror& fights = session.fights;

  // A ranged fighter with no shot near t falls through to the opponent check below, as does a
  // melee fighter without a swing.
  if (style != game::CombatStyle::Melee) {
    if (ranged_stance(fights, me, t, r)) return;
  } else if (auto swing = index.swing_at(me, speed < 2 ? 1.0 : 2.0)) {
    r.fight_pose = 2;
    r.swing = swing->arm;
    r.lunge = swing->flash;
    return;
  }

  const auto opponent = index.event_at(me);
  bool idle = !opponent;
  if (opponent) {
    // A stance needs an opponent that is there to fight: a player who walks or works does not
    // count, nor does a monster without a body pose at t.
    if (const auto* other = std::get_if<PlayerId>(&*opponent)) {
      idle = pawn_drawn_position(session, mirror, *other).walked.has_value() ||
             fighter_motion(session.player_work, *other, t).has_value();
    } else {
      idle = !monster_body_pose(fights, std::get<std::uint32_t>(*opponent), t).has_value();
    }
  }
  if (idle) {
    r.fight_pose = game::FIGHT_POSE_NONE;
  } else if (style == game::CombatStyle::Melee) {
    r.fight_pose = 2;
    r.swing = REST_ARM;
    r.lunge = 0.0f;
  } else {
    r.fight_pose = 1;
    // The own player shows the ammunition worn now, and only if its style fits the weapon; others
    // show the last ammunition recorded for them.
    if (own) {
      const game::ItemDef* ammo = r.worn.worn[game::AMMO_SLOT];
      const game::EquipDef* ammo_equip = ammo != nullptr ? ammo->equip : nullptr;
      r.fight_ammo = ammo_equip != nullptr && ammo_equip->part == game::EquipPart::Ammo && ammo_equip->style == style
                         ? ammo
                         : nullptr;
    } else {
      r.fight_ammo = last_ammo_of(fights.last_ammo, me);
    }
  }
}

// The work of a roaming person that faces a station.
std::optional<WorkMotion> npc_work(const SessionState& session, const WorldMirror& mirror, const NpcEntry& n,
                                   double t) {
  auto since_at = session.npc_motion.working_since.find(n.id);
  if (since_at == session.npc_motion.working_since.end()) return std::nullopt;
  const double since = static_cast<double>(since_at->second);
  if (!(since <= t)) return std::nullopt;
  const RoamingNpc* listed = listed_roamer(mirror, n.id);
  if (listed == nullptr || listed->facing >= game::NO_STEP) return std::nullopt;
  // The station must stand on the tile directly ahead. A person facing no direction, or facing a
  // tile without a station, shows no work.
  const auto front = game::step_from(listed->tile, listed->facing);
  if (!front) return std::nullopt;
  const StationEntry* station = entry_at_tile(mirror, *front);
  if (station == nullptr || station->station == nullptr) return std::nullopt;
  const game::RecipeDef& recipe = first_station_recipe(*station->station);

  WorkMotion w;
  w.activity = game::FigureActivity::Station;
  w.place = station->station;
  w.recipe = &recipe;
  w.work_tile = {static_cast<float>(front->x), static_cast<float>(front->y)};
  double period = 3.0;
  // The tool shown is the first tier's item, and having one shortens the period from 3 ticks to 2.
  if (recipe.action.tool != nullptr && !recipe.action.tool->tiers.empty()) {
    w.tool = recipe.action.tool->tiers.front().item;
    period = 2.0;
  }
  // The first swing comes one period after the work began.
  const double k = since + std::max(std::floor((t - since) / period), 1.0) * period;
  const double e = (t - k) / std::min(period, 2.0) + 0.5;
  const Swing swing = e < 0.0 || e > 1.0 ? Swing{} : swing_curve(e);
  w.arm = swing.arm;
  w.flash = swing.flash;
  w.shows_product = k > t;
  w.work_mode = w.tool == nullptr ? WorkMode::WithoutTool : WorkMode::WithTool;
  w.weight = static_cast<float>(ease(std::clamp(2.0 * (t - since), 0.0, 1.0)));
  return w;
}

game::Roamer npc_figure(const SessionState& session, const WorldMirror& mirror, const NpcEntry& n, double t) {
  game::Roamer r;
  r.kind = game::PersonKind::Dressed;
  r.outfit = n.look;
  // The people's names are compiled in: borrowed, a frame copies none.
  if (n.npc != nullptr && n.npc->verb == "Talk-to") r.name = game::FigureName::lasting(n.npc->name);

  const game::Shape* shape = n.look != nullptr ? &n.look->body : nullptr;
  auto track = n.roams ? session.npc_motion.tracks.find(n.id) : session.npc_motion.tracks.end();
  if (track != session.npc_motion.tracks.end()) {
    copy_motion(sample_track(track->second, t, std::nullopt), r);
  } else {
    // Centres the figure on its footprint: a 3 by 2 shape at (10,20) stands at (11, 20.5). A
    // missing shape or zero size counts as one tile.
    const std::size_t w = shape ? game::rotated_width(*shape, n.rotation) : 0;
    const std::size_t h = shape ? game::rotated_height(*shape, n.rotation) : 0;
    const float a = w == 0 ? 0.0f : static_cast<float>(w - 1);
    const float b = h == 0 ? 0.0f : static_cast<float>(h - 1);
    const Tile tile = unpack_xy(n.tile_xy, n.level);
    r.x = static_cast<float>(tile.x) + a / 2.0f;
    r.y = static_cast<float>(tile.y) + b / 2.0f;
  }

  if (auto lines = session.npc_lines.entries.find(n.id); lines != session.npc_lines.entries.end()) {
    for (auto line = lines->second.rbegin(); line != lines->second.rend(); ++line) {
      if (!(static_cast<double>(line->first) <= t)) continue;
      if (t < static_cast<double>(line->first + session.npc_lines.span)) r.chat = line->second;
      // The newest line already begun decides alone, so an older line does not come back once it
      // has run out. With a span of 5, a line from tick 50 shows until just before 55.
      break;
    }
  }

  // Shapes over several tiles cannot turn freely, so their facing follows the placed rotation:
  // rotation 1 gives two quarter turns, or pi.
  if (shape != nullptr && game::shape_covers_several_tiles(*shape))
    r.facing = static_cast<float>(n.rotation) * base::HALF_PI + base::HALF_PI;
  else if (n.roams)
    r.facing = facing_or_default(session.npc_motion.facing, n.id);
  else
    r.facing = facing_or_default(session.npc_facing, n.id);

  // The outfit is compared by address, so an equal copy elsewhere would not get the hat, robe,
  // skirt and shoes.
  if (n.look == &game::outfits::wool_robe) {
    using game::EquipPart;
    namespace items = game::items;
    r.worn.worn[static_cast<std::size_t>(EquipPart::Head)] = &items::apprentice_hat;
    r.worn.worn[static_cast<std::size_t>(EquipPart::Body)] = &items::apprentice_robe;
    r.worn.worn[static_cast<std::size_t>(EquipPart::Legs)] = &items::apprentice_skirt;
    r.worn.worn[static_cast<std::size_t>(EquipPart::Feet)] = &items::apprentice_shoes;
  }

  if (n.roams) {
    if (auto work = npc_work(session, mirror, n, t)) copy_work(*work, r);
  }
  r.fight_pose = game::FIGHT_POSE_NONE;
  r.cape = false;
  return r;
}

}  // namespace

// Stations are matched by address, so the argument must be the table's own object and not a copy.
// A station without any recipe stops the program.
const game::RecipeDef& first_station_recipe(const game::StationDef& station) {
  for (const game::SkillDef* skill : game::skill_table())
    for (const game::RecipeDef* recipe : skill->recipes)
      if (recipe->station == &station) return *recipe;
  base::stop_program("every station has a recipe");
}

std::optional<WorkMotion> fighter_motion(const base::HashMap<PlayerId, WorkRecord>& work, PlayerId player, double t) {
  auto entry = work.find(player);
  if (entry == work.end() || entry->second.action == nullptr) return std::nullopt;
  const WorkRecord& rec = entry->second;
  const double n = static_cast<double>(rec.action->ticks);
  // L is the time between strikes. With a tool, 5 ticks hold 5 / 2 = 2 strikes in whole numbers,
  // so L is 2.5; without one the whole action is one strike. The floor of 1 covers actions of 0 or
  // 1 ticks.
  const double L =
      rec.action->tool != nullptr ? n / static_cast<double>(std::max<std::uint32_t>(rec.action->ticks / 2, 1)) : n;
  // Half the width of a swing, at most one tick, so a swing lasts no longer than L.
  const double w = std::min(L, 2.0) * 0.5;
  double end = std::numeric_limits<double>::infinity();
  if (rec.ended != 0) {
    end = static_cast<double>(rec.end_tick);
    // Work that ended still finishes its last swing: with end tick 40, a strike at 40 and w of 1,
    // the end moves to 41 and the motion is gone from 41.5.
    if (!rec.strikes.empty()) end = std::max(rec.strikes.back() + w, end);
  }
  const double start = static_cast<double>(rec.start_tick);
  if (start > t || t >= end + 0.5) return std::nullopt;

  WorkMotion m;
  m.activity = rec.activity;
  m.place = rec.place;
  m.tool = rec.tool;
  m.recipe = rec.recipe;
  m.work_tile = {static_cast<float>(rec.work_tile.x), static_cast<float>(rec.work_tile.y)};
  // The weight fades in over the first half tick and out over the half tick after the end, so the
  // figure slides into and out of its work pose. While work goes on the end is infinite and the
  // second factor stays at its start value.
  m.weight = static_cast<float>(ease(std::clamp(2.0 * (t - start), 0.0, 1.0)) *
                                (1.0 - ease(std::clamp(2.0 * (t - end), 0.0, 1.0))));
  if (t >= end) {
    m.work_mode = WorkMode::Finished;
    return m;
  }
  // Searches from the newest strike, so where two swing windows overlap the later one is shown.
  for (auto s = rec.strikes.rbegin(); s != rec.strikes.rend(); ++s) {
    if (!(*s - w <= t && t <= *s + w)) continue;
    // The swing phase is 0.5 at the strike itself: for a strike at 20 with w of 1, t = 19.5 gives
    // 0.25, and the product still shows.
    const double e = (t - (*s - w)) / (2.0 * w);
    const Swing swing = swing_curve(e);
    m.arm = swing.arm;
    m.flash = swing.flash;
    m.shows_product = e < 0.5;
    break;
  }
  m.work_mode = rec.tool == nullptr ? WorkMode::WithoutTool : WorkMode::WithTool;
  return m;
}

game::Roamer roamer_figure(const SessionState& session, const WorldMirror& mirror, const HeaderPlayer& player,
                           double t) {
  FightIndex index;
  // Each call builds a whole index, so a loop over many players should use the overload that takes
  // one.
  index.rebuild(session.fights, t);
  return roamer_figure(session, mirror, player, t, index);
}

game::Roamer roamer_figure(const SessionState& session, const WorldMirror& mirror, const HeaderPlayer& player,
                           double t, const FightIndex& fights) {
  game::Roamer r;
  copy_motion(pawn_drawn_position(session, mirror, player.id), r);
  const bool own = player.id == mirror.own_player;
  r.kind = own ? game::PersonKind::OwnPlayer : game::PersonKind::OtherPlayer;

  if (own) {
    std::optional<InventoryView> made;
    // The own player's gear comes from the current inventory view and not from the header entry.
    // Without a view the figure wears nothing.
    if (const InventoryView* view = current_view(session, made)) r.worn = view->worn;
  } else {
    r.worn = player.worn;
  }
  if (auto busy = session.hands_busy.find(player.id); busy != session.hands_busy.end()) {
    // Busy hands hide weapon and shield from the first tick up to, but not including, the last.
    // This must precede fight_stance, which then sees no weapon and treats the player as a
    // bare-handed melee fighter.
    if (static_cast<double>(busy->second.from) <= t && t < static_cast<double>(busy->second.until)) {
      r.worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)] = nullptr;
      r.worn.worn[static_cast<std::size_t>(game::EquipPart::Shield)] = nullptr;
    }
  }
  r.name = player.name;
  // Speech expires by the header's tick and not by t, so it lasts through its final tick and goes
  // when a later header arrives.
  if (auto said = session.said_texts.find(player.id);
      said != session.said_texts.end() && said->second.second >= mirror.header.tick)
    r.chat = said->second.first;
  r.facing = facing_or_default(session.player_facing, player.id);

  const auto work = fighter_motion(session.player_work, player.id, t);
  if (work) copy_work(*work, r);

  fight_stance(session, mirror, fights, player.id, own, t, r);
  r.fading = 0;
  r.cape = player.sway;
  return r;
}

std::vector<game::Roamer> collect_roamers(const SessionState& session) {
  std::vector<game::Roamer> out;
  out.reserve(4);
  collect_roamers(session, out);
  return out;
}

void collect_roamers(const SessionState& session, std::vector<game::Roamer>& out) {
  // The index is kept per thread and rebuilt on each call, so nothing from the previous frame is
  // read.
  thread_local FightIndex index;
  index.rebuild(session.fights, session.display_tick);
  collect_roamers(session, index, out);
}

void collect_roamers(const SessionState& session, const FightIndex& fights, std::vector<game::Roamer>& out) {
  // Clearing comes before the world check, so a list reused after the world is gone ends up empty.
  out.clear();
  if (!session.world) return;
  const WorldMirror& mirror = *session.world;
  const double t = session.display_tick;
  const auto& fallen = session.fights.fallen_figures;

  for (const HeaderPlayer& p : mirror.header.players) {
    // The same span test as in the loop below, so a player is drawn either standing or fallen, not
    // both. It also holds for a fall whose tick is still ahead of t.
    const bool drawn_fallen = std::any_of(fallen.begin(), fallen.end(), [&](const FallenFigure& f) {
      return f.player == p.id && t - static_cast<double>(f.tick) <= fallen_figure_span(f);
    });
    if (!drawn_fallen) out.push_back(roamer_figure(session, mirror, p, t, fights));
  }

  for (const FallenFigure& f : fallen) {
    const double age = t - static_cast<double>(f.tick);
    if (!(age <= fallen_figure_span(f))) continue;
    game::Roamer r = f.roamer;
    // A fall still ahead of the display tick draws the stored figure upright and unfaded.
    if (age >= 0.0) {
      const float a = static_cast<float>(age);
      // The figure tips over in 1.5 ticks and lies until 2.7. One that yielded then rises again
      // until 4.2; any other fades out by 3.5, with alpha 0.5 at age 3.1.
      const float past_standing = (a - 1.5f) - 1.2f;  // age - 2.7, as the figure art was tuned
      const float down = ease(std::clamp(a / 1.5f, 0.0f, 1.0f));
      r.fading = 1;
      if (f.yielded) {
        r.tip = down * (1.0f - ease(std::clamp(past_standing / 1.5f, 0.0f, 1.0f)));
        r.alpha = 1.0f;
      } else {
        r.tip = down;
        r.alpha = 1.0f - std::clamp(past_standing / 0.8f, 0.0f, 1.0f);
        // Float rounding near age 3.5 could leave a trace of alpha, so it is set to zero outright.
        if (age >= 3.4999998807907104) r.alpha = 0.0f;
      }
    }
    out.push_back(std::move(r));
  }

  const Tile here = own_tile(mirror).value_or(Tile{});
  for (const NpcEntry& n : mirror.npcs)
    if (target_tile_near(mirror, here, n)) out.push_back(npc_figure(session, mirror, n, t));
}

}  // namespace dm::client
