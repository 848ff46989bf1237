/*
 * Turns a received MonsterDef into a Monster, or reports the first rule it breaks as a
 * ContentError. validate_monster_def runs its checks in a fixed order, texts and numbers first,
 * then the body links, then the loot, and builds the Monster only once they have all passed. The
 * level is therefore computed from numbers already in range. The only state kept between calls is
 * the shared plain body, which is recognised by its pointer.
 */
#include "game/monsters.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "game/content/registry.hpp"

namespace dm::game {

namespace {

// Equal to CREATURE_LINK_LIMIT, the length of the link array in SceneCreature, so the links of a
// checked body fit there.
constexpr std::size_t MAX_LINKS = 16;
constexpr std::size_t MAX_LOOT_LINES = 16;
constexpr int MAX_REACH = 8;

using ContentKind = ContentError::Kind;

std::string indexed(std::string_view list, std::size_t i) { return fmt::format("{}[{}]", list, i); }
std::string indexed(std::string_view list, std::size_t i, std::string_view sub) {
  return fmt::format("{}[{}].{}", list, i, sub);
}

// Digits and underscores may stand anywhere, even first; an empty key or one longer than 64
// characters fails.
bool is_snake_case_key(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool blank(std::string_view text) {
  for (char c : text) {
    // White space as trimming sees it: ASCII space and the control spaces.
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

// Returns the error from the enclosing function, so it works only where the return type is a
// std::expected over ContentError.
#define DM_CHECK(expr)                                  \
  if (std::optional<ContentError> failed = (expr)) { \
    return std::unexpected(std::move(*failed));          \
  }

}  // namespace

const MonsterBody& plain_body() {
  static const MonsterBody body =
      std::make_shared<const std::vector<BodyLink>>(std::vector<BodyLink>{BodyLink{}});
  return body;
}

// Compares pointers, not links, so an equal list built elsewhere does not count as plain.
// validate_body_links therefore hands out the shared body both for no links and for a single
// default link.
bool is_plain_body(const MonsterBody& body) { return body == plain_body(); }

std::optional<ContentError> check_plain_text(std::string_view field, std::string_view text,
                                             std::size_t limit) {
  std::size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
  // letter counts once against the limit.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  if (characters > limit) {
    return ContentError{.kind = ContentKind::TooManyCharacters, .field = std::string(field), .high = limit};
  }
  for (unsigned char c : text) {
    if (c < 32 || c > 126) return ContentError{.kind = ContentKind::NotPlainText, .field = std::string(field)};
  }
  return std::nullopt;
}

std::optional<ContentError> check_range(std::string_view field, std::uint64_t value,
                                        std::uint64_t low, std::uint64_t high) {
  if (low <= value && value <= high) return std::nullopt;
  return ContentError{
      .kind = ContentKind::OutOfRange, .field = std::string(field), .value = value, .low = low, .high = high};
}

std::expected<MonsterBody, ContentError> validate_body_links(std::span<const RawLink> raw) {
  if (raw.empty()) return plain_body();
  if (raw.size() > MAX_LINKS) {
    return std::unexpected(ContentError{.kind = ContentKind::TooManyLinks, .field = "body", .high = MAX_LINKS});
  }
  std::vector<BodyLink> links;
  links.reserve(raw.size());
  // This first pass checks how each link is described before any size or distance is looked at, so
  // a contradiction in the last link is reported ahead of a bad size in the first.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const RawLink& r = raw[i];
    BodyLink link;
    link.size = r.size;
    if (r.behind && r.by) {
      return std::unexpected(ContentError{.kind = ContentKind::BehindAndBy, .field = indexed("body", i)});
    }
    if ((r.ahead || r.right) && !r.by) {
      return std::unexpected(ContentError{.kind = ContentKind::AheadWithoutBy, .field = indexed("body", i)});
    }
    if (r.by) {
      link.kind = LinkKind::By;
      link.index = *r.by;
      link.ahead = r.ahead.value_or(0);
      link.right = r.right.value_or(0);
    } else if (r.behind) {
      link.kind = LinkKind::Behind;
      link.index = *r.behind;
    }
    links.push_back(link);
  }

  // Tiles counted from the head to each link, 0 for the head itself. Half the link's size, rounded
  // down, is added, and the sum may be at most 8: a reach of 8 passes with size 1 (0 + 8) and
  // fails with size 2 (1 + 8).
  std::vector<int> reach(links.size(), 0);
  DM_CHECK(check_range(indexed("body", 0, "size"), links[0].size, 1, 8));
  if (links[0].kind != LinkKind::Head) {
    return std::unexpected(ContentError{.kind = ContentKind::HeadNotFirst, .field = indexed("body", 0)});
  }
  for (std::size_t j = 1; j < links.size(); ++j) {
    const BodyLink& link = links[j];
    DM_CHECK(check_range(indexed("body", j, "size"), link.size, 1, 8));
    switch (link.kind) {
      case LinkKind::Behind:
        DM_CHECK(check_range(indexed("body", j, "behind"), link.index, 1, 8));
        reach[j] = link.index;
        break;
      case LinkKind::Head:
        return std::unexpected(ContentError{.kind = ContentKind::SecondHead, .field = indexed("body", j)});
      case LinkKind::By:
        // Pointing only to an earlier link rules out loops and means reach[link.index] is already
        // filled in. Link 1 at right 3 and ahead -2 from the head has reach 5; link 2 at right 2
        // from link 1 then has 7.
        if (link.index >= j) {
          return std::unexpected(
              ContentError{.kind = ContentKind::ByNotEarlier, .field = indexed("body", j, "by"), .high = j - 1});
        }
        // Magnitudes as bytes: -128 counts 128.
        reach[j] = std::abs(int{link.right}) + std::abs(int{link.ahead}) + reach[link.index];
        break;
    }
    if (link.size / 2 + reach[j] > MAX_REACH) {
      return std::unexpected(
          ContentError{.kind = ContentKind::PastReach, .field = indexed("body", j), .high = MAX_REACH});
    }
  }
  if (links.size() == 1 && links[0] == BodyLink{}) return plain_body();
  return std::make_shared<const std::vector<BodyLink>>(std::move(links));
}

std::expected<void, ContentError> validate_loot(std::span<const LootLine> lines) {
  if (lines.size() > MAX_LOOT_LINES) {
    return std::unexpected(
        ContentError{.kind = ContentKind::TooManyLootLines, .field = "loot", .high = MAX_LOOT_LINES});
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LootLine& line = lines[i];
    if (item_by_key(line.item) == nullptr) {
      return std::unexpected(
          ContentError{.kind = ContentKind::UnknownItem, .field = indexed("loot", i, "item"), .key = line.item});
    }
    DM_CHECK(check_range(indexed("loot", i, "min"), line.min, 1, 1'000'000));
    // min has already passed, so it serves as the lower bound: equal values are allowed, while min
    // 5 with max 4 fails.
    DM_CHECK(check_range(indexed("loot", i, "max"), line.max, line.min, 1'000'000));
  }
  return {};
}

namespace {

// The level whose reference rating v reaches, interpolated between levels and
// extrapolated below 1 and above 200.
template <class Column>
double level_for(double v, Column t) {
  // A level's rating is (t(level) + 64) * (level + 8), hence the 9 for level 1. Dividing by t + 64
  // and taking off 8 undoes this, so both extrapolated ends join the table: the rating of level
  // 200 gives 200.
  const double first = (t(1) + 64.0) * 9.0;
  if (first > v) return v / (t(1) + 64.0) - 8.0;
  for (int level = 1; level <= 199; ++level) {
    const double next = (t(level + 1) + 64.0) * (level + 9);
    if (next > v) {
      // The tests so far leave here at or below v and next above it, so the divisor is positive.
      // With here 900, next 1000 and v 925 the result is level + 0.25.
      const double here = (t(level) + 64.0) * (level + 8);
      return level + (v - here) / (next - here);
    }
  }
  return v / (t(200) + 64.0) - 8.0;
}

}  // namespace

std::uint8_t monster_level(const MonsterDef& d) {
  auto gear = [](int level) { return reference_gear(static_cast<std::uint8_t>(level)); };
  auto accuracy = [&](int level) { return static_cast<double>(gear(level).accuracy); };
  auto damage = [&](int level) { return static_cast<double>(gear(level).damage); };
  auto armour = [&](int level) { return static_cast<double>(static_cast<std::int32_t>(gear(level).armour)); };

  const double attack = d.attack + 8.0;
  const double a = level_for((d.accuracy + 64.0) * attack, accuracy);
  const double f = (d.damage + 64.0) * attack / 640.0;
  // The mean of 1 to f is (f + 1) / 2; it is scaled by speed, with 4 leaving it unchanged, and
  // turned back by 2 * f2 - 1. Damage 16 with attack 32 gives f 5 and mean 3; at speed 2 the mean
  // becomes 6 and f3 is 11.
  const double f1 = f < 1.0 ? f : (f + 1.0) / 2.0;
  const double f2 = f1 * 4.0 / (d.speed < 2 ? 1.0 : static_cast<double>(d.speed));
  const double f3 = f2 < 1.0 ? f2 : 2.0 * f2 - 1.0;
  const double dmg = level_for(f3 * 640.0, damage);
  const double e = level_for((d.armour + 64.0) * (d.defence + 8.0), armour);
  // 20 hitpoints count as level 20, and 7 or fewer count as 1.
  const double h = std::max(d.hitpoints * 1.5 - 10.0, 1.0);
  const double level = std::round((h + (a + dmg) / 2.0 + e) / 3.0);
  return static_cast<std::uint8_t>(std::clamp(base::saturate_cast<int>(level), 1, 200));
}

std::expected<Monster, ContentError> validate_monster_def(const MonsterDef& d) {
  if (!is_snake_case_key(d.key)) {
    return std::unexpected(ContentError{.kind = ContentKind::NotSnakeCase, .field = "key"});
  }
  DM_CHECK(check_plain_text("name", d.name, 24));
  // The text is printable ASCII by now, so this catches an empty name or one of spaces alone. An
  // empty examine text is accepted.
  if (blank(d.name)) return std::unexpected(ContentError{.kind = ContentKind::Blank, .field = "name"});
  DM_CHECK(check_plain_text("examine", d.examine, 160));
  DM_CHECK(check_range("hitpoints", d.hitpoints, 1, 1'000'000));
  DM_CHECK(check_range("attack", d.attack, 1, 200));
  DM_CHECK(check_range("defence", d.defence, 1, 200));
  DM_CHECK(check_range("accuracy", d.accuracy, 0, 1'000));
  DM_CHECK(check_range("damage", d.damage, 0, 1'000));
  DM_CHECK(check_range("armour", d.armour, 0, 1'000));
  DM_CHECK(check_range("speed", d.speed, 1, 100));
  DM_CHECK(check_range("respawn_ticks", d.respawn_ticks, 1, 1'000'000));
  std::expected<MonsterBody, ContentError> body = validate_body_links(d.body);
  if (!body) return std::unexpected(std::move(body.error()));
  if (std::expected<void, ContentError> loot = validate_loot(d.loot); !loot) {
    return std::unexpected(std::move(loot.error()));
  }

  Monster m;
  m.key = d.key;
  m.name = d.name;
  m.examine = d.examine;
  m.loot.reserve(d.loot.size());
  for (const LootLine& line : d.loot) {
    m.loot.push_back({item_by_key(line.item), line.min, line.max, line.value});
  }
  m.body = std::move(*body);
  m.respawn_ticks = d.respawn_ticks;
  m.hitpoints = d.hitpoints;
  m.accuracy = d.accuracy;
  m.damage = d.damage;
  m.armour = d.armour;
  m.level = monster_level(d);
  m.attack = d.attack;
  m.defence = d.defence;
  m.speed = d.speed;
  m.class_a = d.class_a;
  m.class_b = d.class_b;
  m.monster_flag = d.monster_flag;
  return m;
}

#undef DM_CHECK

}  // namespace dm::game
