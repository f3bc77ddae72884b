// The menu help line: the text id shown as help for what has the focus.
#pragma once

#include <cstdint>

void MenuHelp_SetTextId(uint32_t text_id);
uint32_t MenuHelp_GetTextId();
