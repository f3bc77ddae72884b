// The UI data pages: the now-playing and music notices, and the UI pointer
// driven by an input slot with a pointer device. None of them has content yet; each update is a
// stand-in that is only noted.
#pragma once

struct MENUKIT_MENU_STACK;

void Notices_Update(float dt);
void KZUI_UpdatePointer(MENUKIT_MENU_STACK* stack);
