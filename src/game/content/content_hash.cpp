/*
 * Writes the game's content tables and some constants as one text and hashes it into a 64-bit
 * fingerprint of the content. The print overloads call one another down through the tables: Record
 * writes the fields of a struct, and a reference is written out as the definition it points at.
 * print_content_text fixes the order of the tables, fnv1a_64 hashes the resulting bytes, and
 * content_hash keeps the result. The text is the hash's input, so a changed type name, field order
 * or separator changes the fingerprint even when the game data stays the same.
 */
#include "game/content/content_hash.hpp"

#include <array>
#include <charconv>
#include <concepts>
#include <optional>
#include <type_traits>

#include "game/content/tables.hpp"

namespace dm::game {
namespace {

// The game constants the fingerprint carries beside the tables.
constexpr std::array<std::uint64_t, 5> BROKER_FEES = {100, 150, 200, 250, 300};
// The values of these constants reach the text and their names do not, so renaming one leaves the
// fingerprint as it was while editing one changes it.
constexpr std::uint64_t SALES_TAX_PERCENT = 4;
constexpr std::uint64_t CONSTANT_10 = 10;
constexpr std::array<std::uint32_t, 5> ORDER_DAYS = {1, 3, 7, 30, 90};
constexpr std::uint64_t CONSTANT_300 = 300;
constexpr std::uint64_t CONSTANT_100 = 100;
constexpr std::uint32_t CONSTANT_90 = 90;
constexpr std::uint64_t CONSTANT_200 = 200;
constexpr std::uint64_t CONSTANT_50 = 50;
constexpr std::uint64_t CONSTANT_8 = 8;
constexpr std::uint32_t XP_CONSTANT = 1'000'000'000;
constexpr std::uint64_t LAST_CONSTANT = 40;

// The standard 64-bit FNV offset basis and prime; other values would change every fingerprint.
constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

using Out = std::string;

void hex_escape(Out& o, std::uint32_t code) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, code, 16);
  o += "\\u{";
  o.append(buffer, end);
  o += '}';
}

// The lead byte holds the top bits and each later byte six more: U+20AC gives e2 82 ac.
void put_utf8(Out& o, char32_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80) {
    o += static_cast<char>(u);
  } else if (u < 0x800) {
    o += static_cast<char>(0xc0 | (u >> 6));
    o += static_cast<char>(0x80 | (u & 0x3f));
  } else if (u < 0x10000) {
    o += static_cast<char>(0xe0 | (u >> 12));
    o += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    o += static_cast<char>(0x80 | (u & 0x3f));
  } else {
    o += static_cast<char>(0xf0 | (u >> 18));
    o += static_cast<char>(0x80 | ((u >> 12) & 0x3f));
    o += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    o += static_cast<char>(0x80 | (u & 0x3f));
  }
}

// Control characters, quote and backslash escaped; the rest as is.
void put_escaped(Out& o, char32_t c, char32_t quote) {
  switch (c) {
    case U'\t': o += "\\t"; return;
    case U'\r': o += "\\r"; return;
    case U'\n': o += "\\n"; return;
    case U'\0': o += "\\0"; return;
    default: break;
  }
  // Only the enclosing quote is escaped, so an apostrophe stays plain in a string and a double
  // quote stays plain in a glyph.
  if (c == quote || c == U'\\') {
    o += '\\';
    o += static_cast<char>(c);
  } else if (c < 0x20 || c == 0x7f) {
    hex_escape(o, static_cast<std::uint32_t>(c));
  } else {
    put_utf8(o, c);
  }
}

void print(Out& o, std::string_view text) {
  o += '"';
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // Multi-byte sequences pass through unchanged; only ASCII needs escapes.
    if (byte >= 0x80) {
      o += ch;
    } else {
      put_escaped(o, byte, U'"');
    }
  }
  o += '"';
}

void print(Out& o, char32_t glyph) {
  o += '\'';
  put_escaped(o, glyph, U'\'');
  o += '\'';
}

void print(Out& o, bool value) { o += value ? "true" : "false"; }

// An 8-bit value is written as a number, not as a character. The longest 64-bit results, 20
// characters with any sign, fit the buffer.
template <class I>
  requires std::integral<I> && (!std::same_as<I, bool>) && (!std::same_as<I, char32_t>)
void print(Out& o, I value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  o.append(buffer, end);
}

template <class E>
  requires std::is_enum_v<E>
void print(Out& o, E value) {
  // The name is written and not the number, so renumbering an enum leaves the fingerprint alone
  // while renaming a value changes it.
  o += variant_name(value);
}

// These come before the templates because the print calls inside those find them by plain lookup
// where the template is defined; lookup by argument type does not reach into this unnamed
// namespace for types declared in dm::game. A new struct printed through a template needs its
// declaration here.
void print(Out& o, const Shape& shape);
void print(Out& o, const Requirement& r);
void print(Out& o, const EquipDef& e);
void print(Out& o, const Food& f);
void print(Out& o, const ItemDef& d);
void print(Out& o, const ItemStack& s);
void print(Out& o, const Chance& c);
void print(Out& o, const ActionDef& a);
void print(Out& o, const Failure& f);
void print(Out& o, const RecipeDef& d);
void print(Out& o, const StationDef& d);
void print(Out& o, const NodeDef& d);
void print(Out& o, const ToolDef& d);
void print(Out& o, const ToolKind& d);
void print(Out& o, const Unlocks& u);
void print(Out& o, const SkillDef& d);
void print(Out& o, const OutfitDef& d);
void print(Out& o, const NpcLines& l);
void print(Out& o, const Price& p);
void print(Out& o, const NpcDef& d);
void print(Out& o, const DecorDef& d);
void print(Out& o, const WallDef& d);
void print(Out& o, const Lock& l);
void print(Out& o, const PassageDef& d);

// A reference prints the definition it names, in full.
template <class T>
void print(Out& o, const T* ref) {
  // Must not be null. References are followed with no record of those already printed, so
  // definitions must not refer to each other in a circle.
  print(o, *ref);
}

// An empty list gives [] and two numbers give [1, 2].
template <class T>
void print_list(Out& o, std::span<const T> list) {
  o += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) o += ", ";
    print(o, list[i]);
  }
  o += ']';
}
template <class T>
void print(Out& o, std::span<const T> list) {
  print_list(o, list);
}
template <class T, std::size_t N>
void print(Out& o, const std::array<T, N>& list) {
  print_list(o, std::span<const T>(list));
}

template <class T>
void print(Out& o, const std::optional<T>& value) {
  if (!value) {
    o += "None";
    return;
  }
  o += "Some(";
  print(o, *value);
  o += ')';
}

// An optional reference: absent when null.
template <class T>
struct Maybe {
  const T* ref;
};
// Null writes the same None as an empty optional, where the plain reference overload would
// dereference it.
template <class T>
void print(Out& o, Maybe<T> value) {
  if (value.ref == nullptr) {
    o += "None";
    return;
  }
  o += "Some(";
  print(o, *value.ref);
  o += ')';
}

// "Name { field: value, ... }"
class Record {
 public:
  Record(Out& o, std::string_view type) : o_(o) {
    o_ += type;
    o_ += " { ";
  }
  // The chained calls run on a temporary, so this closes the braces at the end of the whole
  // statement, after the last field.
  ~Record() { o_ += " }"; }
  // A copy would write the closing brace a second time.
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  template <class V>
  Record& field(std::string_view name, const V& value) {
    if (!first_) o_ += ", ";
    first_ = false;
    o_ += name;
    o_ += ": ";
    print(o_, value);
    return *this;
  }

 private:
  Out& o_;
  bool first_ = true;
};

void print(Out& o, const Shape& shape) {
  // Only the part that the kind uses is written, so a size left on a shape of rows does not reach
  // the fingerprint.
  if (shape.kind == ShapeKind::Disc) {
    o += "Disc(";
    print(o, shape.size);
    o += ')';
  } else {
    o += "Rows(";
    print(o, shape.rows);
    o += ')';
  }
}

void print(Out& o, const Requirement& r) { Record(o, "Requirement").field("skill", r.skill).field("level", r.level); }

// The names given as strings are what the text carries: `requires_` goes in as "requires", which
// C++ keeps as a keyword.
void print(Out& o, const EquipDef& e) {
  Record(o, "EquipDef")
      .field("part", e.part)
      .field("two_handed", e.two_handed)
      .field("accuracy", e.accuracy)
      .field("damage", e.damage)
      .field("against", e.against)
      .field("with", e.with)
      .field("speed", e.speed)
      .field("requires", e.requires_)
      .field("style", e.style)
      .field("range", e.range)
      .field("power", e.power);
}

void print(Out& o, const Food& f) { Record(o, "Food").field("heals", f.heals); }

void print(Out& o, const ItemDef& d) {
  Record(o, "ItemDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("max_stack", d.max_stack)
      .field("examine", d.examine)
      .field("equip", Maybe<EquipDef>{d.equip})
      .field("food", d.food)
      .field("bound", d.bound);
}

void print(Out& o, const ItemStack& s) { Record(o, "ItemStack").field("item", s.item).field("count", s.count); }

void print(Out& o, const Chance& c) {
  Record(o, "Chance").field("at_required", c.at_required).field("at_max", c.at_max).field("full_at", c.full_at);
}

void print(Out& o, const ActionDef& a) {
  Record(o, "ActionDef")
      .field("skill", a.skill)
      .field("level", a.level)
      .field("inputs", a.inputs)
      .field("outputs", a.outputs)
      .field("xp", a.xp)
      .field("ticks", a.ticks)
      .field("success", a.success)
      .field("tool", Maybe<ToolKind>{a.tool})
      .field("least_tool", Maybe<ItemDef>{a.least_tool});
}

void print(Out& o, const Failure& f) { Record(o, "Failure").field("outputs", f.outputs).field("says", f.says); }

void print(Out& o, const RecipeDef& d) {
  Record(o, "RecipeDef")
      .field("key", d.key)
      .field("station", Maybe<StationDef>{d.station})
      .field("action", d.action)
      .field("requires", d.requires_)
      .field("failure", d.failure);
}

void print(Out& o, const StationDef& d) {
  Record(o, "StationDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("glyph", d.glyph)
      .field("verb", d.verb)
      .field("examine", d.examine)
      .field("shape", d.shape)
      .field("opens", d.opens);
}

void print(Out& o, const NodeDef& d) {
  Record(o, "NodeDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("glyph", d.glyph)
      .field("ground", d.ground)
      .field("action", d.action)
      .field("verb", d.verb)
      .field("examine", d.examine);
}

void print(Out& o, const ToolDef& d) {
  Record(o, "ToolDef").field("item", d.item).field("level", d.level).field("bonus", d.bonus);
}

void print(Out& o, const ToolKind& d) {
  Record(o, "ToolKind").field("key", d.key).field("name", d.name).field("tiers", d.tiers);
}

// The rule prints as its results for the levels 1..255.
struct Counts {
  // A function is printed by its results, since its address can differ between builds and would
  // change the fingerprint with them.
  std::uint32_t (*rule)(std::uint8_t);
};
void print(Out& o, Counts counts) {
  o += '[';
  // The counter is wider than the rule's argument: a std::uint8_t would wrap from 255 to 0 and the
  // loop would never end.
  for (unsigned level = 1; level <= 255; ++level) {
    if (level > 1) o += ", ";
    print(o, counts.rule(static_cast<std::uint8_t>(level)));
  }
  o += ']';
}

// A rule rewritten with the same results for the printed levels leaves the text unchanged.
void print(Out& o, const Unlocks& u) {
  Record(o, "Unlocks").field("label", u.label).field("noun", u.noun).field("counts", Counts{u.counts});
}

void print(Out& o, const SkillDef& d) {
  Record(o, "SkillDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("items", d.items)
      .field("nodes", d.nodes)
      .field("nodes_label", d.nodes_label)
      .field("gear_label", d.gear_label)
      .field("tools", d.tools)
      .field("recipes", d.recipes)
      .field("unlocks", d.unlocks);
}

void print(Out& o, const OutfitDef& d) {
  Record(o, "OutfitDef").field("key", d.key).field("name", d.name).field("body", d.body);
}

void print(Out& o, const NpcLines& l) {
  Record(o, "NpcLines")
      .field("gift", l.gift)
      .field("already_have", l.already_have)
      .field("no_room", l.no_room)
      .field("bought", l.bought)
      .field("taken_back", l.taken_back)
      .field("no_use", l.no_use);
}

void print(Out& o, const Price& p) {
  Record(o, "Price").field("item", p.item).field("coins", p.coins).field("per", p.per);
}

void print(Out& o, const NpcDef& d) {
  Record(o, "NpcDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("verb", d.verb)
      .field("glyph", d.glyph)
      .field("gives", d.gives)
      .field("buys", d.buys)
      .field("closed", d.closed)
      .field("services", d.services)
      .field("lines", d.lines)
      .field("examine", d.examine)
      .field("outfit", d.outfit);
}

void print(Out& o, const DecorDef& d) {
  Record(o, "DecorDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("examine", d.examine)
      .field("layer", d.layer)
      .field("shape", d.shape)
      .field("counter", d.counter)
      .field("hang", d.hang)
      .field("afloat", d.afloat)
      .field("scenery_of", Maybe<NodeDef>{d.scenery_of});
}

void print(Out& o, const WallDef& d) {
  Record(o, "WallDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("examine", d.examine)
      .field("kind", d.kind)
      .field("material", d.material)
      .field("height", d.height);
}

void print(Out& o, const Lock& l) { Record(o, "Lock").field("key", l.key).field("thought", l.thought); }

void print(Out& o, const PassageDef& d) {
  Record(o, "PassageDef")
      .field("key", d.key)
      .field("name", d.name)
      .field("examine", d.examine)
      .field("down", d.down)
      .field("up", d.up)
      .field("lock", Maybe<Lock>{d.lock});
}

// Line breaks inside strings are escaped, so a raw one in the text marks the end of a printed
// entry.
template <class V>
void line(Out& o, const V& value) {
  print(o, value);
  o += '\n';
}

}  // namespace

// Gathers what the table functions return. print_content_text takes the tables as an argument, so
// another set can be printed by the same code.
ContentTables shipped_content_tables() {
  return ContentTables{
      .skills = skill_table(),
      .coin_items = coin_items(),
      .material_items = material_items(),
      .quest_items = quest_items(),
      .key_items = key_items(),
      .npcs = npc_defs(),
      .outfits = outfit_defs(),
      .stations = station_defs(),
      .decor = decor_defs(),
      .walls = wall_defs(),
      .passages = passage_defs(),
      .xp_thresholds = xp_thresholds(),
  };
}

std::string print_content_text(const ContentTables& t) {
  std::string o;
  o.reserve(1 << 20);
  // Each skill gets a line of its own, while each table after the skills takes one line as a
  // whole.
  for (const SkillDef* skill : t.skills) line(o, *skill);
  line(o, t.coin_items);
  line(o, t.material_items);
  line(o, t.quest_items);
  line(o, t.key_items);
  line(o, t.npcs);
  line(o, t.outfits);
  line(o, t.stations);
  line(o, t.decor);
  line(o, t.walls);
  line(o, t.passages);

  // This line comes out as ([100, 150, 200, 250, 300], 4, 10, [1, 3, 7, 30, 90], 300, 100, 90,
  // 200, 50, 8), and the fingerprint depends on its order and separators.
  o += '(';
  print(o, BROKER_FEES);
  for (std::uint64_t v : {SALES_TAX_PERCENT, CONSTANT_10}) {
    o += ", ";
    print(o, v);
  }
  o += ", ";
  print(o, ORDER_DAYS);
  o += ", ";
  print(o, CONSTANT_300);
  o += ", ";
  print(o, CONSTANT_100);
  o += ", ";
  print(o, CONSTANT_90);
  for (std::uint64_t v : {CONSTANT_200, CONSTANT_50, CONSTANT_8}) {
    o += ", ";
    print(o, v);
  }
  o += ")\n";

  o += '(';
  print(o, t.xp_thresholds);
  o += ", ";
  print(o, XP_CONSTANT);
  o += ")\n";

  line(o, LAST_CONSTANT);
  return o;
}

std::string content_text() { return print_content_text(shipped_content_tables()); }

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t h = FNV_OFFSET;
  for (char c : bytes) {
    // Without the cast, a signed char of 0x80 or above would spread its sign into the upper bits,
    // and the hash would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= FNV_PRIME;
  }
  return h;
}

// Prints and hashes all the tables again at each call; content_hash does this once and keeps the
// result.
std::uint64_t compute_content_hash() { return fnv1a_64(content_text()); }

std::uint64_t content_hash() {
  // Worked out on the first call and kept for the life of the program, so a later change to the
  // tables does not show. The language lets only one thread run the initialiser while others wait.
  static const std::uint64_t hash = compute_content_hash();
  return hash;
}

// These give code outside the unnamed namespace the same printed forms. They append to `out`
// without clearing it.
void print_text(std::string& out, std::string_view text) { print(out, text); }
void print_value(std::string& out, const ItemDef& item) { print(out, item); }
void print_value(std::string& out, const Shape& shape) { print(out, shape); }

}  // namespace dm::game
