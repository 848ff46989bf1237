#pragma once
// The game records several server messages share: content references,
// players and fighters, pack slots, refusals and world events.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/content/defs.hpp"
#include "game/refusals.hpp"
#include "game/world_event.hpp"
#include "protocol/messages/server_records.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// A list of pack slots, each empty or one stack.
using ItemSlots = std::vector<std::optional<game::ItemStack>>;

// Reservation caps of the lists read here.
inline constexpr std::size_t WORLD_EVENT_LIST_CAP = 26'214;
inline constexpr std::size_t ITEM_SLOTS_CAP = 65'536;

// ---- readers ----

[[nodiscard]] Decoded<game::Skill> read_skill_index(Reader& in);
[[nodiscard]] Decoded<const game::RecipeDef*> read_recipe_ref(Reader& in);
// A marker byte, then a recipe when it is 1; none when it is 0.
[[nodiscard]] Decoded<const game::RecipeDef*> read_optional_recipe(Reader& in);
[[nodiscard]] Decoded<const game::ToolKind*> read_tool_ref(Reader& in);
[[nodiscard]] Decoded<game::PlayerId> read_player_id(Reader& in);
[[nodiscard]] Decoded<game::Fighter> read_fighter(Reader& in);
[[nodiscard]] Decoded<ItemSlots> read_item_slots(Reader& in);
[[nodiscard]] Decoded<game::Refusal> read_refusal(Reader& in);
[[nodiscard]] Decoded<game::WorldEvent> read_world_event(Reader& in);
[[nodiscard]] Decoded<std::vector<game::WorldEvent>> read_world_events(Reader& in);

// ---- writers ----
// Each fails only with encoding refused, for a definition outside its registry.

[[nodiscard]] Encoded write_item_ref(Bytes& out, const game::ItemDef* item);
[[nodiscard]] Encoded write_recipe_ref(Bytes& out, const game::RecipeDef* recipe);
[[nodiscard]] Encoded write_optional_recipe(Bytes& out, const game::RecipeDef* recipe);
[[nodiscard]] Encoded write_tool_ref(Bytes& out, const game::ToolKind* tool);
void write_skill_index(Bytes& out, game::Skill skill);
void write_offset(Bytes& out, Offset offset);
void write_player_id(Bytes& out, game::PlayerId id);
void write_fighter(Bytes& out, const game::Fighter& fighter);
[[nodiscard]] Encoded write_item_slots(Bytes& out, const ItemSlots& slots);
[[nodiscard]] Encoded write_refusal(Bytes& out, const game::Refusal& refusal);
[[nodiscard]] Encoded write_world_event(Bytes& out, const game::WorldEvent& event);
[[nodiscard]] Encoded write_world_events(Bytes& out, const std::vector<game::WorldEvent>& events);

}  // namespace dm::protocol
