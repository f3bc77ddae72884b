// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void FrontEnd_ClearPendingLaunch();
void FrontEnd_ResetLaunchState();
void FrontEnd_ReleaseLaunchUI();
void FrontEnd_ReleaseContexts();
void FrontEnd_ReloadContexts();
void FrontEnd_RegisterGameHandlers();
void FrontEnd_UnregisterGameHandlers();
void PauseMenu_Open(int32_t slot);
void PracticeMenu_Open(int32_t slot);
int32_t CareerMenu_IsPauseBlocked();
