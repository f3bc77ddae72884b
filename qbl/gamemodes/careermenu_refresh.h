// The career menus' rebuild of the created player's derived values from the
// career data (after purchased progress was copied in).
#pragma once

void CareerMenu_RefreshCreatedPlayer();
// Tests: how many rebuilds were asked for.
int CareerMenu_GetRefreshCount();
