/*
 * Turns one world update's events into short-lived marks in the session's world_update_marks, and
 * drops them again as the display tick moves on. Ticks, XP totals and people's places come from
 * the world mirror, so its header must already be the one from the update being applied. XP gains
 * are first summed per skill, then added to stacks along with the fractional levels before and
 * after. Level marks fade inside apply_update_marks, while item marks are dropped by
 * expire_update_marks.
 */
#include "client/session/updates/marks.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/numeric.hpp"
#include "client/session/motion/work.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "game/state/shape.hpp"

namespace dm::client {

namespace {

namespace e = game::world_event;

constexpr double WORK_MARK_SECONDS = static_cast<double>(1.1f);
constexpr double OTHER_MARK_SECONDS = 0.75;
constexpr double LEVEL_MARK_TICKS = 4.0;

struct XpSum {
  std::uint8_t skill = 0;
  std::uint32_t sum = 0;
  std::uint32_t total = 0;  // the skill's XP in the new header
};

std::uint16_t add_stopping(std::uint16_t v, std::size_t add) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(std::size_t{v} + add, 65535));
}

// The tile at the middle of a person's footprint.
Tile npc_centre(const NpcEntry& entry) {
  // A look's own body wins over the outfit's; with neither, the footprint counts as one tile.
  // entry.npc is read unchecked here, so the caller must have ruled out null.
  const game::Shape* shape = entry.look ? &entry.look->body : (entry.npc->outfit ? &entry.npc->outfit->body : nullptr);
  const std::size_t w = shape ? game::rotated_width(*shape, entry.rotation) : 1;
  const std::size_t h = shape ? game::rotated_height(*shape, entry.rotation) : 1;
  const Tile at = unpack_xy(entry.tile_xy, entry.level);
  // The offset rounds down: a width of 3 or 4 gives 1, a width of 5 gives 2. Zero is caught first,
  // since w - 1 would wrap.
  return Tile{add_stopping(at.x, w == 0 ? 0 : (w - 1) / 2), add_stopping(at.y, h == 0 ? 0 : (h - 1) / 2), at.level};
}

// The first answer valued 3 or more, from a person the mirror knows, names the other side for the
// update's lost and gained items, wherever these stand in the list. Without one, no marks are
// made.
void npc_item_marks(SessionState& session, const WorldMirror& mirror, std::span<const game::WorldEvent> events) {
  const NpcEntry* npc = nullptr;
  for (const game::WorldEvent& event : events) {
    const auto* answer = std::get_if<e::NpcAnswers>(&event);
    if (answer == nullptr || static_cast<std::uint8_t>(answer->answer) < 3) continue;
    const auto found = std::ranges::find(mirror.npcs, answer->person, &NpcEntry::id);
    if (found == mirror.npcs.end() || found->npc == nullptr) continue;
    npc = &*found;
    break;
  }
  if (npc == nullptr) return;
  const Tile centre = npc_centre(*npc);
  for (const game::WorldEvent& event : events) {
    ItemMark mark;
    if (const auto* lost = std::get_if<e::ItemsLost>(&event)) {
      mark.code = 3;
      mark.item = lost->item;
      mark.count = lost->count;
    } else if (const auto* gained = std::get_if<e::ItemsGained>(&event)) {
      mark.code = 2;
      mark.item = gained->item;
      mark.count = gained->count;
    } else {
      continue;
    }
    mark.tick = mirror.header.tick;
    mark.tile_xy = pack_xy(centre);
    mark.level = centre.level;
    session.world_update_marks.item_marks.push_back(mark);
  }
}

// One code serves the whole update: 1 if a MakeFailed is present, even beside XP gains, otherwise
// 0 if XP came in a skill other than Cartography. With neither, gained items leave no work mark.
void work_item_marks(SessionState& session, const WorldMirror& mirror, std::span<const game::WorldEvent> events) {
  std::optional<std::uint32_t> code;
  if (std::ranges::any_of(events,
                         [](const game::WorldEvent& ev) { return std::holds_alternative<e::MakeFailed>(ev); }))
    code = 1;
  else if (std::ranges::any_of(events, [](const game::WorldEvent& ev) {
             const auto* xp = std::get_if<e::XpGained>(&ev);
             return xp != nullptr && xp->skill != game::Skill::Cartography;
           }))
    code = 0;
  if (!code) return;
  const auto work = session.player_work.find(mirror.own_player);
  if (work == session.player_work.end()) return;
  const WorkRecord& record = work->second;
  for (const game::WorldEvent& event : events) {
    const auto* gained = std::get_if<e::ItemsGained>(&event);
    if (gained == nullptr) continue;
    ItemMark mark;
    mark.code = *code;
    mark.activity = record.activity;
    mark.place = record.place;
    mark.item = gained->item;
    mark.count = gained->count;
    mark.tick = mirror.header.tick;
    mark.tile_xy = pack_xy(record.work_tile);
    mark.level = record.work_tile.level;
    session.world_update_marks.item_marks.push_back(mark);
  }
}

// Gives one sum per skill, in the order the skills first appear: gains of 10 and 15 in one skill
// become a single 25.
std::vector<XpSum> xp_sums(const WorldHeader& header, std::span<const game::WorldEvent> events) {
  std::vector<XpSum> sums;
  for (const game::WorldEvent& event : events) {
    const auto* xp = std::get_if<e::XpGained>(&event);
    if (xp == nullptr) continue;
    const auto skill = static_cast<std::uint8_t>(xp->skill);
    auto sum = std::ranges::find(sums, skill, &XpSum::skill);
    if (sum == sums.end()) {
      std::uint32_t total = 0;
      const auto entry = std::ranges::find(header.skills, xp->skill, &protocol::SkillXp::skill);
      if (entry != header.skills.end()) total = entry->xp;
      sums.push_back(XpSum{skill, 0, total});
      // push_back may move the vector's storage, so the iterator is taken anew before the addition
      // below.
      sum = sums.end() - 1;
    }
    sum->sum = base::saturating_add(sum->sum, xp->amount);
  }
  return sums;
}

// Ids of dropped stacks are used again: with 0, 1 and 3 taken, the result is 2.
std::uint64_t lowest_free_id(const std::vector<XpStack>& stacks) {
  std::uint64_t id = 0;
  while (std::ranges::any_of(stacks, [&](const XpStack& s) { return s.id == id; })) ++id;
  return id;
}

void xp_stacks(SessionState& session, const WorldMirror& mirror, const std::vector<XpSum>& sums) {
  std::vector<XpStack>& stacks = session.world_update_marks.xp_stacks;
  const std::uint64_t tick = mirror.header.tick;
  for (std::size_t p = 0; p < sums.size(); ++p) {
    const XpSum& s = sums[p];
    // The header's total is taken to include this update's gains, so 120 with a sum of 20 means
    // 100 before. A total at or below the sum gives 0 instead of wrapping.
    const std::uint32_t before = s.total > s.sum ? s.total - s.sum : 0;
    const float b = fractional_level(before);
    const float a = fractional_level(s.total);
    const auto stack = std::ranges::find(stacks, s.skill, &XpStack::skill);
    if (stack != stacks.end()) {
      // Figures run on within a stack: if the last entry shows 30 and 20 more comes in, the new
      // one shows 50. The two levels still cover this update's gain alone.
      const std::uint32_t shown = stack->entries.empty() ? s.sum : base::saturating_add(s.sum, stack->entries.back().xp);
      stack->entries.push_back(XpEntry{tick, p, shown, b, a});
    } else {
      const XpEntry entry{tick, p, s.sum, b, a};
      stacks.push_back(XpStack{{entry}, lowest_free_id(stacks), entry, s.skill});
    }
  }
}

void level_marks(SessionState& session, const WorldMirror& mirror, std::span<const game::WorldEvent> events) {
  std::vector<LevelMark>& marks = session.world_update_marks.level_marks;
  const std::uint64_t tick = mirror.header.tick;
  for (const game::WorldEvent& event : events) {
    const auto* up = std::get_if<e::LevelUp>(&event);
    if (up == nullptr) continue;
    const auto skill = static_cast<std::uint8_t>(up->skill);
    const auto mark = std::ranges::find(marks, skill, &LevelMark::skill);
    // A skill has at most one mark. Several level-ups in the same tick keep the highest level,
    // while a later tick overwrites both level and tick, which starts the fading over.
    if (mark == marks.end()) {
      marks.push_back(LevelMark{skill, up->level, tick});
    } else if (mark->tick == tick) {
      mark->level = std::max(mark->level, up->level);
    } else {
      mark->level = up->level;
      mark->tick = tick;
    }
  }
}

void level_up_marks(SessionState& session, const WorldMirror& mirror, std::span<const game::WorldEvent> events) {
  std::vector<LevelUpMark>& marks = session.world_update_marks.level_up_marks;
  for (const game::WorldEvent& event : events) {
    const auto* up = std::get_if<e::PlayerLevelledUp>(&event);
    if (up == nullptr) continue;
    std::erase_if(marks, [&](const LevelUpMark& m) { return m.player == up->player; });
    marks.push_back(LevelUpMark{up->player, mirror.header.tick});
  }
}

}  // namespace

float fractional_level(std::uint32_t xp) {
  const std::uint8_t level = game::skill_level_for_xp(xp);
  // Returning here also keeps the lookup of level + 1 below from going past table index 199.
  if (level > 199) return 200.0f;
  // The table's entry k is the threshold of level k + 1; level 1 starts at 0.
  const auto t = game::xp_thresholds();
  auto threshold = [&](std::size_t l) { return l == 0 ? std::uint32_t{0} : t[l - 1]; };
  const std::size_t low = std::max<std::size_t>(level, 1);
  const std::uint32_t from = threshold(low);
  const std::uint32_t to = threshold(std::size_t{level} + 1);
  const float num = xp < from ? 0.0f : static_cast<float>(xp - from);
  const float den = static_cast<float>(to - from);
  // With thresholds 100 and 200 around level 5, 150 XP gives 5.5. The cap keeps a fraction such as
  // 0.99999999 from rounding the float up to the next level.
  return static_cast<float>(level) + std::min(num / den, 0.999f);
}

void apply_update_marks(SessionState& session, std::span<const game::WorldEvent> events) {
  if (!session.world) return;
  const WorldMirror& mirror = *session.world;
  npc_item_marks(session, mirror, events);
  apply_stations(session.player_work, mirror, events);
  update_landmarks(session.hands_busy, mirror);
  work_item_marks(session, mirror, events);
  const std::vector<XpSum> sums = xp_sums(mirror.header, events);
  // Old stacks go before the new sums are added, so a gain does not continue the figures of a
  // stack that has run out.
  prune_xp_stacks(session.world_update_marks.xp_stacks, session.display_tick, session.nominal_tick_interval);
  xp_stacks(session, mirror, sums);
  level_marks(session, mirror, events);
  level_up_marks(session, mirror, events);
  const double display = session.display_tick;
  // A mark from tick 100 is dropped once the display tick reaches 104.
  auto faded = [&](std::uint64_t tick) { return !(display < static_cast<double>(tick) + LEVEL_MARK_TICKS); };
  std::erase_if(session.world_update_marks.level_marks, [&](const LevelMark& m) { return faded(m.tick); });
  std::erase_if(session.world_update_marks.level_up_marks, [&](const LevelUpMark& m) { return faded(m.tick); });
}

void expire_update_marks(SessionState& session) {
  const double length = session.nominal_tick_interval;
  const double display = session.display_tick;
  prune_xp_stacks(session.world_update_marks.xp_stacks, display, length);
  std::erase_if(session.world_update_marks.item_marks, [&](const ItemMark& m) {
    const double d = m.code == 1 ? WORK_MARK_SECONDS : OTHER_MARK_SECONDS;
    // Dividing by the interval turns seconds into ticks: at 0.6 seconds a tick, 0.75 lasts 1.25
    // ticks, so a mark from tick 100 stays up to and including 101.25.
    return !(static_cast<double>(m.tick) + d / length >= display);
  });
}

}  // namespace dm::client
