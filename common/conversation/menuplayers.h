// The menu 3-D players: the player models the menus show. Their textures
// are built over several frames; the main loop gives the pending work a turn.
#pragma once

// No menu player exists yet: a stand-in that is only noted.
void MenuPlayers_UpdatePendingTextures();
