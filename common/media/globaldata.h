// Whether the global data has finished loading (the loading screen's slices
// of background work end while it is set).
#pragma once

bool Main_IsGlobalDataReady();
// Tests and the loader.
void Main_SetGlobalDataReady(bool ready);
