// The reload of the game data after the synchronised data changed: begun by
// the game reload screen, run by its update function, watched until done.
#pragma once

// When the synchronisation service reports changed data and the game is
// fully installed: marks a reload as running and answers true; else false.
bool Main_BeginDataReload();
// True when no data reload is running.
bool Main_IsDataReloadDone();
// The synchronisation service's report that the synchronised data changed.
bool Main_HasSyncDataChanged();
void Main_SetSyncDataChanged(bool changed);
// One pass of the reload's update: the reload completes and the change is taken.
void Main_UpdateDataReload();
