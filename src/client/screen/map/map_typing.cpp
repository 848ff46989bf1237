/*
 * Feeds typed keys to the focused search field and, when the text has changed, marks the search
 * for a refresh.
 */
#include "client/screen/map/map_typing.hpp"

#include <string>

#include "client/input/frame_input.hpp"
#include "client/text/text_entry.hpp"
#include "client/widgets/text_entry_keys.hpp"

namespace dm::client {

void type_into_search_field(MapSketches& map, std::span<const std::uint32_t> keys) {
  if (!map.search_focus || keys.empty()) return;
  const std::string before = map.search_field.text;
  // Submit and cancel end the loop, so later keys of the same batch are dropped; cancel also
  // empties the field.
  for (const std::uint32_t key : keys) {
    if (key == KEY_SWITCH) continue;
    if (key == KEY_SUBMIT) {
      map.search_focus = false;
      break;
    }
    if (key == KEY_CANCEL) {
      clear_text_entry(map.search_field);
      map.search_focus = false;
      break;
    }
    edit_text_entry(map.search_field, key);
  }
  // Comparing the text before and after the whole batch means a letter typed and erased again asks
  // for no refresh.
  if (map.search_field.text == before) return;
  map.search_choice = 0;
  map.search_refresh = true;
  // Removing the answer hides the result list; an empty answer would still show a box.
  if (!is_search_query(map.search_field.text)) map.search_results.reset();
}

}  // namespace dm::client
