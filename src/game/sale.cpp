#include "game/sale.hpp"

#include <algorithm>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::game {

std::expected<std::vector<SaleLine>, Refusal> sell_to_npc(Inventory& pack, const NpcDef& npc,
                                                          std::span<const SoldStack> sold) {
  struct Tally {
    const ItemDef* item;
    Price price;
    std::uint64_t count;
  };
  Inventory work = pack;
  std::vector<std::uint64_t> used;
  std::vector<Tally> tally;
  for (const SoldStack& line : sold) {
    if (std::find(used.begin(), used.end(), line.slot) != used.end()) {
      return std::unexpected(RefusalKind::NotThereAnymore);
    }
    if (line.slot >= work.size() || !work[line.slot]) return std::unexpected(RefusalKind::NothingInSlot);
    auto& slot = work[line.slot];
    if (!line.item || slot->item != line.item) return std::unexpected(RefusalKind::NotThereAnymore);
    std::optional<Price> price = npc_price(npc, *line.item);
    if (!price) return std::unexpected(RefusalKind::NotWanted);
    if (line.count == 0 || line.count > slot->count) return std::unexpected(RefusalKind::NotThereAnymore);
    slot->count -= line.count;
    if (slot->count == 0) slot.reset();
    used.push_back(line.slot);
    auto it = std::find_if(tally.begin(), tally.end(), [&](const Tally& t) { return t.item == line.item; });
    if (it == tally.end()) {
      tally.push_back({line.item, *price, line.count});
    } else {
      it->count = base::saturating_add(it->count, line.count);
    }
  }

  std::uint64_t coins = 0;
  for (const Tally& t : tally) {
    base::require(t.price.per != 0, "a price is for one or more items");
    coins = base::saturating_add(coins, base::saturating_mul(t.price.coins, t.count / t.price.per));
  }
  if (coins > 0) {
    const ItemDef& coin = items::coins;
    std::uint64_t rest = coins;
    for (auto& slot : work) {
      if (rest == 0) break;
      if (!slot || slot->item != &coin) continue;
      const std::uint64_t add = std::min(rest, base::saturating_sub(MAX_COUNT, slot->count));
      slot->count += add;
      rest -= add;
    }
    for (auto& slot : work) {
      if (rest == 0) break;
      if (slot) continue;
      const std::uint64_t add = std::min(rest, MAX_COUNT);
      slot = ItemStack{&coin, add};
      rest -= add;
    }
    if (rest > 0) return std::unexpected(RefusalKind::InventoryFull);
  }

  std::vector<SaleLine> outcome;
  outcome.reserve(tally.size() + 1);
  for (const Tally& t : tally) outcome.push_back({SaleLineKind::Gave, t.item, t.count});
  if (coins > 0) outcome.push_back({SaleLineKind::Got, &items::coins, coins});
  pack = std::move(work);
  return outcome;
}

}  // namespace dm::game
