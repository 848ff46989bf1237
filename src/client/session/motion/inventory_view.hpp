#pragma once
// What the panels and the player's own figure show of the player's
// belongings: the server's copy with the pending item actions replayed by
// the game's own rules, so a dropped or worn item moves at once.
#include <array>
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "game/world_view.hpp"

namespace dm::client {

// The header's XP by skill, each summed and held at 1,000,000,000.
[[nodiscard]] SkillXp skill_experience(const WorldHeader& header);

// The player's XP per skill: the world's sums, all 0 without a world.
[[nodiscard]] SkillXp player_skill_xp(const SessionState& state);

// Whether that slot holds a pile of the item.
[[nodiscard]] bool holds(const game::Inventory& slots, std::uint64_t slot, const game::ItemDef* item);

// None without a world.
[[nodiscard]] std::optional<InventoryView> build_inventory_view(const SessionState& session);
// The same written over `into`, reusing its storage; false, leaving it as
// it was, without a world.
bool build_inventory_view(const SessionState& session, InventoryView& into);

[[nodiscard]] InventoryView clone_inventory_view(const InventoryView& view);

// The rules' record of the view's slots and worn items, with one empty
// bank tab.
[[nodiscard]] game::Belongings new_inventory_view(const InventoryView& view, const SkillXp& xp);
// The same with the view's bank tabs.
[[nodiscard]] game::Belongings inventory_view_from(const InventoryView& view, const SkillXp& xp);

// The view's number of pack slots, read without making the view: the held
// view's, else the server's copy's, since the item rules never change it.
// 0 without either.
[[nodiscard]] std::uint64_t view_slot_count(const SessionState& session);

// The kept view's copy while the game screen holds one, else a fresh view.
[[nodiscard]] std::optional<InventoryView> current_view_copy(const SessionState& session);
// The kept view itself while the game screen holds one, else a fresh view
// made into `made`; none without a world. For readers, which need no copy.
[[nodiscard]] const InventoryView* current_view(const SessionState& session, std::optional<InventoryView>& made);

}  // namespace dm::client
