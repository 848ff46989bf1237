#pragma once
// The screen's own parts beside the panels of the table: the side bar, the
// side panel's tabs (the pack, the worn items, the skills and their sheet,
// the friends, the quest list and a quest's page), the log and the quest
// dialogue that takes the log's place. They sit in the screen's fixed
// regions and have no rows, so the frame lays them out, draws them and
// routes presses and the wheel to them itself; this is the one place it
// names their headers.
#include "client/screen/log/bars.hpp"
#include "client/screen/log/log_clicks.hpp"
#include "client/screen/log/log_view.hpp"
#include "client/screen/quests/dialogue_input.hpp"
#include "client/screen/quests/draw_dialogue.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/screen/side/equipment.hpp"
#include "client/screen/side/friends_view.hpp"
#include "client/screen/side/pack_grid.hpp"
#include "client/screen/side/side_bar.hpp"
#include "client/screen/side/side_clicks.hpp"
#include "client/screen/side/skill_sheet.hpp"
#include "client/screen/side/skills_tab.hpp"
#include "client/screen/side/views.hpp"
