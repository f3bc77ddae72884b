// Message dialogs of the menus.
#pragma once

#include <cstdint>

// Shows the message of a text id, without parameters.
void Dialog_ShowMessage(uint32_t text_id);
// How many messages were shown, and the last one's text id (0 none).
int32_t Dialog_GetShownCount();
uint32_t Dialog_GetLastMessage();
