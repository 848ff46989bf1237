#pragma once
// One thing the player can do to something on the game screen. The same
// value is a row of the context menu, the subject of the hover text, the
// world's left-click default and what acting on an option carries out. It
// sits below the panels, so a panel's own steps name the options they offer.
#include <cstdint>
#include <string>
#include <variant>

#include "client/session/player_name.hpp"
#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// What an Examine writes about; the variant's index is the target's kind.
namespace examine_target {
struct Node { const game::NodeDef* def = nullptr; friend bool operator==(const Node&, const Node&) = default; };
struct Person { const game::NpcDef* def = nullptr; friend bool operator==(const Person&, const Person&) = default; };
struct Station { const game::StationDef* def = nullptr; friend bool operator==(const Station&, const Station&) = default; };
struct Decor { const game::DecorDef* def = nullptr; friend bool operator==(const Decor&, const Decor&) = default; };
struct Passage { const game::PassageDef* def = nullptr; friend bool operator==(const Passage&, const Passage&) = default; };
struct Item { const game::ItemDef* def = nullptr; friend bool operator==(const Item&, const Item&) = default; };
struct Coins { std::uint64_t count = 0; friend bool operator==(const Coins&, const Coins&) = default; };
// Monster definitions come from the server, so the target keeps what it
// shows by value: a menu may outlive the mirror's list of kinds.
struct Monster {
  std::uint16_t kind = 0;  // index into the mirror's monster kinds when it was made
  std::string name;
  std::uint8_t level = 1;
  friend bool operator==(const Monster& a, const Monster& b) { return a.name == b.name; }
};
struct Grave { std::uint64_t id = 0; friend bool operator==(const Grave&, const Grave&) = default; };
}  // namespace examine_target
using ExamineTarget = std::variant<examine_target::Node, examine_target::Person, examine_target::Station,
                                   examine_target::Decor, examine_target::Passage, examine_target::Item,
                                   examine_target::Coins, examine_target::Monster, examine_target::Grave>;

// What an item's Examine names: coins by the pile's count, else the item.
[[nodiscard]] ExamineTarget item_examine(const game::ItemDef* item, std::uint64_t count);

// Amount choices of Offer and RemoveOffer: 0 one, 1 five, 2 ten, 3 all.
inline constexpr std::uint64_t ALL_OF_IT = ~std::uint64_t{0};

namespace menu_option {
using game::PlayerId;
using game::Tile;
using ItemRef = const game::ItemDef*;
#define DM_OPTION(Name, ...)                                      \
  struct Name {                                                   \
    __VA_ARGS__                                                   \
    friend bool operator==(const Name&, const Name&) = default;  \
  }
DM_OPTION(Gather, std::uint64_t node = 0;);
DM_OPTION(TalkTo, std::uint64_t npc = 0;);
DM_OPTION(Pass, std::uint64_t passage = 0;);
DM_OPTION(TradeNpc, std::uint64_t npc = 0;);
DM_OPTION(BankAt, std::uint64_t npc = 0;);
DM_OPTION(MarketAt, std::uint64_t npc = 0;);
DM_OPTION(TradeWith, PlayerId player;);
DM_OPTION(Follow, PlayerId player;);
DM_OPTION(Challenge, PlayerId player;);
DM_OPTION(AttackPlayer, PlayerId player;);
DM_OPTION(AddFriend, PlayerName name;);
DM_OPTION(RemoveFriend, PlayerName name;);
DM_OPTION(Message, PlayerName name;);
DM_OPTION(Mute, PlayerName name;);
DM_OPTION(Unmute, PlayerName name;);
DM_OPTION(TakeGround, std::uint64_t ground_item = 0;);
DM_OPTION(WalkHere, Tile tile;);
DM_OPTION(UseStation, std::uint64_t station = 0;);
DM_OPTION(UseItem, ItemRef item = nullptr; std::uint64_t slot = 0;);
// What a held item is used on. For another pack item the target id is its
// slot and the target item its item.
enum class UseTarget : std::uint8_t { Station = 0, Node = 1, Person = 2, PackItem = 3 };
DM_OPTION(UseOn, UseTarget target_kind = UseTarget::Station; std::uint64_t target = 0; ItemRef target_item = nullptr;
          ItemRef used_item = nullptr; std::uint64_t used_slot = 0;);
DM_OPTION(Drop, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(Read, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(Destroy, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(Wear, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(RemoveWorn, ItemRef item = nullptr; std::uint8_t part = 0;);
DM_OPTION(WearFromBank, ItemRef item = nullptr;);
DM_OPTION(Deposit, ItemRef item = nullptr; std::uint8_t part = 0;);
DM_OPTION(Offer, ItemRef item = nullptr; std::uint64_t slot = 0; std::uint8_t choice = 0;);
DM_OPTION(OfferX, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(RemoveOffer, ItemRef item = nullptr; std::uint8_t choice = 0;);
DM_OPTION(RemoveOfferX, ItemRef item = nullptr;);
DM_OPTION(Withdraw, ItemRef item = nullptr; std::uint64_t amount = 0;);  // ALL_OF_IT: all
DM_OPTION(WithdrawX, ItemRef item = nullptr;);
DM_OPTION(DepositN, ItemRef item = nullptr; std::uint64_t slot = 0; std::uint64_t amount = 0;);
DM_OPTION(DepositX, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(AttackMonster, std::uint32_t monster = 0;);
DM_OPTION(Eat, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(Break, ItemRef item = nullptr; std::uint64_t slot = 0;);
DM_OPTION(OpenGrave, std::uint64_t grave = 0;);
DM_OPTION(Take, ItemRef item = nullptr; std::uint64_t index = 0;);
DM_OPTION(Survey, Tile tile;);
DM_OPTION(Examine, ExamineTarget target;);
DM_OPTION(Cancel, );
#undef DM_OPTION
}  // namespace menu_option

// The variants in their fixed order: the click rule, the hover text and
// acting dispatch on it.
using MenuOption = std::variant<
    menu_option::Gather, menu_option::TalkTo, menu_option::Pass, menu_option::TradeNpc, menu_option::BankAt,
    menu_option::MarketAt, menu_option::TradeWith, menu_option::Follow, menu_option::Challenge,
    menu_option::AttackPlayer, menu_option::AddFriend, menu_option::RemoveFriend, menu_option::Message,
    menu_option::Mute, menu_option::Unmute, menu_option::TakeGround, menu_option::WalkHere, menu_option::UseStation,
    menu_option::UseItem, menu_option::UseOn, menu_option::Drop, menu_option::Read, menu_option::Destroy,
    menu_option::Wear, menu_option::RemoveWorn, menu_option::WearFromBank, menu_option::Deposit, menu_option::Offer,
    menu_option::OfferX, menu_option::RemoveOffer, menu_option::RemoveOfferX, menu_option::Withdraw,
    menu_option::WithdrawX, menu_option::DepositN, menu_option::DepositX, menu_option::AttackMonster,
    menu_option::Eat, menu_option::Break, menu_option::OpenGrave, menu_option::Take, menu_option::Survey,
    menu_option::Examine, menu_option::Cancel>;
static_assert(std::variant_size_v<MenuOption> == 43);

}  // namespace dm::client
