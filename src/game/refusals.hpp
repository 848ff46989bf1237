#pragma once
// Why the game refuses an action, and why the market refuses a request, with
// the texts the log shows for them.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "game/content_error.hpp"
#include "game/content/defs.hpp"

namespace dm::game {

enum class RefusalKind : std::uint8_t {
  NeedsLevel, NeedsItems, NeedsTool, NoAmmunition, WearNeedsLevel, NeedsItem, WrongTool,
  InventoryFull, Depleted, UnknownPlayer, UnknownResource, UnknownNpc, UnknownStation,
  UnknownPassage, NotMadeHere, NothingInSlot, CannotChangeHands, NotThereAnymore, GroundFull,
  Gone, DoesNotTrade, NotWanted, TooFarAway, NoLongerHere, Busy, NotWhileTrading, NotTrading,
  DoesNotDoThat, NotInBank, NotWearable, NotEdible, StillEating, NotYourGrave, UnknownQuest,
  QuestNotOpen, WrongAmmunition, NotDuringDuel, NotDuellingThem, Locked, NotInFight,
  NotBreakable, SaltMissed, SaltSettling, NothingToBear, TooFarToCount, NeedsCartography, NoMap,
  NoCommission, CommissionUnfinished, OnlyTornUp, OnlySheetTornUp,
};
inline constexpr std::uint8_t REFUSAL_KIND_COUNT = 51;
static_assert(static_cast<std::size_t>(RefusalKind::OnlySheetTornUp) + 1 == REFUSAL_KIND_COUNT);
// The value that stands for "no refusal" where a refusal number is carried.
inline constexpr std::uint8_t REFUSAL_SUCCESS = 51;

// A refusal: its kind, and the data of the few kinds that carry some.
//   NeedsLevel: skill, level_needed, level_current
//   NeedsItems: item, count
//   NeedsTool: tool
//   WearNeedsLevel: item, skill, level_needed, level_current
//   NeedsItem: item
//   TooFarToCount: paces
//   NeedsCartography: level_needed
struct Refusal {
  RefusalKind kind = RefusalKind::NothingInSlot;
  Skill skill{};
  std::uint8_t level_needed = 0;
  std::uint8_t level_current = 0;
  const ItemDef* item = nullptr;
  std::uint64_t count = 0;
  const ToolKind* tool = nullptr;
  std::uint16_t paces = 0;

  constexpr Refusal() = default;
  constexpr Refusal(RefusalKind k) : kind(k) {}  // NOLINT: the kinds without data convert freely

  static Refusal needs_level(Skill skill, std::uint8_t needed, std::uint8_t current);
  static Refusal needs_items(const ItemDef& item, std::uint64_t count);
  static Refusal needs_tool(const ToolKind& tool);
  static Refusal wear_needs_level(const ItemDef& item, Skill skill, std::uint8_t needed,
                                  std::uint8_t current);
  static Refusal needs_item(const ItemDef& item);
  static Refusal too_far_to_count(std::uint16_t paces);
  static Refusal needs_cartography(std::uint8_t level);

  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// What a rule of the pack, bank or sales gives: nothing, or the refusal.
using RuleResult = std::expected<void, Refusal>;

enum class MarketRefusalKind : std::uint8_t {
  NotForSale, BadQuantity, BadPrice, BadDuration, TooExpensive, TooManyOrders, OrderGone,
  WaitBeforeAgain, NotEnoughItems, NotEnoughCoins, MarketTooFar, MarketWhileTrading, SamePrice,
  PriceGone, MarketClosed, MarketDuringDuel,
};
inline constexpr std::uint8_t MARKET_REFUSAL_KIND_COUNT = 16;
static_assert(static_cast<std::size_t>(MarketRefusalKind::MarketDuringDuel) + 1 == MARKET_REFUSAL_KIND_COUNT);

//   TooManyOrders: open_orders
//   WaitBeforeAgain: seconds
struct MarketRefusal {
  MarketRefusalKind kind = MarketRefusalKind::NotForSale;
  std::uint32_t open_orders = 0;
  std::uint64_t seconds = 0;

  constexpr MarketRefusal() = default;
  constexpr MarketRefusal(MarketRefusalKind k) : kind(k) {}  // NOLINT: as Refusal
  static MarketRefusal too_many_orders(std::uint32_t open_orders);
  static MarketRefusal wait_before_again(std::uint64_t seconds);

  friend bool operator==(const MarketRefusal&, const MarketRefusal&) = default;
};

// The refusal's text, as the log shows it.
[[nodiscard]] std::string text(const Refusal& refusal);
[[nodiscard]] std::string text(const MarketRefusal& refusal);

// "an" before a vowel (either case), "a" otherwise, also for an empty name.
[[nodiscard]] std::string_view article_for(std::string_view name);

}  // namespace dm::game
