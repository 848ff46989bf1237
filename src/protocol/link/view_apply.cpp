/*
 * Works out the next view from the old one and a delta without touching the old. apply_view_delta
 * settles the player's position first, because entries new to a list are placed by offsets from
 * it, then carries over and changes the own fields, edits each list, and last merges blows into
 * the events. Small helpers check tiles, paths and XP values and return a rule's text, which the
 * outer functions turn into a LinkFailure. The first failure ends the step, so no half-changed
 * view gets out.
 */
#include "protocol/link/view_apply.hpp"

#include <limits>
#include <utility>
#include <variant>

#include "base/overloaded.hpp"
#include "base/siphash.hpp"
#include "game/content/registry.hpp"

namespace dm::protocol {
namespace {

namespace we = game::world_event;

constexpr std::string_view TILE_PAST = "a tile past the coordinates";
constexpr std::string_view STEP_PAST = "a step past the coordinates";
constexpr std::string_view XP_PAST = "XP past its range";
constexpr std::string_view WALKED_PAST = "more tiles walked than the path had";
constexpr std::string_view COUNTDOWN_NO_WORK = "a countdown for no work";
constexpr std::string_view BLOW_PAST_EVENTS = "a blow past the events";
constexpr std::string_view FIGHTER_PAST = "a fighter past those known";
constexpr std::string_view SHOT_ITEM_PAST = "a shot spending an item past the registry";
constexpr std::string_view DAMAGE_PAST = "a blow past the largest damage";
constexpr std::string_view MONSTER_FALLS = "a monster said to fall as a player";

template <class T>
using Checked = std::expected<T, std::string_view>;

// The largest value of a 16-bit coordinate; sums are made in 64 bits and compared with it before
// the cast, so 65535 + 1 is refused instead of turning into 0.
constexpr std::int64_t COORD_MAX = 65'535;

Checked<game::Tile> add_offset(game::Tile t, Offset o) {
  const std::int64_t x = std::int64_t{t.x} + o.dx;
  const std::int64_t y = std::int64_t{t.y} + o.dy;
  if (x < 0 || x > COORD_MAX || y < 0 || y > COORD_MAX) return std::unexpected(TILE_PAST);
  return game::Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), t.level};
}

// A direction past 7 is no step at all.
Checked<game::Tile> add_step(game::Tile t, game::Direction d) {
  // The test also keeps d inside the two direction tables read right below. A step leaves the
  // level as it was.
  if (d >= 8) return t;
  const std::int64_t x = std::int64_t{t.x} + game::DIRECTION_DX[d];
  const std::int64_t y = std::int64_t{t.y} + game::DIRECTION_DY[d];
  if (x < 0 || x > COORD_MAX || y < 0 || y > COORD_MAX) return std::unexpected(STEP_PAST);
  return game::Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), t.level};
}

// Stores the value of expr in target, which may be a declaration or an existing variable, or
// leaves the enclosing function with the error. Inside a lambda that means the lambda alone.
#define VIEW_TRY(target, expr) DM_TRY(target, expr)

// The trail rule of a monster that moved from `from` to its present place.
void move_trail(ViewMonster& m, game::Tile from) {
  // Standing still must not shift the trail, so a change of value alone stops here.
  if (m.place == from) return;
  const game::Direction d = game::direction_between(from, m.place);
  if (d < 8) {
    m.facing = d;
    const unsigned n = m.trail.count;
    if (n > 0) {
      // Shifts from the far end so no step is overwritten before it is copied; with three steps a
      // b c, moving in direction d leaves opposite(d) a b, and c drops off. The test on n keeps n
      // - 1 from wrapping at zero.
      for (unsigned j = n - 1; j > 0; --j) m.trail.steps[j] = m.trail.steps[j - 1];
      m.trail.steps[0] = game::opposite(d);
    }
    return;
  }
  // No direction below 8 joins the two tiles, so the old steps cannot be continued; they are
  // cleared, while the count and the facing stay.
  m.trail.steps.fill(game::NO_STEP);
}

std::uint8_t lowered_countdown(std::uint8_t countdown, std::uint64_t ticks) {
  // Compared at full width before narrowing, so 300 ticks against 200 give 0; a countdown of 5
  // after 3 ticks gives 2.
  if (ticks >= countdown) return 0;
  return static_cast<std::uint8_t>(countdown - ticks);
}

// Identity of a fighter for the seen set. The kind keeps a monster apart from a player whose
// packed id is the same number.
struct FighterKey {
  std::uint8_t kind = 0;
  std::uint64_t id = 0;
  bool operator==(const FighterKey&) const = default;
};

// Writes the same fields that equality compares, so equal keys hash alike.
void hash_append(base::SipHash13& h, const FighterKey& k) {
  h.write_int(k.kind);
  h.write_int(k.id);
}

FighterKey key_of(const game::Fighter& f) {
  if (const auto* p = std::get_if<game::PlayerId>(&f)) {
    // The index goes above the 32 bits of the generation: index 2, generation 5 gives 2 * 2^32 +
    // 5.
    return {0, (std::uint64_t{p->index} << 32) | p->generation};
  }
  return {1, std::get<std::uint32_t>(f)};
}

// The step's fighters in the fixed order, each kept the first time it is met.
std::vector<game::Fighter> list_fighters(const View& view, const ViewDelta& delta) {
  // A blow names its fighters by position in this list, so the order of the loops is part of the
  // protocol: inserted players, inserted monsters, known players, known monsters, then monsters
  // from fall events. The old view is read, so a fighter removed by this very step can still be
  // named.
  std::vector<game::Fighter> fighters;
  base::HashSet<FighterKey> seen;
  const auto add = [&](game::Fighter f) {
    // Skipping a repeat keeps the positions dense: met as A B A C, C has position 2.
    if (seen.insert(key_of(f)).second) fighters.push_back(f);
  };
  for (const auto& edit : delta.players) {
    if (const auto* ins = std::get_if<Insert<SeenPlayer>>(&edit)) {
      for (const SeenPlayer& p : ins->entries) add(game::Fighter{p.id});
    }
  }
  if (delta.monsters) {
    for (const auto& edit : *delta.monsters) {
      if (const auto* ins = std::get_if<Insert<SeenMonster>>(&edit)) {
        for (const SeenMonster& m : ins->entries) add(game::Fighter{m.id});
      }
    }
  }
  for (const ViewPlayer& p : view.players) add(game::Fighter{p.id});
  for (const ViewMonster& m : view.monsters) add(game::Fighter{m.id});
  for (const auto& event : delta.events) {
    if (const auto* fell = std::get_if<we::MonsterFell>(&event)) add(game::Fighter{fell->monster});
  }
  return fighters;
}

Checked<std::vector<game::WorldEvent>> resolve_blows(std::span<const game::Fighter> fighters, ViewDelta& delta) {
  std::vector<game::WorldEvent>& events = delta.events;
  std::vector<game::WorldEvent> out;
  out.reserve(events.size() + 2 * delta.blows.size());
  std::size_t cursor = 0;
  for (const Blow& blow : delta.blows) {
    // The upper bits count the events to pass on before this blow, measured from the previous
    // blow, and the lowest bit tells a shot from a hit. Order 5 lets two events through and then
    // adds a shot.
    const std::uint64_t before = blow.order >> 1;
    // cursor never exceeds the size, so the subtraction cannot wrap.
    if (before > events.size() - cursor) return std::unexpected(BLOW_PAST_EVENTS);
    for (std::uint64_t i = 0; i < before; ++i) out.push_back(std::move(events[cursor++]));
    if (blow.struck >= fighters.size()) return std::unexpected(FIGHTER_PAST);
    const game::Fighter& struck = fighters[static_cast<std::size_t>(blow.struck)];
    if ((blow.order & 1) == 1) {
      if (blow.striker >= fighters.size()) return std::unexpected(FIGHTER_PAST);
      const game::ItemDef* item = nullptr;
      // Zero means no item; otherwise the amount is the registry index plus one, so 1 names index
      // 0. The range test comes before the cast, which could otherwise fold a large index onto a
      // valid one.
      if (blow.amount != 0) {
        const std::uint64_t index = blow.amount - 1;
        if (index > std::numeric_limits<std::uint16_t>::max()) return std::unexpected(SHOT_ITEM_PAST);
        item = game::item_by_index(static_cast<game::RegistryIndex>(index));
        if (item == nullptr) return std::unexpected(SHOT_ITEM_PAST);
      }
      out.push_back(we::Shot{fighters[static_cast<std::size_t>(blow.striker)], struck, item});
      continue;
    }
    // A hit packs the damage above a fall bit: 7 is 3 damage and the struck player falls, 6 is 3
    // damage alone.
    const std::uint64_t damage = blow.amount >> 1;
    if (damage > std::numeric_limits<std::uint32_t>::max()) return std::unexpected(DAMAGE_PAST);
    if (blow.striker >= fighters.size()) return std::unexpected(FIGHTER_PAST);
    out.push_back(we::Hit{fighters[static_cast<std::size_t>(blow.striker)], struck,
                          static_cast<std::uint32_t>(damage)});
    if ((blow.amount & 1) == 1) {
      const auto* player = std::get_if<game::PlayerId>(&struck);
      if (player == nullptr) return std::unexpected(MONSTER_FALLS);
      out.push_back(we::PlayerFell{*player});
    }
  }
  for (; cursor < events.size(); ++cursor) out.push_back(std::move(events[cursor]));
  return out;
}

// Appends to the path it is given, so it can extend a kept remainder or begin an empty one. A
// direction that is no step repeats the current tile.
Checked<std::vector<game::Tile>> steps_from(game::Tile start, std::span<const game::Direction> steps,
                                            std::vector<game::Tile> path) {
  path.reserve(path.size() + steps.size());
  game::Tile t = start;
  for (const game::Direction d : steps) {
    VIEW_TRY(t, add_step(t, d));
    path.push_back(t);
  }
  return path;
}

Checked<std::vector<game::Tile>> changed_path(const View& view, game::Tile p, PathChange&& change) {
  if (auto* walked = std::get_if<path_change::Walked>(&change)) {
    if (walked->n > view.path.size()) return std::unexpected(WALKED_PAST);
    const auto n = static_cast<std::size_t>(walked->n);
    // The new steps go on from the end of the old path, or from the new position once all of it is
    // walked or it was empty. With five tiles and n = 2, three are kept and the steps start at the
    // fifth.
    const game::Tile start = n < view.path.size() ? view.path.back() : p;
    return steps_from(start, walked->steps,
                      std::vector<game::Tile>(view.path.begin() + static_cast<std::ptrdiff_t>(n), view.path.end()));
  }
  if (auto* steps = std::get_if<path_change::Steps>(&change)) return steps_from(p, steps->steps, {});
  const auto& offsets = std::get<path_change::Offsets>(change).offsets;
  std::vector<game::Tile> path;
  path.reserve(offsets.size());
  // Each offset counts from the position, not from the tile before it.
  for (const Offset& o : offsets) {
    VIEW_TRY(const game::Tile t, add_offset(p, o));
    path.push_back(t);
  }
  return path;
}

Checked<std::vector<SkillXp>> edited_xp(const View& view, std::vector<XpEdit>&& edits) {
  return apply_edits<SkillXp, SkillXp, std::int64_t>(
      view.xp, std::move(edits), [](SkillXp&& e) -> Checked<SkillXp> { return e; },
      [](SkillXp e, std::int64_t&& amount) -> Checked<SkillXp> {
        constexpr std::int64_t most = std::numeric_limits<std::uint32_t>::max();
        // Checked before adding so the sum cannot overflow.
        if (amount > most) return std::unexpected(XP_PAST);
        // The old XP is not negative, so a large negative amount cannot overflow either; 100 with
        // -101 gives -1 and is refused.
        const std::int64_t sum = std::int64_t{e.xp} + amount;
        if (sum < 0 || sum > most) return std::unexpected(XP_PAST);
        e.xp = static_cast<std::uint32_t>(sum);
        return e;
      });
}

// Own changes, each worked out from the copy as it was before the step.
Checked<bool> apply_own(const View& view, game::Tile p, std::vector<OwnChange>& own, View& next) {
  namespace oc = own_change;
  // Because changes count from the old view, a second one of a kind replaces the first: number_b
  // 10 with +3 and +4 ends as 14. Edits, paths and names are moved out, so own is used up.
  for (OwnChange& change : own) {
    const Checked<bool> applied = std::visit(
        base::overloaded{
            // Move and MoveTo set the position beforehand.
            [](const base::one_of<oc::Move, oc::MoveTo> auto&) -> Checked<bool> { return true; },
            [&](const oc::SetFlag& c) -> Checked<bool> { next.flag = c.value; return true; },
            [&](oc::EditXp& c) -> Checked<bool> {
              VIEW_TRY(next.xp, edited_xp(view, std::move(c.edits)));
              return true;
            },
            [&](oc::ChangePath& c) -> Checked<bool> {
              VIEW_TRY(next.path, changed_path(view, p, std::move(c.change)));
              return true;
            },
            [&](const oc::SetFocus& c) -> Checked<bool> { next.focus = c.focus; return true; },
            [&](const oc::SetNumberA& c) -> Checked<bool> { next.number_a = c.value; return true; },
            [&](const oc::AddNumberB& c) -> Checked<bool> { next.number_b = view.number_b + c.value; return true; },
            [&](const oc::AddNumberC& c) -> Checked<bool> { next.number_c = view.number_c + c.value; return true; },
            [&](oc::SetName& c) -> Checked<bool> { next.name = game::FigureName(std::move(c.name)); return true; },
            [&](const oc::SetNumberD& c) -> Checked<bool> { next.number_d = c.value; return true; },
        },
        change);
    if (!applied) return applied;
  }
  return true;
}

Checked<ViewMonster> changed_monster(ViewMonster m, MonsterChange&& c) {
  const game::Tile from = m.place;
  switch (c.kind) {
    case 0: { VIEW_TRY(m.place, add_step(m.place, c.step)); break; }
    // This offset counts from the monster's own old place, unlike that of an inserted monster,
    // which counts from the player.
    case 1: { VIEW_TRY(m.place, add_offset(m.place, c.place)); break; }
    case 2: m.value = c.value; break;
    case 3: {
      VIEW_TRY(m.place, add_offset(m.place, c.place));
      m.value = c.value;
      break;
    }
    default: {
      VIEW_TRY(m.place, add_offset(m.place, c.place));
      m.facing = c.trail.facing;
      m.trail = c.trail.trail;
      if (c.new_value) m.value = *c.new_value;
      // The whole trail was sent, so this returns before move_trail could shift it.
      return m;
    }
  }
  move_trail(m, from);
  return m;
}

Checked<ViewWalker> changed_walker(ViewWalker w, WalkerChange&& c) {
  switch (c.kind) {
    case 0: {
      // The facing doubles as the direction of the step.
      VIEW_TRY(w.place, add_step(w.place, c.facing));
      w.facing = c.facing;
      break;
    }
    case 1: w.facing = c.facing; break;
    case 2: w.flag = c.flag; break;
    default: {
      VIEW_TRY(w.place, add_offset(w.place, c.place));
      w.facing = c.facing;
      w.flag = c.flag;
      break;
    }
  }
  return w;
}

Checked<ViewPlayer> changed_player(ViewPlayer p, PlayerChange&& c) {
  switch (c.kind) {
    case 0: { VIEW_TRY(p.place, add_step(p.place, c.step)); return p; }
    case 1: { VIEW_TRY(p.place, add_offset(p.place, c.place)); return p; }
    case 2:
      if (!p.work) return std::unexpected(COUNTDOWN_NO_WORK);
      // Taken as sent; the ticks of this step are not subtracted here.
      p.work->countdown = c.countdown;
      return p;
    case 3: p.work = std::move(c.work); return p;
    case 6: p.extra = c.extra; return p;
    default: break;
  }
  // What the switch does not return lands here: place and work are set for all of these kinds,
  // worn for 5 and 8, extra for all but 4, and flag for 8 alone. An empty work in the change
  // clears the old one.
  VIEW_TRY(p.place, add_offset(p.place, c.place));
  p.work = std::move(c.work);
  if (c.kind == 5 || c.kind == 8) p.worn = c.worn;
  if (c.kind != 4) p.extra = c.extra;
  if (c.kind == 8) p.flag = c.flag;
  return p;
}

}  // namespace

std::expected<std::vector<game::Tile>, LinkFailure> check_view_step(game::Tile start,
                                                                    std::span<const game::Direction> steps) {
  auto path = steps_from(start, steps, {});
  if (!path) return std::unexpected(LinkFailure{LinkFailure::Kind::ViewRefused, std::string(path.error())});
  return std::move(*path);
}

std::expected<ViewStep, LinkFailure> apply_view_delta(const View& view, ViewDelta delta) {
  const auto fail = [](std::string_view text) {
    return std::unexpected(LinkFailure{LinkFailure::Kind::ViewRefused, std::string(text)});
  };

  // The fighters are listed before the new entries move out of the delta.
  std::vector<game::Fighter> fighters;
  if (!delta.blows.empty()) fighters = list_fighters(view, delta);

  // 1. Position: every Move counts from the copy's position.
  game::Tile p = view.position;
  for (const OwnChange& change : delta.own) {
    // The last position change wins: from (100, 100), a Move of (2, -1) gives (102, 99), and a
    // second Move starts again from (100, 100).
    if (const auto* move = std::get_if<own_change::Move>(&change)) {
      auto moved = add_offset(view.position, move->offset);
      if (!moved) return fail(moved.error());
      p = *moved;
    } else if (const auto* to = std::get_if<own_change::MoveTo>(&change)) {
      p = to->tile;
    }
  }

  ViewStep step;
  View& next = step.view;
  // 2. Tick.
  next.tick = view.tick + delta.ticks;
  // The own fields start as copies of the old ones, so those without a change keep their value;
  // the lists are filled further down.
  next.position = p;
  next.name = view.name;
  next.flag = view.flag;
  next.focus = view.focus;
  next.number_a = view.number_a;
  next.number_b = view.number_b;
  next.number_c = view.number_c;
  next.number_d = view.number_d;
  next.xp = view.xp;
  next.path = view.path;

  // 3. Own changes.
  if (auto own = apply_own(view, p, delta.own, next); !own) return fail(own.error());

  // 4. Monsters.
  if (delta.monsters) {
    auto monsters = apply_edits<ViewMonster, SeenMonster, MonsterChange>(
        view.monsters, std::move(*delta.monsters),
        [p](SeenMonster&& m) -> Checked<ViewMonster> {
          // p is the position after this step, so a new entry can be placed only once step 1 is
          // done.
          VIEW_TRY(const game::Tile place, add_offset(p, m.place));
          return ViewMonster{m.id, m.kind, place, m.value, m.trail.facing, m.trail.trail};
        },
        changed_monster);
    if (!monsters) return fail(monsters.error());
    next.monsters = std::move(*monsters);
  } else {
    next.monsters = view.monsters;
  }

  // 5. Labelled marks; the decoder lets no change through.
  {
    auto labels = apply_edits<ViewLabel, LabelledMark, NoLabelChange>(
        view.labels, std::move(delta.labels),
        [p](LabelledMark&& m) -> Checked<ViewLabel> {
          VIEW_TRY(const game::Tile place, add_offset(p, m.place));
          return ViewLabel{m.id, place, std::move(m.text)};
        },
        [](ViewLabel l, NoLabelChange&&) -> Checked<ViewLabel> { return l; });
    if (!labels) return fail(labels.error());
    next.labels = std::move(*labels);
  }

  // 6. Walkers.
  {
    auto walkers = apply_edits<ViewWalker, SeenWalker, WalkerChange>(
        view.walkers, std::move(delta.walkers),
        [p](SeenWalker&& w) -> Checked<ViewWalker> {
          VIEW_TRY(const game::Tile place, add_offset(p, w.place));
          return ViewWalker{w.id, place, w.facing, w.flag};
        },
        changed_walker);
    if (!walkers) return fail(walkers.error());
    next.walkers = std::move(*walkers);
  }

  // 7. Players: every player carried over counts its work down first.
  {
    const std::uint64_t ticks = delta.ticks;
    auto players = apply_edits<ViewPlayer, SeenPlayer, PlayerChange>(
        view.players, std::move(delta.players),
        [p](SeenPlayer&& s) -> Checked<ViewPlayer> {
          VIEW_TRY(const game::Tile place, add_offset(p, s.place));
          return ViewPlayer{s.id, game::FigureName(std::move(s.name)), s.flag, place, std::move(s.work), s.worn,
                            s.extra};
        },
        changed_player,
        [ticks](ViewPlayer& player) {
          if (player.work) player.work->countdown = lowered_countdown(player.work->countdown, ticks);
        });
    if (!players) return fail(players.error());
    next.players = std::move(*players);
  }

  // 8. Timed marks: ticks count from the new tick.
  {
    const std::uint64_t t = next.tick;
    const auto at_from = [t](const std::optional<std::int64_t>& at) -> std::optional<std::uint64_t> {
      if (!at) return std::nullopt;
      // A negative offset works through wrapping: tick 1000 with -5 becomes 1000 + 2^64 - 5, which
      // is 995.
      return t + static_cast<std::uint64_t>(*at);
    };
    auto marks = apply_edits<ViewMark, TimedMark, std::optional<std::int64_t>>(
        view.marks, std::move(delta.marks),
        [p, &at_from](TimedMark&& m) -> Checked<ViewMark> {
          VIEW_TRY(const game::Tile place, add_offset(p, m.place));
          return ViewMark{m.id, place, at_from(m.at)};
        },
        [&at_from](ViewMark m, std::optional<std::int64_t>&& at) -> Checked<ViewMark> {
          // A change without a time clears the old one.
          m.at = at_from(at);
          return m;
        });
    if (!marks) return fail(marks.error());
    next.marks = std::move(*marks);
  }

  // 9. Blows become events naming their fighters.
  if (delta.blows.empty()) {
    step.events = std::move(delta.events);
  } else {
    auto events = resolve_blows(fighters, delta);
    if (!events) return fail(events.error());
    step.events = std::move(*events);
  }
  return step;
}

}  // namespace dm::protocol
