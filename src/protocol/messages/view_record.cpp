/*
 * Encodes and decodes the two forms of the player's view: a delta with relative places and edit
 * steps, and a snapshot with whole lists and absolute tiles. A reader and its writer name the same
 * fields in the same order, so a change to one needs the same change in the other. Variants and
 * kinds go out as an index first, which tells the reader what body follows. Readers refuse values
 * that break the packed forms' rules, and an error from a nested record is passed up to the
 * caller.
 */
#include "protocol/messages/view_record.hpp"

#include <utility>

#include "base/overloaded.hpp"
#include "base/variant_index.hpp"
#include "protocol/messages/game_records.hpp"
#include "protocol/messages/server_records.hpp"

namespace dm::protocol {
namespace {

// Reservation caps of the view's lists.
constexpr std::size_t OWN_CAP = 32'768;
constexpr std::size_t XP_EDITS_CAP = 43'690;
constexpr std::size_t SKILL_XP_CAP = 131'072;
constexpr std::size_t PATH_OFFSETS_CAP = 131'072;
constexpr std::size_t DIRECTIONS_CAP = 1'048'576;
constexpr std::size_t PLAYER_EDITS_CAP = 10'082;
// Serves both the players inserted by a delta and the players of a snapshot, as do the monster and
// label caps below for theirs.
constexpr std::size_t PLAYERS_CAP = 7'710;
constexpr std::size_t MARK_EDITS_CAP = 43'690;
constexpr std::size_t LABEL_EDITS_CAP = 43'690;
constexpr std::size_t WALKER_EDITS_CAP = 43'690;
constexpr std::size_t NEW_WALKERS_CAP = 43'690;
constexpr std::size_t NEW_MARKS_CAP = 32'768;
constexpr std::size_t MONSTER_EDITS_CAP = 32'768;
constexpr std::size_t BLOWS_CAP = 32'768;
constexpr std::size_t MONSTERS_CAP = 37'449;
constexpr std::size_t LABELS_CAP = 26'214;
constexpr std::size_t SNAPSHOT_PATH_CAP = 174'762;
constexpr std::size_t SNAPSHOT_MARKS_CAP = 32'768;
constexpr std::size_t SNAPSHOT_WALKERS_CAP = 65'536;
constexpr std::size_t TRAIL_ENTRIES_CAP = 1'048'576;

// The largest signed 64-bit value, 2^63 - 1; the ammunition count is held to it although it is
// read unsigned.
constexpr std::uint64_t LARGEST_COUNT = 9'223'372'036'854'775'807ULL;
// The header is count * 8 + facing, so 71 is 8 steps and facing 7. A header of 72 would mean 9
// steps.
constexpr std::uint8_t PACKED_TRAIL_HEADER_MAX = 71;

// Returns the bare error so that it converts to any Decoded result, whatever the caller's value
// type.
std::unexpected<CodecError> refused() { return std::unexpected(CodecError::DecodingRefused); }

// The counterpart of read_edit_list: a count, then per step its variant index and its body. The
// index is the one that reader asserts, 0 keep, 1 drop, 2 insert, 3 change. For example, keeping 4
// entries and dropping 1 is written as 2, 0, 4, 1, 1.
template <class E, class C, class WriteEntry, class WriteChange>
Encoded write_edits(Bytes& out, const std::vector<EditOf<E, C>>& edits, WriteEntry write_entry,
                    WriteChange write_change) {
  write_count(out, edits.size());
  for (const auto& edit : edits) {
    write_varint(out, edit.index());
    const Encoded written = std::visit(
        base::overloaded{
            [&](const Keep& keep) -> Encoded { write_varint(out, keep.n); return {}; },
            [&](const Drop& drop) -> Encoded { write_varint(out, drop.n); return {}; },
            [&](const Insert<E>& insert) -> Encoded {
              write_count(out, insert.entries.size());
              // The macro returns from this lambda, not from write_edits, which is why the result
              // of the visit is tested below.
              for (const auto& e : insert.entries) DM_TRY_VOID(write_entry(e));
              return {};
            },
            [&](const C& change) -> Encoded { return write_change(change); },
        },
        edit);
    // Stops at the first step that fails; without this the lambda's error would be lost and the
    // later steps written after a half-finished one.
    if (!written) return written;
  }
  return {};
}

Decoded<SkillXp> read_skill_xp(Reader& in) {
  SkillXp out;
  DM_TRY(out.skill, read_skill_index(in));
  DM_TRY(out.xp, in.read_u32());
  return out;
}

Decoded<std::optional<std::uint8_t>> read_optional_byte(Reader& in) {
  return in.read_optional<std::uint8_t>([](Reader& r) { return r.read_u8(); });
}

Decoded<SeenPlayer> read_seen_player(Reader& in) {
  // The flag is last here, while a snapshot player has it right after the name, so the two readers
  // can't be merged as they are.
  SeenPlayer p;
  DM_TRY(p.id, read_player_id(in));
  DM_TRY(p.name, in.read_text());
  DM_TRY(p.place, read_offset(in));
  DM_TRY(p.work, read_work(in));
  DM_TRY(p.worn, read_worn_equipment(in));
  DM_TRY(p.extra, read_optional_byte(in));
  DM_TRY(p.flag, in.read_bool());
  return p;
}

Decoded<PlayerChange> read_player_change(Reader& in) {
  // Only the fields that belong to the kind are filled and the rest keep their defaults, so code
  // applying a change must look at `kind` first.
  PlayerChange c;
  DM_TRY(const std::uint32_t kind, in.read_variant(PLAYER_CHANGE_KINDS));
  c.kind = static_cast<std::uint8_t>(kind);
  switch (kind) {
    case 0: { DM_TRY(c.step, read_direction(in)); break; }
    case 1: { DM_TRY(c.place, read_offset(in)); break; }
    case 2: { DM_TRY(c.countdown, in.read_u8()); break; }
    case 3: { DM_TRY(c.work, read_work(in)); break; }
    case 6: { DM_TRY(c.extra, read_optional_byte(in)); break; }
    default: {  // 4, 5, 7, 8 move the player and set its work first
      DM_TRY(c.place, read_offset(in));
      DM_TRY(c.work, read_work(in));
      // Worn equipment, extra and flag follow in this order. Kind 4 has none of them, 7 has just
      // the extra, 5 has the equipment and the extra, and 8 has all three.
      if (kind == 5 || kind == 8) { DM_TRY(c.worn, read_worn_equipment(in)); }
      if (kind != 4) { DM_TRY(c.extra, read_optional_byte(in)); }
      if (kind == 8) { DM_TRY(c.flag, in.read_bool()); }
      break;
    }
  }
  return c;
}

Decoded<std::optional<std::int64_t>> read_optional_i64(Reader& in) {
  return in.read_optional<std::int64_t>([](Reader& r) { return r.read_i64(); });
}

Decoded<TimedMark> read_timed_mark(Reader& in) {
  TimedMark m;
  DM_TRY(m.id, in.read_u64());
  DM_TRY(m.place, read_offset(in));
  // Signed in a delta, whereas a snapshot mark carries an unsigned value.
  DM_TRY(m.at, read_optional_i64(in));
  return m;
}

Decoded<SeenMonster> read_seen_monster(Reader& in) {
  SeenMonster m;
  DM_TRY(m.id, in.read_u32());
  DM_TRY(m.kind, in.read_u16());
  DM_TRY(m.place, read_offset(in));
  DM_TRY(m.value, in.read_u32());
  // The facing is inside the packed trail's header, so no facing is read on its own here as it is
  // for a snapshot monster.
  DM_TRY(m.trail, read_packed_trail(in));
  return m;
}

Decoded<MonsterChange> read_monster_change(Reader& in) {
  // Kinds 0 to 2 carry one field, 3 carries a place and a value, and the remaining kind a place, a
  // trail and an optional value.
  MonsterChange c;
  DM_TRY(const std::uint32_t kind, in.read_variant(MONSTER_CHANGE_KINDS));
  c.kind = static_cast<std::uint8_t>(kind);
  switch (kind) {
    case 0: { DM_TRY(c.step, read_direction(in)); break; }
    case 1: { DM_TRY(c.place, read_offset(in)); break; }
    case 2: { DM_TRY(c.value, in.read_u32()); break; }
    case 3: {
      DM_TRY(c.place, read_offset(in));
      DM_TRY(c.value, in.read_u32());
      break;
    }
    default: {
      DM_TRY(c.place, read_offset(in));
      DM_TRY(c.trail, read_packed_trail(in));
      // Absent means that the change brings no value, so 0 can still be sent as a real one.
      DM_TRY(c.new_value, in.read_optional<std::uint32_t>([](Reader& r) { return r.read_u32(); }));
      break;
    }
  }
  return c;
}

Decoded<LabelledMark> read_labelled_mark(Reader& in) {
  LabelledMark m;
  DM_TRY(m.id, in.read_u64());
  DM_TRY(m.place, read_offset(in));
  DM_TRY(m.text, in.read_text());
  return m;
}

Decoded<SeenWalker> read_seen_walker(Reader& in) {
  SeenWalker w;
  DM_TRY(w.id, in.read_u64());
  DM_TRY(w.place, read_offset(in));
  DM_TRY(w.facing, read_direction(in));
  DM_TRY(w.flag, in.read_bool());
  return w;
}

Decoded<WalkerChange> read_walker_change(Reader& in) {
  // Kinds 0 and 1 have the same body, a facing, so the stored kind is the sole difference between
  // them afterwards.
  WalkerChange c;
  DM_TRY(const std::uint32_t kind, in.read_variant(WALKER_CHANGE_KINDS));
  c.kind = static_cast<std::uint8_t>(kind);
  switch (kind) {
    case 0:
    case 1: { DM_TRY(c.facing, read_direction(in)); break; }
    case 2: { DM_TRY(c.flag, in.read_bool()); break; }
    default: {
      // The last form brings place, facing and flag together, in the order a newly seen walker has
      // them after its id.
      DM_TRY(c.place, read_offset(in));
      DM_TRY(c.facing, read_direction(in));
      DM_TRY(c.flag, in.read_bool());
      break;
    }
  }
  return c;
}

Decoded<Blow> read_blow(Reader& in) {
  // Four u64 in a row: a swapped pair would still decode and just give a wrong blow.
  Blow b;
  DM_TRY(b.order, in.read_u64());
  DM_TRY(b.striker, in.read_u64());
  DM_TRY(b.struck, in.read_u64());
  DM_TRY(b.amount, in.read_u64());
  return b;
}

// Each wire tag read below is the place of the alternative it builds.
static_assert(base::alternative_index<PathChange, path_change::Walked> == 0);
// Together with the line above, these keep the literal indexes in the switch in step with the
// variant.
static_assert(base::alternative_index<PathChange, path_change::Steps> == 1);
static_assert(base::alternative_index<PathChange, path_change::Offsets> == 2);

Decoded<PathChange> read_path_change(Reader& in) {
  DM_TRY(const std::uint32_t kind, in.read_variant(3));
  switch (kind) {
    case 0: {
      path_change::Walked w;
      // `n` is independent of the number of steps after it; the two are not compared here.
      DM_TRY(w.n, in.read_u64());
      DM_TRY(w.steps, read_direction_list(in));
      return PathChange{std::move(w)};
    }
    case 1: {
      DM_TRY(auto steps, read_direction_list(in));
      return PathChange{path_change::Steps{std::move(steps)}};
    }
    default: {
      // Uses relative places, while a snapshot's path is a list of absolute tiles.
      DM_TRY(auto offsets, in.read_list<Offset>(PATH_OFFSETS_CAP, read_offset));
      return PathChange{path_change::Offsets{std::move(offsets)}};
    }
  }
}

// The writer sends `change.index()` and the reader switches on literals, so this table is what
// holds the two together. A new alternative belongs at the end, with its own assertion and case.
static_assert(base::alternative_index<OwnChange, own_change::Move> == 0);
static_assert(base::alternative_index<OwnChange, own_change::SetFlag> == 1);
static_assert(base::alternative_index<OwnChange, own_change::EditXp> == 2);
static_assert(base::alternative_index<OwnChange, own_change::ChangePath> == 3);
static_assert(base::alternative_index<OwnChange, own_change::SetFocus> == 4);
static_assert(base::alternative_index<OwnChange, own_change::SetNumberA> == 5);
static_assert(base::alternative_index<OwnChange, own_change::AddNumberB> == 6);
static_assert(base::alternative_index<OwnChange, own_change::AddNumberC> == 7);
static_assert(base::alternative_index<OwnChange, own_change::SetName> == 8);
static_assert(base::alternative_index<OwnChange, own_change::SetNumberD> == 9);
static_assert(base::alternative_index<OwnChange, own_change::MoveTo> == 10);

Decoded<OwnChange> read_own_change(Reader& in) {
  namespace oc = own_change;
  // Eleven alternatives, so `default` stands for index 10, the move to an absolute tile.
  DM_TRY(const std::uint32_t kind, in.read_variant(std::variant_size_v<OwnChange>));
  switch (kind) {
    case 0: { DM_TRY(auto o, read_offset(in)); return oc::Move{o}; }
    case 1: { DM_TRY(auto v, in.read_bool()); return oc::SetFlag{v}; }
    case 2: {
      // Inserted entries hold an unsigned 32-bit xp, but a change is a signed 64-bit amount and so
      // can be negative. The outer parentheses shield the template's comma from the macro.
      DM_TRY(auto edits, (read_edit_list<SkillXp, std::int64_t>(
                             in, XP_EDITS_CAP, SKILL_XP_CAP, read_skill_xp,
                             [](Reader& r) { return r.read_i64(); })));
      return oc::EditXp{std::move(edits)};
    }
    case 3: { DM_TRY(auto c, read_path_change(in)); return oc::ChangePath{std::move(c)}; }
    case 4: { DM_TRY(auto f, read_view_ref(in)); return oc::SetFocus{f}; }
    // Cases 5, 6, 7 and 9 read the same u32 body; the index alone decides which number the value
    // is for.
    case 5: { DM_TRY(auto v, in.read_u32()); return oc::SetNumberA{v}; }
    case 6: { DM_TRY(auto v, in.read_u32()); return oc::AddNumberB{v}; }
    case 7: { DM_TRY(auto v, in.read_u32()); return oc::AddNumberC{v}; }
    case 8: { DM_TRY(auto name, in.read_text()); return oc::SetName{std::move(name)}; }
    case 9: { DM_TRY(auto v, in.read_u32()); return oc::SetNumberD{v}; }
    default: { DM_TRY(auto t, read_tile(in)); return oc::MoveTo{t}; }
  }
}

// ---- snapshot entries ----

Decoded<ViewPlayer> read_snapshot_player(Reader& in) {
  // Absolute tile instead of an offset, and the flag comes before the place; otherwise the fields
  // match those of a player inserted by a delta.
  ViewPlayer p;
  DM_TRY(p.id, read_player_id(in));
  DM_TRY(p.name, in.read_text());
  DM_TRY(p.flag, in.read_bool());
  DM_TRY(p.place, read_tile(in));
  DM_TRY(p.work, read_work(in));
  DM_TRY(p.worn, read_worn_equipment(in));
  DM_TRY(p.extra, read_optional_byte(in));
  return p;
}

Decoded<ViewMark> read_snapshot_mark(Reader& in) {
  // Both the place and the time field differ from the delta's mark: a tile for an offset, unsigned
  // for signed.
  ViewMark m;
  DM_TRY(m.id, in.read_u64());
  DM_TRY(m.place, read_tile(in));
  DM_TRY(m.at, in.read_optional<std::uint64_t>([](Reader& r) { return r.read_u64(); }));
  return m;
}

Decoded<game::Trail> read_snapshot_trail(Reader& in) {
  // Unlike the packed form, an entry is a marker followed by a direction only when the marker is
  // set. An unset marker becomes NO_STEP, so the gap keeps its position in the trail.
  DM_TRY(auto entries, in.read_list<std::uint8_t>(TRAIL_ENTRIES_CAP, [](Reader& r) -> Decoded<std::uint8_t> {
    DM_TRY(const bool present, r.read_option_marker());
    if (!present) return game::NO_STEP;
    return read_direction(r);
  }));
  auto trail = game::trail_from_bytes(entries);
  // A list that trail_from_bytes does not accept makes the whole snapshot fail instead of being
  // cut short.
  if (!trail) return refused();
  return *trail;
}

Decoded<ViewMonster> read_snapshot_monster(Reader& in) {
  // Facing and trail are two fields here; the delta packs both into one header and its nibbles.
  ViewMonster m;
  DM_TRY(m.id, in.read_u32());
  DM_TRY(m.kind, in.read_u16());
  DM_TRY(m.place, read_tile(in));
  DM_TRY(m.value, in.read_u32());
  DM_TRY(m.facing, read_direction(in));
  DM_TRY(m.trail, read_snapshot_trail(in));
  return m;
}

Decoded<ViewWalker> read_snapshot_walker(Reader& in) {
  ViewWalker w;
  // The same order as a walker in a delta, with a tile in place of the offset.
  DM_TRY(w.id, in.read_u64());
  DM_TRY(w.place, read_tile(in));
  DM_TRY(w.facing, read_direction(in));
  DM_TRY(w.flag, in.read_bool());
  return w;
}

Decoded<ViewLabel> read_snapshot_label(Reader& in) {
  ViewLabel l;
  DM_TRY(l.id, in.read_u64());
  DM_TRY(l.place, read_tile(in));
  DM_TRY(l.text, in.read_text());
  return l;
}

// ---- writers ----

void write_optional_byte(Bytes& out, const std::optional<std::uint8_t>& v) {
  // The bool serves as the option marker that read_optional looks for.
  write_bool(out, v.has_value());
  if (v) write_u8(out, *v);
}

void write_directions(Bytes& out, const std::vector<game::Direction>& steps) {
  write_count(out, steps.size());
  // One number per step, not packed into nibbles, since read_direction_list takes them back one by
  // one.
  for (const game::Direction d : steps) write_varint(out, d);
}

void write_view_ref(Bytes& out, const std::optional<ViewRef>& ref) {
  // Absent is the marker alone. Otherwise the kind precedes the one field it uses, and the other
  // fields of the reference are not sent.
  write_bool(out, ref.has_value());
  if (!ref) return;
  write_varint(out, static_cast<std::uint8_t>(ref->kind));
  switch (ref->kind) {
    case ViewRefKind::Tile: write_tile_pos(out, ref->tile); break;
    case ViewRefKind::Id: write_varint(out, ref->id); break;
    case ViewRefKind::Player: write_player_id(out, ref->player); break;
    case ViewRefKind::KeyA: case ViewRefKind::KeyB: case ViewRefKind::KeyC: case ViewRefKind::KeyD:
      // The four key kinds share one field and one encoding, so the kind written above is what
      // tells them apart.
      write_varint(out, ref->key); break;
  }
}

Encoded write_work(Bytes& out, const std::optional<Work>& work) {
  // Only the recipe at the end can fail, which is why this returns a result and the callers must
  // pass it on.
  write_bool(out, work.has_value());
  if (!work) return {};
  write_varint(out, work->kind);
  write_u8(out, work->detail);
  write_u8(out, work->countdown);
  return write_optional_recipe(out, work->recipe);
}

void write_skill_xp(Bytes& out, const SkillXp& e) {
  write_skill_index(out, e.skill);
  write_varint(out, e.xp);
}

Encoded write_own_change(Bytes& out, const OwnChange& change) {
  namespace oc = own_change;
  // The index must come from the variant itself, as the assertions above fix what the reader makes
  // of it.
  write_varint(out, change.index());
  return std::visit(
      base::overloaded{
          [&](const oc::Move& c) -> Encoded { write_offset(out, c.offset); return {}; },
          [&](const oc::SetFlag& c) -> Encoded { write_bool(out, c.value); return {}; },
          [&](const oc::EditXp& c) -> Encoded {
            // The entry lambda wraps a void writer because write_edits expects a result from its
            // callbacks.
            return write_edits(
                out, c.edits, [&](const SkillXp& e) -> Encoded { write_skill_xp(out, e); return {}; },
                [&](std::int64_t amount) -> Encoded { write_i64(out, amount); return {}; });
          },
          [&](const oc::ChangePath& c) -> Encoded {
            // A second index follows the outer one: a path change made of plain steps goes out as
            // 3, then 1, then the list.
            write_varint(out, c.change.index());
            std::visit(base::overloaded{
                           [&](const path_change::Walked& w) {
                             write_varint(out, w.n);
                             write_directions(out, w.steps);
                           },
                           [&](const path_change::Steps& steps) { write_directions(out, steps.steps); },
                           [&](const path_change::Offsets& offsets) {
                             write_count(out, offsets.offsets.size());
                             for (const Offset& o : offsets.offsets) write_offset(out, o);
                           },
                       },
                       c.change);
            return {};
          },
          [&](const oc::SetFocus& c) -> Encoded { write_view_ref(out, c.focus); return {}; },
          [&](const base::one_of<oc::SetNumberA, oc::AddNumberB, oc::AddNumberC, oc::SetNumberD> auto& c) -> Encoded {
            // One lambda covers the four alternatives with a lone number, as their bodies are
            // alike and their index is already written.
            write_varint(out, c.value);
            return {};
          },
          [&](const oc::SetName& c) -> Encoded { write_text(out, c.name); return {}; },
          [&](const oc::MoveTo& c) -> Encoded { write_tile_pos(out, c.tile); return {}; },
      },
      change);
}

Encoded write_seen_player(Bytes& out, const SeenPlayer& p) {
  // Field order must stay that of read_seen_player, with the flag at the end.
  write_player_id(out, p.id);
  write_text(out, p.name);
  write_offset(out, p.place);
  DM_TRY_VOID(write_work(out, p.work));
  DM_TRY_VOID(write_worn_equipment(out, p.worn));
  write_optional_byte(out, p.extra);
  write_bool(out, p.flag);
  return {};
}

Encoded write_player_change(Bytes& out, const PlayerChange& c) {
  // The kind decides below which fields go out; values left in other fields are dropped silently.
  write_varint(out, c.kind);
  switch (c.kind) {
    case 0: write_varint(out, c.step); return {};
    case 1: write_offset(out, c.place); return {};
    case 2: write_u8(out, c.countdown); return {};
    case 3: return write_work(out, c.work);
    case 6: write_optional_byte(out, c.extra); return {};
    default:
      write_offset(out, c.place);
      DM_TRY_VOID(write_work(out, c.work));
      // The same conditions as in read_player_change. If one side changed alone, the reader would
      // take the extra's marker for an equipment mask or the reverse.
      if (c.kind == 5 || c.kind == 8) DM_TRY_VOID(write_worn_equipment(out, c.worn));
      if (c.kind != 4) write_optional_byte(out, c.extra);
      if (c.kind == 8) write_bool(out, c.flag);
      return {};
  }
}

void write_optional_i64(Bytes& out, const std::optional<std::int64_t>& v) {
  // The marker goes out even for an empty value, since the reader expects it before anything else.
  write_bool(out, v.has_value());
  if (v) write_i64(out, *v);
}

Encoded write_monster_change(Bytes& out, const MonsterChange& c) {
  write_varint(out, c.kind);
  switch (c.kind) {
    case 0: write_varint(out, c.step); break;
    case 1: write_offset(out, c.place); break;
    case 2: write_varint(out, c.value); break;
    case 3: write_offset(out, c.place); write_varint(out, c.value); break;
    default:
      write_offset(out, c.place);
      // The trail carries its own length in its header, so the optional value's marker can follow
      // it directly.
      write_packed_trail(out, c.trail);
      write_bool(out, c.new_value.has_value());
      if (c.new_value) write_varint(out, *c.new_value);
      break;
  }
  // Nothing here can fail; the result type is there to suit write_edits.
  return {};
}

Encoded write_walker_change(Bytes& out, const WalkerChange& c) {
  write_varint(out, c.kind);
  switch (c.kind) {
    case 0:
    // Shared by kinds 0 and 1, as in the reader.
    case 1: write_varint(out, c.facing); break;
    case 2: write_bool(out, c.flag); break;
    default:
      write_offset(out, c.place);
      write_varint(out, c.facing);
      write_bool(out, c.flag);
      break;
  }
  return {};
}

}  // namespace

// ---- public readers ----

Decoded<game::Direction> read_direction(Reader& in) {
  // Accepts 0 to 7, which are also the values that fit the three facing bits of a packed trail
  // header.
  DM_TRY(const std::uint32_t d, in.read_variant(8));
  return static_cast<game::Direction>(d);
}

Decoded<std::vector<game::Direction>> read_direction_list(Reader& in) {
  return in.read_list<game::Direction>(DIRECTIONS_CAP, read_direction);
}

Decoded<std::vector<SkillXp>> read_skill_xp_list(Reader& in) {
  return in.read_list<SkillXp>(SKILL_XP_CAP, read_skill_xp);
}

Decoded<std::optional<ViewRef>> read_view_ref(Reader& in) {
  // The marker, kind and body are read step by step because the body depends on the kind.
  DM_TRY(const bool present, in.read_option_marker());
  if (!present) return std::optional<ViewRef>{};
  DM_TRY(const std::uint32_t kind, in.read_variant(VIEW_REF_KINDS));
  ViewRef ref;
  ref.kind = static_cast<ViewRefKind>(kind);
  // One field is filled per kind; the others keep their defaults, so a user of the reference must
  // check `kind` before reading a field.
  switch (ref.kind) {
    case ViewRefKind::Tile: { DM_TRY(ref.tile, read_tile(in)); break; }
    case ViewRefKind::Id: { DM_TRY(ref.id, in.read_u32()); break; }
    case ViewRefKind::Player: { DM_TRY(ref.player, read_player_id(in)); break; }
    case ViewRefKind::KeyA: case ViewRefKind::KeyB: case ViewRefKind::KeyC: case ViewRefKind::KeyD:
      { DM_TRY(ref.key, in.read_u64()); break; }
  }
  return std::optional<ViewRef>{ref};
}

Decoded<std::optional<Work>> read_work(Reader& in) {
  DM_TRY(const bool present, in.read_option_marker());
  // Idle is an empty optional and ends the record here: no kind or countdown follows.
  if (!present) return std::optional<Work>{};
  Work w;
  DM_TRY(const std::uint32_t kind, in.read_variant(WORK_KINDS));
  w.kind = static_cast<std::uint8_t>(kind);
  DM_TRY(w.detail, in.read_u8());
  DM_TRY(w.countdown, in.read_u8());
  DM_TRY(w.recipe, read_optional_recipe(in));
  return std::optional<Work>{w};
}

Decoded<game::Equipment> read_worn_equipment(Reader& in) {
  // Bit i of the mask says that slot i is filled, and the items follow from the lowest slot up. A
  // mask of 0x81 means slots 0 and 7 and two item references; 0 means nothing worn.
  DM_TRY(const std::uint8_t mask, in.read_u8());
  game::Equipment worn{};
  for (unsigned slot = 0; slot < 8; ++slot) {
    if ((mask & (1u << slot)) == 0) continue;
    DM_TRY(const game::ItemDef* item, read_item_ref(in));
    const game::EquipDef* equip = item->equip;
    // The null test must come first, as an item without equipment data has no part to compare. An
    // item sent for a slot other than its own is refused, so a filled slot can be relied on to
    // match its part.
    if (equip == nullptr || static_cast<unsigned>(equip->part) != slot) return refused();
    // Looks at a weapon stored by an earlier turn of the loop, so it depends on the weapon's slot
    // number being below the shield's. The weapon's `equip` can be used without a test because the
    // check above passed before it was stored.
    if (slot == static_cast<unsigned>(game::EquipPart::Shield)) {
      const game::ItemDef* weapon = worn.worn[static_cast<unsigned>(game::EquipPart::Weapon)];
      if (weapon != nullptr && weapon->equip->two_handed) return refused();
    }
    worn.worn[slot] = item;
    if (slot == static_cast<unsigned>(game::EquipPart::Ammo)) {
      DM_TRY(const std::uint64_t count, in.read_u64());
      // A filled ammunition slot must hold at least one, so 0 is refused; an empty slot is
      // expressed by a clear mask bit.
      if (count == 0 || count > LARGEST_COUNT) return refused();
      worn.ammo_count = count;
    }
  }
  return worn;
}

Decoded<PackedTrail> read_packed_trail(Reader& in) {
  DM_TRY(const std::uint8_t header, in.read_u8());
  // Checked before the loop, so the count stays at 8 or less and the writes to `steps` are bounded
  // by it.
  if (header > PACKED_TRAIL_HEADER_MAX) return refused();
  PackedTrail out;
  // Low three bits are the facing, the rest the count. Header 0x1A is facing 2 with 3 steps; the
  // bytes 0x51 and 0x04 after it then give steps 1, 5 and 4.
  out.facing = static_cast<game::Direction>(header & 7);
  const unsigned n = header >> 3;
  out.trail.count = static_cast<std::uint8_t>(n);
  // Two steps share a byte and the division rounds up: 3 steps take 2 bytes, and 0 steps take
  // none.
  for (unsigned k = 0; k < (n + 1) / 2; ++k) {
    DM_TRY(const std::uint8_t byte, in.read_u8());
    const std::uint8_t low = byte & 0x0F;
    const std::uint8_t high = byte >> 4;
    // NO_STEP itself is allowed, as a trail may contain gaps; larger nibbles name no direction.
    if (low > game::NO_STEP) return refused();
    out.trail.steps[2 * k] = low;
    // The high nibble holds a step only if one is left. For a count of 3, the second byte has k =
    // 1 and 2 * 1 + 1 is not below 3, so its high nibble must be zero and a trail has one byte
    // form.
    if (2 * k + 1 < n) {
      if (high > game::NO_STEP) return refused();
      out.trail.steps[2 * k + 1] = high;
    } else if (high != 0) {
      return refused();  // the spare nibble of an odd count
    }
  }
  return out;
}

Decoded<ViewDelta> read_view_record(Reader& in) {
  // Filled in wire order. An error at any part ends the read, so a caller gets a whole delta or
  // none.
  ViewDelta d;
  DM_TRY(d.ticks, in.read_u64());
  DM_TRY(d.own, in.read_list<OwnChange>(OWN_CAP, read_own_change));
  DM_TRY(d.players, (read_edit_list<SeenPlayer, PlayerChange>(in, PLAYER_EDITS_CAP, PLAYERS_CAP,
                                                           read_seen_player, read_player_change)));
  DM_TRY(d.marks, (read_edit_list<TimedMark, std::optional<std::int64_t>>(
                      in, MARK_EDITS_CAP, NEW_MARKS_CAP, read_timed_mark, read_optional_i64)));
  // Absent monsters and an empty edit list are different results: the optional stays empty in the
  // first case and holds a list in the second.
  DM_TRY(const bool monsters_present, in.read_option_marker());
  if (monsters_present) {
    DM_TRY(d.monsters, (read_edit_list<SeenMonster, MonsterChange>(
                           in, MONSTER_EDITS_CAP, MONSTERS_CAP, read_seen_monster, read_monster_change)));
  }
  // Labels can be kept, dropped or inserted. The callback for the fourth step refuses, so an edit
  // list with index 3 fails here.
  DM_TRY(d.labels, (read_edit_list<LabelledMark, NoLabelChange>(
                       in, LABEL_EDITS_CAP, LABELS_CAP, read_labelled_mark,
                       [](Reader&) -> Decoded<NoLabelChange> { return refused(); })));
  DM_TRY(d.blows, in.read_list<Blow>(BLOWS_CAP, read_blow));
  // Walkers come after the blows and labels here, but before the labels in a snapshot.
  DM_TRY(d.walkers, (read_edit_list<SeenWalker, WalkerChange>(in, WALKER_EDITS_CAP, NEW_WALKERS_CAP,
                                                           read_seen_walker, read_walker_change)));
  DM_TRY(d.events, read_world_events(in));
  return d;
}

Decoded<View> read_view_snapshot(Reader& in) {
  // Absolute tiles and complete lists: nothing here refers to an earlier view, so it can be
  // decoded on its own, unlike a delta's edit steps.
  View v;
  DM_TRY(v.tick, in.read_u64());
  DM_TRY(v.name, in.read_text());
  DM_TRY(v.position, read_tile(in));
  DM_TRY(v.flag, in.read_bool());
  // The same entry form as in xp edits, but sent as a plain list with no keep or drop steps.
  DM_TRY(v.xp, read_skill_xp_list(in));
  DM_TRY(v.path, in.read_list<game::Tile>(SNAPSHOT_PATH_CAP, read_tile));
  DM_TRY(v.focus, read_view_ref(in));
  DM_TRY(v.number_a, in.read_u32());
  DM_TRY(v.number_b, in.read_u32());
  DM_TRY(v.number_c, in.read_u32());
  DM_TRY(v.number_d, in.read_u32());
  // From here on come the lists of things seen. Their order is the layout write_view_snapshot
  // produces.
  DM_TRY(v.players, in.read_list<ViewPlayer>(PLAYERS_CAP, read_snapshot_player));
  DM_TRY(v.marks, in.read_list<ViewMark>(SNAPSHOT_MARKS_CAP, read_snapshot_mark));
  DM_TRY(v.monsters, in.read_list<ViewMonster>(MONSTERS_CAP, read_snapshot_monster));
  DM_TRY(v.walkers, in.read_list<ViewWalker>(SNAPSHOT_WALKERS_CAP, read_snapshot_walker));
  DM_TRY(v.labels, in.read_list<ViewLabel>(LABELS_CAP, read_snapshot_label));
  return v;
}

// ---- public writers ----

Encoded write_worn_equipment(Bytes& out, const game::Equipment& worn) {
  // The mask has to precede the items, so the slots are walked twice: once to build it and once to
  // write what it announces.
  std::uint8_t mask = 0;
  for (unsigned slot = 0; slot < 8; ++slot) {
    if (worn.worn[slot] != nullptr) mask = static_cast<std::uint8_t>(mask | (1u << slot));
  }
  write_u8(out, mask);
  for (unsigned slot = 0; slot < 8; ++slot) {
    if (worn.worn[slot] == nullptr) continue;
    DM_TRY_VOID(write_item_ref(out, worn.worn[slot]));
    // The count follows its own item directly, where read_worn_equipment looks for it, and no
    // other slot has one.
    if (slot == 7) write_varint(out, worn.ammo_count);
  }
  return {};
}

void write_packed_trail(Bytes& out, const PackedTrail& trail) {
  // The inverse of read_packed_trail: facing 2 with steps 1, 5 and 4 gives 0x1A, 0x51, 0x04. An
  // empty trail is the header alone.
  const unsigned n = trail.trail.count;
  write_u8(out, static_cast<std::uint8_t>((n << 3) | (trail.facing & 7)));
  for (unsigned k = 0; k < (n + 1) / 2; ++k) {
    const unsigned low = trail.trail.steps[2 * k] & 0x0F;
    // The bound is tested before the step is fetched, so an odd count reads no step past its end.
    // The spare nibble is written as 0 because the reader refuses anything else.
    const unsigned high = 2 * k + 1 < n ? trail.trail.steps[2 * k + 1] & 0x0F : 0;
    write_u8(out, static_cast<std::uint8_t>(low | (high << 4)));
  }
}

Encoded write_view_record(Bytes& out, const ViewDelta& d) {
  // Mirrors read_view_record part by part. When a nested writer fails, the bytes written so far
  // stay in `out`; nothing here takes them back.
  write_varint(out, d.ticks);
  write_count(out, d.own.size());
  for (const auto& c : d.own) DM_TRY_VOID(write_own_change(out, c));
  DM_TRY_VOID(write_edits(
      out, d.players, [&](const SeenPlayer& p) { return write_seen_player(out, p); },
      [&](const PlayerChange& c) { return write_player_change(out, c); }));
  DM_TRY_VOID(write_edits(
      out, d.marks,
      [&](const TimedMark& m) -> Encoded {
        write_varint(out, m.id);
        write_offset(out, m.place);
        // The inserted mark and the mark change below use the same optional encoding, as their
        // readers share read_optional_i64.
        write_optional_i64(out, m.at);
        return {};
      },
      [&](const std::optional<std::int64_t>& at) -> Encoded { write_optional_i64(out, at); return {}; }));
  // Written even when there are no monster edits to send, because the reader expects the marker
  // before the labels.
  write_bool(out, d.monsters.has_value());
  if (d.monsters) {
    DM_TRY_VOID(write_edits(
        out, *d.monsters,
        [&](const SeenMonster& m) -> Encoded {
          write_varint(out, m.id);
          write_varint(out, m.kind);
          write_offset(out, m.place);
          write_varint(out, m.value);
          // Facing and steps travel together in this one call.
          write_packed_trail(out, m.trail);
          return {};
        },
        [&](const MonsterChange& c) { return write_monster_change(out, c); }));
  }
  // A label change has no wire form the reader accepts; writing one is refused.
  DM_TRY_VOID(write_edits(
      out, d.labels,
      [&](const LabelledMark& m) -> Encoded {
        write_varint(out, m.id);
        write_offset(out, m.place);
        write_text(out, m.text);
        return {};
      },
      [&](const NoLabelChange&) -> Encoded { return std::unexpected(CodecError::EncodingRefused); }));
  // Blows are a plain counted list, not edit steps, so no keep or drop applies to them.
  write_count(out, d.blows.size());
  for (const Blow& b : d.blows) {
    write_varint(out, b.order);
    write_varint(out, b.striker);
    write_varint(out, b.struck);
    write_varint(out, b.amount);
  }
  DM_TRY_VOID(write_edits(
      out, d.walkers,
      [&](const SeenWalker& w) -> Encoded {
        write_varint(out, w.id);
        write_offset(out, w.place);
        write_varint(out, w.facing);
        write_bool(out, w.flag);
        return {};
      },
      [&](const WalkerChange& c) { return write_walker_change(out, c); }));
  // Last in the record; its result is returned directly as the result of the whole write.
  return write_world_events(out, d.events);
}

Encoded write_view_snapshot(Bytes& out, const View& v) {
  // Must keep the order of read_view_snapshot, including walkers before labels.
  write_varint(out, v.tick);
  write_text(out, v.name);
  write_tile_pos(out, v.position);
  write_bool(out, v.flag);
  write_count(out, v.xp.size());
  for (const SkillXp& e : v.xp) write_skill_xp(out, e);
  write_count(out, v.path.size());
  for (const game::Tile& t : v.path) write_tile_pos(out, t);
  write_view_ref(out, v.focus);
  // The four numbers go out unconditionally in the order a, b, c, d, with nothing on the wire to
  // name them.
  write_varint(out, v.number_a);
  write_varint(out, v.number_b);
  write_varint(out, v.number_c);
  write_varint(out, v.number_d);
  write_count(out, v.players.size());
  for (const ViewPlayer& p : v.players) {
    write_player_id(out, p.id);
    write_text(out, p.name);
    // The flag goes before the place here, unlike in write_seen_player.
    write_bool(out, p.flag);
    write_tile_pos(out, p.place);
    DM_TRY_VOID(write_work(out, p.work));
    DM_TRY_VOID(write_worn_equipment(out, p.worn));
    write_optional_byte(out, p.extra);
  }
  write_count(out, v.marks.size());
  for (const ViewMark& m : v.marks) {
    write_varint(out, m.id);
    write_tile_pos(out, m.place);
    // Marker, then the unsigned value if there is one; the delta's signed writer is not used here.
    write_bool(out, m.at.has_value());
    if (m.at) write_varint(out, *m.at);
  }
  write_count(out, v.monsters.size());
  for (const ViewMonster& m : v.monsters) {
    write_varint(out, m.id);
    write_varint(out, m.kind);
    write_tile_pos(out, m.place);
    write_varint(out, m.value);
    write_varint(out, m.facing);
    // Held to 8 places so that the loop below stays within the count just announced.
    const unsigned places = m.trail.count < 8 ? m.trail.count : 8;
    write_count(out, places);
    for (unsigned j = 0; j < places; ++j) {
      const game::Direction step = m.trail.steps[j];
      // A gap is the cleared marker alone, a real step the marker and its direction. Steps 1,
      // NO_STEP, 4 are written as a count of 3, then 1 1, 0, 1 4, and the reader restores the gap
      // at the same position.
      write_bool(out, step < game::NO_STEP);
      if (step < game::NO_STEP) write_varint(out, step);
    }
  }
  write_count(out, v.walkers.size());
  for (const ViewWalker& w : v.walkers) {
    write_varint(out, w.id);
    write_tile_pos(out, w.place);
    write_varint(out, w.facing);
    write_bool(out, w.flag);
  }
  write_count(out, v.labels.size());
  // Labels close the snapshot; unlike the delta, no world events follow.
  for (const ViewLabel& l : v.labels) {
    write_varint(out, l.id);
    write_tile_pos(out, l.place);
    write_text(out, l.text);
  }
  return {};
}

}  // namespace dm::protocol
