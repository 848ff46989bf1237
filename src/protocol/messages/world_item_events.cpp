/*
 * Decodes the per-tick world update, the optional grave and the ground items from a shared Reader,
 * field by field in wire order, with the first failure ending the decode.
 */
#include "protocol/messages/world_item_events.hpp"

#include "protocol/messages/server_records.hpp"

namespace dm::protocol {

namespace {

constexpr std::size_t GROUND_ITEMS_CAP = 32'768;

Decoded<GraveContents> read_grave_contents(Reader& in) {
  GraveContents grave;
  DM_TRY(grave.grave, in.read_u64());
  DM_TRY(grave.items, read_item_stacks(in));
  DM_TRY(grave.ticks_left, in.read_u32());
  return grave;
}

}  // namespace

Decoded<WorldUpdate> read_world_update(Reader& in) {
  WorldUpdate update;
  DM_TRY(update.view, read_view_snapshot(in));
  DM_TRY(update.events, read_world_events(in));
  return update;
}

// A marker byte of 0 gives an empty optional, which is a successful read and not an error.
Decoded<std::optional<GraveContents>> read_grave(Reader& in) {
  return in.read_optional<GraveContents>(read_grave_contents);
}

Decoded<GroundItem> read_ground_item(Reader& in) {
  GroundItem item;
  DM_TRY(item.id, in.read_u64());
  DM_TRY(item.tile, read_tile(in));
  DM_TRY(item.item, read_item_ref(in));
  DM_TRY(item.count, in.read_u64());
  // The flag is a varint index, not a bool byte, so a value above 1 fails with DecodingRefused
  // rather than BadBool.
  DM_TRY(const auto flag, in.read_variant(2));
  item.flag = static_cast<std::uint8_t>(flag);
  return item;
}

Decoded<std::vector<GroundItem>> read_ground_items(Reader& in) {
  return in.read_list<GroundItem>(GROUND_ITEMS_CAP, read_ground_item);
}

}  // namespace dm::protocol
