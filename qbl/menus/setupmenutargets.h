// Menus defined in code that the game set-up screen moves to: the game-loading
// menu and the quick-game and season-game options overlays.
#pragma once

struct MENUKIT_MENU;

MENUKIT_MENU* FrontEnd_GetGameLoadingMenu();
MENUKIT_MENU* FrontEnd_GetQuickGameOptionsMenu();
MENUKIT_MENU* FrontEnd_GetSeasonGameOptionsMenu();
