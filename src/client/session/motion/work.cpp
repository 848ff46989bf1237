/*
 * Follows what players do with their hands, tick by tick, from the mirror's header. apply_stations
 * keeps a work record per player, begun, carried on or ended by the tile the player faces, and has
 * schedule_strikes plan the tool strikes up to the action's end. update_landmarks keeps similar
 * spans for players facing a landmark that is not a work place. Both keep finished entries for a
 * few ticks before erasing them. prune_xp_stacks stands apart and ages experience entries by
 * display time.
 */
#include "client/session/motion/work.hpp"

#include <algorithm>
#include <cmath>

#include "client/session/motion/roamers.hpp"
#include "game/content/registry.hpp"
#include "game/engine/body.hpp"

namespace dm::client {

namespace {

// A node on the tile, else the station covering it.
struct WorkPlace {
  game::FigureActivity activity = game::FigureActivity::Node;
  const game::NodeDef* node = nullptr;
  const game::StationDef* station = nullptr;
};

std::optional<WorkPlace> work_place_at(const WorldMirror& mirror, Tile tile) {
  // A node or station entry without a definition is passed over, so a returned place has exactly
  // one of the two pointers set.
  if (auto node = mirror.nodes_by_tile.find(tile); node != mirror.nodes_by_tile.end() && node->second != nullptr)
    return WorkPlace{game::FigureActivity::Node, node->second, nullptr};
  if (const StationEntry* station = entry_at_tile(mirror, tile); station != nullptr && station->station != nullptr)
    return WorkPlace{game::FigureActivity::Station, nullptr, station->station};
  return std::nullopt;
}

// Strike interval and half swing of an action: a tool strikes about twice
// per action, hand work once.
std::pair<double, double> strike_rhythm(const game::ActionDef& action) {
  // With a tool, 5 ticks give an interval of 5 / 2 = 2.5, and the half swing is capped at 1. A
  // single tick gives 1 / 1 = 1 and a half swing of 0.5, as the divisor is kept at 1 or more.
  // Without a tool the interval is the whole action.
  const double n = static_cast<double>(action.ticks);
  const double interval =
      action.tool != nullptr ? n / static_cast<double>(std::max<std::uint32_t>(action.ticks / 2, 1)) : n;
  return {interval, std::min(interval, 2.0) * 0.5};
}

// The events are not matched to a player here, so the answer only makes sense for the own player.
// Cartography experience does not count as finished work.
bool own_work_finished(std::span<const game::WorldEvent> events) {
  return std::any_of(events.begin(), events.end(), [](const game::WorldEvent& e) {
    if (const auto* xp = std::get_if<game::world_event::XpGained>(&e)) return xp->skill != game::Skill::Cartography;
    return std::holds_alternative<game::world_event::MakeFailed>(e) ||
           std::holds_alternative<game::world_event::Stopped>(e);
  });
}

bool node_depleted_at(const WorldMirror& mirror, std::span<const game::WorldEvent> events, Tile tile) {
  return std::any_of(events.begin(), events.end(), [&](const game::WorldEvent& e) {
    const auto* gone = std::get_if<game::world_event::ResourceDepleted>(&e);
    if (gone == nullptr) return false;
    // The event names the node by reference only; node_states supplies the tile to compare.
    return std::any_of(mirror.node_states.begin(), mirror.node_states.end(), [&](const NodeState& n) {
      return n.reference == gone->node && unpack_xy(n.tile_xy, n.level) == tile;
    });
  });
}

// piece.decor must be set; the callers' is_landmark test comes first for that. An odd rotation
// swaps the sides, and a zero side counts as 1: a 3 by 1 piece at (10, 10) with rotation 1 covers
// x 10 and y 10 to 12.
bool covers(const game::PlacedDecor& piece, Tile tile) {
  const game::Shape& shape = piece.decor->shape;
  std::size_t w = shape.width();
  std::size_t h = shape.height();
  if (piece.rotation & 1) std::swap(w, h);
  const std::uint32_t x = piece.tile.x;
  const std::uint32_t y = piece.tile.y;
  return piece.tile.level == tile.level && x <= tile.x && tile.x < x + std::max<std::size_t>(w, 1) && y <= tile.y &&
         tile.y < y + std::max<std::size_t>(h, 1);
}

bool is_landmark(const game::PlacedDecor& piece) {
  return piece.decor != nullptr && game::is_landmark_key(piece.decor->key);
}

bool landmark_at(const WorldMirror& mirror, Tile tile) {
  // A tile with a work place belongs to apply_stations, even if a landmark covers it.
  if (work_place_at(mirror, tile)) return false;
  if (auto ref = mirror.decor_by_tile.find(tile); ref != mirror.decor_by_tile.end()) {
    // The sector is packed in 16-bit fields from the low end: level, x, y. 0x000300020001 is level
    // 1, x 2, y 3.
    const std::uint64_t packed = ref->second.sector;
    const SectorKey key{static_cast<game::Level>(packed & 0xffffu),
                        static_cast<std::uint16_t>((packed >> 16) & 0xffffu),
                        static_cast<std::uint16_t>((packed >> 32) & 0xffffu)};
    if (auto decor = mirror.decor_by_sector.find(key);
        decor != mirror.decor_by_sector.end() && ref->second.index < decor->second.size() &&
        is_landmark(decor->second[ref->second.index]))
      return true;
  }
  // A piece is stored under one sector but may reach into others, so the scan also takes in
  // sectors up to 24 tiles lower on both axes. The test against 24 stops the subtraction from
  // going below 0.
  const Tile from{static_cast<std::uint16_t>(tile.x < 24 ? 0 : tile.x - 24),
                  static_cast<std::uint16_t>(tile.y < 24 ? 0 : tile.y - 24), tile.level};
  const SectorKey low = sector_of_tile(from);
  const SectorKey high = sector_of_tile(tile);
  for (std::uint16_t sy = low.y; sy <= high.y; ++sy) {
    for (std::uint16_t sx = low.x; sx <= high.x; ++sx) {
      auto decor = mirror.decor_by_sector.find(SectorKey{tile.level, sx, sy});
      if (decor == mirror.decor_by_sector.end()) continue;
      for (const game::PlacedDecor& piece : decor->second)
        if (is_landmark(piece) && covers(piece, tile)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Tile> faced_tile(const HeaderPlayer& player) {
  if (!player.facing) return std::nullopt;
  return game::step_from(player.tile, *player.facing);
}

// Keeps strikes up to `from` and replans the later ones backwards from `to`, so the last one lands
// on the action's end. Each needs its half swing to fit after the start and after the last kept
// strike. With a tool, 4 ticks and start 100, planning from 100 to 104 gives 102 and 104.
// record.action must be set.
void schedule_strikes(WorkRecord& record, double from, double to) {
  std::erase_if(record.strikes, [from](double s) { return s > from; });
  const auto [interval, half] = strike_rhythm(*record.action);
  double earliest = static_cast<double>(record.start_tick);
  if (!record.strikes.empty()) earliest = std::max(earliest, record.strikes.back() + half);
  const std::size_t kept = record.strikes.size();
  for (double s = to; s > from && s - half >= earliest; s -= interval) record.strikes.push_back(s);
  // The new strikes were added latest first; reversing just that tail keeps the whole list
  // ascending, which strikes.back() above relies on.
  std::reverse(record.strikes.begin() + static_cast<std::ptrdiff_t>(kept), record.strikes.end());
}

void apply_stations(base::HashMap<PlayerId, WorkRecord>& work, const WorldMirror& mirror,
                    std::span<const game::WorldEvent> events) {
  const std::uint64_t now = mirror.header.tick;
  base::HashSet<PlayerId> seen;
  for (const HeaderPlayer& p : mirror.header.players) {
    seen.insert(p.id);
    const auto front = faced_tile(p);
    const auto place = front ? work_place_at(mirror, *front) : std::nullopt;
    const game::ActionDef* action = nullptr;
    const game::ItemDef* tool = nullptr;
    bool at_work = place.has_value();
    if (at_work) {
      if (p.recipe != nullptr)
        action = &p.recipe->action;
      else if (place->node != nullptr)
        action = &place->node->action;
      else
        action = &first_station_recipe(*place->station).action;
      if (action->tool != nullptr) {
        if (p.tool_tier < action->tool->tiers.size())
          tool = action->tool->tiers[p.tool_tier].item;
        else
          at_work = false;  // a tier this client does not know: not at work
      }
    }
    auto record = work.find(p.id);
    if (at_work) {
      if (record == work.end()) record = work.emplace(p.id, WorkRecord{}).first;
      WorkRecord& r = record->second;
      // A move, a new work tile or an ended record starts afresh. A changed recipe alone does not:
      // the start and past strikes stay, and only later strikes are replanned.
      const bool same = r.action != nullptr && r.ended == 0 && r.player_tile == p.tile && r.work_tile == *front;
      if (!same) {
        r = WorkRecord{};
        r.activity = place->activity;
        if (place->node != nullptr)
          r.place = place->node;
        else
          r.place = place->station;
        r.start_tick = now;
        r.player_tile = p.tile;
        r.work_tile = *front;
      }
      r.action = action;
      r.recipe = p.recipe;
      r.tool = tool;
      schedule_strikes(r, static_cast<double>(now), static_cast<double>(now + p.ticks));
      continue;
    }
    if (record == work.end() || record->second.ended != 0) continue;
    WorkRecord& r = record->second;
    const bool own = p.id == mirror.own_player;
    const bool finished = (own && own_work_finished(events)) || node_depleted_at(mirror, events, r.work_tile);
    // Another player still standing at the station is treated as having finished, since the
    // own-work events say nothing about them.
    const bool stays = !own && r.activity == game::FigureActivity::Station && p.tile == r.player_tile;
    r.ended = 1;
    r.end_tick = now;
    const double at = static_cast<double>(now);
    // Finished work keeps a strike landing exactly now; broken-off work loses that one too.
    if (finished || stays)
      std::erase_if(r.strikes, [at](double s) { return s > at; });
    else
      std::erase_if(r.strikes, [at](double s) { return s >= at; });
  }
  std::erase_if(work, [&](const auto& entry) {
    // A record ended at tick 100 stays through 104 and goes at 105.
    return !seen.contains(entry.first) || (entry.second.ended != 0 && entry.second.end_tick + 4 < now);
  });
}

void update_landmarks(base::HashMap<PlayerId, HandsBusy>& busy, const WorldMirror& mirror) {
  const std::uint64_t now = mirror.header.tick;
  auto cut = [&](PlayerId id) {
    // Shortens the span but never lengthens it, and leaves the entry in place.
    if (auto r = busy.find(id); r != busy.end()) r->second.until = std::min(r->second.until, now);
  };
  for (const HeaderPlayer& p : mirror.header.players) {
    if (!p.facing) {
      cut(p.id);
      continue;
    }
    const auto front = faced_tile(p);
    if (!front || !landmark_at(mirror, *front)) {
      cut(p.id);
      continue;
    }
    const std::uint64_t until = now + p.ticks;
    auto r = busy.find(p.id);
    // Only the player's own tile is compared, so turning to another landmark from the same spot
    // continues the span.
    if (r != busy.end() && r->second.tile == p.tile && r->second.until >= now)
      r->second.until = until;
    else
      busy.insert_or_assign(p.id, HandsBusy{until < 5 ? 0 : until - 5, until, p.tile});
  }
  std::erase_if(busy, [&](const auto& entry) {
    const bool listed = std::any_of(mirror.header.players.begin(), mirror.header.players.end(),
                                    [&](const HeaderPlayer& p) { return p.id == entry.first; });
    return !listed || entry.second.until + 5 < now;
  });
}

void prune_xp_stacks(std::vector<XpStack>& stacks, double t, double tick_length) {
  const float len = static_cast<float>(tick_length);
  auto age = [&](const XpEntry& e) {
    // Age is in the unit of tick_length, and a higher sequence makes an entry of the same tick
    // younger by 0.08 per step.
    return static_cast<float>(t - static_cast<double>(e.tick)) * len - 0.08f * static_cast<float>(e.sequence);
  };
  std::erase_if(stacks, [&](const XpStack& s) {
    // The last entry decides for the whole stack, or `first` when the list is empty.
    const XpEntry& last = s.entries.empty() ? s.first : s.entries.back();
    return age(last) - 7.0f * len >= 0.22f;
  });
  for (XpStack& s : stacks) {
    if (s.entries.size() < 2) continue;
    // An entry goes once its successor is older than 4 ticks, so one always remains: with a tick
    // length of 1, ages 6, 5, 1 become 5, 1.
    std::size_t faded = 0;
    while (1 + faded < s.entries.size() && age(s.entries[1 + faded]) > 4.0f * len) ++faded;
    s.entries.erase(s.entries.begin(), s.entries.begin() + static_cast<std::ptrdiff_t>(faded));
  }
}

}  // namespace dm::client
