#include "common/frontend/gameservices.h"

#include "common/module/standin.h"

void FrontEnd_ClearPendingLaunch() { StandIn_NoteCall("FrontEnd_ClearPendingLaunch"); }
void FrontEnd_ResetLaunchState() { StandIn_NoteCall("FrontEnd_ResetLaunchState"); }
void FrontEnd_ReleaseLaunchUI() { StandIn_NoteCall("FrontEnd_ReleaseLaunchUI"); }
void FrontEnd_ReleaseContexts() { StandIn_NoteCall("FrontEnd_ReleaseContexts"); }
void FrontEnd_ReloadContexts() { StandIn_NoteCall("FrontEnd_ReloadContexts"); }
void FrontEnd_RegisterGameHandlers() { StandIn_NoteCall("FrontEnd_RegisterGameHandlers"); }
void FrontEnd_UnregisterGameHandlers() { StandIn_NoteCall("FrontEnd_UnregisterGameHandlers"); }
void PauseMenu_Open(int32_t) { StandIn_NoteCall("PauseMenu_Open"); }
void PracticeMenu_Open(int32_t) { StandIn_NoteCall("PracticeMenu_Open"); }
int32_t CareerMenu_IsPauseBlocked() { StandIn_NoteCall("CareerMenu_IsPauseBlocked"); return 0; }
